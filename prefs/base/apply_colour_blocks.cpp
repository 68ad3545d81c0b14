// Colour management, on-screen sharpening, GPU refresh, colour data and the
// thumbnail colour profile.
#include "prefs/base/apply_block_reading.h"
#include "prefs/base/apply_processing_blocks.h"
#include "prefs/base/colour_apply_port.h"
#include "processing/base/lab2rgb_data.h"

using namespace apply_reading;

bool apply_colour_management(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                             KMO_PrefsApplyMarks& marks) {
  bool regenerated = false;
  const qint32 internal = intOf(now, "RAWInternalProfile");
  if (!on(now, "ColorManagement")) {
    port.setSceneColorManaged(false);
    if (port.internalProfile() != 0) {
      marks.reprocessRaw = true;
    } else {
      marks.reprocessRaw |= port.fileProfile() > 0;
      marks.redisplay |= port.fileProfile() <= 0;
    }
    port.setInternalProfile(0);
  } else {
    const bool profileChanged = intChanged(old, now, "RAWInternalProfile");
    if (intChanged(old, now, "CMDefaultProfile"))
      regenerated = true;
    else if (!on(now, "CMDefaultProfile") && stringChanged(old, now, "CMManualProfilePath"))
      regenerated = true;
    else
      regenerated = intChanged(old, now, "ColorManagement");
    const int previous = profileChanged ? intOf(old, "RAWInternalProfile") : -1;
    if (regenerated)
      port.makeDisplayProfiles(true, previous, true);
    else if (profileChanged)
      port.makeDisplayProfiles(false, previous, false);
    port.setSceneColorManaged(true);
    if (port.internalProfile() == internal) {
      marks.redisplay |= regenerated;
    } else {
      port.setInternalProfile(internal);
      marks.reprocessRaw = true;
    }
  }
  if (port.showsImageWithoutRaw() &&
      (intChanged(old, now, "RAWInternalProfile") || intChanged(old, now, "ColorManagement")))
    marks.reopenRaw = true;
  return regenerated;
}

void apply_screen_sharpening(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                             KMO_PrefsApplyMarks& marks) {
  if (!port.screenSharpeningAvailable()) return;
  bool changed = intChanged(old, now, "OnScreenUSMEnable");
  if (!changed && on(now, "OnScreenUSMEnable")) {
    changed = intChanged(old, now, "OnScreenUSMMode") || intChanged(old, now, "OnScreenUSMAmount") ||
              floatChanged(old, now, "OnScreenUSMRadius") || intChanged(old, now, "OnScreenUSM2Enable") ||
              floatChanged(old, now, "OnScreenUSM2Radius") || intChanged(old, now, "OnScreenUSM2Amount") ||
              intChanged(old, now, "SharpenRawOnly");
  }
  marks.redisplay |= changed;
}

void apply_gpu_colour_refresh(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                              KMO_PrefsApplyMarks& marks) {
  const bool triggered =
      (intChanged(old, now, "ColorManagement") && on(now, "ColorManagement")) ||
      (port.framebufferObjects() && intChanged(old, now, "OnScreenUSMEnable") && on(now, "OnScreenUSMEnable")) ||
      (intChanged(old, now, "GPUProcessing2") && on(now, "GPUProcessing2"));
  if (!triggered) return;
  port.runAnisoTest();
  port.processEvents();
  port.forceImageRefreshNow();
  port.processEvents();
  port.updateAllViews();
  marks.reprocessRaw = true;
  port.processEvents();
}

void apply_colour_data(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                       KMO_PrefsApplyMarks& marks) {
  const bool managed = on(now, "ColorManagement");
  if (intChanged(old, now, "ColorManagement") || intChanged(old, now, "CMProfileForThumbnails")) {
    const qint32 thumbs = intOf(now, "CMProfileForThumbnails");
    const int space = thumbs > 0 ? thumbs - 1 : 0;
    port.publishThumbnailConversion(LAB2RGB_data_t::getLabAndFloatConversionData(space, managed, true));
  }
  if (intChanged(old, now, "ColorManagement") || intChanged(old, now, "RAWInternalProfile")) {
    // One fill serves the non-RAW cache and both raw processors: all three
    // take the same arguments.
    port.setImageConversion(
        LAB2RGB_data_t::getLabAndFloatConversionData(intOf(now, "RAWInternalProfile"), managed, false),
        on(now, "TIFFCMYKasGray"));
    marks.clearJpegCache = true;
    marks.reopenRaw = true;
  }
}

namespace {

void publishThumbnailProfile(KMO_ColourApplyPort& port, int index, const QByteArray& profile,
                             const QByteArray& display) {
  port.setThumbnailColorProfile(index, profile, display);
}

void publishNoThumbnailProfile(KMO_ColourApplyPort& port) { publishThumbnailProfile(port, -1, {}, {}); }

}  // namespace

void apply_thumbnail_profile(const KMO_Prefs& old, const KMO_Prefs& now, bool colorMapsRegenerated,
                             KMO_ColourApplyPort& port) {
  const qint32 thumbs = intOf(now, "CMProfileForThumbnails");
  const bool managed = on(now, "ColorManagement");
  if (managed && (colorMapsRegenerated || intChanged(old, now, "CMProfileForThumbnails"))) {
    port.rememberFilmstripPosition();
    if (thumbs > 0) {
      const QByteArray display = port.displayProfileData();
      if (display.size() >= 11) {
        const QByteArray profile = thumbs >= 2 ? port.outputSpaceProfile(thumbs - 1) : QByteArray();
        publishThumbnailProfile(port, thumbs - 1, profile, display);
      } else {
        publishNoThumbnailProfile(port);
      }
    } else {
      publishNoThumbnailProfile(port);
    }
    port.restoreFilmstripPosition();
    port.requestVisibleThumbnails();
  } else if (!managed && port.publishedThumbnailSpace() >= 0) {
    port.rememberFilmstripPosition();
    publishNoThumbnailProfile(port);
    port.restoreFilmstripPosition();
    port.requestVisibleThumbnails();
  }
  port.updateProgramLabels();
}
