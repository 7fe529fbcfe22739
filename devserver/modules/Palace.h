#pragma once
// The hub's flags show whether the day's salary is still to be claimed.
#include "devserver/Module.h"

namespace devserver {

bool salaryDue(Call& c);

}  // namespace devserver
