/*
 * Converts blocks of decoded TIFF samples into opaque 32-bit pixels of a bitmap. A processor
 * checks the sample layout, then forEachRow clips the block to the bitmap and passes row after row
 * to a converter for grey, CMYK, RGB or Lab. Strip bands are converted on several threads at once,
 * so the processors keep no common state: calls write different rows, and the cached Lab curve
 * exists once per thread. A result of 0 means the layout was refused before a pixel was written.
 */
#include "decode/tiff_processors.h"

#include <cmath>

#include "decode/unaligned_data.h"

namespace {

// Red is in the lowest byte, so little-endian memory holds R, G, B, A. Red 255, green 128, blue 0
// give 0xFF0080FF here and 0xFFFF8000 in rgb32.
inline quint32 rgba8888(quint32 r, quint32 g, quint32 b) { return 0xFF000000u | b << 16 | g << 8 | r; }
inline quint32 rgb32(quint32 r, quint32 g, quint32 b) { return 0xFF000000u | r << 16 | g << 8 | b; }
// With three equal channels the word is the same in both layouts, which is why the grey and CMYK
// processors ignore the layout flag.
inline quint32 grey(quint32 v) { return 0xFF000000u | v << 16 | v << 8 | v; }

// The value must already lie in 0..1, as unpackFloatSamples leaves it: a larger one would index
// past the 256 entries. The product is truncated, so 0.5 gives 127, which the 1/2.2 curve turns
// into 185; without a table 127 is returned.
inline quint32 floatByte(float f, const quint8* table) {
  const quint32 v = quint32(f * 255.0f);
  return table ? table[v] : v;
}

// Pixels from column x that fit the bitmap, or 0.
int visibleColumns(const unaligned_data_t& bitmap, int x, int width) {
  // Tiles may reach past the right edge: x = 200 and width 64 in a bitmap 250 wide leave 50
  // pixels. A block starting at 260 gives -10, raised to 0.
  return qMax(0, qMin(x + width, bitmap.width) - x);
}

quint32* rowAt(unaligned_data_t& bitmap, int x, int y) {
  // The pitch counts bytes, so it is applied before the cast, and x counts pixels after it. The
  // product needs 64 bits because a bitmap may exceed 2 GiB.
  return reinterpret_cast<quint32*>(bitmap.data + qint64(y) * bitmap.pitch) + x;
}

// Runs rowFn(source row pointer (in samples of type T), target, pixels) for
// every row of the rectangle that lies inside the bitmap.
template <typename T, typename RowFn>
void forEachRow(const void* src, unaligned_data_t& bitmap, int x, int y, int width, int height, int stride,
                RowFn rowFn) {
  // Clipping shortens what is written, not the step through the source: stride counts samples of
  // type T and stays the full row length of the block, padding included.
  const int n = visibleColumns(bitmap, x, width);
  if (n <= 0) return;
  for (int i = 0; i < height && y + i < bitmap.height; i++)
    rowFn(static_cast<const T*>(src) + qint64(i) * stride, rowAt(bitmap, x, y + i), n);
}

// The depth is the one stored in the file. By the time a processor runs, 16-bit and 24-bit samples
// have been widened, so the source is read as 32-bit floats in all three cases.
bool isFloat(const TIFF_Format_Info_t& f) {
  return f.sampleFormat == 3 && (f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32);
}
bool isInt(const TIFF_Format_Info_t& f) {
  return f.sampleFormat == 1 && (f.bitsPerSample == 8 || f.bitsPerSample == 16);
}

inline quint32 intSample(const void* src, bool sixteen, qint64 i) {
  // A 16-bit sample keeps its high byte without rounding: 0x80FF gives 128 and 65535 gives 255.
  // The index counts samples, not bytes.
  return sixteen ? static_cast<const quint16*>(src)[i] >> 8 : static_cast<const quint8*>(src)[i];
}

// f(t) of the Lab to XYZ conversion.
inline float labInverse(float f) {
  // The cube holds above (6/29)^3 = 0.008856; below it the straight line with slope 3 * (6/29)^2
  // takes over, and the two meet there. For L = 0, f is 16/116 = 0.13793103 and the result is 0.
  const float cube = f * f * f;
  return cube > 0.008856f ? cube : (f - 0.13793103f) * 0.12841916f;
}

inline quint32 labChannel(const float row[4], const float xyzw[4], const quint8* table) {
  const float v = row[0] * xyzw[0] + row[1] * xyzw[1] + row[2] * xyzw[2] + row[3] * xyzw[3];
  // Colours outside the output range give values below 0 or above 1, and the bound keeps the index
  // within the 1024 entries of the table. Rounding is to nearest, with halves to even by default:
  // 0.5 becomes 511.5 and reads entry 512.
  const float scaled = qBound(0.0f, v * 1023.0f, 1023.0f);
  return table[int(std::nearbyint(scaled))];
}

// One Lab pixel to (r, g, b) through the record and the output table.
inline void labPixel(float L, float a, float b, const LAB2RGB_data_t& c, const quint8* table, quint32 out[3]) {
  // The factors are 1/116, 1/500 and 1/200. L = 100 with a = b = 0 makes all three values 1, so
  // the vector handed to the matrix is the record's white itself.
  const float fy = (L + 16.0f) * 0.00862069f;
  const float fx = fy + a * 0.002f;
  const float fz = fy - b * 0.005f;
  const float yr = labInverse(fy);
  // The fourth component repeats Y with its own white factor and feeds the matrix's fourth column.
  const float xyzw[4] = {labInverse(fx) * c.white[0], yr * c.white[1], labInverse(fz) * c.white[2],
                         yr * c.white[3]};
  for (int k = 0; k < 3; k++) out[k] = labChannel(c.matrix[k], xyzw, table);
}

// The layout is a template argument, so the choice is made at compile time and not for each pixel.
template <bool Rgb32>
void labRow8(const quint8* src, int spp, int n, const LAB2RGB_data_t& c, const quint8* table, quint32* dst) {
  for (int j = 0; j < n; j++) {
    const quint8* p = src + qint64(j) * spp;
    quint32 o[3];
    // L is unsigned and 255 stands for 100; a and b are signed bytes, so a stored 200 means -56.
    labPixel(p[0] * 0.39215687f, float(qint8(p[1])), float(qint8(p[2])), c, table, o);
    dst[j] = Rgb32 ? rgb32(o[0], o[1], o[2]) : rgba8888(o[0], o[1], o[2]);
  }
}

template <bool Rgb32>
void labRow16(const quint16* src, int spp, int n, const LAB2RGB_data_t& c, const quint8* table, quint32* dst) {
  for (int j = 0; j < n; j++) {
    const quint16* p = src + qint64(j) * spp;
    quint32 o[3];
    // L of 65535 stands for 100. a and b are signed with 256 steps to the unit: 0x2000 gives 32
    // and 0xFF00 gives -1.
    labPixel(p[0] * 0.0015259022f, qint16(p[1]) * 0.00390625f, qint16(p[2]) * 0.00390625f, c, table, o);
    dst[j] = Rgb32 ? rgb32(o[0], o[1], o[2]) : rgba8888(o[0], o[1], o[2]);
  }
}

// The Lab output table of the last gamma this thread used: rows share it.
const quint8* labTable(float gamma) {
  // One copy per thread needs no lock although bands are converted in parallel. The returned
  // pointer holds until the same thread asks for another gamma, so it must not be kept beyond the
  // call or passed to another thread.
  thread_local float cachedGamma = -1.0f;
  thread_local QByteArray table;
  // The test for an empty table makes the first call build one even if the gamma equals the
  // starting value.
  if (gamma != cachedGamma || table.isEmpty()) {
    table = gamma10bit(gamma);
    cachedGamma = gamma;
  }
  return reinterpret_cast<const quint8*>(table.constData());
}

}  // namespace

