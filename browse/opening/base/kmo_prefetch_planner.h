#pragma once
// Neighbour prefetch: while one file is shown, the files around it in the
// list are decoded ahead so that the next page-turn finds them ready. A pass
// chooses rows around the active one, sorts each row's files onto the raw
// cache or the non-RAW cache, limits the requests by the cache sizes, the
// prefetch depth and the allowed parallelism, and sends one list to each
// cache; files a cache already holds get their distance refreshed instead.
// The parallelism grows while the user keeps paging in one direction (the
// prefetch streak). No pass runs while the road's caches are stopped or
// paused. GUI thread only.
#include <QList>

class KMO_LogPort;
class KMO_PrefetchPort;
class KMO_SettingsPort;
struct KMO_OpeningState;

// The rows of one pass around `cur` of `rows` rows, nearest first: with a
// step of +1 or -1 up to `depth` rows that way; with step 0 alternately
// ahead and behind (ahead 1, behind 1, ahead 2, ...), the current row first
// when `includeCurrent`.
QList<int> prefetchRowOrder(int cur, int rows, int depth, int step, bool includeCurrent);

// Moves the streak on by `direction` and gives the pass's parallelism: a
// direction of the streak's sign continues it and, with `extend`, raises
// `par` by the streak's size before this pass; any other direction starts a
// new streak, and 0 ends it.
int advancePrefetchStreak(int& streak, int direction, int par, bool extend);

// The parallel cap of a folder's volume, from the drive type of the volume
// (KMO_DriveType: 2 removable, 3 network, 4 optical disc).
int volumeParallelCap(KMO_SettingsPort& settings, int driveType);

// The drive type a path's text alone tells: 3 (network) for a path of at
// least 9 characters with "://" among its first 8; -1 when the volume has
// to be asked.
int driveTypeByScheme(const QString& path);

class KMO_PrefetchPlanner {
 public:
  // Reads whether the caches run and moves the prefetch streak in `state`.
  KMO_PrefetchPlanner(KMO_OpeningState& state, KMO_SettingsPort& settings, KMO_PrefetchPort& window,
                      KMO_LogPort& log)
      : state_(state), settings_(settings), window_(window), log_(log) {}

  // One pass around the active row: direction > 0 forward, < 0 backward, 0
  // both ways; maxParallel > 0 caps this pass; mode 0 leaves the current
  // file out, any other value puts it first.
  void runPrefetch(int direction, int maxParallel, int mode);
  // Turns rows into the two request lists and sends them.
  void doPrefetch2(const QList<int>& rows, int currentRow, int parallelLimit);
  // The idle pass of the housekeeping timeline: about every 2 s while the
  // caches and the metadata readers have nothing to do, one request at a
  // time around the active row ("ParallelPrefetchOnIdle": 0 never, 1 in the
  // single-image view only, 2 also under the thumbnail grid).
  void idlePrefetch(int frame, bool gridShown);

  // The parallel cap of the current folder's volume (4 until a folder sets it).
  void setVolumeCap(int cap) { volumeCap_ = cap; }
  int volumeCap() const { return volumeCap_; }

 private:
  KMO_OpeningState& state_;
  KMO_SettingsPort& settings_;
  KMO_PrefetchPort& window_;
  KMO_LogPort& log_;
  int volumeCap_ = 4;
};
