#pragma once
// The order of the thumbnail list: one sort key of the sort order bit set,
// the locked files first when asked, the whole order reversed when asked.
// Compares the sort fields that KMO_ThumbModel::applySort fills in.
#include "folders/base/kmo_collator.h"
#include "thumbnails/base/file_info_data.h"

// Sort order bits: one key plus the two flags.
enum KMO_SORT_ORDER : unsigned {
  KMO_SORT_NATURAL = 0x1,
  KMO_SORT_ALPHABETICAL = 0x2,
  KMO_SORT_EXTENSION = 0x4,
  KMO_SORT_MODIFIED = 0x8,
  KMO_SORT_SIZE = 0x10,
  KMO_SORT_CAPTURE_TIME = 0x20,
  KMO_SORT_RATING = 0x80,
  KMO_SORT_LABEL = 0x100,
  KMO_SORT_CAMERA = 0x200,
  KMO_SORT_REVERSE = 0x10000,
  KMO_SORT_LOCKED_FIRST = 0x20000,
};

// Key masks.
constexpr unsigned KMO_SORT_KEYS_WITH_VALUE = 0x3F8;  // keys that need a per-file value
constexpr unsigned KMO_SORT_KEYS_FILE_SYSTEM = 0x18;  // modification time, size
constexpr unsigned KMO_SORT_KEYS_METADATA = 0x3E0;    // keys read from the file's metadata
constexpr unsigned KMO_SORT_KEYS_RATING_LABEL = 0x180;
constexpr unsigned KMO_SORT_KEYS_NAME = 0x3;  // name keys: ties broken by extension

class KMOFileSortItemComparator {
 public:
  explicit KMOFileSortItemComparator(unsigned order) : order_(order) {}

  // True when a goes before b.
  bool operator()(const fileInfoData& a, const fileInfoData& b) const;

  static KMO_Collator collator;

 private:
  unsigned order_;
};