// The source advances by spp samples per pixel, so samples after the third, such as alpha, are
// skipped and the pixel is written opaque. A null table leaves the values linear.
void RGBFloatToRGBA_RGBA8888(const float* src, int spp, int n, const quint8* table, quint32* dst) {
  for (int j = 0; j < n; j++) {
    const float* p = src + qint64(j) * spp;
    dst[j] = rgba8888(floatByte(p[0], table), floatByte(p[1], table), floatByte(p[2], table));
  }
}

void RGBFloatToRGBA_RGB32(const float* src, int spp, int n, const quint8* table, quint32* dst) {
  for (int j = 0; j < n; j++) {
    const float* p = src + qint64(j) * spp;
    dst[j] = rgb32(floatByte(p[0], table), floatByte(p[1], table), floatByte(p[2], table));
  }
}

// Integer samples take no table: they are stored as they are, apart from the cut to 8 bits.
void RGBIntToRGBA_RGBA8888(const void* src, bool sixteen, int spp, int n, quint32* dst) {
  for (int j = 0; j < n; j++) {
    const qint64 i = qint64(j) * spp;
    dst[j] = rgba8888(intSample(src, sixteen, i), intSample(src, sixteen, i + 1), intSample(src, sixteen, i + 2));
  }
}

void RGBIntToRGBA_RGB32(const void* src, bool sixteen, int spp, int n, quint32* dst) {
  for (int j = 0; j < n; j++) {
    const qint64 i = qint64(j) * spp;
    dst[j] = rgb32(intSample(src, sixteen, i), intSample(src, sixteen, i + 1), intSample(src, sixteen, i + 2));
  }
}

