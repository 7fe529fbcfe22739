// Data reaching up into the framework.
#include "gamelib/gNet.h"
