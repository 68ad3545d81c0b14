// The main window's benchmark runs.
#include "app/kmo_mainwindow.h"
#include "browse/opening/window_paging.h"

void KMO_MainWindow::runBenchmark() {
  if (KMO_WindowPaging* parts = pagingParts()) parts->benchmark().runBenchmark();
}

// Gives false both without paging parts and when the benchmark's own step answers false, so the
// caller sees the two cases alike.
bool KMO_MainWindow::nextBenchmarkStep() {
  KMO_WindowPaging* parts = pagingParts();
  return parts && parts->benchmark().nextBenchmarkStep();
}

void KMO_MainWindow::benchmarkResults() {
  if (KMO_WindowPaging* parts = pagingParts()) parts->benchmark().benchmarkResults();
}
