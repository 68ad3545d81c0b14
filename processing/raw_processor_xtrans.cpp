// X-Trans raw data into the slices of image 0, at half size (one pixel per
// 2 x 2 block) or full size (interpolated, with the one-float plane of the
// black-corrected samples).
// oneTBB before Qt: Qt's "emit" keyword would break its headers.
#include "processing/base/slice_loops.h"

#include <algorithm>

#include "processing/kernels/xtrans_kernels.h"
#include "processing/raw_processor.h"
#include "processing/raw_source.h"

int KMO_RawProcessor::fxt2slices(CorvidData_wrapper* raw, float* black, bool halfSize) {
  if (!raw || !raw->imgdata.raw.raw_image) return 3;
  const raw_source_t src = kmo_rawSourceOf(raw, 9);
  const char(*pattern)[6] = raw->imgdata.identity.xtrans;
  const float b = kmo_xtransBlack(black, raw->imgdata.identity.colors);

  SubImage_sliced& sliced = images[0].sliced;
  const sliced_descr_t& descr = sliced.descr;
  data_slice_t* floats = sliced.planes[PLANE_FLOAT].slices.data();
  data_slice_t* codes = sliced.planes[PLANE_CODES].slices.data();
  data_slice_t* rawPlane = sliced.planes[PLANE_RAW].slices.data();
  const int rawCount = sliced.planes[PLANE_RAW].slices.size();
  const int n = std::min({descr.tileCount(), static_cast<int>(sliced.planes[PLANE_FLOAT].slices.size()),
                          static_cast<int>(sliced.planes[PLANE_CODES].slices.size())});
  const uchar* table = procData.codeTable.constData();
  const code_histogram_t sum =
      kmo_sumOverSlices<code_histogram_t>(n, canMultitask(n), [&](int i, code_histogram_t& partial) {
        const QRect& outer = descr.tileRects.at(i);
        if (halfSize)
          fxt2float_half_job(src, pattern, outer, floats + i, codes + i, b, descr.halfInnerRects.at(i),
                             partial.bins.data(), table);
        else if (i < rawCount)
          kmo_xtransFullSlice(src, pattern, outer, descr.tileSizes.at(i), rawPlane + i, floats + i, codes + i, b,
                              descr.innerRects.at(i), partial.bins.data(), table);
      });
  images[0].histogram.bins = sum.bins;
  images[0].histogram.count = 0;
  return 0;
}
