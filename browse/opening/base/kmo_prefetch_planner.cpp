/*
 * Picks files near the active row to decode ahead and requests them from the raw and JPEG caches.
 * runPrefetch works out the parallel limit and takes the rows, nearest first, from
 * prefetchRowOrder; doPrefetch2 walks them, sorting files into request lists and distance tables
 * until the slots or the request allowance run out. idlePrefetch enters the same path at intervals
 * while nothing is being decoded. The paging streak in the shared state widens the parallel limit,
 * and nothing is requested unless the caches are running.
 */
#include "browse/opening/base/kmo_prefetch_planner.h"

#include <algorithm>
#include <cstdlib>

#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_prefetch_ports.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "folders/base/kmo_volumeinfo.h"
#include "vocab/pref_keys.h"

namespace {

// Frames of the housekeeping timeline between two idle passes (~2 s).
constexpr int kIdleFrames = 20;

// One pass's two request lists and distance tables, with the budgets and
// free decoder slots that bound them.
struct PrefetchPass {
  KMO_SettingsPort& settings;
  QSet<QString> rawHeld;
  QSet<QString> jpegHeld;
  // A budget is spent by each file that addRaw or addJpeg accepts, held or new, while the free
  // counts and remaining are spent only by new requests. The free counts can start below zero when
  // more decodes run than the limit allows.
  int rawBudget = 0;
  int jpegBudget = 0;
  int rawFree = 0;
  int jpegFree = 0;
  int remaining = 0;
  bool countPairs = true;
  PrefetchItemList rawList;
  PrefetchItemList jpegList;
  QHash<QString, int> rawDistances;
  QHash<QString, int> jpegDistances;

  int clamped(const pref_key_t& key, int def) { return settings.clampedValue(key, def); }
  int value(const pref_key_t& key, int def) { return settings.intValue(key, def); }

  // A file already held, or one that finds no free slot, only has its distance noted, yet it still
  // uses budget. Keys are lower case to match the held sets.
  void addRaw(const QString& path, int limit, int distance) {
    if (rawBudget <= 0) return;
    const QString key = path.toLower();
    if (!rawHeld.contains(key) && rawFree > 0) {
      rawList.append(PrefetchItem{path, limit, distance});
      --rawFree;
      --remaining;
    } else {
      rawDistances.insert(key, distance);
    }
    --rawBudget;
  }

  void addJpeg(const QString& path, int limit, int distance, bool lone) {
    if (jpegBudget <= 0) return;
    const QString key = path.toLower();
    if (jpegHeld.contains(key)) {
      jpegDistances.insert(key, distance);
    } else if (jpegFree > 0) {
      jpegList.append(PrefetchItem{path, limit, distance});
      --jpegFree;
      // A paired file may ride free beside its raw: with remaining at 4 and enough slots and
      // budget, two new pairs end the pass when pairs count, four when they do not.
      if (countPairs || lone) --remaining;
    } else {
      jpegDistances.insert(key, distance);
    }
    --jpegBudget;
  }

  // The embedded-preview limit of a raw request: decoded ahead only when
  // previews are decoded on prefetch.
  int previewLimit(bool paired) {
    const bool decodePreview = value(pref_key::InternalJpegOpenMode, 1) == 3 &&
                               (!paired || value(pref_key::DisableIntJpegIfExtJpeg, 1) <= 0);
    return decodePreview ? clamped(pref_key::MaxJPEGMpix, 64) : -1;
  }
};

void addPairedRow(PrefetchPass& pass, KMO_PrefetchPort& kinds, const QString& path, const QString& paired,
                  int distance) {
  if (!path.isEmpty()) pass.addRaw(path, pass.previewLimit(true), distance);
  if (pass.jpegHeld.contains(paired.toLower())) {
    // Kept near without using the budget.
    pass.jpegDistances.insert(paired.toLower(), distance);
    return;
  }
  if (pass.jpegFree <= 0) return;
  const bool heif = kinds.fileKind(paired) == KMO_PrefetchPort::Heif;
  const int mode =
      heif ? pass.value(pref_key::HEICExternalOpenMode, 1) : pass.value(pref_key::ExternalJpegOpenMode, 1);
  if (mode <= 0) return;
  const int limit =
      mode == 3 ? (heif ? pass.clamped(pref_key::MaxHEICMpix, 50) : pass.clamped(pref_key::MaxJPEGMpix, 64))
                : -1;
  pass.addJpeg(paired, limit, distance, false);
}

// JPEG and TIFF files can hold raw data, so they are tested for the raw cache first; kinds not
// listed go there without a test. A file whose open mode is 0 adds nothing and costs nothing, so
// the pass can reach further rows.
void addLoneRow(PrefetchPass& pass, KMO_PrefetchPort& kinds, const QString& path, int distance) {
  switch (kinds.fileKind(path)) {
    case KMO_PrefetchPort::Jpeg:
      if (pass.value(pref_key::TryJPEGRawDecode, 0) > 0 && kinds.isRaw(path, 2))
        pass.addRaw(path, pass.previewLimit(false), distance);
      else if (pass.value(pref_key::AloneJpegOpenMode, 0) > 0)
        pass.addJpeg(path, pass.clamped(pref_key::MaxJPEGMpix, 64), distance, true);
      break;
    case KMO_PrefetchPort::Png:
      if (pass.value(pref_key::AlonePNGOpenMode, 0) > 0)
        pass.addJpeg(path, pass.clamped(pref_key::MaxPNGMpix, 40), distance, true);
      break;
    case KMO_PrefetchPort::Heif:
      if (pass.value(pref_key::HEICAloneOpenMode, 0) > 0)
        pass.addJpeg(path, pass.clamped(pref_key::MaxHEICMpix, 50), distance, true);
      break;
    case KMO_PrefetchPort::Tiff:
      if (kinds.isRaw(path, pass.clamped(pref_key::TIFFSupportMode, 1)))
        pass.addRaw(path, pass.previewLimit(false), distance);
      else if (pass.value(pref_key::AloneTIFFOpenMode, 0) > 0)
        pass.addJpeg(path, pass.clamped(pref_key::MaxTIFFMpix, 80), distance, true);
      break;
    default: pass.addRaw(path, pass.previewLimit(false), distance); break;
  }
}

}  // namespace

