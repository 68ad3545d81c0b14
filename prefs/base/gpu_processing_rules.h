#pragma once
// Which resampling, downsampling and GPU-memory choices the GPU page offers
// for the display shaders that compiled and for graphics known to be
// unsuitable, and which index each choice moves to when its item is taken
// away. Pure functions of the combo boxes' state, so the page only copies the
// result onto its widgets.
#include <array>

namespace gpu_processing_rules {

// Capability bits of the display shaders.
enum shader_cap_t : int {
  CapEdgePeaking = 2,
  CapDetailPeaking = 4,
  CapBothPeaking = 8,
  CapBicubic = 16,
  CapDownsampleSuppress = 32,
  CapAreaResize = 64,
};

// "Image resampling method:" items.
enum { ResampleNone = 0, ResampleBilinear = 1, ResampleBicubic = 2 };
// "Downsampling:" items.
enum { DownsampleNone = 0, DownsampleLowResPreviews = 1, DownsampleSuppress = 2, DownsampleAreaResize = 3 };
// "GPU memory usage:" items from which parallel upload can run.
constexpr int memoryOptimal = 2;

// The three combo boxes: current indices (-1 for none) and which items can
// be chosen.
struct gpu_choices_t {
  int resample = 0;
  int downsample = 0;
  int memory = 0;
  std::array<bool, 3> resampleOffered{{true, true, true}};
  std::array<bool, 4> downsampleOffered{{true, true, true, true}};
  std::array<bool, 4> memoryOffered{{true, true, true, true}};
};

// Bicubic resampling has no low-resolution previews; bilinear has no area
// resize (and falls back to low-resolution previews).
void resamplingChosen(gpu_choices_t& choices);
// Takes away what the display shaders cannot do. Moving the resampling
// method runs resamplingChosen, as choosing it does.
void applyShaderCaps(gpu_choices_t& choices, int caps);
// On unsuitable graphics without the override, withholds bilinear
// resampling and the two larger memory uses (moving the choices off them);
// with the override offers them again without restoring earlier choices.
// Suitable graphics change nothing.
void adjustCompatibility(gpu_choices_t& choices, bool unsuitable, bool override);

// The memory uses that keep resources for parallel upload and raw
// processing on the GPU.
bool memoryAllowsUpload(int memory);
// The faster demosaic needs a memory use that allows upload and raw
// processing on the GPU.
bool fasterDemosaicEnabled(int memory, int gpuProcessing);

// The focus-peaking bits that the shaders can show.
int focusPeakingOffered(int caps);

extern const char* const sharpeningNotice;

}  // namespace gpu_processing_rules
