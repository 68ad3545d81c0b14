// How busy the background decoders are, for the folder commands that wait
// for them.
#include "app/kmo_mainwindow.h"
#include "decode/kmo_jpeg_cache.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"

int KMO_MainWindow::currentProcessingThreads() {
  int busy = threadController ? threadController->countActiveThreads(THR_WORKER) : 0;
  if (jpegCache) busy += jpegCache->busyDecodes();
  return busy;
}
