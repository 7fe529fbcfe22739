#pragma once
// A configuration number as players read it: whole numbers without decimals.
#include <string>

namespace modelTables {

std::string numText(double v);

}  // namespace modelTables
