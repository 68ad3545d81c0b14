// A folder without a controller of its own.
#include "alpha/alpha_controller.h"
