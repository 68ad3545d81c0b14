// Mosaic data of filters codes other than the four 2x2 ones, scalar: each
// pair of columns of a row goes into one half-size four-float pixel, each
// sample into the float of its colour; the lower row of a block overwrites
// a colour the upper row also has; a colour the block lacks is 0.
#include "processing/kernels/convert_setup.h"

namespace {

inline int filterColour(quint32 filters, int row, int col) {
  return static_cast<int>((filters >> ((((row * 2) & 14) | (col & 1)) * 2)) & 3);
}

template <typename Sample>
void convertBlocks(const raw_source_t& src, const slice_job_t& job, Sample&& sample) {
  const int w = job.outer.width(), h = job.outer.height();
  for (int y = 0; y < h; ++y) {
    const int row = job.outer.top() + y;
    const int c0 = filterColour(src.filters, row, 0), c1 = filterColour(src.filters, row, 1);
    float* floats = job.floats->row<float>(y / 2);
    quint8* codes = job.codes->row<quint8>(y / 2);
    const bool countRow = kmo_innerRow(job.inner, y / 2);
    // On a block's first row, the colours no sample of the block has: they
    // hold 0 and the code of level 0, not what the slice held for an
    // earlier image. The colours follow the row alone, so one mask serves
    // the whole row of blocks.
    unsigned lacking = 0;
    if (y % 2 == 0) {
      lacking = 15u & ~(1u << c0 | 1u << c1);
      if (y + 1 < h)
        lacking &= ~(1u << filterColour(src.filters, row + 1, 0) | 1u << filterColour(src.filters, row + 1, 1));
    }
    for (int j = 0; 2 * j < w - 1; ++j) {
      const float v0 = sample(row, 2 * j, job.black[c0]);
      const float v1 = sample(row, 2 * j + 1, job.black[c1]);
      floats[4 * j + c0] = v0;
      floats[4 * j + c1] = v1;
      for (int k = 0; lacking && k < 4; ++k)
        if (lacking >> k & 1) floats[4 * j + k] = 0.0f;
      if (!countRow || !kmo_innerColumn(job.inner, j)) continue;
      const quint8 code0 = job.codeTable[kmo_codeIndex(v0)], code1 = job.codeTable[kmo_codeIndex(v1)];
      codes[4 * j + c0] = code0;
      codes[4 * j + c1] = code1;
      for (int k = 0; lacking && k < 4; ++k)
        if (lacking >> k & 1) codes[4 * j + k] = job.codeTable[0];
      ++job.bins[code0].c[c0];
      ++job.bins[code1].c[c1];
    }
  }
}

}  // namespace

void bayer2slices_RGGB(const raw_source_t& src, const slice_job_t& job) {
  const int x0 = job.outer.left();
  if (src.mono16)
    convertBlocks(src, job,
                  [&](int row, int x, float b) { return kmo_sample16(*src.at(src.mono16, row, x0 + x), b); });
  else if (src.monoFloat)
    convertBlocks(src, job, [&](int row, int x, float b) {
      return kmo_sampleFloat(*src.at(src.monoFloat, row, x0 + x), job.scale, b);
    });
}
