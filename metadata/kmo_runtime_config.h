#pragma once
// The process-wide table through which the GUI thread hands settings and
// shared data to the metadata worker threads, by integer key. Values are
// published from the GUI thread; any thread reads. Each entry is locked
// while it is written or copied, so a reader gets a whole item.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
// oneTBB names a member `emit`, which Qt defines as a macro.
#pragma push_macro("emit")
#undef emit
#include <tbb/concurrent_hash_map.h>
#pragma pop_macro("emit")

#include "metadata/kmo_global_params_item.h"

// The keys of the table.
enum KMO_GlobalParamKey : int {
  GP_CONVERSION = 1,         // conversion: Lab/float to RGB for TIFF thumbnails
  GP_XMP_CONFIG = 2,         // xmp: the XMP configuration
  GP_EXIF_SETTINGS = 3,      // exif: the EXIF display settings
  GP_THUMB_DB = 4,           // high 32 bits flags, low 32 bits least decode ms
  GP_PNG_PREVIEW_LIMIT = 5,  // pixel limits, Mpix × 1048576
  GP_PNG_LIMIT = 6,
  GP_TIFF_PREVIEW_LIMIT = 7,
  GP_TIFF_LIMIT = 8,
  GP_HEIC_PREVIEW_LIMIT = 9,
  GP_HEIC_LIMIT = 10,
  GP_TIFF_SUPPORT_MODE = 11,   // 1 camera list, >1 always raw, <=0 never
  GP_METADATA_OPTIONS = 12,
  GP_THUMB_OPTIONS = 13,
  GP_PROFILE_GENERATION = 14,  // raised after keys 15 to 17 are stored
  GP_PROFILE_KIND = 15,        // <0 none, 0 sRGB, >0 the bytes of key 16
  GP_SOURCE_PROFILE = 16,
  GP_DISPLAY_PROFILE = 17,
  GP_DISPLAY_WIDTH = 18,
  GP_DISPLAY_HEIGHT = 19,
  GP_DB_PATH_GENERATION = 20,  // raised after key 21 is stored
  GP_DB_PATH = 21,
  GP_PIXEL_RATIO = 22,
  GP_TIFF_RAW_CHECK_SIZE = 23,  // bytes; larger TIFF files are never raw
  // The display's colour management: intValue 1 when on, bytes the
  // display's ICC profile (empty when off), text its display key. Key 2
  // holds the XMP configuration, which the metadata readers need.
  GP_DISPLAY_COLOR_MANAGEMENT = 24,
};

// Flags in the high word of GP_THUMB_DB.
enum : unsigned int {
  TDB_USE = 0x1,
  TDB_LARGE_SIZE = 0x2,   // store thumbnails of at least 800 pixels × ratio
  TDB_JPEG_30 = 0x4,
  TDB_JPEG_90 = 0x8,
  TDB_JPEG_FILES = 0x20,  // thumbnails made from JPEG data are stored too
};

class KMO_RuntimeConfig {
 public:
  static KMO_RuntimeConfig& instance();

  // Stores a copy of the item under the key, replacing any value.
  void set(int key, const KMO_GlobalParamsItem& item);
  // Stores intValue(key) + 1 under a generation key; called after the data
  // the generation stands for is stored, so a reader that sees the new
  // generation finds the new data.
  void raiseGeneration(int key);
  // Stores the item, then raises the key's own generation: a reader that
  // sees a new generation(key) finds the new item.
  void publish(int key, const KMO_GlobalParamsItem& item);
  // How often the key was published; 0 when never.
  static int generation(int key);
  // Where a key's own generation is kept.
  static constexpr int generationKey(int key) { return 1000 + key; }
  // A copy of one member of the key's item, taken under the entry's read
  // lock; the member's default when the key is absent.
  template <typename T>
  T member(int key, T KMO_GlobalParamsItem::*field) const {
    Table::const_accessor entry;
    if (!table.find(entry, key)) return defaults().*field;
    return entry->second.*field;
  }

  // The low 32 bits of intValue; 0 when absent.
  static int intValue(int key);
  // realValue as float; 0 when absent.
  static float getFloat(int key);

  // Thumbnail-database reads in progress (the database writer waits on it).
  std::atomic<int> dbReadsInProgress{0};

  // Opening the thumbnail database: the writer thread opens it and publishes
  // its path (GP_DB_PATH); a thumbnail reader that starts before that would
  // decode what the database holds. An open is noted when it is queued and
  // when it is done; readers wait for it, but never longer than `maxWaitMs`
  // after it was queued, so an open dropped from the queue delays nobody
  // for long.
  void noteDatabaseOpenRequested();
  void noteDatabaseOpened();
  // True when no open is pending (any more).
  bool waitForDatabaseOpen(int maxWaitMs);

  // Empties the table and the read count: tests start from a process that
  // published nothing.
  void resetForTest();

 private:
  KMO_RuntimeConfig() = default;

  std::mutex dbOpenMutex;
  std::condition_variable dbOpenDone;
  int dbOpensRequested = 0;
  int dbOpensDone = 0;
  std::chrono::steady_clock::time_point dbOpenRequestedAt;
  KMO_RuntimeConfig(const KMO_RuntimeConfig&) = delete;
  KMO_RuntimeConfig& operator=(const KMO_RuntimeConfig&) = delete;

  typedef tbb::concurrent_hash_map<int, KMO_GlobalParamsItem> Table;
  static const KMO_GlobalParamsItem& defaults();

  Table table;
};

qint64 runtimeInt64(int key);
QByteArray runtimeByteArray(int key);
QString runtimeString(int key);
LAB2RGB_data_t runtimeConversionData();
ExifWindowSettings runtimeExifSettings();
KMO_XMPWConfig runtimeXMPConfig();

// Stores keys 5, 6, 7, 8, 11, 9, 10 and 23: each value clamped to 0..999999
// and, except the mode, multiplied by 1048576.
void set_image_size_limits(int pngPreviewMpix, int pngMpix, int tiffPreviewMpix, int tiffMpix,
                           int tiffSupportMode, int heicPreviewMpix, int heicMpix, int tiffRawCheckMB);
// Stores key 4: the flags in the high word, the least decode time (clamped
// to 0..999999 ms) in the low word.
void set_thumbnail_db_params(bool use, bool largeSize, int compression, int minDecodeMs, bool alsoJpegFiles);
