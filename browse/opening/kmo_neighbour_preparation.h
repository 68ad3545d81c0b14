#pragma once
// KMO_NeighbourPreparation: the idle step after a display. Once the shown
// file is drawn and nothing else waits, the next file in the paging
// direction, when the raw cache already holds it decoded (or, for a lone
// JPEG, PNG, TIFF or HEIF image, the non-RAW cache), is processed in the
// display's spare processor and drawn into the scene's spare texture slot,
// so that paging to it only takes the result over. It never starts a
// decode (the prefetch does) and stays away while a page request is under
// way, while the thumbnail grid or side-by-side windows are shown, in a
// memory mode without a spare slot, and for a file with a paired image.
// While the keys go on, it waits: when its settle time ends and the paging
// part's count of page requests moved since the step was armed, it waits
// another settle time.
// The start-up raw file, decoded ahead while the window starts, is
// processed on a worker as soon as the display's settings are made, so that
// its open only takes the result over; so is a raw file being opened whose
// decode ends while its mark and the dimmed panels are painted, before its
// request is sent. GUI thread only.
#include <QObject>
#include <QString>
#include <QTimer>

class KMO_CorvidMultiCache;
class KMO_JpegCache;
class KMO_LogPort;
class KMO_MainDisplayAdapter;
class KMO_Paging;
class KMO_ProcessingLock;
class KMO_RoadInterfacePort;
class KMO_ThumbListAdapter;
struct KMO_OpeningState;

class KMO_NeighbourPreparation {
 public:
  struct Ports {
    const KMO_OpeningState& state;
    KMO_ProcessingLock& lock;
    KMO_ThumbListAdapter& rows;
    KMO_CorvidMultiCache& rawCache;
    KMO_JpegCache& imageCache;
    KMO_MainDisplayAdapter& display;
    KMO_RoadInterfacePort& ui;
    KMO_LogPort& log;
    // Read for its count of page requests.
    const KMO_Paging& paging;
  };
  // A display settles for this long before the step runs.
  static constexpr int kSettleMs = 20;
  // While the neighbour is still being decoded the cache is asked again
  // this often, at most this many times.
  static constexpr int kLookupMs = 100;
  static constexpr int kLookupTries = 50;

  explicit KMO_NeighbourPreparation(const Ports& ports);
  KMO_NeighbourPreparation(const KMO_NeighbourPreparation&) = delete;
  KMO_NeighbourPreparation& operator=(const KMO_NeighbourPreparation&) = delete;

  // Arms the step after a display that paged in `direction` (a jump or a
  // first open counts as forward; below -1 no step).
  void afterDisplay(int direction);
  // The armed wait ended: the step runs, or waits another settle time when
  // a page was requested since it was armed.
  void waitEnded();
  // Stops the step and frees the prepared file: a new folder or list, a
  // reload, a renamed or deleted file.
  void drop();
  // The preferences or the shown file's settings may have changed.
  void dropIfStale();
  // The step itself; true when a file was prepared.
  bool step();
  // Starts the processing of the start-up file `file` on a worker when the
  // raw cache holds it decoded; true when it was started.
  bool prepareStartupFile(const QString& file);
  // The raw cache kept a decode of `file` no request waited for: when it is
  // the file being opened while its mark and the dimming are painted, its
  // processing starts on a worker. True when it was started.
  bool decodeKept(const QString& file);
  bool armed() const { return timer_.isActive(); }

 private:
  // Waits `ms`, noting the page requests made so far.
  void arm(int ms);

  Ports ports_;
  QTimer timer_;
  unsigned pageRequests_ = 0;
  int step_ = 1;
  int tries_ = 0;
};
