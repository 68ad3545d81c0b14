/*
 * Passes paging requests on to the parts of the opening road. Moves, replays and the position
 * display go to its paging, prefetch requests to its prefetch, and changes of the visible rows to
 * the filmstrip's requests. The file-step slots meet in pageBy, which sends one operation code to
 * the road. No paging state is kept here: the road pointer is tested again on each call, so
 * setRoad can put a road in or take it out between two calls.
 */
#include "browse/opening/control/paging_commands.h"

#include <QTimer>

#include "browse/opening/base/kmo_paging.h"
#include "browse/opening/base/kmo_prefetch_planner.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/paging_window.h"
#include "browse/opening/kmo_neighbour_preparation.h"
#include "browse/opening/kmo_opening_road.h"
#include "window/kmo_window_filmstrip.h"

KMO_PagingCommands::KMO_PagingCommands(const kmo_opening_parts_t& parts, KMO_PagingWindow& window,
                                       QObject* parent)
    : QObject(parent), parts_(parts), window_(window) {
  setObjectName(QStringLiteral("pagingCommands"));
}

// Without a road the answer is false, the same as for a queued operation, so a caller that goes on
// only after true stays idle in both cases.
bool KMO_PagingCommands::checkAndQueueIfBusy(qint32 op, const char* name) {
  return road_ && road_->paging().checkAndQueueIfBusy(op, name);
}

void KMO_PagingCommands::nextPrevFile(int step) {
  if (road_) road_->paging().nextPrevFile(step);
}

void KMO_PagingCommands::firstLastFile(int end, const char* name) {
  if (road_) road_->paging().firstLastFile(end, name);
}

void KMO_PagingCommands::goToFileByIndex(int row, int dir) {
  if (road_) road_->paging().goToFileByIndex(row, dir);
}

void KMO_PagingCommands::pageBy(int op) {
  if (road_) road_->paging().page(op);
}

void KMO_PagingCommands::nextFile() {
  pageBy(paging_ops::NextFile);
}
void KMO_PagingCommands::prevFile() {
  pageBy(paging_ops::PrevFile);
}
void KMO_PagingCommands::firstFile() {
  pageBy(paging_ops::FirstFile);
}
void KMO_PagingCommands::lastFile() {
  pageBy(paging_ops::LastFile);
}
void KMO_PagingCommands::next2File() {
  pageBy(paging_ops::Next2File);
}
void KMO_PagingCommands::next3File() {
  pageBy(paging_ops::Next3File);
}
void KMO_PagingCommands::prev2File() {
  pageBy(paging_ops::Prev2File);
}
void KMO_PagingCommands::prev3File() {
  pageBy(paging_ops::Prev3File);
}

void KMO_PagingCommands::computeNextFile() {
  if (road_) road_->paging().computeNextFile();
}

void KMO_PagingCommands::replayPaging(int op) {
  if (road_) road_->paging().replay(op);
}

void KMO_PagingCommands::positionChanged(int row, int count) {
  if (road_) road_->paging().positionChanged(row, count);
}

// The filmstrip parts are made right after the road and go with it.
void KMO_PagingCommands::filmstripViewChanged(bool doPrefetch) {
  if (road_ && parts_.late.filmstripParts())
    parts_.late.filmstripParts()->requests().filmstripViewChanged(doPrefetch);
}

// Bound to this object, a child of the controller, so a refresh still
// pending when the window closes is dropped.
void KMO_PagingCommands::refreshFilmstripViewLater(int ms, bool doPrefetch) {
  // The timer ends in filmstripViewChanged, so the road is tested when the time is up and not when
  // the refresh is asked for. Each call starts a timer of its own; two calls give two refreshes.
  QTimer::singleShot(ms, this, [this, doPrefetch] { filmstripViewChanged(doPrefetch); });
}

void KMO_PagingCommands::doPrefetch2(const QList<int>& rows, int currentRow, int parallelLimit) {
  if (road_) road_->prefetch().doPrefetch2(rows, currentRow, parallelLimit);
}

void KMO_PagingCommands::runFilePrefetch(int frame) {
  // Idle passes count for nothing until the parts' initialised value is above zero, even if a road
  // is there already.
  if (parts_.initialised <= 0 || !road_) return;
  // Changed preferences or settings of the shown file free the neighbour
  // processed ahead with the old ones.
  road_->neighbour().dropIfStale();
  // The grid's state is asked for at each pass, after the stale neighbour has gone.
  road_->prefetch().idlePrefetch(frame, window_.gridShown());
}

void KMO_PagingCommands::setPrefetchVolumeCap(int cap) {
  if (road_) road_->prefetch().setVolumeCap(cap);
}
