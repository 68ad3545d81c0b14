/*
 * Copies the shown image into a secondary window, opens a window's file in the primary one, and
 * takes over settings from a window's preset, all through the port. A swap joins the first two: it
 * opens the window's file after calling copyToWindow to put the shown image there. The settings
 * path applies exposure, contrast and white balance separately; each step returns flags for what
 * it handled, and these go on to the RPPS and XMP writes.
 */
#include "views/base/window_copy.h"

#include <algorithm>
#include <cmath>

#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// A manual exposure below this value means the correction is off in the
// window the preset comes from.
constexpr float kMinimalManualExposure = -12.0f;
// Gamma curves come first in the tone-curve table; a copy never sets one.
constexpr int kFirstContrastCurve = 4;
// White-balance table entries set by mode.
constexpr int kAutoWB = 2;
constexpr int kCustomWB = 4;
// How close the preset's coefficients must be to the automatic result for
// "Auto" to stay automatic.
constexpr float kAutoMatch = 0.9999f;

bool valid(const raw_processing_preset_t& preset) { return preset.flags & raw_processing_preset_t::VALID; }

QString numbered(const char* prefix, int window) {
  return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(window);
}

}  // namespace

namespace window_copy {

QString typeLetter(int index, bool hasRawData) {
  if (!hasRawData) return QStringLiteral("J");
  static const char* const letters[3] = {"R", "I", "E"};
  return QLatin1String(letters[std::clamp(index, 0, 2)]);
}

// Mode 1 refreshes only when the scales nearly agree: 1.0 against 1.03 does, 1.0 against 1.2 does
// not. Modes above 1 always refresh.
bool refreshAfterCopy(int refreshMode, double windowScale, double primaryScale) {
  if (refreshMode <= 0) return false;
  return std::abs(windowScale - primaryScale) < 0.05 || refreshMode > 1;
}

}  // namespace window_copy

int KMO_WindowCopy::pref(const pref_key_t& key) const {
  return prefInt(prefs_, key);
}

void KMO_WindowCopy::copyToWindow(int window, bool next) {
  if (window < 0 || window >= int(port_.windowCount())) return;
  const int k = std::clamp(port_.shownImageIndex(), 0, 2);
  if (!port_.imagePresent(k)) {
    port_.setupMultiwindowMenus();
    return;
  }
  // Taken before setSceneData, which is handed the primary scale, so the refresh test below
  // compares the window's own former scale.
  const double formerScale = window > 2 ? 1.0 : port_.windowScale(window);
  const QString type = window_copy::typeLetter(k, port_.hasRawData());
  QString path = port_.currentFile();
  if (path.isEmpty() && port_.gridWithoutRawRead()) path = port_.selectedThumbnailFile();
  const double primaryScale = port_.primaryScale();
  // A window that is not on screen (the thumbnail grid covers the windows)
  // takes no copy, and nothing else changes either.
  if (!port_.setSceneData(window, path, type, k, prefClamped(prefs_, pref_key::GpuMemoryUsage), primaryScale)) return;

  // Only image 0 brings the primary preset; for the others a default one is passed on to the
  // window's title.
  const raw_processing_preset_t preset = k == 0 ? port_.primaryPreset() : raw_processing_preset_t{};
  const int title = std::clamp(window, 0, 2);
  port_.setWindowPreset(title, preset, valid(preset));

  port_.showExposureMarks(window, port_.actionChecked(QStringLiteral("OverExposure")),
                          port_.actionChecked(QStringLiteral("UnderExposure")));
  port_.setSharpeningEnabled(window, type == QLatin1String("R") || pref(pref_key::SharpenRawOnly) <= 0);
  if (window_copy::refreshAfterCopy(pref(pref_key::MultiWindowRefreshMode), formerScale, primaryScale))
    port_.refreshSubview(window);

  if (next) port_.nextFile();
  port_.setupMultiwindowMenus();
  // The menus enable the entry for any window holding a file; only raw data
  // carries settings to copy.
  const QString copySettings = numbered("Window_CopySettings", window);
  // Comes after setupMultiwindowMenus, which would otherwise overwrite this state.
  if (port_.actionEnabled(copySettings) != (k == 0)) port_.setActionEnabled(copySettings, k == 0);
}

void KMO_WindowCopy::copyFromOrSwapWithWindow(int window, const QString& path, bool swap) {
  if (window < 0 || window > 2) return;
  if (swap && !port_.imagePresent(0) && !port_.imagePresent(1) && !port_.imagePresent(2)) return;
  // The file, index and preset are all read before the swap, because copyToWindow replaces what
  // the window holds.
  const QString file = path.isEmpty() ? port_.windowPath(window) : path;
  if (file.isEmpty()) return;
  if (!port_.listed(file)) {
    port_.beep();
    return;
  }
  const int property = port_.windowIndexProperty(window);
  // The property holds the index plus one: 1 gives 0, and 0 or less gives -1 for no index.
  const int index = property < 1 ? -1 : property - 1;
  const bool shift = port_.shiftHeld();
  port_.setPendingPreset(shift ? port_.windowPreset(window) : raw_processing_preset_t{});
  if (swap) copyToWindow(window, false);
  const bool requested = pref(pref_key::MultiWindowOnOpenFile) > 0;
  if (requested) port_.setRequestedImageIndex(index);
  port_.openCopiedFile(file, requested, shift);
}

