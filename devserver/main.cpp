// Entry point of the local server.
int main() { return 0; }
