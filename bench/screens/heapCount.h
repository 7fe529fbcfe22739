#pragma once
// The heap as the screen benchmark counts it: the process's operator new, replaced, notes on
// each block the thread that asked for it, so that what the local server's threads hold (its
// world shares this process) is told apart from the client's. On request it also remembers
// where each block (operator new and malloc, any thread's) was asked for, to name what a run
// keeps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace heapcount {

// From now on this thread is the client's (its blocks count as the client's, whoever frees them).
void countThisThread();
// Bytes of the blocks held, counted block by block: every thread's malloc and the client's
// operator new (what other threads' operator new holds left out): the client's heap.
std::int64_t clientHeapBytes();
// Bytes other threads' operator new holds now.
std::int64_t otherThreadsBytes();

// Blocks asked for from now on remember their call site (slow).
void startSites();
// A visit begins: what the last one asked for is the screen in use, not what the visits keep.
void nextVisit();
struct Site {
    std::size_t bytes = 0, blocks = 0;
    std::vector<std::string> frames;  // innermost first, named
};
// The sites of blocks asked for since startSites, before the last visit, and still held, the
// largest first.
std::vector<Site> liveSites(std::size_t most);

}  // namespace heapcount
