#include "tools/debugLine.h"

#include <cstdio>

#include "data/runtimeData.h"

std::function<void(const std::string&)> debugLineHook;

void debugLine(const std::string& text) {
    if (runtimeData::data.canPrint != 1) return;
    if (debugLineHook) debugLineHook(text);
    std::fprintf(stdout, "%s\n", text.c_str());
}
