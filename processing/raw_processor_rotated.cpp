// Rotated-sensor raw data into the upright layout's slices: each slice
// copies the samples that land in it, clears the codes the interpolation
// does not reach and interpolates the missing colours inside the diamond the
// sensor covers.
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
  const code_histogram_t sum =
      kmo_sumOverSlices<code_histogram_t>(n, canMultitask(n), [&](int i, code_histogram_t& partial) {
        data_slice_t* S2 = floats + i;
        data_slice_t* S1 = codes + i;
        if (!S2->data || !S1->data) return;
        const QRect& outer = descr.tileRects.at(i);
        const QRect& inner = descr.innerRects.at(i);
        fr2slice(src, rawSize, filters, F, L, outer, S2, i < rawCount ? rawPlane + i : nullptr, black);
        // Code pixels that neither interpolation pass reaches hold level 0,
        // not the codes of an earlier file; the others are written by them.
        clear_unreached_codes(1, W, outer, F, S2, S1);
        border_interpolate(1, W, outer, F, filters, 4, S2, S1, inner, partial.bins.data(), table);
        code_item_t cells[16][16];
        fill_codes(cells, S2->size, filters);
        lin_interpolate_area(cells, W, outer, F, S2, S1, inner, partial.bins.data(), table);
      });
  images[0].histogram.bins = sum.bins;
  images[0].histogram.count = 0;
  return 0;
}