unsigned KMO_WindowCopy::copyExposure(const raw_processing_preset_t& preset) {
  if (preset.exposure < kMinimalManualExposure) return 0;
  // With UseAdobeBLE on, the full BLE is added: a preset exposure of 0.5 and a BLE of 0.35 set
  // 0.85.
  port_.setExposure(preset.exposure + (pref(pref_key::UseAdobeBLE) > 0 ? port_.fullBLE() : 0.0f));
  port_.displayExposureValue();
  return KMO_XMPW_EXPOSURE;
}

unsigned KMO_WindowCopy::copyContrast(const raw_processing_preset_t& preset) {
  const int last = port_.toneCurveCount() - 1;
  if (last < kFirstContrastCurve) return 0;
  // An index below 4, whether a gamma curve or a negative one, becomes 4: with ten curves, 2 gives
  // 4 and 12 gives 9. A curve already set returns no flag.
  const int curve = std::clamp(port_.toneCurveIndex(preset.curveName), kFirstContrastCurve, last);
  if (curve == port_.toneCurve()) return 0;
  port_.setToneCurve(curve);
  port_.showContrastName();
  return KMO_XMPW_CONTRAST;
}

unsigned KMO_WindowCopy::copyWhiteBalance(const raw_processing_preset_t& preset, bool& modeSet) {
  const QString& name = preset.wbName;
  int mode = -1;
  if (name == QLatin1String("Auto")) {
    // The automatic mode is kept only if its match with the preset's coefficients is above the
    // threshold; otherwise mode stays -1 and the coefficients are set as custom below.
    if (port_.wbMatch(kAutoWB, preset.wbCoeffs) > kAutoMatch) mode = kAutoWB;
  } else if (name != QLatin1String("Custom")) {
    mode = port_.wbnameToCWBIndex(name);
  }
  if (mode < 0 && port_.setCustomWB(preset.wbCoeffs)) mode = kCustomWB;
  if (mode >= 0) {
    port_.setWBModeLogic(mode);
    modeSet = true;
  }
  // The flag is returned even when no mode was set; modeSet then stays false and the caller
  // reprocesses.
  return KMO_XMPW_WB;
}

// Mask bits: 1 exposure, 2 white balance, 4 contrast, so 5 copies exposure and contrast. Nothing
// happens unless image 0 is shown and the window's preset is valid.
void KMO_WindowCopy::copySettingsFromWindow(int window, unsigned mask) {
  if (mask == 0 || !(port_.imagePresent(0) || port_.imagePresent(1) || port_.imagePresent(2))) return;
  if (port_.shownImageIndex() != 0) return;
  const raw_processing_preset_t preset = port_.windowPreset(std::clamp(window, 0, 2));
  if (!valid(preset)) return;

  unsigned flags = 0;
  if (mask & 1) flags |= copyExposure(preset);
  if (pref(pref_key::ToneCurveType) > 3 && (mask & 4)) flags |= copyContrast(preset);
  bool modeSet = false;
  const bool usableWB = !(preset.flags & (raw_processing_preset_t::MONOCHROME | raw_processing_preset_t::NO_WB));
  if (port_.colours() >= 3 && (mask & 2) && usableWB) flags |= copyWhiteBalance(preset, modeSet);
  if (flags == 0) return;

  if (pref(pref_key::WriteRPPS) > 0) port_.writeRPPS(flags);
  if (!modeSet) {
    port_.reprocessFile();
    port_.displayImage();
    port_.forceImageRefresh();
  }
  port_.turnOE();
  port_.updateStatsWindow();
  port_.setHistogramShift(port_.effectiveExposure());
  if (pref(pref_key::UseXMP) > 0 && pref(pref_key::XMPReadonly) <= 0) writeXMP(flags);
}

void KMO_WindowCopy::writeXMP(unsigned flags) {
  kmo_display_xmp_t record;
  const bool crs = pref(pref_key::UseAdobeXMPExposureWB) > 0;
  if (crs && (flags & KMO_XMPW_EXPOSURE)) flags |= KMO_XMPW_CRS;
  if (flags & KMO_XMPW_WB) {
    record.wbCoeffs = port_.normalizedWbCoeffs();
    if (crs) port_.calcCCTandTint(&record.temperature, &record.tint);
  }
  if (flags & KMO_XMPW_EXPOSURE) record.exposure = port_.effectiveExposure();
  if (flags & KMO_XMPW_CONTRAST) record.toneCurve = port_.toneCurve();
  // This depends on the preferences alone, so the contrast pair is recorded even when only
  // exposure or white balance was copied.
  if (pref(pref_key::AdobeXMPContrast) > 0 && crs) {
    const int row = std::clamp(port_.toneCurve(), 0, port_.toneCurveCount() - 1);
    const std::array<int, 2> values = port_.crsContrastOf(row);
    record.crsContrast = values[0];
    record.crsSecond = values[1];
    flags |= KMO_XMPW_CRS_CONTRAST;
  }
  const QString busy = QStringLiteral("savePresetToXMP: current file is in progress, not change XMP data");
  // When the wait fails the record is dropped and the locks are left alone; they are cleared only
  // after the data is set.
  if (!port_.waitForProcessing(1, 20, busy, true, true)) return;
  port_.setCFXMPData(record, flags);
  port_.clearProcessingLocks();
}
