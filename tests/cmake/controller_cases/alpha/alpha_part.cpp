// A file of the controller's own folder, which uses a worker named like a
// controller.
#include "alpha/alpha_controller.h"
#include "work/kmo_work_controller.h"
