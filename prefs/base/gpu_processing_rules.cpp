/*
 * Adjusts a gpu_choices_t in place, moving an index off an item that is withheld. applyShaderCaps
 * and adjustCompatibility both call resamplingChosen after they change the resampling method,
 * since the downsampling items depend on it. The remaining functions only test values and change
 * nothing.
 */
#include "prefs/base/gpu_processing_rules.h"

namespace gpu_processing_rules {

const char* const sharpeningNotice =
    "<b>This computer graphics card is not capable enough for on screen unsharp masking</b>";

void resamplingChosen(gpu_choices_t& c) {
  if (c.resample == ResampleBicubic) {
    if (c.downsample == DownsampleLowResPreviews) c.downsample = DownsampleNone;
    c.downsampleOffered[DownsampleLowResPreviews] = false;
  } else {
    c.downsampleOffered[DownsampleLowResPreviews] = true;
  }
  c.downsampleOffered[DownsampleAreaResize] = c.resample != ResampleBilinear;
  // Bilinear with area resize, 1 and 3, becomes 1 and 1; low-resolution previews were put back on
  // offer above.
  if (c.resample == ResampleBilinear && c.downsample == DownsampleAreaResize)
    c.downsample = DownsampleLowResPreviews;
}

void applyShaderCaps(gpu_choices_t& c, int caps) {
  if (caps & CapDownsampleSuppress) {
    c.downsampleOffered[DownsampleSuppress] = true;
  } else {
    if (c.downsample == DownsampleSuppress) c.downsample = DownsampleLowResPreviews;
    c.downsampleOffered[DownsampleSuppress] = false;
  }
  if (caps & CapAreaResize) {
    c.downsampleOffered[DownsampleAreaResize] = true;
  } else {
    if (c.downsample == DownsampleAreaResize) c.downsample = DownsampleNone;
    c.downsampleOffered[DownsampleAreaResize] = false;
  }
  if (caps & CapBicubic) {
    c.resampleOffered[ResampleBicubic] = true;
  } else {
    if (c.resample == ResampleBicubic) {
      c.resample = ResampleBilinear;
      // This call sees the new bilinear value, so an area resize still selected here drops to
      // low-resolution previews.
      resamplingChosen(c);
    }
    c.resampleOffered[ResampleBicubic] = false;
  }
}

void adjustCompatibility(gpu_choices_t& c, bool unsuitable, bool override) {
  if (!unsuitable) return;
  if (override) {
    c.resampleOffered[ResampleBilinear] = true;
    c.memoryOffered[2] = c.memoryOffered[3] = true;
    return;
  }
  if (c.downsample == DownsampleLowResPreviews || c.downsample == DownsampleSuppress)
    c.downsample = DownsampleNone;
  if (c.resample == ResampleBilinear) {
    c.resample = ResampleNone;
    resamplingChosen(c);
  }
  c.resampleOffered[ResampleBilinear] = false;
  // A choice of 3 or 2 drops to 1, while 1, 0 and -1 stay.
  if (c.memory > 1) c.memory = 1;
  c.memoryOffered[2] = c.memoryOffered[3] = false;
}

bool memoryAllowsUpload(int memory) {
  return memory >= memoryOptimal;
}

bool fasterDemosaicEnabled(int memory, int gpuProcessing) {
  return memory >= memoryOptimal && gpuProcessing > 0;
}

int focusPeakingOffered(int caps) {
  // The result keeps the bits: caps of 22 (2 + 4 + 16) give 6, and 0 means none can be shown.
  return caps & (CapEdgePeaking | CapDetailPeaking | CapBothPeaking);
}

}  // namespace gpu_processing_rules
