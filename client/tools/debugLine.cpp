#include "tools/debugLine.h"

#include <cstdio>

#include "data/runtimeData.h"

void debugLine(const std::string& text) {
    if (runtimeData::data.canPrint != 1) return;
    std::fprintf(stdout, "%s\n", text.c_str());
}
