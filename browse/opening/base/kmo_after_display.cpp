#include "browse/opening/base/kmo_after_display.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include "browse/opening/base/kmo_log_line.h"
#include "vocab/pref_keys.h"

namespace {

// White-balance mode of multipliers taken from XMP data or coefficients.
constexpr int kWbFromCoefficients = 4;
// Two white balances this close (cosine of their angle) count as one.
constexpr double kSameWbCosine = 0.999;
// The bottom bar is laid out again when the information text changed by
// more than this many characters.
constexpr int kLabelLengthSlack = 10;
// Fit modes of a view.
constexpr int kFitToWidth = 1, kFitToScreen = 2;

}  // namespace

bool KMO_AfterDisplay::sameWhiteBalance(int modeBefore, const QVector<float>& before, int modeNow,
                                        const QVector<float>& now) {
  if (modeBefore != kWbFromCoefficients || modeNow != kWbFromCoefficients) return false;
  if (before.size() != now.size() || before.size() < 3 || before.size() > 4) return false;
  double dot = 0, a = 0, b = 0;
  for (int i = 0; i < 3; i++) {
    dot += double(before[i]) * now[i];
    a += double(before[i]) * before[i];
    b += double(now[i]) * now[i];
  }
  if (a <= 0 || b <= 0) return false;
  return dot / std::sqrt(a * b) > kSameWbCosine;
}

void KMO_AfterDisplay::markFit(int fitMode) {
  window_.setActionChecked("FitToScreen", fitMode == kFitToScreen);
  window_.setActionChecked("FitToWidth", fitMode == kFitToWidth);
  window_.setActionChecked("ActualPixels", false);
  window_.setActionChecked("ToggleZoom", false);
  window_.setZoomRatioButtonChecked(true);
  view_.setViewFitMode(fitMode);
  view_.fitImageToView();
}

// "ImageZoomNextFile": 0 keep the zoom ratio, 1 keep the image width, 2 fit
// to the window, 3 fit to the width. A fitted view stays fitted under 0
// and 1.
void KMO_AfterDisplay::applyZoom(int oldIndex, double prevZoom) {
  const int z = settings_.intValue(pref_key::ImageZoomNextFile, 0);
  if (z == 2 || (view_.viewFitMode() == kFitToScreen && (z == 0 || z == 1))) {
    markFit(kFitToScreen);
  } else if (z == 3) {
    markFit(kFitToWidth);
  } else {
    const int index = state_.currentImageIndex;
    double zoom = prevZoom;
    if (index != oldIndex && state_.imageZoomByIndex.contains(index)) zoom = state_.imageZoomByIndex.value(index);
    view_.setZoomAndPosition(zoom);
    window_.setActionChecked("FitToScreen", false);
    window_.setActionChecked("FitToWidth", false);
    window_.setZoomRatioButtonChecked(false);
  }
}

void KMO_AfterDisplay::setupGUIforCurrentFile(bool gridRawOff, int oldIndex, double prevZoom, bool keepView) {
  if (!gridRawOff) {
    window_.turnOE();
    window_.turnUE();
    window_.enableSingleFileProcessingActions();
    if (!keepView) applyZoom(oldIndex, prevZoom);
    state_.imageZoomByIndex.clear();
    view_.updateSBzoomAndCursor();
  }
  window_.updateHistogram();
  if (processor_.imagePresent(0))
    window_.updateStatsWindow();
  else
    window_.clearStats();
}

void KMO_AfterDisplay::testWarnSubimage(int result) {
  if (processor_.imagePresent(std::clamp(state_.currentImageIndex, 0, 2))) return;
  QString extra;
  if (processor_.imagePresent(0) || processor_.imagePresent(1) || processor_.imagePresent(2))
    extra = "<p>Additional sub-images are exists, press J key to show";
  if (result == 5) extra += "<p>File format/encoding is not supported by Kelmora";
  if (result == 4) extra += "<p>Image size exceeds configured limits. You may change it in Preferences - Performance tab";
  // The file is named by its name, as the messages of every other file
  // that cannot be shown name it.
  window_.unsupportedImage(
      QString("<b>%1</b>: cannot process file.%2").arg(QFileInfo(state_.currentFile).fileName(), extra));
}

void KMO_AfterDisplay::setupGUIforCurrentFilePart2(bool xmpEnabled, bool xmpOk, const XMPData& xmp) {
  if (!xmpEnabled) {
    window_.initXMPValues(-2, 0, -1, QString(), QString());
  } else {
    window_.enableXMPPanel();
    window_.enableBottomBarRatingLabel();
    window_.initXMPValues(xmp.rating <= -2 ? 0 : xmp.rating, xmp.label < 0 ? 0 : xmp.label, -1,
                          xmpOk ? xmp.title : QString(), xmpOk ? xmp.description : QString());
  }
  if (window_.singleFileControls()) {
    if (window_.xmpWritable() && xmpEnabled) {
      window_.enableRotationControls();
      window_.enableXMPControls();
    } else {
      window_.disableXMPControls(xmpEnabled);
      if (settings_.intValue(pref_key::AllowRotationWOXMP, 0) > 0 && xmpEnabled)
        window_.enableRotationControls();
      else
        window_.disableRotationControls();
    }
  }
  window_.restoreViewPosition();
  window_.forceImageRefresh();
}

