// A window-side file: it uses the main window, so the include rule leaves
// it out.
#include "high/high.h"

class KMO_MainWindow;

High windowPart(KMO_MainWindow*) { return {}; }