// The src pointer is the start of one row and n the pixels already clipped by forEachRow; the
// table must have the 1024 entries of gamma10bit, not the 256 of gamma22.
void lab2rgb_sse_rgba8888(const quint8* src, int spp, int n, const LAB2RGB_data_t& c, const quint8* table,
                          quint32* dst) {
  labRow8<false>(src, spp, n, c, table, dst);
}
void lab2rgb_sse_rgb32(const quint8* src, int spp, int n, const LAB2RGB_data_t& c, const quint8* table,
                       quint32* dst) {
  labRow8<true>(src, spp, n, c, table, dst);
}
void lab2rgb16_sse_rgba8888(const quint16* src, int spp, int n, const LAB2RGB_data_t& c, const quint8* table,
                            quint32* dst) {
  labRow16<false>(src, spp, n, c, table, dst);
}
void lab2rgb16_sse_rgb32(const quint16* src, int spp, int n, const LAB2RGB_data_t& c, const quint8* table,
                         quint32* dst) {
  labRow16<true>(src, spp, n, c, table, dst);
}

int gray_tiff_processor(const void* src, const TIFF_Format_Info_t& f, const quint8* table, const LAB2RGB_data_t&,
                        bool, unaligned_data_t& bitmap, int x, int y, int width, int height, int stride) {
  if (f.samplesPerPixel < 1) return 0;
  const int spp = f.samplesPerPixel;
  if (isFloat(f)) {
    forEachRow<float>(src, bitmap, x, y, width, height, stride, [&](const float* s, quint32* d, int n) {
      // Takes the first sample of each pixel and steps over the others.
      for (int j = 0; j < n; j++) d[j] = grey(floatByte(s[qint64(j) * spp], table));
    });
    return 1;
  }
  if (!isInt(f)) return 0;
  const bool sixteen = f.bitsPerSample == 16;
  if (sixteen) {
    // The sample type given to forEachRow must match the stored depth, since the row offset is
    // counted in it; the same holds for the other processors.
    forEachRow<quint16>(src, bitmap, x, y, width, height, stride, [&](const quint16* s, quint32* d, int n) {
      for (int j = 0; j < n; j++) d[j] = grey(intSample(s, true, qint64(j) * spp));
    });
  } else {
    forEachRow<quint8>(src, bitmap, x, y, width, height, stride, [&](const quint8* s, quint32* d, int n) {
      for (int j = 0; j < n; j++) d[j] = grey(intSample(s, false, qint64(j) * spp));
    });
  }
  return 1;
}

