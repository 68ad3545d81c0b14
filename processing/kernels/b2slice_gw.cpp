// Row-pair conversion of mosaic slices, plain variant: one column at a
// time. Used on processors without SSE4.1 (and AVX2), and the body the
// vector variants finish their rows with.
#include "processing/kernels/convert_setup.h"
#include "vocab/cpu_features.h"
#include "vocab/feature_detector.h"

kmo_row_pair_variant kmo_rowPairVariant() {
  if (kmo_isAVX2()) return kmo_row_pair_variant::avx2;
  return cpuFeatures.HW_SSE41 ? kmo_row_pair_variant::sse41 : kmo_row_pair_variant::plain;
}

void b2slice_gw_plain(const raw_source_t& src, const slice_job_t& job) {
  const int x0 = job.outer.left(), w = job.outer.width();
  if (src.mono16) {
    kmo_rowPairSlice(src, job, [&](int row, float b0, float b1, float* out, int* idx) {
      kmo_mosaicRowScalar(src.at(src.mono16, row, x0), 0, w, b0, b1, out, idx);
    });
  } else if (src.monoFloat) {
    kmo_rowPairSlice(src, job, [&](int row, float b0, float b1, float* out, int* idx) {
      kmo_mosaicRowScalar(src.at(src.monoFloat, row, x0), 0, w, b0, b1, job.scale, out, idx);
    });
  }
}
