// White balance: table entries, the custom pick, the manual panel with its
// live preview, the tune button's text and the preset combo.
#include <QMutexLocker>
#include <algorithm>
#include <cmath>

#include "views/base/display_rules.h"
#include "views/base/kmo_display_controls.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

using namespace display_rules;

namespace {
constexpr int kUsableFlags = 33;  // selectable and enabled
// The table row that takes the multipliers of the point pick and of the manual panel.
constexpr int kCustomEntry = 4;
const QString kWBDialog = QStringLiteral("WBDialog");
const QString kHideAll = QStringLiteral("HideAll");

// Both ends belong to the range: 1667 passes, 1666 does not. Outside it no temperature goes into
// the XMP record and the temperature/tint edit is disabled.
bool cctInRange(int cct) { return cct >= 1667 && cct <= 25000; }
}  // namespace

QVector<float> KMO_DisplayControls::normalizedWbCoeffs() const {
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // free function despite the using directive.
  return display_rules::normalizedWbCoeffs(processor_.currentMultipliers(), processor_.colours(),
                                           processor_.imagePresent(0));
}

bool KMO_DisplayControls::shownFileHasRawData() const {
  // After a file that cannot be shown the processor still holds the file
  // before, whose raw data is not this file's.
  return processor_.imagePresent(0) && (scenes_.primaryImageShown() || window_.gridMode());
}

bool KMO_DisplayControls::isRGBImage() const {
  return processor_.colours() == 3 && processor_.colourDescription().startsWith(QLatin1String("RGB"));
}

void KMO_DisplayControls::clearPreview() {
  // The slots clear the flag without the mutex; the timer's run holds it.
  preview_.pending = false;
}

void KMO_DisplayControls::setPresetUsable(int index, bool usable) {
  // The bar may hold fewer entries than the processor's table until updateWBControls() has run, so
  // an index past its end is ignored.
  if (index < bar_.presetCount()) bar_.setPresetFlags(index, usable ? kUsableFlags : 0);
}

void KMO_DisplayControls::setWB(int index) { setWBModeLogic(index, false, false, true); }

void KMO_DisplayControls::turnWB() {
  const int c = processor_.wbIndex();
  // Cycles through entries 0 to 4: 3 moves on to 4, and 4 or anything above goes back to 0.
  setWBModeLogic(c < 4 ? c + 1 : 0, true, false, true);
}

// The path shared by presets, the point pick and the manual panel. The mode is set first, then the
// file is reprocessed and shown, then the bar is updated, and the XMP comes last because it
// records the resulting coefficients. Single-colour images have no white balance to set.
void KMO_DisplayControls::setWBModeLogic(int index, bool wrap, bool keepPanel, bool writeXMP) {
  if (processor_.colours() == 1) return;
  processor_.setWBmode(index, wrap);
  if (processor_.holdsImage()) {
    processor_.reprocessFile();
    // Exposure is not stored here, since the record below carries it together with the white
    // balance.
    displayImageExposureChanged(false);
    setWBSB(keepPanel);
    if (writeXMP) {
      if (pref(pref_key::WriteRPPS) > 0) window_.writeRPPS(KMO_XMPW_WB);
      if (window_.xmpWritable() &&
          window_.tryProcessingLock(10, QStringLiteral("setWBModeLogic: current file is in progress, not change XMP data"))) {
        kmo_display_xmp_t record;
        record.wbCoeffs = normalizedWbCoeffs();
        const bool crs = pref(pref_key::UseAdobeXMPExposureWB) > 0;
        if (crs) {
          int cct = 0, tint = 0;
          processor_.calcCCTandTint(&cct, &tint);
          if (cctInRange(cct)) {
            // The panel's own numbers are written if they were accepted with OK, and not the ones
            // calculated back from the multipliers. For an in-range RGB image this works only with
            // keepPanel set, because setWBSB() above otherwise clears the accepted mark.
            const bool fromPanel = panel_.okAccepted();
            record.temperature = fromPanel ? static_cast<int>(panel_.temperatureValue()) : cct;
            record.tint = fromPanel ? static_cast<int>(panel_.tintValue()) : tint;
          }
        }
        record.exposure = effectiveExposure();
        window_.setCFXMPData(record, crs ? KMO_XMPW_EXPOSURE | KMO_XMPW_WB | KMO_XMPW_CRS
                                         : KMO_XMPW_EXPOSURE | KMO_XMPW_WB);
        window_.releaseProcessingLock();
      }
    }
  }
  // Read back from the processor, and done without an image too, so the combo shows the entry
  // actually in force.
  bar_.setPresetIndex(processor_.wbIndex());
}

