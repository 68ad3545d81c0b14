// Switching the views' GPU processing.
#include "app/kmo_mainwindow.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"

void KMO_MainWindow::setGPURendering(bool on) {
  if (openingRoad) openingRoad->display().setGPURendering(on);
}
