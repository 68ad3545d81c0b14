// The composition root makes every controller.
#include "alpha/alpha_controller.h"
#include "root/lifecycle_controller.h"
