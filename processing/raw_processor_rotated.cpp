// Rotated-sensor raw data into the upright layout's slices: each slice
// copies the samples that land in it, clears the codes the interpolation
// does not reach and interpolates the missing colours inside the diamond the
// sensor covers. On several workers the slices are cut into bands of rows:
// a band is interpolated once it and its neighbours hold their samples, and
// never while a neighbour is. Each worker counts into a histogram of its
// own.
// oneTBB before Qt: Qt's "emit" keyword would break its headers.
#include "processing/base/slice_loops.h"

#include <algorithm>

#include "processing/kernels/lin_interpolate.h"
#include "processing/kernels/rotated_kernels.h"
#include "processing/raw_processor.h"
#include "processing/raw_source.h"

int KMO_RawProcessor::fr2slices(CorvidData_wrapper* raw, float* black, bool withRawPlane) {
  if (!raw || !raw->imgdata.raw.raw_image) return 3;
  const quint32 filters = raw->imgdata.identity.filters;
  const raw_source_t src = kmo_rawSourceOf(raw, filters);
  const corvid_image_sizes_t& s = raw->imgdata.sizes;
  const QSize rawSize(s.raw_width, s.raw_height);
  const int F = raw->internal_output_params.fuji_width;
  const int L = raw->unpacker_data.fuji_layout;
  const int W = s.image_width;

  SubImage_sliced& sliced = images[0].sliced;
  const sliced_descr_t& descr = sliced.descr;
  data_slice_t* floats = sliced.planes[PLANE_FLOAT].slices.data();
  data_slice_t* codes = sliced.planes[PLANE_CODES].slices.data();
  data_slice_t* rawPlane = withRawPlane ? sliced.planes[PLANE_RAW].slices.data() : nullptr;
  const int rawCount = withRawPlane ? sliced.planes[PLANE_RAW].slices.size() : 0;
  const int n = std::min({descr.tileCount(), static_cast<int>(sliced.planes[PLANE_FLOAT].slices.size()),
                          static_cast<int>(sliced.planes[PLANE_CODES].slices.size())});
  const uchar* table = procData.codeTable.constData();
  // The interpolation's table for the row stride of the slices (one of
  // another side makes its own).
  const int cellSide = n > 0 ? floats[0].size : 0;
  code_item_t cellTable[16][16];
  fill_codes(cellTable, cellSide, filters);
  const lin_interpolate_cells_t cells(cellTable);
  const auto sideOf = [](const data_slice_t* slice) { return slice && slice->data ? slice->size : 0; };
  const auto rawOf = [&](int i) { return i < rawCount ? rawPlane + i : nullptr; };
  // The rows of a slice's largest plane. The interpolation reads the
  // own-colour floats of its rows and the rows next to them.
  const auto rows = [&](int i) {
    if (!floats[i].data || !codes[i].data) return 0;
    return std::max({floats[i].size, codes[i].size, sideOf(rawOf(i))});
  };
  // Bands of rows spread over the workers whenever there are several.
  const bool parallel = n > 0 && maxParallelJobs() > 1;
  const code_histogram_t sum = kmo_sumOverBands<code_histogram_t>(
      kmo_sliceBands(n, parallel, rows), parallel, true,
      [&](const kmo_slice_band_t& b) {
        const int i = b.slice;
        fr2slice(src, rawSize, filters, F, L, descr.tileRects.at(i), floats + i, rawOf(i), black, b.begin, b.end);
        // Code pixels that neither interpolation pass reaches hold level 0,
        // not the codes of an earlier file; the others are written by them.
        clear_unreached_codes(1, W, descr.tileRects.at(i), F, floats + i, codes + i, b.begin, b.end);
      },
      [&](const kmo_slice_band_t& b, code_histogram_t& partial) {
        const int i = b.slice;
        const QRect& outer = descr.tileRects.at(i);
        const QRect& inner = descr.innerRects.at(i);
        data_slice_t* S2 = floats + i;
        data_slice_t* S1 = codes + i;
        border_interpolate(1, W, outer, F, filters, 4, S2, S1, inner, partial.bins.data(), table, b.begin, b.end);
        if (S2->size == cellSide) {
          lin_interpolate_rows(cells, W, outer, F, S2, S1, inner, partial.bins.data(), table, b.begin, b.end);
          return;
        }
        code_item_t own[16][16];
        fill_codes(own, S2->size, filters);
        lin_interpolate_rows(lin_interpolate_cells_t(own), W, outer, F, S2, S1, inner, partial.bins.data(), table,
                             b.begin, b.end);
      });
  images[0].histogram.bins = sum.bins;
  images[0].histogram.count = 0;
  return 0;
}
