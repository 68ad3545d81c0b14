#pragma once
// Pixel formats of slice memory.
#include <QtGlobal>

enum KMO_PixelType : qint32 {
  PIXEL_BYTE4 = 1,   // four unsigned 8-bit values: RGBA, or four 8-bit level codes
  PIXEL_FLOAT1 = 2,  // one 32-bit float: a mosaic sample or a grey value
  PIXEL_FLOAT4 = 3,  // four 32-bit floats, channel k in float k
  PIXEL_HALF1 = 4,   // one 16-bit half float
  PIXEL_HALF4 = 5,   // four half floats
};

// Bytes per pixel of a type; 0 for any value that is not a pixel type.
constexpr int kmo_bytesPerPixel(qint32 type) {
  switch (type) {
    case PIXEL_BYTE4:
    case PIXEL_FLOAT1:
      return 4;
    case PIXEL_FLOAT4:
      return 16;
    case PIXEL_HALF1:
      return 2;
    case PIXEL_HALF4:
      return 8;
    default:
      return 0;
  }
}
