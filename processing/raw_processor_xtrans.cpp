// X-Trans raw data into the slices of image 0, at half size (one pixel per
// 2 x 2 block) or full size (interpolated, with the one-float plane of the
// black-corrected samples). On several workers the slices are cut into
// bands of rows; at full size a band is interpolated once it and its
// neighbours hold their samples. Each worker counts into a histogram of its
// own.
// oneTBB before Qt: Qt's "emit" keyword would break its headers.
#include "processing/base/slice_loops.h"

#include <algorithm>
#include <vector>

#include "processing/kernels/xtrans_kernels.h"
#include "processing/raw_processor.h"
#include "processing/raw_source.h"

int KMO_RawProcessor::fxt2slices(CorvidData_wrapper* raw, float* black, bool halfSize) {
  if (!raw || !raw->imgdata.raw.raw_image) return 3;
  const raw_source_t src = kmo_rawSourceOf(raw, 9);
  const char(*pattern)[6] = raw->imgdata.identity.xtrans;
  const float blackLevel = kmo_xtransBlack(black, raw->imgdata.identity.colors);

  SubImage_sliced& sliced = images[0].sliced;
  const sliced_descr_t& descr = sliced.descr;
  data_slice_t* floats = sliced.planes[PLANE_FLOAT].slices.data();
  data_slice_t* codes = sliced.planes[PLANE_CODES].slices.data();
  data_slice_t* rawPlane = sliced.planes[PLANE_RAW].slices.data();
  const int rawCount = sliced.planes[PLANE_RAW].slices.size();
  const int n = std::min({descr.tileCount(), static_cast<int>(sliced.planes[PLANE_FLOAT].slices.size()),
                          static_cast<int>(sliced.planes[PLANE_CODES].slices.size())});
  const uchar* table = procData.codeTable.constData();
  const auto sideOf = [](const data_slice_t& slice) { return slice.data ? slice.size : 0; };
  // Bands of rows spread over the workers whenever there are several.
  const bool parallel = n > 0 && maxParallelJobs() > 1;
  code_histogram_t sum;
  if (halfSize) {
    // Each output row is made from its own two raw rows alone.
    const std::vector<kmo_slice_band_t> bands = kmo_sliceBands(n, parallel, [&](int i) {
      return std::min(descr.tileRects.at(i).height() / 2, std::min(sideOf(floats[i]), sideOf(codes[i])));
    });
    sum = kmo_sumOverSlices<code_histogram_t>(
        static_cast<int>(bands.size()), parallel, [&](int k, code_histogram_t& partial) {
          const kmo_slice_band_t& b = bands[size_t(k)];
          const int i = b.slice;
          fxt2float_half_job(src, pattern, descr.tileRects.at(i), floats + i, codes + i, blackLevel,
                             descr.halfInnerRects.at(i), partial.bins.data(), table, b.begin, b.end);
        });
  } else {
    lin_coeffs2_t coeffs[36];
    fujixt_lin_interpolate_coeffs(pattern, coeffs);
    // The rows of a slice's largest plane. The interpolation reads only the
    // one-float samples, of its rows and the rows next to them.
    const auto rows = [&](int i) {
      if (i >= rawCount || !rawPlane[i].data || !floats[i].data || !codes[i].data) return 0;
      return std::max({rawPlane[i].size, floats[i].size, codes[i].size});
    };
    sum = kmo_sumOverBands<code_histogram_t>(
        kmo_sliceBands(n, parallel, rows), parallel, false,
        [&](const kmo_slice_band_t& b) {
          const int i = b.slice;
          kmo_xtransFullPlace(src, descr.tileRects.at(i), descr.tileSizes.at(i), rawPlane + i, floats + i,
                              codes + i, blackLevel, table, b.begin, b.end);
        },
        [&](const kmo_slice_band_t& b, code_histogram_t& partial) {
          const int i = b.slice;
          kmo_xtransFullFinish(coeffs, pattern, descr.tileRects.at(i), descr.tileSizes.at(i), rawPlane + i,
                               floats + i, codes + i, descr.innerRects.at(i), partial.bins.data(), table, b.begin,
                               b.end);
        });
  }
  images[0].histogram.bins = sum.bins;
  images[0].histogram.count = 0;
  return 0;
}