void KMO_DisplayControls::setCustomWB(QPointF point) {
  if (window_.shownIndex() != 0) {
    window_.beep();
    return;
  }
  if (!scenes_.primaryImageShown()) return;
  // A failed pick leaves the white balance as it was.
  if (!processor_.setCustomWB(point, wbSampleSize(prefClamped(pref_key::WBSamplerSize)))) return;
  const bool usable = processor_.wbEntryUsable(kCustomEntry);
  setPresetUsable(kCustomEntry, usable);
  if (usable) setWBModeLogic(kCustomEntry, false, false, true);
}

// Works as a toggle. If the panel is open, the call closes it and brings back the saved white
// balance, without writing XMP. The pending preview is dropped first, or the timer could apply it
// over the restored balance.
void KMO_DisplayControls::runManualWB() {
  clearPreview();
  if (panel_.shown()) {
    // The multipliers go back before the entry is selected: if the saved entry is the custom one,
    // it has to be processed with its old values.
    processor_.setCustomWBCoeffs(panel_.savedMultipliers());
    setWBModeLogic(panel_.savedTableIndex(), false, false, false);
    panel_.hide();
    actions_.setEnabled(kHideAll, true);
    return;
  }
  if (!processor_.holdsImage()) return;
  const int mode = pref(pref_key::ManualWBEditMode);
  // Temperature and tint can be edited only for an RGB image of at most three colours. Mode 1
  // needs only three or more colours, of any description.
  if (mode <= 0 && !(processor_.colours() <= 3 && processor_.colourDescription().startsWith(QLatin1String("RGB"))))
    return;
  if (mode == 1 && processor_.colours() < 3) return;
  panel_.show();
  panel_.place();
  actions_.setEnabled(kHideAll, false);
}

void KMO_DisplayControls::manualWBOK() {
  clearPreview();
  // These stay as start values on the channel page, which has no temperature or tint of its own.
  int temperature = 5500, tint = 0;
  QVector<float> m;
  const bool cctPage = pref(pref_key::ManualWBEditMode) <= 0;
  if (cctPage) {
    temperature = static_cast<int>(panel_.temperatureValue());
    tint = static_cast<int>(panel_.tintValue());
    m = processor_.calcWBFromCCTandTint(temperature, tint);
  } else {
    m = panel_.workingCoefficients();
  }
  // With fewer than three multipliers the white balance is left alone, but the panel still closes.
  if (m.size() >= 3) {
    processor_.setCustomWBCoeffs(m);
    const bool usable = processor_.wbEntryUsable(kCustomEntry);
    setPresetUsable(kCustomEntry, usable);
    // On the temperature page the panel's numbers are kept, so that the bar and the XMP show what
    // was entered. On the channel page they are taken anew from the result.
    if (usable) setWBModeLogic(kCustomEntry, false, cctPage, true);
    if (panel_.userChanged()) panel_.setStartValues(temperature, tint, m, processor_.wbIndex());
    panel_.clearUserChanged();
  }
  actions_.setEnabled(kHideAll, true);
  panel_.hide();
}

void KMO_DisplayControls::manualWBCancel() {
  clearPreview();
  // Each edit mode has its own saved copy, and the one belonging to the current mode is restored.
  const QVector<float> restore =
      pref(pref_key::ManualWBEditMode) <= 0 ? panel_.savedMultipliers() : panel_.savedChannelCoefficients();
  processor_.setCustomWBCoeffs(restore);
  setWBModeLogic(panel_.savedTableIndex(), false, false, false);
  actions_.setEnabled(kHideAll, true);
  panel_.hide();
  panel_.clearUserChanged();
}

