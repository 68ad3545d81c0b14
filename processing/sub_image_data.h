#pragma once
// One image of an open file (the raw data, the embedded preview or a
// stand-alone image, the external JPEG) with its slices and histogram.
#include <QString>
#include <QtGlobal>

#include "processing/histogram.h"
#include "processing/sliced_descr.h"
#include "processing/sliced_image.h"

// Bits of SubImage_data::flags.
enum : quint32 {
  SUBIMAGE_DECODED = 0x001,       // the slot holds decoded data
  SUBIMAGE_READ = 0x002,          // set with the data by the readers and the raw road
  SUBIMAGE_RAW_READ = 0x024,      // set with the data by the raw road only
  SUBIMAGE_PRESENT = 0x043,       // what a reader adds on success: decoded, read, file exists
  SUBIMAGE_METADATA = 0x008,      // metadata present
  SUBIMAGE_FILE_INFO = 0x010,     // the file-information pseudo tags are filled
  SUBIMAGE_EXISTS = 0x040,        // a file for this slot exists, decoded or not
  SUBIMAGE_GPU_RENDERED = 0x080,  // the GPU draws the float data; else the RGBA plane is shown
  SUBIMAGE_ON_DEMAND = 0x100,     // compressed bytes are held for decoding on demand
  SUBIMAGE_COLOR_MANAGE = 0x200,  // colour management is applied to the image
  SUBIMAGE_NO_XMP = 0x400,        // XMP writing is off for this file
  SUBIMAGE_JPEG_PROFILE = 0x800,  // the JPEG reader set the profile: no camera profile lookup
  SUBIMAGE_HEIF_BYTES = 0x1000,   // the bytes held for decoding on demand are HEIF, not JPEG
};

// Planes of SubImage_sliced.
enum : int {
  PLANE_RGBA = 0,   // 8-bit RGBA: the CPU rendering, or a decoded bitmap
  PLANE_CODES = 1,  // 8-bit level codes
  PLANE_FLOAT = 2,  // float data of the converters
  PLANE_RAW = 3,    // one float per raw sample (full-size X-Trans, rotated sensor)
  PLANE_HALF = 4,   // half-float copy for the GPU
  PLANE_COUNT = 5,
};

struct SubImage_sliced {
  sliced_descr_t descr;
  sliced_image_t planes[PLANE_COUNT];

  // A slot has sliced data when its layout has tiles.
  bool hasSlicedData() const { return descr.tilesX * descr.tilesY > 0; }
  // The reset layout; every plane gets generation 0 and returns its slices.
  void release(sliced_memory_manager& manager);
};

struct SubImage_data {
  QString name;       // path of the file the image comes from
  quint32 flags = 0;  // 0: slot empty
  quint32 onDemandCapacity = 0;
  quint32 onDemandLength = 0;
  qint32 onDemandMode = 0;  // flip code with which the held image is sliced
  qint32 scaleNum = 1, scaleDenom = 1;
  uchar* onDemandData = nullptr;    // start of the kept compressed bytes
  uchar* onDemandBuffer = nullptr;  // owned, C allocator
  SubImage_sliced sliced;
  code_histogram_t histogram;
  float scale = 1.0f;      // how much smaller than the file's image the stored one is
  qint32 orientation = 0;  // EXIF orientation under which the image is shown

  SubImage_data() = default;
  ~SubImage_data();
  SubImage_data(const SubImage_data&) = delete;
  SubImage_data& operator=(const SubImage_data&) = delete;

  bool holdsData() const { return flags & SUBIMAGE_DECODED; }
  // Only the image's compressed bytes are held: it is decoded and sliced
  // when it is first shown (KMO_RawProcessor::unpackOnDemandImage).
  bool keptCompressed() const { return flags & SUBIMAGE_ON_DEMAND; }
};
