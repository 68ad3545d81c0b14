// Decoded raw data into the float and code planes of the raw image: one job
// per tile (mosaics of the four 2x2 codes: per run of rows), each with its
// own partial histogram of codes, on oneTBB workers when the grid is large
// enough.
// oneTBB before Qt: Qt's "emit" keyword would break its headers.
#include "processing/base/slice_loops.h"

#include <algorithm>
#include <vector>

#include "processing/kernels/sample_setup.h"
#include "processing/kernels/slice_converters.h"
#include "processing/raw_processor.h"
#include "processing/raw_source.h"
#include "vocab/cpu_features.h"

namespace {

// One mosaic slice: the row-pair body for the four 2x2 codes, the block
// body for any other code.
void b2slice(const raw_source_t& src, const slice_job_t& job) {
  if (!kmo_isMosaic2x2(src.filters)) {
    bayer2slices_RGGB(src, job);
    return;
  }
  switch (kmo_rowPairVariant()) {
    case kmo_row_pair_variant::avx2:
      b2slice_gw_avx(src, job);
      break;
    case kmo_row_pair_variant::sse41:
      b2slice_gw_sse(src, job);
      break;
    default:
      b2slice_gw_plain(src, job);
      break;
  }
}

}  // namespace

// Runs convert(source, job) for every tile whose two slices have memory and
// puts the summed counts into image 0's histogram. `rowRuns`: the
// converter honours the job's rows.
template <typename Convert>
static void convertTiles(KMO_RawProcessor& p, const raw_source_t& src, const float* black, float scale,
                         bool halfInner, bool rowRuns, Convert&& convert) {
  SubImage_sliced& sliced = p.images[0].sliced;
  const sliced_descr_t& descr = sliced.descr;
  data_slice_t* floats = sliced.planes[PLANE_FLOAT].slices.data();
  data_slice_t* codes = sliced.planes[PLANE_CODES].slices.data();
  const int floatCount = sliced.planes[PLANE_FLOAT].slices.size();
  const int codeCount = sliced.planes[PLANE_CODES].slices.size();
  const QVector<QRect>& inner = halfInner ? descr.halfInnerRects : descr.innerRects;
  const uchar* table = p.procData.codeTable.constData();
  const int n = descr.tileCount();
  const bool parallel = KMO_RawProcessor::canMultitask(n);
  const auto convertRows = [&](int i, int begin, int end, code_histogram_t& partial) {
    if (i >= floatCount || i >= codeCount || !floats[i].data || !codes[i].data) return;
    slice_job_t job;
    job.outer = descr.tileRects.at(i);
    job.floats = floats + i;
    job.codes = codes + i;
    job.black = black;
    job.scale = scale;
    job.inner = inner.at(i);
    job.bins = partial.bins.data();
    job.codeTable = table;
    job.rowBegin = begin;
    job.rowEnd = end;
    convert(src, job);
  };
  // On the workers a converter that honours the job's rows takes runs of
  // an even number of rows, so that the jobs far outnumber the workers and
  // end together; the last row of an odd height stays with the row above
  // it, which it pairs with. Otherwise one job per tile.
  const std::vector<kmo_slice_band_t> runs = kmo_sliceBands(
      n, rowRuns && parallel, [&](int i) { return descr.tileRects.at(i).height(); }, 2);
  const code_histogram_t sum = kmo_sumOverSlices<code_histogram_t>(
      int(runs.size()), parallel, [&](int k, code_histogram_t& partial) {
        const kmo_slice_band_t& r = runs[size_t(k)];
        convertRows(r.slice, r.begin, r.end, partial);
      });
  p.images[0].histogram.bins = sum.bins;
  p.images[0].histogram.count = 0;
}

int KMO_RawProcessor::bayer2slices(CorvidData_wrapper* raw, float* black, float scale) {
  if (!raw || (!raw->imgdata.raw.raw_image && !raw->imgdata.raw.float_image)) return 3;
  const raw_source_t src = kmo_rawSourceOf(raw, identity.filters);
  // Phase One compressed data carry no black offset.
  float blacks[4] = {black[0], black[1], black[2], black[3]};
  if (raw->is_phaseone_compressed()) std::fill(blacks, blacks + 4, 0.0f);
  convertTiles(*this, src, blacks, scale, true, kmo_isMosaic2x2(src.filters), b2slice);
  return 0;
}

int KMO_RawProcessor::linear2slices(CorvidData_wrapper* raw, float* black, float scale) {
  const corvid_raw_buffers_t* b = raw ? &raw->imgdata.raw : nullptr;
  if (!b || (!b->float4_image && !b->float3_image && !b->color4_image && !b->color3_image)) return 3;
  const raw_source_t src = kmo_rawSourceOf(raw, 0);
  const float blacks[4] = {black[0], black[1], black[2], black[3]};
  convertTiles(*this, src, blacks, scale, false, false, [](const raw_source_t& s, const slice_job_t& job) {
    if (kmo_isAVX2())
      l2slice_avx(s, job);
    else
      l2slice(s, job);
  });
  return 0;
}
