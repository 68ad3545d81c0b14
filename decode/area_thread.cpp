/*
 * Runs the part and catches everything, since an exception leaving a thread would end the program.
 */
#include "decode/area_thread.h"

void areaThread::run() {
  try {
    task_.ProcessOnThread(threadIndex_, area_, tileSize_, sniffer_, nullptr);
  } catch (...) {
    failure_ = std::current_exception();
  }
}
