// Records reaching up into the framework, by a path relative to the file.
#include "../gamelib/gNet.h"