// From row 5 of 10 with depth 4, step 1 gives 6, 7, 8, 9 and step 0 gives 6, 4, 7, 3, or 5, 6, 4,
// 7 with the current row included. Once one end of the list is reached, step 0 goes on in the
// other direction. includeCurrent has no effect with a non-zero step.
QList<int> prefetchRowOrder(int cur, int rows, int depth, int step, bool includeCurrent) {
  QList<int> chosen;
  if (step != 0) {
    for (long long i = static_cast<long long>(cur) + step; i >= 0 && i < rows && chosen.size() < depth; i += step)
      chosen.append(int(i));
    return chosen;
  }
  const int start = includeCurrent ? 0 : 1;
  if (depth < start) return chosen;
  bool forwardDone = false;
  bool backwardDone = false;
  for (int k = start; k <= depth; ++k) {
    if (static_cast<long long>(cur) + k < rows)
      chosen.append(cur + k);
    else
      forwardDone = true;
    if (k > 0 && cur - k >= 0 && chosen.size() < depth)
      chosen.append(cur - k);
    else if (cur < k)
      backwardDone = true;
    if ((forwardDone && backwardDone) || chosen.size() >= depth) break;
  }
  return chosen;
}

// The bonus is the streak before this step: with par 2 and extending on, three forward steps from
// a streak of 0 return 2, 3 and 4, and a turn back returns 2 again. Direction 0 resets the streak.
int advancePrefetchStreak(int& streak, int direction, int par, bool extend) {
  if (direction == 0) {
    streak = 0;
  } else if (streak != 0 && (direction > 0) == (streak > 0)) {
    if (extend) par += std::min(std::abs(streak), 999999);
    streak += direction;
  } else {
    streak = direction;
  }
  return par;
}

// The drive limits can only lower the general value: 8 with a network value of 2 gives 2, with 12
// it stays 8. Drive types not tested here keep the general value.
int volumeParallelCap(KMO_SettingsPort& settings, int driveType) {
  const bool extend = settings.intValue(pref_key::ParallelPrefetchGenericExtendEnable, 1) >= 1;
  int cap = extend ? settings.clampedValue(pref_key::ParallelPrefetchGenericExtendTo, 1)
                   : settings.clampedValue(pref_key::ParallelPrefetchGeneric, 1);
  if (driveType == KMO_DriveNetwork) {
    if (settings.intValue(pref_key::ParallelPrefetchNetworkLimit, 1) > 0)
      cap = std::min(cap, settings.clampedValue(pref_key::ParallelPrefetchNetworkValue, 1));
  } else if (driveType == KMO_DriveRemovable || driveType == KMO_DriveOptical) {
    if (settings.intValue(pref_key::ParallelPrefetchRemovableLimit, 1) > 0)
      cap = std::min(cap, settings.clampedValue(pref_key::ParallelPrefetchRemovableValue, 1));
  }
  return cap;
}

// The separator has to end within the first eight characters, so a five-letter scheme just fits
// and a six-letter one does not count.
int driveTypeByScheme(const QString& path) {
  if (path.size() >= 9 && path.left(8).contains(QLatin1String("://"))) return KMO_DriveNetwork;
  return -1;
}

