/*
 * Passes a line to the hook, if one is set, and then to gDebug; with printing off neither sees it.
 */
#include "tools/debugLine.h"

#include "gamelib/gDebug.h"

std::function<void(const std::string&)> debugLineHook;

void debugLine(const std::string& text, std::source_location where) {
    if (!gDebug::isPrinting()) return;
    if (debugLineHook) debugLineHook(text);
    gDebug::print(text, where);
}
