#pragma once
// The local server's configuration tables (devserver/fixtures/config/) mapped into the client's
// named tables, as the configuration sync leaves them after a login.
namespace harness {

void loadServerTables();

}  // namespace harness
