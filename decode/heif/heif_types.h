#pragma once
// The records of the HEIF container layer: item identifiers, four-character
// codes, result codes, the stream interface and the property values the
// HEIF file reader asks for.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace HEIF {

using ImageId = uint32_t;
using PropertyId = uint32_t;

enum ErrorCode : int {
  OK = 0,
  FILE_OPEN_ERROR = 1,
  FILE_READ_ERROR = 2,
  INVALID_ITEM_ID = 3,
  BUFFER_SIZE_TOO_SMALL = 4,
  INVALID_PROPERTY_INDEX = 5,
  MEDIA_PARSING_ERROR = 6,
  UNINITIALIZED = 7,
  NOT_APPLICABLE = 8,
};

struct FourCC {
  char value[5] = {0, 0, 0, 0, 0};
  FourCC() = default;
  FourCC(const char* text) {
    for (int i = 0; i < 4 && text[i]; ++i) value[i] = text[i];
  }
  static FourCC fromU32(uint32_t v) {
    FourCC f;
    for (int i = 0; i < 4; ++i) f.value[i] = char(v >> (24 - 8 * i));
    return f;
  }
  bool operator==(const FourCC& o) const { return std::memcmp(value, o.value, 4) == 0; }
  bool operator!=(const FourCC& o) const { return !(*this == o); }
};

// Bits of an item's features.
enum ItemFeature : uint64_t {
  ITEM_IS_EXIF = 0x20000,
  ITEM_IS_XMP = 0x40000,
};

// Bits of the file's features.
enum FileFeature : uint64_t {
  FILE_HAS_ROOT_META_BOX = 8,
};

struct ItemInformation {
  ImageId itemId = 0;
  FourCC type;
  uint64_t features = 0;
};

struct FileInformation {
  uint64_t features = 0;
  std::vector<ItemInformation> items;
};

struct Grid {
  uint32_t outputWidth = 0;
  uint32_t outputHeight = 0;
  uint32_t columns = 0;
  uint32_t rows = 0;
  std::vector<ImageId> imageIds;  // tiles in raster order
};

struct ItemPropertyInfo {
  FourCC type;
  PropertyId index = 0;
  bool essential = false;
};

struct Rotate {
  uint32_t angle = 0;  // anticlockwise degrees: 0, 90, 180, 270
};

struct ColourInformation {
  FourCC colourType;
  uint16_t colourPrimaries = 2;
  uint16_t transferCharacteristics = 2;
  uint16_t matrixCoefficients = 2;
  bool fullRangeFlag = true;
  std::vector<uint8_t> iccProfile;
};

// A source of file bytes the reader reads through.
class StreamInterface {
 public:
  virtual ~StreamInterface() = default;
  // Copies up to `size` bytes, returning how many were copied.
  virtual int64_t read(char* buffer, int64_t size) = 0;
  // Moves to an offset; false when it lies outside the data.
  virtual bool absoluteSeek(int64_t offset) = 0;
  virtual int64_t tell() = 0;
  virtual int64_t size() = 0;
};

}  // namespace HEIF
