#pragma once
// The converters of decoded raw data into slices: each reads one tile of the
// decoded buffers, subtracts the black of each colour (scaling float samples
// first), writes the float slice and the slice of 8-bit level codes, and
// counts the codes of the tile's inner rectangle in a 4 x 256 histogram.
// The scalar arithmetic below is the definition; every vector variant gives
// exactly its values.
//   16-bit sample s, black b: v = s - b when s > b, else 0.
//   float sample f: v = f x scale - b (rounded after each step), then
//   below 0 or not a number -> 0, above 65535 -> 65535.
//   code = codeTable[trunc(v)].
#include <climits>
#include <QRect>
#include <QtGlobal>

#include "processing/data_slice.h"
#include "processing/histogram.h"

// The decoded buffers a converter reads, and where the visible image lies
// in them: image row y, column x is buffer row y + topMargin, column
// x + leftMargin; a row starts at element (row x pitch) / element size.
struct raw_source_t {
  quint32 filters = 0;
  unsigned topMargin = 0, leftMargin = 0;
  unsigned pitch = 0;  // bytes per buffer row
  const quint16* mono16 = nullptr;
  const float* monoFloat = nullptr;
  const float (*float4)[4] = nullptr;
  const float (*float3)[3] = nullptr;
  const quint16 (*ushort4)[4] = nullptr;
  const quint16 (*ushort3)[3] = nullptr;

  // The first pixel of image row y at image column x.
  template <typename T>
  const T* at(const T* buffer, int y, int x) const {
    const size_t row = static_cast<size_t>(static_cast<unsigned>(y) + topMargin) * pitch / sizeof(T);
    return buffer + row + leftMargin + static_cast<unsigned>(x);
  }
};

// One slice to convert: its outer rectangle in image coordinates, its float
// and code slices, the four black levels (colour index 0 to 3), the scale of
// float samples, the inner rectangle in code-slice coordinates (its last
// row and column are not counted), the bins to count in and the code table.
struct slice_job_t {
  QRect outer;
  data_slice_t* floats = nullptr;
  data_slice_t* codes = nullptr;
  const float* black = nullptr;
  float scale = 1.0f;
  QRect inner;
  hist_t<4>* bins = nullptr;
  const uchar* codeTable = nullptr;
  // The row-pair converters convert the slice's rows [rowBegin, rowEnd)
  // only (rowBegin even; a band holding the last row of an odd height
  // also holds the row above it); the other converters every row.
  int rowBegin = 0;
  int rowEnd = INT_MAX;
};

// Mosaic data of the four 2x2 codes (full-size one-float slice, half-size
// codes): rows are converted in pairs; an odd last row pairs with the row
// above it, an odd last column with the column to its left. Other codes do
// nothing. The 16-bit buffer is used when present, else the float one.
void b2slice_gw_plain(const raw_source_t& src, const slice_job_t& job);
void b2slice_gw_sse(const raw_source_t& src, const slice_job_t& job);  // SSE4.1
void b2slice_gw_avx(const raw_source_t& src, const slice_job_t& job);  // AVX2

// Mosaic data of any other code: half-size four-float slice, float k holds
// colour k, the lower row of a block winning, a colour the block lacks 0
// (its code that of level 0); an odd last column is left out; only code
// pixels inside the inner rectangle are written.
void bayer2slices_RGGB(const raw_source_t& src, const slice_job_t& job);

// Three- or four-colour data (full-size four-float slice): the first present
// of the four-colour float, three-colour float, four-colour 16-bit and
// three-colour 16-bit buffers. A three-colour source gives channel 3 the
// sample 0 and counts channels 0 to 2 only.
void l2slice(const raw_source_t& src, const slice_job_t& job);
void l2slice_avx(const raw_source_t& src, const slice_job_t& job);

// Which row-pair body converts mosaic slices: AVX2 when it may be used,
// else SSE4.1 when the processor has it, else the plain one.
enum class kmo_row_pair_variant { plain, sse41, avx2 };
kmo_row_pair_variant kmo_rowPairVariant();