void KMO_AfterDisplay::writeSidecars(const KMO_DisplayedFile& shown, const KMO_OpenParams& params) {
  const bool raw = processor_.imagePresent(0);
  if (settings_.intValue(pref_key::WriteRPPS, 0) > 0 && settings_.intValue(pref_key::ForceRPPSCreate, 0) > 0 && raw)
    window_.writeRPPS(kRppsFlags);
  const bool writable = window_.xmpWritable();
  if (shown.xmpEnabledForType && writable && settings_.intValue(pref_key::ForceXMPCreate, 0) > 0 && raw &&
      !window_.gridVisible())
    window_.writeFullXMP(kFullXmpMask);
  else if (writable && params.presetApplied)
    window_.writeFullXMP(kFullXmpMask);
}

// A TIFF, PNG or HEIC file gets its thumbnail from the decoded file when
// its row has none yet or only a provisional one.
void KMO_AfterDisplay::requestTiffThumbnail() {
  const QString file = state_.currentFile;
  if (!window_.isTiffPngOrHeic(file)) return;
  const int row = window_.thumbnailRow(file);
  if (row >= 0 && (!window_.rowHasThumbnail(row) || window_.rowMetadataFlag1000(row))) {
    log_.debug("Forced request thumbnail from cache for TIFF/PNG/HEIC file");
    window_.requestThumbnail(file, kThumbnailMask, kThumbnailQueue);
  } else {
    log_.debug("TIFF/PNG/HEIC thumbnail already here");
  }
}

void KMO_AfterDisplay::update(const KMO_DisplayedFile& shown, const KMO_OpenParams& params) {
  const bool refresh = settings_.intValue(pref_key::WindowRefreshMode, 1) > 0;
  setupGUIforCurrentFile(shown.gridRawOff, shown.oldIndex, shown.prevZoom, shown.requestFlags & open_flags::ReloadRequest);
  unsigned fileFlags = 1;
  if (!shown.xmpEnabledForType) fileFlags |= 2;
  if (shown.requestFlags & open_flags::IndexStepRequest) fileFlags |= 4;
  window_.setCurrentFile(shown.file, fileFlags);
  const QString shownNow = state_.currentFile;
  // The title and the bar name the file the moment it is the current one:
  // a box that comes up in one of the event passes below (a card inserted,
  // a sidecar that cannot be written) holds this display until answered,
  // and meanwhile every command acts on the file the title names.
  window_.updateStatusBarSelectionStatus(window_.fileSelected(shown.file));
  window_.updateStatusBarFilename();
  if (!state_.currentFile.isEmpty()) window_.rememberCurrentFile(state_.currentFile);
  window_.setCurrentFileInFilmstrip();
  log_.debug(KMO_LogLine() << "Opened" << shown.file);
  if (shown.gridRawOff) {
    window_.setXMPFromGrid();
    state_.openingInProgress = false;
    if (!refresh) window_.setStatusBarUpdates(true);
  } else {
    testWarnSubimage(shown.result);
    setupGUIforCurrentFilePart2(shown.xmpEnabledForType, params.xmpOk, params.xmp);
    log_.debug("GUI setup part2 finished");
    state_.openingInProgress = false;
    if (refresh)
      window_.updateAll();
    else
      window_.setStatusBarUpdates(true);
  }
  writeSidecars(shown, params);
  if (!shown.gridRawOff) {
    if (shown.colorsBefore == processor_.colorCount()) {
      log_.debug("Channel controls not changed");
    } else {
      window_.changeChannelControls();
      log_.debug("Channel controls updated");
    }
  }
  window_.updateStatusBar(float(clock_.nowUs() - state_.openStartTime) / 1000.0f, view_.sceneOrientation());
  log_.debug("Statusbar updated");
  const int labelBefore = window_.infoLabelLength();
  window_.updateExif(shown.file);
  log_.debug("Exif updated");
  if (refresh) window_.processEventsBriefly();
  // A newer opening shown during the pass has set the interface up for its
  // own file: nothing more of this one is shown over it.
  if (state_.currentFile != shownNow) {
    log_.debug(KMO_LogLine() << "Interface of" << shown.file << "left to the file shown since:" << state_.currentFile);
    return;
  }
  if (!shown.gridRawOff && !refresh) {
    view_.updatePrimaryViewport();
    log_.debug("Main window forced update");
  }
  const int labelAfter = window_.infoLabelLength();
  const bool keep = sameWhiteBalance(params.wbModeBefore, params.wbBefore, shown.wbModeAfter, shown.wbAfter);
  window_.updateStatusBarSelectionStatus(window_.fileSelected(shown.file));
  window_.updateStatusBarFilename();
  if (!shown.gridRawOff) window_.setJPEGRAWActions();
  window_.setWBSB(keep);
  window_.contrastChange0();
  if (window_.gridVisible()) window_.setGridControls();
  if (std::abs(labelAfter - labelBefore) > kLabelLengthSlack) {
    if (settings_.intValue(pref_key::ExtraDebug, 0) > 0)
      log_.debug("running setStatusBarVisibility() from openFile due to exif size change");
    window_.setStatusBarVisibility();
  }
  requestTiffThumbnail();
}
