#pragma once
// One line of debug output from the transport, save, patch and configuration modules.
// Written only in plain mode; callers never pass a password, token or session.
#include <functional>
#include <source_location>
#include <string>

void debugLine(const std::string& text, std::source_location where = std::source_location::current());

// Sees every line that is written (tests).
extern std::function<void(const std::string&)> debugLineHook;
