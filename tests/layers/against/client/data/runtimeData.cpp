// Data reaching up into the framework through the include paths.
#include <vector>
#include <gamelib/gNet.h>