// Holds one request only: a newer one replaces an older one that the timer has not applied yet, so
// fast slider moves are not queued up.
void KMO_DisplayControls::rememberWBByCCTandTint(int temperature, int tint, int page,
                                                 const QVector<float>& multipliers) {
  QMutexLocker lock(&preview_.mutex);
  preview_.temperature = temperature;
  preview_.tint = tint;
  preview_.mode = page;
  // Page 0 leaves the old multipliers in place; setAnimatedWB() does not read them in that mode.
  if (page == 1) preview_.multipliers = multipliers;
  preview_.pending = true;
}

bool KMO_DisplayControls::previewPending() {
  QMutexLocker lock(&preview_.mutex);
  return preview_.pending;
}

// Applies the latest request from the panel. It talks to the processor directly and not through
// setWBModeLogic(), which would reach setWBSB() and lock the same mutex again while it is held
// here. Nothing is written to XMP by this function.
void KMO_DisplayControls::setAnimatedWB() {
  if (!window_.startupFinished() || !processor_.holdsImage()) return;
  QMutexLocker lock(&preview_.mutex);
  if (!preview_.pending) return;
  QVector<float> m;
  if (preview_.mode != 0)
    m = preview_.multipliers;
  else if (processor_.colours() <= 3 && processor_.colourDescription().startsWith(QLatin1String("RGB")))
    m = processor_.calcWBFromCCTandTint(preview_.temperature, preview_.tint);
  // A request without multipliers waits for one that has them.
  if (m.size() < 3) return;
  processor_.setCustomWBCoeffs(m);
  setPresetUsable(kCustomEntry, true);
  processor_.setWBmode(kCustomEntry, false);
  if (processor_.holdsImage()) {
    processor_.reprocessFile();
    displayImageExposureChanged(false);
  }
  if (bar_.presetIndex() != processor_.wbIndex()) bar_.setPresetIndex(processor_.wbIndex());
  // Cleared while the mutex is still held. A request from another thread waits for the lock and
  // sets the flag afterwards, so it is not lost.
  preview_.pending = false;
}

QString KMO_DisplayControls::wbText(const QVector<float>& m, bool ev) const {
  return wbMultipliersText(m, m.size(), ev);
}