int cmyk_tiff_processor(const void* src, const TIFF_Format_Info_t& f, const quint8* table, const LAB2RGB_data_t&,
                        bool, unaligned_data_t& bitmap, int x, int y, int width, int height, int stride) {
  // The curve is required here, unlike for grey and RGB, and the fourth sample is read as black,
  // so fewer than four are refused.
  if (!isInt(f) || !table || f.samplesPerPixel < 4) return 0;
  const int spp = f.samplesPerPixel;
  const bool sixteen = f.bitsPerSample == 16;
  auto convert = [&](const void* s, quint32* d, int n) {
    for (int j = 0; j < n; j++) {
      const qint64 i = qint64(j) * spp;
      // Inks are inverted into light and scaled by what black lets through. With C 0, M 51, Y 255
      // and K 55, k is 200 and r, g, b become 200, 160 and 0.
      const quint32 k = 255 - intSample(s, sixteen, i + 3);
      const quint32 r = (255 - intSample(s, sixteen, i)) * k / 255;
      const quint32 g = (255 - intSample(s, sixteen, i + 1)) * k / 255;
      const quint32 b = (255 - intSample(s, sixteen, i + 2)) * k / 255;
      // The weights add up to 4, so the index stays within 0..255. For 200, 160 and 0 it is 520 /
      // 4 = 130, which the 1/2.2 curve turns into 187.
      d[j] = grey(table[(r + 2 * g + b) / 4]);
    }
  };
  if (sixteen) forEachRow<quint16>(src, bitmap, x, y, width, height, stride, convert);
  else forEachRow<quint8>(src, bitmap, x, y, width, height, stride, convert);
  return 1;
}

// The table matters for float samples only; the integer path below never reads it.
int rgb_tiff_processor(const void* src, const TIFF_Format_Info_t& f, const quint8* table, const LAB2RGB_data_t&,
                       bool rgb32Layout, unaligned_data_t& bitmap, int x, int y, int width, int height, int stride) {
  const int spp = f.samplesPerPixel;
  if (isFloat(f)) {
    forEachRow<float>(src, bitmap, x, y, width, height, stride, [&](const float* s, quint32* d, int n) {
      if (rgb32Layout) RGBFloatToRGBA_RGB32(s, spp, n, table, d);
      else RGBFloatToRGBA_RGBA8888(s, spp, n, table, d);
    });
    return 1;
  }
  if (!isInt(f) || spp < 3) return 0;
  const bool sixteen = f.bitsPerSample == 16;
  // The row pointer arrives untyped, so one lambda serves both depths; intSample picks the type
  // again from the flag.
  auto convert = [&](const void* s, quint32* d, int n) {
    if (rgb32Layout) RGBIntToRGBA_RGB32(s, sixteen, spp, n, d);
    else RGBIntToRGBA_RGBA8888(s, sixteen, spp, n, d);
  };
  if (sixteen) forEachRow<quint16>(src, bitmap, x, y, width, height, stride, convert);
  else forEachRow<quint8>(src, bitmap, x, y, width, height, stride, convert);
  return 1;
}

// The table argument is ignored, and callers may pass null: the curve comes from the gamma in the
// conversion record.
int lab_tiff_processor(const void* src, const TIFF_Format_Info_t& f, const quint8*, const LAB2RGB_data_t& c,
                       bool rgb32Layout, unaligned_data_t& bitmap, int x, int y, int width, int height, int stride) {
  if (!isInt(f) || f.samplesPerPixel < 3) return 0;
  const int spp = f.samplesPerPixel;
  // Fetched inside the call so that each processing thread uses its own cached table, and once per
  // block instead of once per row.
  const quint8* table = labTable(c.gamma);
  if (f.bitsPerSample == 16) {
    forEachRow<quint16>(src, bitmap, x, y, width, height, stride, [&](const quint16* s, quint32* d, int n) {
      if (rgb32Layout) lab2rgb16_sse_rgb32(s, spp, n, c, table, d);
      else lab2rgb16_sse_rgba8888(s, spp, n, c, table, d);
    });
  } else {
    forEachRow<quint8>(src, bitmap, x, y, width, height, stride, [&](const quint8* s, quint32* d, int n) {
      if (rgb32Layout) lab2rgb_sse_rgb32(s, spp, n, c, table, d);
      else lab2rgb_sse_rgba8888(s, spp, n, c, table, d);
    });
  }
  return 1;
}
