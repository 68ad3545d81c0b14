// The road host's paging, prefetch, reload and benchmark answers: the
// window's members that carry them out.
#include <QFileInfo>

#include "app/kmo_mainwindow.h"
#include "app/kmo_window_road_host.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_prefetch_planner.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/window_paging.h"
#include "fileops/base/file_op_action_rules.h"

// The prefetch parallelism follows the volume of the folder opened.
void KMO_WindowRoadHost::setMDFetcherThreads(const QString& path) {
  if (KMO_WindowPaging* parts = w.pagingParts())
    parts->prefetch().setVolumeCap(volumeParallelCap(*this, w.volumeType(path)));
}

void KMO_WindowRoadHost::goToFileByIndex(int row, int dir) { w.goToFileByIndex(row, dir); }

void KMO_WindowRoadHost::runPrefetch(int direction, int maxParallel, int mode) {
  w.runPrefetch(direction, maxParallel, mode);
}

int KMO_WindowRoadHost::computeNextOp() { return w.computeNextOp(); }

void KMO_WindowRoadHost::invokeNextOp(int op) {
  qint32 code = op;
  w.invokeNextOp(code);
}

bool KMO_WindowRoadHost::nextBenchmarkStep() { return w.nextBenchmarkStep(); }

void KMO_WindowRoadHost::displayFailed() {
  if (KMO_WindowPaging* parts = w.pagingParts()) parts->benchmark().displayFailed();
}

void KMO_WindowRoadHost::positionChanged(int pos, int total) { w.positionChanged(pos, total); }

void KMO_WindowRoadHost::reloadCurrentFile() { w.reloadCurrentFile(); }

// The file a display has shown becomes the window's current file, which
// reloading, the thumbnail views' openings and the position display read.
void KMO_WindowRoadHost::setCurrentFile(const QString& path, unsigned flags) {
  if (!w.openingRoad) return;
  KMO_OpeningState& state = w.openingRoad->state();
  state.currentFile = path;
  state.currentFolder = QFileInfo(path).absolutePath();
  // The file-operation entries now name the new current file.
  w.fileMenuSetupOps(MMO_CurrentFileChanged, path, false, -1, path.isEmpty() ? 0 : flags);
}
