/*
 * Decides how the current image reaches the primary scene and which processing the GPU takes over.
 * displayImage settles the profile key first, then picks the shader by image size, hands the photo
 * over and refreshes the window. getColorName falls back step by step from an image's own profile
 * to a configured output space, and may have a grading map created on the way. setGPURendering
 * stands apart from that path. The opening state is only read here.
 */
#include "browse/opening/base/kmo_display_handoff.h"
#include "vocab/pref_keys.h"

#include <algorithm>

namespace {

// Applied to a pixel count: 8192 x 6144 pixels give 50331648 / 1048576 = 48, the figure compared
// with ResampleAdvancedLimit.
constexpr double kBytesPerMegapixel = 1048576.0;
// The view's decode-scale factor stays within these.
constexpr float kMinViewScale = 0.5f, kMaxViewScale = 2.0f;
// Colour records shorter than these hold no usable profile.
constexpr int kMinRawIcc = 4, kMinImageIcc = 11, kMinProfileName = 2;

}  // namespace

void KMO_DisplayHandoff::displayImage(bool noRepaint) {
  // Comes before setPhoto because getColorName may have to create the grading map that the key
  // passed there refers to.
  const QString name = getColorName(processor_);
  // With no current image (-1) this tries image 0, which is then shown if the processor has it.
  const int i = std::clamp(state_.currentImageIndex, 0, 2);
  if (processor_.imagePresent(i)) {
    const QSize size = processor_.displaySize(i);
    const double mpix = double(size.width()) * double(size.height()) / kBytesPerMegapixel;
    const int focus = window_.focusPeakingState();
    const int fpMode = settings_.clampedValue(pref_key::FPMode, 6);
    // Very large images take the fast resampling whatever is configured.
    if (settings_.clampedValue(pref_key::ResampleAdvancedLimit, 1) >= mpix)
      window_.selectShader(settings_.clampedValue(pref_key::ResampleMode, 1), settings_.clampedValue(pref_key::DownsampleMode, 1), focus,
                           fpMode);
    else
      window_.selectShader(1, 1, focus, fpMode);
    window_.setPhoto(memoryMode(), i, name, uploadMode());
    // A decode scale of 4 reaches the view as 2, one of 0.25 as 0.5.
    window_.setViewDecodeScale(std::clamp(processor_.decodeScale(i), kMinViewScale, kMaxViewScale));
    window_.checkUSMPossible();
    window_.hideMessage();
  }
  // Stands outside the presence test, so the exposure display is brought up to date even when
  // there was no image to hand over.
  window_.displayExposureValue();
  if (!state_.openingInProgress && !noRepaint) window_.updateAll();
}

int KMO_DisplayHandoff::memoryMode() const { return settings_.clampedValue(pref_key::GpuMemoryUsage, 2); }

unsigned KMO_DisplayHandoff::uploadMode() const {
  // The parallel upload setting counts only if the scene can upload in parallel and the memory
  // setting is at least 2; otherwise the mode is 0.
  return window_.sceneUploadsInParallel() && settings_.intValue(pref_key::GpuMemoryUsage, 2) >= 2
             ? unsigned(settings_.clampedValue(pref_key::GPUParallelUpload, 1))
             : 0u;
}

// An image without a usable profile: the raw file's own colour space when
// the processor holds one of 2, 3, 4, else the one chosen for untagged
// images.
QString KMO_DisplayHandoff::untaggedKey(KMO_DisplayProcessorPort& processor) const {
  const int code = processor.colorSpaceCode();
  // Codes 2, 3 and 4 select output spaces 0, 1 and 2.
  if (processor.holdsRawData() && code >= 2 && code <= 4) return processor.outputSpaceKey(code - 2);
  return processor.outputSpaceKey(settings_.clampedValue(pref_key::CMProfileForUntaggedJPEGS, 0));
}

// An embedded profile, or the untagged images' one when it cannot be used
// (the user told when the warning is on).
QString KMO_DisplayHandoff::embeddedProfileKey(KMO_DisplayProcessorPort& processor, int index) {
  const QString name = processor.profileName(index);
  // 0 means the grading map is ready, and the profile's name then serves as the key.
  if (window_.checkOrCreateProfile(name, processor.iccBytes(index), processor.readerSetProfile(index)) == 0)
    return name;
  const int untagged = settings_.clampedValue(pref_key::CMProfileForUntaggedJPEGS, 0);
  // The box is modal, so the fallback key is returned only after the user has closed it.
  if (settings_.intValue(pref_key::CMWarnOnBadEmbeddedProfiles, 1) > 0)
    window_.showInformation("Color profile problem",
                            QString("Cannot use embedded color profile.<p>Color profile for untagged image is used (%1)")
                                .arg(processor.outputSpaceName(untagged)),
                            settings_.intValue(pref_key::DialogsFont, 0) > 0);
  return processor.outputSpaceKey(untagged);
}

QString KMO_DisplayHandoff::getColorName(KMO_DisplayProcessorPort& processor) {
  // With colour management off, output space 0 is used for every image and no profile is looked
  // at.
  if (settings_.intValue(pref_key::ColorManagement, 1) <= 0) return processor.outputSpaceKey(0);
  const int index = state_.currentImageIndex;
  // Raw data fall back to the raw output space, with no warning, when the profile is missing, too
  // short or refused.
  if (index == 0) {
    const QString name = processor.profileName(0);
    const QByteArray icc = processor.iccBytes(0);
    if (!name.isEmpty() && icc.size() >= kMinRawIcc)
      return window_.checkOrCreateProfile(name, icc, false) == 0 ? name : processor.rawOutputKey();
    return processor.rawOutputKey();
  }
  // No image current (-1) reads the first record, never one before it.
  const int i = std::clamp(index, 0, 2);
  const QString name = processor.profileName(i);
  if (name == "LAB") return processor.rawOutputKey();
  // These names are accepted before the length tests below, so they need no ICC bytes.
  if (name == "srgb" || name == "adobergb") return name;
  if (name.size() < kMinProfileName || processor.iccBytes(i).size() < kMinImageIcc) return untaggedKey(processor);
  return embeddedProfileKey(processor, i);
}

unsigned KMO_DisplayHandoff::setGPURendering(bool on) {
  if (!on || !window_.gpuRenderingPossible()) {
    window_.setProcessorsGPU(0, false);
    return 0;
  }
  unsigned word = window_.sceneGPURenderCaps();
  // Below setting 2 the 0x79 bits go: scene capabilities of 0x7F leave 0x06.
  if (settings_.intValue(pref_key::GPUProcessing2, 0) != 2) word &= ~kAllRawCaps;
  if (window_.sceneHasHalfFloat() && settings_.intValue(pref_key::UseHalfFloat, 1) > 0 && window_.halfFloatConversion()) {
    word |= kHalfFloat;
    // Set only together with kHalfFloat. Continuing from 0x06, both bits give 0xC0006.
    if (!window_.sceneUploadsInParallel() || settings_.intValue(pref_key::GPUParallelUpload, 1) <= 0) word |= kSerialUpload;
  }
  if (settings_.intValue(pref_key::OEUEOnGPU, 1) > 0) word |= kMarksOnGPU;
  if (settings_.intValue(pref_key::GPUHalfBayer, 0) > 0) word |= kHalfBayer;
  window_.setProcessorsGPU(word, true);
  return word;
}
