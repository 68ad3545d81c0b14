#include "views/kmo_views_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerSvgResources() { Q_INIT_RESOURCE(svg); }

void kmo_initViewsResources() {
  static const bool registered = (registerSvgResources(), true);
  (void)registered;
}
