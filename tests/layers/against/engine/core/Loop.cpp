// The engine reaching into the client.
#include "client/model/userModel.h"
