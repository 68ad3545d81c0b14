#pragma once
// The rules of the Performance, Thumbnail cache, Slow media, External
// Editors and Other pages that need no widget: the bounds the machine sets
// on the cache and prefetch boxes, the values the pages write into the
// parallel-limits map, and which slots and controls are shown or enabled.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

namespace performance_rules {

// The physical memory rounded up to whole GiB.
qint64 memoryGiB(qint64 memoryMiB);

// The largest values the memory allows.
struct machine_bounds_t {
  int rawCacheMax = 40;     // decoded RAW files kept
  int rgbCacheMax = 50;     // decoded RGB files kept
  int depthMax = 25;        // prefetch depth at build time
  int thumbCacheMax = 500;  // in-memory thumbnail cache, MBytes
};
machine_bounds_t machineBounds(qint64 memoryMiB);

// The prefetch depth's maximum for the two cache sizes.
int depthMaximum(int rawCache, int rgbCache);
// The map entry of a prefetch depth: at least 1.
int depthMapValue(int depth);
// The parallel count that runs: the extended one while extending.
int effectiveParallel(bool extend, int extendTo, int parallel);
// The map entry of a limited count: the value while limited, else -1.
int limitMapValue(bool limited, int value);

// A pair of size limits for one format: the thumbnail limit never exceeds
// the single-file limit.
struct size_pair_t {
  int single = 0;
  int thumbnail = 0;
};
// The single-file limit changed: it drags the thumbnail limit down.
size_pair_t singleLimitChanged(size_pair_t pair);
// The thumbnail limit changed: it pushes the single-file limit up.
size_pair_t thumbnailLimitChanged(size_pair_t pair);

// "Stored thumbnail size" and "Thumbnail image compression": the largest
// thumbnails are never stored uncompressed; the compression index to show.
int thumbnailCompression(int storedSizeIndex, int compressionIndex);

// External program slots.
constexpr int programSlots = 10;
constexpr int alwaysShownSlots = 3;
// Which slots to hide at an opening: from the last slot down to the fourth,
// each empty slot until the first that holds a path. A slot already hidden
// stays hidden (the result is OR-ed with `hidden`).
std::array<bool, programSlots> slotsHiddenAtOpening(const QStringList& paths,
                                                    const std::array<bool, programSlots>& hidden);
// The first hidden slot (0-based), or -1 when every slot is shown.
int firstHiddenSlot(const std::array<bool, programSlots>& hidden);

// The debug-log controls' enabled states for the two combo indices.
struct debug_log_enables_t {
  bool fileMode = false;
  bool flush = false;
};
debug_log_enables_t debugLogEnables(int logIndex, int fileIndex);

}  // namespace performance_rules
