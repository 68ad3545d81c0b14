#pragma once
// What every slice converter shares: the scalar sample arithmetic, the
// assembly of code pixels and histogram counts from converted rows, and the
// walks over the rows of a slice. A variant supplies only its row
// conversion. Internal linkage: each kernel source keeps its own copy.
#include <algorithm>
#include <vector>

#include "processing/kernels/sample_setup.h"
#include "processing/kernels/slice_converters.h"

namespace {

inline float kmo_sample16(quint16 s, float b) {
  const float f = static_cast<float>(s);
  return f > b ? f - b : 0.0f;
}

inline float kmo_sampleFloat(float f, float scale, float b) {
  const float scaled = f * scale;
  float v = scaled - b;
  if (!(v > 0.0f)) v = 0.0f;  // negative or not a number
  if (v > 65535.0f) v = 65535.0f;
  return v;
}

// A 16-bit sample as a level of 0..65535: v = s - b, not above 0 -> 0,
// above 65535 (a negative black) -> 65535.
inline float kmo_level16(quint16 s, float b) {
  float v = static_cast<float>(s) - b;
  if (!(v > 0.0f)) v = 0.0f;
  return v > 65535.0f ? 65535.0f : v;
}

// The index of a value in the code table.
inline int kmo_codeIndex(float v) {
  return static_cast<int>(v);
}

// Whether code-slice position (x, y) is counted: inside the inner
// rectangle without its last column and row.
inline bool kmo_innerRow(const QRect& inner, int y) {
  return inner.top() <= y && y < inner.bottom();
}
inline bool kmo_innerColumn(const QRect& inner, int x) {
  return inner.left() <= x && x < inner.right();
}

// Scalar row conversions of mosaic rows: w columns from image row y,
// column x0; black b0 on even columns and b1 on odd ones.
inline void kmo_mosaicRowScalar(const quint16* s, int from, int w, float b0, float b1, float* out, int* idx) {
  for (int x = from; x < w; ++x) {
    const float v = kmo_sample16(s[x], (x & 1) ? b1 : b0);
    out[x] = v;
    idx[x] = kmo_codeIndex(v);
  }
}
inline void kmo_mosaicRowScalar(const float* s, int from, int w, float b0, float b1, float scale, float* out,
                                int* idx) {
  for (int x = from; x < w; ++x) {
    const float v = kmo_sampleFloat(s[x], scale, (x & 1) ? b1 : b0);
    out[x] = v;
    idx[x] = kmo_codeIndex(v);
  }
}

// The row-pair conversion of one mosaic slice of the four 2x2 codes, its
// rows [job.rowBegin, job.rowEnd). convert(imageRow, b0, b1, out, idx)
// converts one whole row of the slice.
template <typename ConvertRow>
inline void kmo_rowPairSlice(const raw_source_t& src, const slice_job_t& job, ConvertRow&& convert) {
  const int P = kmo_mosaicPattern(src.filters);
  const int w = job.outer.width(), h = job.outer.height();
  if (P < 0 || w <= 0 || h <= 0) return;
  const int* chan = mosaicPatterns[P].channel;  // sites (0,0), (0,1), (1,0), (1,1)
  const float* black = job.black;
  std::vector<int> idxY(static_cast<size_t>(w)), idxP(static_cast<size_t>(w));
  const uchar* table = job.codeTable;
  for (int y = std::max(job.rowBegin, 0); y < std::min(h, job.rowEnd); y += 2) {
    const int p = y < h - 1 ? y + 1 : std::max(y - 1, 0);
    convert(job.outer.top() + y, black[chan[0]], black[chan[1]], job.floats->row<float>(y), idxY.data());
    if (p != y)
      convert(job.outer.top() + p, black[chan[2]], black[chan[3]], job.floats->row<float>(p), idxP.data());
    else
      idxP = idxY;  // a slice one row high pairs the row with itself
    quint8* codes = job.codes->row<quint8>(y / 2);
    const bool countRow = kmo_innerRow(job.inner, y / 2);
    for (int x = 0; x < w; x += 2) {
      const int q = x < w - 1 ? x + 1 : std::max(x - 1, 0);
      quint8* pixel = codes + 4 * (x / 2);
      pixel[chan[0]] = table[idxY[x]];
      pixel[chan[1]] = table[idxY[q]];
      pixel[chan[2]] = table[idxP[x]];
      pixel[chan[3]] = table[idxP[q]];
      if (countRow && kmo_innerColumn(job.inner, x / 2))
        for (int k = 0; k < 4; ++k) ++job.bins[pixel[k]].c[k];
    }
  }
}

// Linear data: the buffer a slice is read from.
enum class kmo_linear_source { float4, float3, ushort4, ushort3, none };
inline kmo_linear_source kmo_linearSource(const raw_source_t& src) {
  if (src.float4) return kmo_linear_source::float4;
  if (src.float3) return kmo_linear_source::float3;
  if (src.ushort4) return kmo_linear_source::ushort4;
  if (src.ushort3) return kmo_linear_source::ushort3;
  return kmo_linear_source::none;
}

// Scalar conversion of pixels [from, w) of one linear row into four floats
// and four code indices per pixel.
inline void kmo_linearRowScalar(const raw_source_t& src, kmo_linear_source kind, int imageRow, int x0,
                                int from, int w, const float* black, float scale, float* out, int* idx) {
  for (int x = from; x < w; ++x) {
    float v[4];
    switch (kind) {
      case kmo_linear_source::float4: {
        const float* s = *src.at(src.float4, imageRow, x0 + x);
        for (int k = 0; k < 4; ++k) v[k] = kmo_sampleFloat(s[k], scale, black[k]);
        break;
      }
      case kmo_linear_source::float3: {
        const float* s = *src.at(src.float3, imageRow, x0 + x);
        for (int k = 0; k < 3; ++k) v[k] = kmo_sampleFloat(s[k], scale, black[k]);
        v[3] = kmo_sampleFloat(0.0f, scale, black[3]);
        break;
      }
      case kmo_linear_source::ushort4: {
        const quint16* s = *src.at(src.ushort4, imageRow, x0 + x);
        for (int k = 0; k < 4; ++k) v[k] = kmo_sample16(s[k], black[k]);
        break;
      }
      default: {
        const quint16* s = *src.at(src.ushort3, imageRow, x0 + x);
        for (int k = 0; k < 3; ++k) v[k] = kmo_sample16(s[k], black[k]);
        v[3] = kmo_sample16(0, black[3]);
        break;
      }
    }
    for (int k = 0; k < 4; ++k) {
      out[4 * x + k] = v[k];
      idx[4 * x + k] = kmo_codeIndex(v[k]);
    }
  }
}

// One linear slice: convert(kind, imageRow, out, idx) converts one row.
template <typename ConvertRow>
inline void kmo_linearSlice(const raw_source_t& src, const slice_job_t& job, ConvertRow&& convert) {
  const kmo_linear_source kind = kmo_linearSource(src);
  const int w = job.outer.width(), h = job.outer.height();
  if (kind == kmo_linear_source::none || w <= 0 || h <= 0) return;
  const int counted = (kind == kmo_linear_source::float3 || kind == kmo_linear_source::ushort3) ? 3 : 4;
  std::vector<int> idx(static_cast<size_t>(4 * w));
  const uchar* table = job.codeTable;
  for (int y = 0; y < h; ++y) {
    convert(kind, job.outer.top() + y, job.floats->row<float>(y), idx.data());
    quint8* codes = job.codes->row<quint8>(y);
    for (int i = 0; i < 4 * w; ++i) codes[i] = table[idx[i]];
    if (!kmo_innerRow(job.inner, y)) continue;
    for (int x = std::max(0, job.inner.left()); x < std::min(w, job.inner.right()); ++x)
      for (int k = 0; k < counted; ++k) ++job.bins[codes[4 * x + k]].c[k];
  }
}

}  // namespace
