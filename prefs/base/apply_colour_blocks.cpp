// Colour management, on-screen sharpening, GPU refresh, colour data and the
// thumbnail colour profile.
#include "prefs/base/apply_block_reading.h"
#include "prefs/base/apply_processing_blocks.h"
#include "prefs/base/colour_apply_port.h"
#include "processing/base/lab2rgb_data.h"
#include "vocab/pref_keys.h"

using namespace apply_reading;

// Decides between the cheaper redisplay and a new raw processing run by comparing the profile in
// use with the one wanted. The answer feeds `colorMapsRegenerated` of apply_thumbnail_profile, so
// this block has to run before that one.
bool apply_colour_management(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                             KMO_PrefsApplyMarks& marks) {
  bool regenerated = false;
  const qint32 internal = intOf(now, pref_key::RAWInternalProfile);
  if (!on(now, pref_key::ColorManagement)) {
    port.setSceneColorManaged(false);
    // The profile in use must be read before it is reset to 0 below. If it was already 0, the
    // file's own profile decides: a positive one needs reprocessing, otherwise a redisplay will
    // do. This runs on each call with colour management off, not just when it is switched off.
    if (port.internalProfile() != 0) {
      marks.reprocessRaw = true;
    } else {
      marks.reprocessRaw |= port.fileProfile() > 0;
      marks.redisplay |= port.fileProfile() <= 0;
    }
    port.setInternalProfile(0);
  } else {
    const bool profileChanged = intChanged(old, now, pref_key::RAWInternalProfile);
    // The manual path matters only while the default profile is off; a path edited while the
    // default is on rebuilds nothing. If neither applies, switching colour management itself
    // decides.
    if (intChanged(old, now, pref_key::CMDefaultProfile))
      regenerated = true;
    else if (!on(now, pref_key::CMDefaultProfile) && stringChanged(old, now, pref_key::CMManualProfilePath))
      regenerated = true;
    else
      regenerated = intChanged(old, now, pref_key::ColorManagement);
    // Going from profile 2 to 3 passes 2 here, while an unchanged profile passes -1.
    const int previous = profileChanged ? intOf(old, pref_key::RAWInternalProfile) : -1;
    if (regenerated)
      port.makeDisplayProfiles(true, previous, true);
    else if (profileChanged)
      port.makeDisplayProfiles(false, previous, false);
    port.setSceneColorManaged(true);
    // Tests the port's value, not the old preference. After a spell with management off that value
    // is 0, so switching back on with profile 2 marks reprocessing although the profile preference
    // never changed.
    if (port.internalProfile() == internal) {
      marks.redisplay |= regenerated;
    } else {
      port.setInternalProfile(internal);
      marks.reprocessRaw = true;
    }
  }
  // An image shown without raw data is reopened, in addition to the marks set above.
  if (port.showsImageWithoutRaw() &&
      (intChanged(old, now, pref_key::RAWInternalProfile) || intChanged(old, now, pref_key::ColorManagement)))
    marks.reopenRaw = true;
  return regenerated;
}

void apply_screen_sharpening(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                             KMO_PrefsApplyMarks& marks) {
  if (!port.screenSharpeningAvailable()) return;
  bool changed = intChanged(old, now, pref_key::OnScreenUSMEnable);
  // Switching sharpening on or off is a change by itself. The detailed settings count only while
  // it is on, so a new radius entered with sharpening off causes no redisplay.
  if (!changed && on(now, pref_key::OnScreenUSMEnable)) {
    changed = intChanged(old, now, pref_key::OnScreenUSMMode) ||
              intChanged(old, now, pref_key::OnScreenUSMAmount) ||
              floatChanged(old, now, pref_key::OnScreenUSMRadius) ||
              intChanged(old, now, pref_key::OnScreenUSM2Enable) ||
              floatChanged(old, now, pref_key::OnScreenUSM2Radius) ||
              intChanged(old, now, pref_key::OnScreenUSM2Amount) ||
              intChanged(old, now, pref_key::SharpenRawOnly);
  }
  marks.redisplay |= changed;
}

void apply_gpu_colour_refresh(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                              KMO_PrefsApplyMarks& marks) {
  // Only a switch from off to on counts here, or a change between two positive values; switching
  // off never triggers. The sharpening case also needs framebuffer objects.
  const bool triggered =
      (intChanged(old, now, pref_key::ColorManagement) && on(now, pref_key::ColorManagement)) ||
      (port.framebufferObjects() && intChanged(old, now, pref_key::OnScreenUSMEnable) &&
       on(now, pref_key::OnScreenUSMEnable)) ||
      (intChanged(old, now, pref_key::GPUProcessing2) && on(now, pref_key::GPUProcessing2));
  if (!triggered) return;
  // The order matters: the test and the forced refresh come before the views are updated. Events
  // are let through in between, so other handlers may run before this function returns.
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
  // The flag goes into both conversions, so a switch of colour management renews the thumbnail
  // data and the image data alike.
  const bool managed = on(now, pref_key::ColorManagement);
  if (intChanged(old, now, pref_key::ColorManagement) ||
      intChanged(old, now, pref_key::CMProfileForThumbnails)) {
    const qint32 thumbs = intOf(now, pref_key::CMProfileForThumbnails);
    // The preference is one-based with 0 for none: 3 gives space 2, while 1 and 0 both give space
    // 0.
    const int space = thumbs > 0 ? thumbs - 1 : 0;
    port.publishThumbnailConversion(LAB2RGB_data_t::getLabAndFloatConversionData(space, managed, true));
  }
  if (intChanged(old, now, pref_key::ColorManagement) || intChanged(old, now, pref_key::RAWInternalProfile)) {
    // One fill serves the non-RAW cache and both raw processors: all three
    // take the same arguments.
    port.setImageConversion(LAB2RGB_data_t::getLabAndFloatConversionData(
                                intOf(now, pref_key::RAWInternalProfile), managed, false),
                            on(now, pref_key::TIFFCMYKasGray));
    // Images already decoded were converted with the previous data, so the cache is emptied and
    // the shown image opened again.
    marks.clearJpegCache = true;
    marks.reopenRaw = true;
  }
}

namespace {

void publishThumbnailProfile(KMO_ColourApplyPort& port, int index, const QByteArray& profile,
                             const QByteArray& display) {
  port.setThumbnailColorProfile(index, profile, display);
}

// Index -1 with two empty profiles withdraws the thumbnail colour space.
void publishNoThumbnailProfile(KMO_ColourApplyPort& port) { publishThumbnailProfile(port, -1, {}, {}); }

}  // namespace

void apply_thumbnail_profile(const KMO_Prefs& old, const KMO_Prefs& now, bool colorMapsRegenerated,
                             KMO_ColourApplyPort& port) {
  const qint32 thumbs = intOf(now, pref_key::CMProfileForThumbnails);
  const bool managed = on(now, pref_key::ColorManagement);
  // Rebuilt display maps force a new publication even if the thumbnail preference is unchanged,
  // because the display profile is sent along with it.
  if (managed && (colorMapsRegenerated || intChanged(old, now, pref_key::CMProfileForThumbnails))) {
    // The position is saved before the profile changes and restored before thumbnails are
    // requested.
    port.rememberFilmstripPosition();
    if (thumbs > 0) {
      const QByteArray display = port.displayProfileData();
      // Display data shorter than 11 bytes is treated as no profile at all.
      if (display.size() >= 11) {
        // A preference of 1 publishes index 0 with an empty profile; 3 publishes index 2 with the
        // profile of output space 2.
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
  // Runs in every case, also when no profile was touched.
  port.updateProgramLabels();
}
