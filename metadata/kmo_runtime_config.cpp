/*
 * Keeps the process-wide settings in a table of items and hands out copies of single members. The
 * setters at the end clamp and scale user values before storing them, and the runtime functions
 * each read one member by key. Apart from the table, two counters under their own mutex track
 * whether an opening of the thumbnail database is still pending.
 */
#include "metadata/kmo_runtime_config.h"

#include <algorithm>

namespace {

// The settings behind the limits, modes, compression and times.
constexpr int kSettingMax = 999999;
constexpr qint64 kMega = 1048576;

int clampSetting(int value) { return std::clamp(value, 0, kSettingMax); }

// Widened before the multiplication, as 999999 x 1048576 is far beyond an int. A setting of 100 is
// stored as 104857600.
void setLimit(int key, int mpix) { KMO_RuntimeConfig::instance().set(key, qint64(clampSetting(mpix)) * kMega); }

}  // namespace

KMO_RuntimeConfig& KMO_RuntimeConfig::instance() {
  static KMO_RuntimeConfig config;
  return config;
}

const KMO_GlobalParamsItem& KMO_RuntimeConfig::defaults() {
  static const KMO_GlobalParamsItem item;
  return item;
}

void KMO_RuntimeConfig::set(int key, const KMO_GlobalParamsItem& item) {
  Table::accessor entry;
  // insert() leaves an existing entry in place, so the assignment below does the replacing. The
  // accessor holds the write lock until it goes out of scope, which keeps readers from seeing a
  // half-written item.
  table.insert(entry, key);
  entry->second = item;
}

// The read and the store lock the entry separately, so the count is exact only while one thread at
// a time raises a key.
void KMO_RuntimeConfig::raiseGeneration(int key) { set(key, intValue(key) + 1); }

void KMO_RuntimeConfig::publish(int key, const KMO_GlobalParamsItem& item) {
  set(key, item);
  raiseGeneration(generationKey(key));
}

int KMO_RuntimeConfig::generation(int key) { return intValue(generationKey(key)); }

// Cuts the value to its low 32 bits; for GP_THUMB_DB that leaves the least decode time without the
// flags.
int KMO_RuntimeConfig::intValue(int key) { return int(runtimeInt64(key)); }

float KMO_RuntimeConfig::getFloat(int key) { return float(instance().member(key, &KMO_GlobalParamsItem::realValue)); }

void KMO_RuntimeConfig::noteDatabaseOpenRequested() {
  std::lock_guard<std::mutex> lock(dbOpenMutex);
  ++dbOpensRequested;
  dbOpenRequestedAt = std::chrono::steady_clock::now();
}

void KMO_RuntimeConfig::noteDatabaseOpened() {
  {
    std::lock_guard<std::mutex> lock(dbOpenMutex);
    // One finished opening settles all requests noted so far: after three requests the count goes
    // straight to 3.
    dbOpensDone = dbOpensRequested;
  }
  dbOpenDone.notify_all();
}

bool KMO_RuntimeConfig::waitForDatabaseOpen(int maxWaitMs) {
  std::unique_lock<std::mutex> lock(dbOpenMutex);
  // Counted from the latest request, not from this call: with a maximum of 2000 ms and a request
  // 1500 ms ago, the wait lasts 500 ms at most. A deadline already past just returns the current
  // state.
  const auto deadline = dbOpenRequestedAt + std::chrono::milliseconds(maxWaitMs);
  return dbOpenDone.wait_until(lock, deadline, [this] { return dbOpensDone >= dbOpensRequested; });
}

void KMO_RuntimeConfig::resetForTest() {
  // clear() of a concurrent_hash_map must not overlap other operations on the table, so no worker
  // may be using it at this point.
  table.clear();
  dbReadsInProgress = 0;
  std::lock_guard<std::mutex> lock(dbOpenMutex);
  dbOpensRequested = dbOpensDone = 0;
}

qint64 runtimeInt64(int key) { return KMO_RuntimeConfig::instance().member(key, &KMO_GlobalParamsItem::intValue); }

QByteArray runtimeByteArray(int key) {
  return KMO_RuntimeConfig::instance().member(key, &KMO_GlobalParamsItem::bytes);
}

QString runtimeString(int key) { return KMO_RuntimeConfig::instance().member(key, &KMO_GlobalParamsItem::text); }

LAB2RGB_data_t runtimeConversionData() {
  return KMO_RuntimeConfig::instance().member(GP_CONVERSION, &KMO_GlobalParamsItem::conversion);
}

ExifWindowSettings runtimeExifSettings() {
  return KMO_RuntimeConfig::instance().member(GP_EXIF_SETTINGS, &KMO_GlobalParamsItem::exif);
}

KMO_XMPWConfig runtimeXMPConfig() {
  return KMO_RuntimeConfig::instance().member(GP_XMP_CONFIG, &KMO_GlobalParamsItem::xmp);
}

void set_image_size_limits(int pngPreviewMpix, int pngMpix, int tiffPreviewMpix, int tiffMpix,
                           int tiffSupportMode, int heicPreviewMpix, int heicMpix, int tiffRawCheckMB) {
  setLimit(GP_PNG_PREVIEW_LIMIT, pngPreviewMpix);
  setLimit(GP_PNG_LIMIT, pngMpix);
  setLimit(GP_TIFF_PREVIEW_LIMIT, tiffPreviewMpix);
  setLimit(GP_TIFF_LIMIT, tiffMpix);
  KMO_RuntimeConfig::instance().set(GP_TIFF_SUPPORT_MODE, clampSetting(tiffSupportMode));
  setLimit(GP_HEIC_PREVIEW_LIMIT, heicPreviewMpix);
  setLimit(GP_HEIC_LIMIT, heicMpix);
  setLimit(GP_TIFF_RAW_CHECK_SIZE, tiffRawCheckMB);
}

void set_thumbnail_db_params(bool use, bool largeSize, int compression, int minDecodeMs, bool alsoJpegFiles) {
  quint64 flags = 0;
  if (use) flags |= TDB_USE;
  if (largeSize) flags |= TDB_LARGE_SIZE;
  compression = clampSetting(compression);
  // Only 1 and 2 set a quality flag; any other value leaves both off.
  if (compression == 2) flags |= TDB_JPEG_30;
  if (compression == 1) flags |= TDB_JPEG_90;
  if (alsoJpegFiles) flags |= TDB_JPEG_FILES;
  // Clamping keeps the time out of the flags: a negative int widened to 64 bits would set the
  // whole high word. Flags 0x21 with 200 ms are stored as 0x21000000C8.
  KMO_RuntimeConfig::instance().publish(GP_THUMB_DB, qint64((flags << 32) | quint64(clampSetting(minDecodeMs))));
}
