/*
 * Turns the machine's memory and raw control values into limits, map entries and shown or enabled
 * states. machineBounds builds on memoryGiB and depthMaximum; the other functions work alone on
 * their arguments. Nothing is stored between calls.
 */
#include "prefs/base/performance_rules.h"

#include <algorithm>

namespace performance_rules {

// Adding 1023 before the division rounds up: 16384 MiB gives 16, 16385 MiB gives 17.
qint64 memoryGiB(qint64 memoryMiB) { return (memoryMiB + 1023) / 1024; }

machine_bounds_t machineBounds(qint64 memoryMiB) {
  const qint64 gb = memoryGiB(memoryMiB);
  machine_bounds_t b;
  // Up to 16 GiB the struct's defaults stay. At 17 the formulas give 45 and 55, so depthMax
  // becomes 27.
  if (gb >= 17) {
    // Bounded so that a huge reported memory still gives a usable range.
    b.rawCacheMax = int(std::min<qint64>(5 * gb - 40, 999999));
    b.rgbCacheMax = int(std::min<qint64>(5 * gb - 30, 999999));
  }
  b.depthMax = depthMaximum(b.rawCacheMax, b.rgbCacheMax);
  b.thumbCacheMax = gb < 16 ? 500 : 2000;
  return b;
}

int depthMaximum(int rawCache, int rgbCache) { return std::max(rawCache, rgbCache) / 2; }

int depthMapValue(int depth) { return depth > 1 ? depth : 1; }

int effectiveParallel(bool extend, int extendTo, int parallel) { return extend ? extendTo : parallel; }

int limitMapValue(bool limited, int value) { return limited ? value : -1; }

size_pair_t singleLimitChanged(size_pair_t pair) {
  if (pair.single < pair.thumbnail) pair.thumbnail = pair.single;
  return pair;
}

size_pair_t thumbnailLimitChanged(size_pair_t pair) {
  if (pair.single < pair.thumbnail) pair.single = pair.thumbnail;
  return pair;
}

int thumbnailCompression(int storedSizeIndex, int compressionIndex) {
  constexpr int maximumSize = 0, uncompressed = 0, jpeg90 = 1;
  return storedSizeIndex == maximumSize && compressionIndex == uncompressed ? jpeg90 : compressionIndex;
}

std::array<bool, programSlots> slotsHiddenAtOpening(const QStringList& paths,
                                                    const std::array<bool, programSlots>& hidden) {
  std::array<bool, programSlots> out = hidden;
  for (int i = programSlots - 1; i >= alwaysShownSlots; --i) {
    // QStringList::value gives an empty string past the end, so a short list counts as empty
    // slots. With paths only in slots 0 and 4, slots 9 to 5 are hidden and slot 3 keeps its flag.
    if (!paths.value(i).isEmpty()) break;
    out[size_t(i)] = true;
  }
  return out;
}

int firstHiddenSlot(const std::array<bool, programSlots>& hidden) {
  const auto it = std::find(hidden.begin(), hidden.end(), true);
  return it == hidden.end() ? -1 : int(it - hidden.begin());
}

debug_log_enables_t debugLogEnables(int logIndex, int fileIndex) {
  return {logIndex > 0, logIndex > 0 && fileIndex > 0};
}

}  // namespace performance_rules