void KMO_PrefetchPlanner::runPrefetch(int direction, int maxParallel, int mode) {
  const int rows = window_.rowCount();
  // Mode 0 leaves out the current row, so it needs a second one; other modes can include the
  // current row itself.
  if (rows < (mode == 0 ? 2 : 1)) return;
  const int cur = window_.activeRow();
  if (cur < 0) return;
  const int depth = settings_.clampedValue(pref_key::PrefetchDepth2, 1);
  int par = settings_.clampedValue(pref_key::ParallelPrefetchGeneric, 1);
  par = advancePrefetchStreak(state_.prefetchStreak, direction, par,
                              settings_.intValue(pref_key::ParallelPrefetchGenericExtendEnable, 1) > 0);
  // At least one decode is allowed, however low the three values are. With a volume cap of 4,
  // depth 10 and par 5 the limit is 4.
  const int parLimit = std::max(1, std::min({volumeCap_, depth, par}));
  const int step = std::clamp(direction, -1, 1);
  const QList<int> chosen = prefetchRowOrder(cur, rows, depth, step, mode != 0);
  if (chosen.isEmpty()) return;
  doPrefetch2(chosen, cur, maxParallel > 0 ? std::min(maxParallel, parLimit) : parLimit);
}

void KMO_PrefetchPlanner::doPrefetch2(const QList<int>& rows, int currentRow, int parallelLimit) {
  if (!state_.cachesRunning) return;
  PrefetchPass pass{settings_};
  int rawDecoding = 0;
  int jpegDecoding = 0;
  pass.rawHeld = window_.rawContents(&rawDecoding);
  pass.jpegHeld = window_.jpegContents(&jpegDecoding);
  const int depth = pass.clamped(pref_key::PrefetchDepth2, 1);
  const int rawSize = pass.clamped(pref_key::RawCacheSize2, 1);
  const int jpegSize = pass.clamped(pref_key::JpegCacheSize2, 1);
  // In a cache larger than 3 at most half goes to prefetched files, so depth 10 with a raw cache
  // of 8 gives a budget of 4; a smaller cache gets at most 1.
  pass.rawBudget = std::min(depth, rawSize > 3 ? rawSize / 2 : 1);
  pass.jpegBudget = std::min(depth, jpegSize > 3 ? jpegSize / 2 : 1);
  // With a limit of 4, a cache of 6 and one decode running, two slots are free. A cache of size 1
  // has none, so the pass can only refresh distances there.
  pass.rawFree = std::min(parallelLimit, rawSize / 2) - rawDecoding;
  pass.jpegFree = std::min(parallelLimit, jpegSize / 2) - jpegDecoding;
  pass.remaining = parallelLimit;
  pass.countPairs = pass.value(pref_key::ParallelPrefetchCountRAWJPEG, 1) > 0;

  const int count = window_.rowCount();
  for (int row : rows) {
    // Tested once per row, so a pair started with 1 remaining can leave -1.
    if (pass.remaining <= 0 || (pass.rawFree <= 0 && pass.jpegFree <= 0)) break;
    QString path, paired;
    if (row < 0 || row >= count || !window_.rowFiles(row, path, paired)) continue;
    const int distance = row - currentRow;
    if (!paired.isEmpty())
      addPairedRow(pass, window_, path, paired, distance);
    else if (!path.isEmpty())
      addLoneRow(pass, window_, path, distance);
  }

  if (!pass.rawDistances.isEmpty()) window_.refreshRawLA(pass.rawDistances);
  if (!pass.rawList.isEmpty()) window_.prefetchRaw(pass.rawList, parallelLimit);
  if (!pass.jpegDistances.isEmpty()) window_.refreshJpegLA(pass.jpegDistances);
  if (!pass.jpegList.isEmpty()) window_.prefetchJpeg(pass.jpegList, parallelLimit);
  if (!pass.rawList.isEmpty() || !pass.jpegList.isEmpty())
    log_.debug(QStringLiteral("Prefetch: %1 raw and %2 other files requested, parallel %3")
                   .arg(pass.rawList.size())
                   .arg(pass.jpegList.size())
                   .arg(parallelLimit));
}

void KMO_PrefetchPlanner::idlePrefetch(int frame, bool gridShown) {
  if (frame % kIdleFrames != 0 || !state_.cachesRunning) return;
  const int v = std::min(settings_.intValue(pref_key::ParallelPrefetchOnIdle, 0), 999999);
  if (v <= 0) return;
  // Value 1 is "in the single-image view", as the preferences label it.
  if (v == 1 && gridShown) return;
  int rawDecoding = 0;
  int jpegDecoding = 0;
  window_.rawContents(&rawDecoding);
  window_.jpegContents(&jpegDecoding);
  // A pass put off by running decodes is not remembered; the next one is tried twenty frames on.
  if (rawDecoding > 0 || jpegDecoding > 0 || window_.activeMetadataWorkers() > 0) return;
  if (window_.activeRow() < 0) return;
  // Parallel 1 allows at most one new raw and one other file per pass, so the surroundings fill up
  // over several passes. The grid also takes in the current row, and direction 0 ends a paging
  // streak.
  runPrefetch(0, 1, gridShown ? 1 : 0);
}
