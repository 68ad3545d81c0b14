// A window-side file of another feature that reaches the first feature's
// controller.
#include "alpha/alpha_controller.h"
#include "reaching/reaching_controller.h"

class KMO_MainWindow;
