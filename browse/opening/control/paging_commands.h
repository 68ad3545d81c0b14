#pragma once
// KMO_PagingCommands: the opening feature's paging commands. The nine
// paging operations and the queue's replay, opening a row of the displayed
// list and the position display go straight to the opening road's paging;
// the filmstrip's visible rows, the neighbour prefetch (the housekeeping
// timeline's idle pass among it) and the prefetch's volume cap to the
// road's other paging parts. Each does nothing before the road exists or
// after it has been let go. A child of the opening controller. GUI thread
// only.
#include <QList>
#include <QObject>

class KMO_OpeningRoad;
class KMO_PagingWindow;
struct kmo_opening_parts_t;

class KMO_PagingCommands : public QObject {
  Q_OBJECT

 public:
  // Works through the opening controller's parts and window side of the
  // paging parts, which outlive it.
  KMO_PagingCommands(const kmo_opening_parts_t& parts, KMO_PagingWindow& window, QObject* parent);

  // The opening road of the main view; null before it is made and once it
  // has been let go.
  void setRoad(KMO_OpeningRoad* road) { road_ = road; }

  // The paging queue; `op` is a paging operation code (PagingOps). True
  // when the lock was taken for the operation, false when the operation
  // was queued behind the display in progress.
  bool checkAndQueueIfBusy(qint32 op, const char* name);
  // A step of `step` rows and a move to the first (`end` < 0) or last row,
  // the caller having taken the lock.
  void nextPrevFile(int step);
  void firstLastFile(int end, const char* name);
  // Opens the file of a row of the displayed list: the caller holds the
  // image-processing lock, which is passed on or released.
  void goToFileByIndex(int row, int dir);
  // Neighbour prefetch of the rows given around the current row.
  void doPrefetch2(const QList<int>& rows, int currentRow, int parallelLimit);
  // Looks at the filmstrip's visible rows again `ms` from now; dropped if
  // the window closes first.
  void refreshFilmstripViewLater(int ms, bool doPrefetch);
  // How many files the prefetch may read at once from the shown folder's
  // volume.
  void setPrefetchVolumeCap(int cap);

 public slots:
  void nextFile();
  void prevFile();
  void firstFile();
  void lastFile();
  void next2File();
  void next3File();
  void prev2File();
  void prev3File();
  // The combined move of every queued operation.
  void computeNextFile();
  // A paging operation the queue replays once the opening before it ended.
  void replayPaging(int op);
  // The filmstrip's visible rows changed; `doPrefetch` starts the
  // neighbours' prefetch.
  void filmstripViewChanged(bool doPrefetch);
  // The shown row and the list's length changed (-1: none).
  void positionChanged(int row, int count);
  // The housekeeping timeline's idle prefetch pass.
  void runFilePrefetch(int frame);

 private:
  void pageBy(int op);

  const kmo_opening_parts_t& parts_;
  KMO_PagingWindow& window_;
  KMO_OpeningRoad* road_ = nullptr;
};
