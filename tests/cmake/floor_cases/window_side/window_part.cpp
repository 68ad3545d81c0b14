// A file that uses the main window stands on its library's floor like any
// other: it may not include a header from a higher one.
#include "high/high.h"

class KMO_MainWindow;

High windowPart(KMO_MainWindow*) { return {}; }