// Brings the tune button, its tooltip, the preset combo and the panel in line with the current
// white balance. keepPanel leaves the panel's start values and accepted mark untouched.
void KMO_DisplayControls::setWBSB(bool keepPanel) {
  {
    // The inner block releases the mutex before the bar and panel are called.
    QMutexLocker lock(&preview_.mutex);
    preview_.pending = false;
  }
  const bool raw = shownFileHasRawData();
  if (window_.shownIndex() != 0 || !raw) {
    // Without raw data (a JPEG, no file) the raw-only texts of the bar say
    // nothing: neither the last raw file's white balance nor its contrast.
    if (!raw) {
      bar_.setText(KMO_BarControl::WBTune, QString());
      bar_.setPresetIndex(-1);
      bar_.setText(KMO_BarControl::ContrastValue, QString());
    }
    if (bar_.enabled(KMO_BarControl::WBTune)) bar_.setEnabled(KMO_BarControl::WBTune, false);
    bar_.setToolTip(KMO_BarControl::WBTune, QStringLiteral("White balance tune disabled: not a RAW image"));
    bar_.setEnabled(KMO_BarControl::WBPresets, false);
    actions_.setEnabled(kWBDialog, false);
    panel_.hide();
    return;
  }
  const int editMode = pref(pref_key::ManualWBEditMode);
  const int showMode = prefClamped(pref_key::WBShowMode);
  QString tooltip = editMode <= 0 ? QStringLiteral("Set White Balance by Color Temperature/Tint")
                                  : QStringLiteral("Set White Balance by channel EV coefficients");
  QString text;
  // The format really used, which differs from the preferred one when the text falls back to
  // multipliers. The width rule below compares the two.
  int shownMode = showMode;
  bool inRange = false, usable = false;
  const int colours = processor_.colours();
  const QVector<float> m = normalizedWbCoeffs();
  panel_.setChannelData(processor_.colourDescription(), colours, m, processor_.wbIndex());
  const QString notRGB = QStringLiteral("White balance edit disabled: not an RGB image");
  if (colours <= 2) {
    tooltip = notRGB;
  } else if (!isRGBImage()) {
    // Without RGB channels there is no temperature to show, so the text is multipliers, or EV
    // values in mode 3. Only the channel edit stays available.
    text = wbMultipliersText(m, colours, showMode == 3);
    if (editMode <= 0) tooltip = notRGB;
    usable = true;
    shownMode = 2;
  } else {
    int cct = 0, tint = 0;
    processor_.calcCCTandTint(&cct, &tint);
    if (cctInRange(cct)) {
      inRange = true;
      if (!keepPanel) {
        panel_.setStartValues(cct, tint, m, processor_.wbIndex());
        panel_.clearOkAccepted();
      }
    } else if (editMode <= 0) {
      tooltip = QStringLiteral("White balance edit disabled: white balance out of range");
    }
    // Mode 2 asks for multipliers. Mode 1 falls back to them at extreme temperatures: 60000 is
    // caught here, while 30000 passes this test, fails the range check and gets multipliers in the
    // last branch.
    if (showMode == 2 || (showMode == 1 && (cct < 500 || cct > 50000))) {
      text = wbText(m, false);
      shownMode = 2;
    } else if (showMode == 3) {
      text = wbText(m, true);
    } else if (inRange) {
      if (showMode <= 0) {
        // After OK the entered numbers are shown, since those calculated back from the multipliers
        // may differ slightly.
        const bool fromPanel = panel_.okAccepted();
        text = kelvinText(fromPanel ? static_cast<int>(panel_.temperatureValue()) : cct,
                          fromPanel ? static_cast<int>(panel_.tintValue()) : tint);
      } else {
        text = miredText(cct, tint);
      }
    } else {
      text = wbText(m, false);
      if (editMode <= 0)
        tooltip = QStringLiteral("White balance edit disabled: white balance out of range; channel multipliers displayed");
      shownMode = 2;
      inRange = false;
    }
    usable = true;
  }
  bar_.setText(KMO_BarControl::WBTune, text);
  const int behaviour = bar_.textBehaviour();
  // The multipliers of an RGB image are all shown, a fourth one too: the
  // field is as wide as the values it holds.
  const int values = isRGBImage() ? std::max(colours, int(m.size())) : colours;
  // Behaviour 0 fits the width every time, behaviour 2 only after a fallback. With mode 0 and a
  // temperature of 30000, shownMode is 2 and the button is resized for multipliers.
  if (behaviour == 0 || (behaviour == 2 && shownMode != showMode)) bar_.setWBButtonWidth(shownMode, values);
  bar_.setToolTip(KMO_BarControl::WBTune, tooltip);
  // Channel editing needs more than two colours; temperature editing needs an RGB image with its
  // temperature in range.
  const bool enabled = editMode > 0 ? usable && colours > 2 : inRange && isRGBImage();
  if (bar_.enabled(KMO_BarControl::WBTune) != enabled) bar_.setEnabled(KMO_BarControl::WBTune, enabled);
  actions_.setEnabled(kWBDialog, enabled);
  if (!enabled) panel_.hide();
}

// Compares first and rewrites the combo only if its count, a name or a checked flag differs from
// the processor's table.
void KMO_DisplayControls::updateWBControls() {
  const int size = processor_.wbTableSize();
  auto flagsOf = [&](int i) { return processor_.wbEntryUsable(i) ? kUsableFlags : 0; };
  bool current = bar_.presetCount() == size;
  for (int i = 0; current && i < size; ++i) current = bar_.presetText(i) == processor_.wbEntryName(i);
  // Only these three entries have their flags compared and set here. The size test covers tables
  // too short to hold them.
  for (int i : {4, 3, 0})
    if (current && i < size) current = bar_.presetFlags(i) == flagsOf(i);
  if (!current) {
    while (bar_.presetCount() > size) bar_.removeLastPreset();
    // Existing entries are renamed in place and only the missing ones appended: going from 6 to 8
    // entries renames six and adds two.
    for (int i = 0; i < bar_.presetCount(); ++i) bar_.setPresetText(i, processor_.wbEntryName(i));
    for (int i = bar_.presetCount(); i < size; ++i) bar_.appendPreset(processor_.wbEntryName(i));
    for (int i : {4, 3, 0})
      if (i < size) bar_.setPresetFlags(i, flagsOf(i));
  }
  if (bar_.presetIndex() != processor_.wbIndex()) bar_.setPresetIndex(processor_.wbIndex());
}
