// The Image Display pages (sections 14 to 17): rendering defaults, exposure,
// white balance, on-screen sharpening and overlay grids.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>

#include "widgets/base/menu_text_rules.h"
#include "prefs/base/image_display_rules.h"
#include "prefs/pages/page_image_display.h"

#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_controls.h"
#include "prefs/pages/page_xmp.h"
#include "processing/tone_curves.h"
#include "vocab/pref_keys.h"

namespace idr = image_display_rules;

namespace {

// The four sections belong to one page object. Each number selects a widget and its grid from the
// dialog's parallel lists, so the two lookups in a build method must use the same constant.
constexpr int imageDisplaySection = 14;
constexpr int exposureSection = 15;
constexpr int whiteBalanceSection = 16;
constexpr int sharpeningSection = 17;

// Indents the labels of the settings that belong to the ETTR radio button, so they read as its
// sub-items.
const QString indented = QStringLiteral("QLabel {margin-left: 1em;}");

// Makes a new spacer for each call because the layout it is added to takes ownership and deletes
// it. One shared spacer would be deleted more than once.
QSpacerItem* expandingSpacer() {
  return new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Row i of the combo is entry i of kManualEvSteps, so the combo's index can be used on the table
// directly. The small and big step combos both use this list and so number their steps alike.
QStringList exposureStepLabels() {
  QStringList labels;
  for (int i = 0; i < kManualEvStepCount; ++i) labels << QString::fromLatin1(kManualEvSteps[i].label);
  return labels;
}

// The fixed curves by their display names, then the variable contrast.
QStringList curveTypeItems() {
  QStringList items;
  // Rows 0 to 3 of toneCurves are the fixed curves, which puts the variable contrast entry at
  // combo index 4. The same split is written into contrastStepItems as its starting row, so a
  // fixed curve added to the table means changing both numbers.
  for (int row = 0; row < 4; ++row) items << QString::fromLatin1(toneCurves[row].name);
  return items << QStringLiteral("Variable contrast");
}

// The contrast steps by their short names.
QStringList contrastStepItems() {
  QStringList items;
  // The combo index is the table row less 4: index 0 is toneCurves row 4, index 1 is row 5. Code
  // that goes from the combo back to the table has to add the 4 again.
  for (int row = 4; row < tonecurve_count; ++row) items << QString::fromLatin1(toneCurves[row].shortName);
  return items;
}

}  // namespace

// The XMP page must have been built before this one. buildRenderPage connects to its process
// version combo straight away, and Qt makes no connection from a null sender, so the linear-curve
// box would then stop following that combo.
void KMO_PrefsPageImageDisplay::build() {
  buildRenderPage();
  buildExposurePage();
  buildWhiteBalancePage();
  buildSharpeningPage();
}

// Builds section 14 and ties its controls to three enablers: contrastTypeActivator and
// defaultsControlsEnabler for this section, and enableWriteLinearBlock, which acts on the XMP
// page.
void KMO_PrefsPageImageDisplay::buildRenderPage() {
  QWidget* page = dialog.pages.at(imageDisplaySection);
  QGridLayout* grid = dialog.pageLayouts.at(imageDisplaySection);
  grid->setVerticalSpacing(2);

  // The enablers pass this combo's row number to the rules, so the order made by curveTypeItems
  // matters beyond the display.
  comboToneCurveType = prefsCombo(page, curveTypeItems());
  comboToneCurveNextFile = prefsCombo(page, {tr("Default contrast"), tr("Keep from prev. file")});
  cbLinearModeExposureReset =
      new QCheckBox(tr("Ignore exposure correction/baseline exposure in linear mode"), page);
  // The range starts at 0.05 and not at 0, so the user cannot enter a zero coefficient. The
  // highlights value below has the same lower limit.
  dsbBoostShadows = prefsDoubleSpin(page, 0.05, 2.0, 0.25, 2);
  grid->addWidget(new QLabel(tr("Contrast curve type"), page), 0, 0);
  grid->addWidget(comboToneCurveType, 0, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Contrast setting on next file"), page), 1, 0);
  grid->addWidget(comboToneCurveNextFile, 1, 1, 1, 2);
  grid->addWidget(cbLinearModeExposureReset, 3, 0, 1, 3);
  grid->addWidget(new QLabel(tr("Boost shadows amount"), page), 4, 0);
  grid->addWidget(dsbBoostShadows, 4, 1);

  auto* highlights = new QGroupBox(tr("Highlights inspection"), page);
  auto* hg = new QGridLayout(highlights);
  dsbBoostHighlights = prefsDoubleSpin(highlights, 0.05, 1.0, 0.1, 2);
  cbHighlightsDarken = new QCheckBox(tr("Decrease exposure by"), highlights);
  dsbHighlightsDarken = prefsDoubleSpin(highlights, 0, 1.0, 0.1, 1, QStringLiteral(" EV"));
  cbUniWB = new QCheckBox(tr("Apply UniWB white balance"), highlights);
  hg->addWidget(new QLabel(tr("Highlights inspection gamma decrease"), highlights), 1, 0);
  hg->addWidget(dsbBoostHighlights, 1, 1);
  hg->addWidget(cbHighlightsDarken, 2, 0);
  hg->addWidget(dsbHighlightsDarken, 2, 1);
  hg->addWidget(cbUniWB, 3, 0, 1, 8);
  grid->addWidget(highlights, 5, 0, 1, 8);

  auto* reset = new QGroupBox(tr("Reset rendering to defaults parameters"), page);
  auto* rg = new QGridLayout(reset);
  cbDefaultsWB = new QCheckBox(tr("White Balance"), reset);
  // These five rows stand in the same order as those of comboWBNextCamera on the white balance
  // page, so equal indices mean the same balance in the two combos.
  comboDefaultsWB = prefsCombo(
      reset, {tr("As Shot"), tr("Daylight"), tr("Auto"), tr("Tungsten"), tr("Camera Auto/As shot")});
  cbDefaultsExposure = new QCheckBox(tr("Exposure correction  "), reset);
  comboDefaultsExposure = prefsCombo(reset, {tr("No correction"), tr("ETTR")});
  cbDefaultsContrast = new QCheckBox(tr("Contrast"), reset);
  comboDefaultsContrast = prefsCombo(reset, contrastStepItems());
  rg->addWidget(cbDefaultsWB, 0, 0);
  rg->addWidget(comboDefaultsWB, 0, 1);
  rg->addWidget(cbDefaultsExposure, 1, 0);
  rg->addWidget(comboDefaultsExposure, 1, 1);
  rg->addWidget(cbDefaultsContrast, 2, 0);
  rg->addWidget(comboDefaultsContrast, 2, 1);
  rg->addItem(expandingSpacer(), 3, 3);
  grid->addWidget(reset, 6, 0, 1, 8);

  auto* embedded = new QGroupBox(tr("Use embedded color data for"), page);
  auto* eg = new QGridLayout(embedded);
  cbUseDNGColorMatrix = new QCheckBox(tr("DNG files"), embedded);
  cbUseDigiBackColorMatrix = new QCheckBox(tr("Leaf and PhaseOne files"), embedded);
  cbUseOtherColorMatrix = new QCheckBox(tr("Other RAW files with embedded color data"), embedded);
  eg->addWidget(cbUseDNGColorMatrix, 0, 0);
  eg->addWidget(cbUseDigiBackColorMatrix, 0, 1);
  eg->addWidget(cbUseOtherColorMatrix, 1, 0, 1, 2);
  grid->addWidget(embedded, 7, 0, 1, 8);

  comboCameraCrop = prefsCombo(page, {tr("Max. visible area"), tr("Std. vendor crop"), tr("User crop")});
  comboForceBayerBW = prefsCombo(page, {tr("No"), tr("Always"), tr("Detect")});
  comboDNGOpcodes =
      prefsCombo(page, {tr("No processing"), tr("JPEG/JPEG-XL compressed"), tr("All DNG files")});
  cbDNGEnhancedImage = new QCheckBox(tr("Display largest/enhanced frame in DNG files"), page);
  grid->addWidget(new QLabel(tr("Raw image crop mode"), page), 8, 0, 1, 2);
  grid->addWidget(comboCameraCrop, 8, 2);
  grid->addWidget(new QLabel(tr("Use Monochrome mode for Bayer images"), page), 9, 0, 1, 2);
  grid->addWidget(comboForceBayerBW, 9, 2);
  grid->addWidget(new QLabel(tr("Apply DNG OpcodeList2/OpcodeList3 tags"), page), 10, 0, 1, 2);
  grid->addWidget(comboDNGOpcodes, 10, 2);
  grid->addWidget(cbDNGEnhancedImage, 11, 0, 1, 3);
  grid->addItem(expandingSpacer(), 12, 8);

  // One change of curve type runs both slots, in the order they are connected. They set different
  // controls, so neither depends on the other having run.
  connect(comboToneCurveType, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageImageDisplay::contrastTypeActivator);
  connect(comboToneCurveType, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageImageDisplay::enableWriteLinearBlock);
  // The XMP page's process version steers the linear-curve block as well.
  connect(dialog.page<KMO_PrefsPageXmp>()->xmpProcessVersionCombo,
          qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageImageDisplay::enableWriteLinearBlock);
  // The slot takes no argument and reads all three boxes itself, so one slot serves them all and
  // it does not matter which box was toggled.
  for (QCheckBox* box : {cbDefaultsWB, cbDefaultsContrast, cbDefaultsExposure})
    connect(box, &QCheckBox::toggled, this, &KMO_PrefsPageImageDisplay::defaultsControlsEnabler);

  using namespace kmo_bind;
  // The three call rows come after the curve, next-file and reset rows, since the enablers work
  // out their result from those controls. A new row that an enabler reads belongs above them.
  dialog.bind({
      combo(comboToneCurveType, pref_key::ToneCurveType),
      combo(comboToneCurveNextFile, pref_key::ToneCurveNextFile),
      check(cbLinearModeExposureReset, pref_key::LinearModeExposureReset),
      doubleSpin(dsbBoostShadows, pref_key::BoostShadowsCoeff),
      doubleSpin(dsbBoostHighlights, pref_key::BoostHighlightsCoeff),
      check(cbHighlightsDarken, pref_key::BoostHighlightsUseDarken),
      doubleSpin(dsbHighlightsDarken, pref_key::BoostHighlightsDarkenCoeff),
      check(cbUniWB, pref_key::BoostHighlightsUniWB),
      check(cbDefaultsWB, pref_key::defaultsWBEnable),
      combo(comboDefaultsWB, pref_key::defaultsWB),
      check(cbDefaultsExposure, pref_key::defaultsExposureEnable),
      combo(comboDefaultsExposure, pref_key::defaultsExposure),
      check(cbDefaultsContrast, pref_key::defaultsContrastEnable),
      combo(comboDefaultsContrast, pref_key::defaultsContrast),
      call([this] { contrastTypeActivator(); }),
      call([this] { defaultsControlsEnabler(); }),
      call([this] { enableWriteLinearBlock(); }),
      check(cbUseDNGColorMatrix, pref_key::UseDNGColorMatrix),
      check(cbUseDigiBackColorMatrix, pref_key::UseDigiBackColorMatrix),
      check(cbUseOtherColorMatrix, pref_key::UseOtherColorMatrix),
      combo(comboCameraCrop, pref_key::UseCameraCrop),
      combo(comboForceBayerBW, pref_key::ForceBayerBW),
      combo(comboDNGOpcodes, pref_key::DNGOpcodeProcessing),
      check(cbDNGEnhancedImage, pref_key::DNGUseEnhancedImage),
  });
}

// Builds section 15. Three enablers keep its parts consistent: adobeManualBleEnabler for the
// hidden correction, AEControlsEnabler for auto exposure and UEModeEnabler for the underexposure
// limits.
void KMO_PrefsPageImageDisplay::buildExposurePage() {
  QWidget* page = dialog.pages.at(exposureSection);
  QGridLayout* grid = dialog.pageLayouts.at(exposureSection);
  grid->setVerticalSpacing(2);

  cbUseAdobeBLE = new QCheckBox(tr("Apply Adobe hidden exposure correction"), page);
  cbAdobeBLEOverride = new QCheckBox(tr("Set hidden exposure correction to"), page);
  // The indent marks this box as subordinate to the one above it, which matches
  // adobeManualBleEnabler: the override can be unavailable depending on the box above.
  cbAdobeBLEOverride->setStyleSheet(QStringLiteral("margin-left: 1em;"));
  dsbAdobeBLEOverride = prefsDoubleSpin(page, -5, 5, 0.1, 2, QStringLiteral(" EV"));
  cbUseCameraDataLimit = new QCheckBox(tr("Use camera provided highlight limit"), page);
  comboExpCorrFileOpen =
      prefsCombo(page, {tr("No correction"), tr("Autoexposure"), tr("Keep from prev. file")});
  grid->addWidget(cbUseAdobeBLE, 0, 0, 1, 2);
  grid->addWidget(cbAdobeBLEOverride, 1, 0);
  grid->addWidget(dsbAdobeBLEOverride, 1, 1);
  grid->addWidget(cbUseCameraDataLimit, 2, 0);
  grid->addWidget(new QLabel(tr("Exposure correction on file open"), page), 3, 0);
  grid->addWidget(comboExpCorrFileOpen, 3, 1, 1, 2);

  auto* ae = new QGroupBox(tr("Auto Exposure"), page);
  auto* ag = new QGridLayout(ae);
  // The two buttons share a parent, which by Qt's default makes them exclusive: ticking one clears
  // the other without any code here.
  rbAEFixed = new QRadioButton(tr("Fixed exposure shift"), ae);
  rbAEETTR = new QRadioButton(tr("ETTR-style autoexposure (shift histogram to the right)"), ae);
  // Steps of 1/12 and 1/3 EV, as single-precision numbers.
  dsbAEFixedShift = prefsDoubleSpin(ae, -5, 5, double(1.0f / 12.0f), 2, QStringLiteral(" EV"));
  dsbAESensitivity = prefsDoubleSpin(ae, 0, 10, 0.1, 1, QStringLiteral(" % pixels"));
  comboETTRLimit = prefsCombo(ae, {tr("Unlimited"), tr("Hard Limit"), tr("Virtual ISO")});
  sbAEMaxISO = prefsSpin(ae, 25, 256000, 100, QStringLiteral(" ISO"));
  dsbAEMaxShift = prefsDoubleSpin(ae, 0, 8, double(1.0f / 3.0f), 1, QStringLiteral(" EV"));
  ag->addWidget(rbAEFixed, 0, 0, 1, 2);
  ag->addWidget(dsbAEFixedShift, 0, 2);
  ag->addWidget(rbAEETTR, 1, 0, 1, 7);
  ag->addWidget(prefsLabel(ae, tr("Saturate up to"), indented), 2, 0);
  ag->addWidget(dsbAESensitivity, 2, 1, 1, 2);
  ag->addWidget(prefsLabel(ae, tr("Limit to"), indented), 3, 0);
  ag->addWidget(comboETTRLimit, 3, 1, 1, 2);
  ag->addWidget(sbAEMaxISO, 3, 3);
  // Both limits go into the same cell, row 3 and column 3, because they answer the same question
  // in different units. AEControlsEnabler decides which is visible, and its rule must not show
  // both at once or they would overlap.
  ag->addWidget(dsbAEMaxShift, 3, 3);
  grid->addWidget(ae, 4, 0, 1, 8);

  // The two combos are independent: nothing here keeps the big step larger than the small one.
  comboExpStepSmall = prefsCombo(page, exposureStepLabels());
  comboExpStepBig = prefsCombo(page, exposureStepLabels());
  auto* steps = new QHBoxLayout;
  steps->addWidget(new QLabel(tr("Exposure adjustment steps"), page));
  steps->addStretch(1);
  steps->addWidget(new QLabel(tr("small:"), page));
  steps->addWidget(comboExpStepSmall);
  steps->addStretch(1);
  steps->addWidget(new QLabel(tr("big:"), page));
  steps->addWidget(comboExpStepBig);
  steps->addStretch(3);
  grid->addLayout(steps, 5, 0, 1, 8);

  auto* oe = new QGroupBox(tr("Over/Underexposure display"), page);
  auto* og = new QGridLayout(oe);
  cbExposureShiftsOE = new QCheckBox(tr("Exposure adjustments affect OverExposure display"), oe);
  dsbOeUeOpacity = prefsDoubleSpin(oe, 0.2, 1.0, 0.1, 2);
  cbOEUseLinearityLimit = new QCheckBox(tr("Use camera linearity limit to detect clipping"), oe);
  dsbUELevel = prefsDoubleSpin(oe, 0, 16, 0.5, 1, QStringLiteral(" EV"));
  cbDynamicUE = new QCheckBox(tr("ISO-based underexposure limit"), oe);
  dsbUELevel200 = prefsDoubleSpin(oe, 0, 16, 0.5, 1, QStringLiteral(" EV"));
  dsbUELevel1600 = prefsDoubleSpin(oe, 0, 16, 0.5, 1, QStringLiteral(" EV"));
  dsbUELevelHigh = prefsDoubleSpin(oe, 0, 16, 0.5, 1, QStringLiteral(" EV"));
  // The width is measured from a sample text in the dialog's font, so it follows the font size.
  // The sample is longer than the widest limit, "16.0 EV", which leaves some room to spare, and
  // the shared minimum lines the five fields up.
  const int valueWidth = dialog.fontMetrics().horizontalAdvance(QStringLiteral("11.0 EV++"));
  for (QDoubleSpinBox* box : {dsbOeUeOpacity, dsbUELevel, dsbUELevel200, dsbUELevel1600, dsbUELevelHigh})
    box->setMinimumWidth(valueWidth);
  og->addWidget(cbExposureShiftsOE, 0, 0, 1, 8);
  og->addWidget(new QLabel(tr("Under/Overexposure layer opacity"), oe), 1, 0, 1, 4);
  og->addWidget(dsbOeUeOpacity, 1, 4);
  og->addWidget(cbOEUseLinearityLimit, 2, 0, 1, 8);
  og->addWidget(new QLabel(tr("Fixed underexposure detection limit"), oe), 3, 0, 1, 4);
  og->addWidget(dsbUELevel, 3, 4);
  og->addWidget(new QLabel(tr("below saturation"), oe), 3, 5, 1, 2);
  og->addWidget(cbDynamicUE, 4, 0, 1, 4);
  og->addWidget(dsbUELevel200, 4, 4);
  og->addWidget(new QLabel(tr("@ISO200"), oe), 4, 5, 1, 2);
  og->addWidget(dsbUELevel1600, 5, 1);
  og->addWidget(new QLabel(tr("@ISO1600"), oe), 5, 2, 1, 2);
  og->addWidget(dsbUELevelHigh, 5, 4);
  og->addWidget(new QLabel(tr("@high ISO"), oe), 5, 5, 1, 2);
  grid->addWidget(oe, 7, 0, 1, 8);
  grid->addItem(expandingSpacer(), 8, 8);

  // adobeManualBleEnabler depends on both ticks, so both boxes call it. It can itself clear the
  // override box, which calls it once more.
  connect(cbAdobeBLEOverride, &QCheckBox::toggled, this, &KMO_PrefsPageImageDisplay::adobeManualBleEnabler);
  connect(cbUseAdobeBLE, &QCheckBox::toggled, this, &KMO_PrefsPageImageDisplay::adobeManualBleEnabler);
  // Switching modes toggles both buttons, so the slot runs twice for one click. That does no harm,
  // because it works everything out afresh from the current state.
  connect(rbAEFixed, &QRadioButton::toggled, this, &KMO_PrefsPageImageDisplay::AEControlsEnabler);
  connect(rbAEETTR, &QRadioButton::toggled, this, &KMO_PrefsPageImageDisplay::AEControlsEnabler);
  connect(comboETTRLimit, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageImageDisplay::AEControlsEnabler);
  connect(cbDynamicUE, &QCheckBox::toggled, this, &KMO_PrefsPageImageDisplay::UEModeEnabler);

  using namespace kmo_bind;
  // AEMode is one number behind two buttons. The test v < 1 lets the fixed button claim every
  // value below 1, so a stored -3 selects it just as 0 does, while 1 belongs to ETTR. The call
  // rows again follow the boxes and combos that their enablers read.
  dialog.bind({
      check(cbUseAdobeBLE, pref_key::UseAdobeBLE),
      check(cbAdobeBLEOverride, pref_key::AdobeBLEOverride),
      call([this] { adobeManualBleEnabler(); }),
      doubleSpin(dsbAdobeBLEOverride, pref_key::AdobeBLEOverrideValue13),
      check(cbUseCameraDataLimit, pref_key::UseCameraDataLimit),
      combo(comboExpCorrFileOpen, pref_key::ExpCorrFileOpen),
      valueRadio(rbAEFixed, pref_key::AEMode, 0, [](qint32 v) { return v < 1; }).live(),
      valueRadio(rbAEETTR, pref_key::AEMode, 1).live(),
      doubleSpin(dsbAEFixedShift, pref_key::AEFixedShift),
      doubleSpin(dsbAESensitivity, pref_key::AutoExposureSensitivity),
      combo(comboETTRLimit, pref_key::ETTRLimitMode),
      spin(sbAEMaxISO, pref_key::AutoExposureMaxEffectiveISO),
      doubleSpin(dsbAEMaxShift, pref_key::AutoExposureMaxShift),
      call([this] { AEControlsEnabler(); }),
      combo(comboExpStepSmall, pref_key::ManualExposureStep),
      combo(comboExpStepBig, pref_key::ManualExposureStepBig),
      check(cbExposureShiftsOE, pref_key::ExposureShiftsOE),
      doubleSpin(dsbOeUeOpacity, pref_key::OeUeOpacity),
      check(cbOEUseLinearityLimit, pref_key::OEUseLinearityLimit),
      doubleSpin(dsbUELevel, pref_key::UELevel),
      check(cbDynamicUE, pref_key::dynamicUECalc),
      call([this] { UEModeEnabler(); }),
      doubleSpin(dsbUELevel200, pref_key::UELevel200),
      doubleSpin(dsbUELevel1600, pref_key::UELevel1600),
      doubleSpin(dsbUELevelHigh, pref_key::UELevelHigh),
  });
}

// Builds section 16. Nothing on this page enables or disables anything else, so it needs bindings
// but no connections.
void KMO_PrefsPageImageDisplay::buildWhiteBalancePage() {
  QWidget* page = dialog.pages.at(whiteBalanceSection);
  QGridLayout* grid = dialog.pageLayouts.at(whiteBalanceSection);
  // The side of the square is 2 to the power of index + 1, plus 1: index 0 gives 3 and index 4
  // gives 33. All sides are odd, so a square has a centre point.
  comboWBSamplerSize = prefsCombo(page, {"3x3", "5x5", "9x9", "17x17", "33x33"});
  // The extra first row shifts the rest by one against comboWBNextCamera: Daylight is index 2 here
  // and index 1 there. An index must not be carried from one combo to the other without allowing
  // for this.
  comboWBNextFile = prefsCombo(page, {tr("Same as previous"), tr("As Shot"), tr("Daylight"), tr("Auto"),
                                      tr("Tungsten"), tr("Camera Auto/As Shot")});
  comboWBNextCamera = prefsCombo(
      page, {tr("As Shot"), tr("Daylight"), tr("Auto"), tr("Tungsten"), tr("Camera Auto/As Shot")});
  comboWBShowMode = prefsCombo(page, {tr("Color Temperature/Tint"), tr("Mired/Tint"), tr("WB Coefficients"),
                                      tr("Channel EV correction")});
  comboWBEditMode = prefsCombo(page, {tr("Color Temperature/Tint"), tr("Channel EV correction")});
  cbKeepSampledWB = new QCheckBox(tr("Keep Custom White Balance for next file (same camera)"), page);
  cbReadWBTable = new QCheckBox(tr("Read White Balance presets from RAW (if present)"), page);
  grid->addWidget(new QLabel(tr("White Balance Sampler size:"), page), 0, 0, 1, 2);
  grid->addWidget(comboWBSamplerSize, 0, 2);
  const std::pair<const char*, QComboBox*> rows[] = {
      {"White Balance for next file (same camera)", comboWBNextFile},
      {"White Balance for next file (another camera)", comboWBNextCamera},
      {"White Balance display mode", comboWBShowMode},
      {"White Balance edit mode", comboWBEditMode},
  };
  int row = 1;
  for (const auto& [text, combo] : rows) {
    grid->addWidget(new QLabel(tr(text), page), row, 0, 1, 2);
    // The label has already used this row number, so it is advanced here, after the second use.
    // The four pairs fill rows 1 to 4, and the two boxes that follow are placed at rows 5 and 6 by
    // fixed numbers; a fifth pair would collide with them.
    grid->addWidget(combo, row++, 2, 1, 2);
  }
  grid->addWidget(cbKeepSampledWB, 5, 0, 1, 3);
  grid->addWidget(cbReadWBTable, 6, 0, 1, 3);
  grid->addItem(expandingSpacer(), 7, 4);

  using namespace kmo_bind;
  dialog.bind({
      combo(comboWBSamplerSize, pref_key::WBSamplerSize),
      combo(comboWBNextFile, pref_key::WBNextFile),
      combo(comboWBNextCamera, pref_key::WBNextCamera),
      combo(comboWBShowMode, pref_key::WBShowMode),
      combo(comboWBEditMode, pref_key::ManualWBEditMode),
      check(cbKeepSampledWB, pref_key::KeepSampledWB),
      check(cbReadWBTable, pref_key::ReadWBTableFromRAW),
  });
}

// Builds section 17: the sharpening presets, then one line for each entry of the overlay grid
// table. The lists indexedBitBoxes and indexedByteSpins are filled here and later drive both the
// bindings and gridOverlayControlsActivator.
void KMO_PrefsPageImageDisplay::buildSharpeningPage() {
  QWidget* page = dialog.pages.at(sharpeningSection);
  QGridLayout* grid = dialog.pageLayouts.at(sharpeningSection);

  sharpeningNotice = new QLabel(QString(), page);
  // Starts hidden and without text. The GPU Processing page's applyShaderCaps fills and shows it
  // when the graphics cannot sharpen.
  sharpeningNotice->hide();
  gbSharpening = new QGroupBox(tr("On-screen sharpening"), page);
  // With a checkable group Qt greys the contents while the title is unticked, so the presets need
  // no enabler of their own. The tick is bound below as the main sharpening switch.
  gbSharpening->setCheckable(true);
  auto* sg = new QGridLayout(gbSharpening);
  comboUSMMode = prefsCombo(gbSharpening, {tr("Button/Shortcut"), tr("Always on")});
  dsbUSMRadius = prefsDoubleSpin(gbSharpening, 0.1, 7.0, 0.25, 2, QStringLiteral(" px"));
  sbUSMAmount = prefsSpin(gbSharpening, 0, 500, 20, QStringLiteral(" %"));
  cbUSM2Enable = new QCheckBox(tr("Enabled"), gbSharpening);
  dsbUSM2Radius = prefsDoubleSpin(gbSharpening, 0.1, 7.0, 0.25, 2, QStringLiteral(" px"));
  sbUSM2Amount = prefsSpin(gbSharpening, 0, 500, 20, QStringLiteral(" %"));
  cbSharpenRawOnly = new QCheckBox(tr("Sharpen RAW files only"), gbSharpening);
  // The headings start at column 1 because column 0 holds the preset names.
  const std::pair<const char*, int> heads[] = {{"Mode:", 1}, {"Radius", 2}, {"Amount", 3}};
  for (const auto& [text, column] : heads)
    sg->addWidget(new QLabel(tr(text), gbSharpening), 0, column, Qt::AlignCenter);
  sg->addWidget(new QLabel(tr("Preset 1:"), gbSharpening), 1, 0);
  sg->addWidget(comboUSMMode, 1, 1);
  sg->addWidget(dsbUSMRadius, 1, 2);
  sg->addWidget(sbUSMAmount, 1, 3);
  sg->addWidget(new QLabel(tr("Preset 2:"), gbSharpening), 2, 0);
  // The second preset has an on/off box in the column where the first has its mode.
  sg->addWidget(cbUSM2Enable, 2, 1);
  sg->addWidget(dsbUSM2Radius, 2, 2);
  sg->addWidget(sbUSM2Amount, 2, 3);
  sg->addWidget(cbSharpenRawOnly, 3, 1, 1, 3);
  sg->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 4, 2, 2);
  grid->addWidget(sharpeningNotice, 0, 0, 1, 5);
  grid->addWidget(gbSharpening, 0, 0, 1, 8);

  auto* overlay = new QGroupBox(tr("Overlay Grid layouts to use"), page);
  auto* ovg = new QGridLayout(overlay);
  // Used as the maximum width of the size fields, which hold at most two digits, so that a pair
  // and its "x" stay close together.
  const int sizeWidth = dialog.fontMetrics().horizontalAdvance(QStringLiteral("1x2x3"));
  for (int i = 0; i < KMO_Prefs::overlay_table_size; ++i) {
    const KMO_Prefs::overlay_item_t& row = KMO_Prefs::overlay_table[i];
    auto* box = new QCheckBox(QStringLiteral("%1%2").arg(QString::fromLatin1(row.name),
                                                         QLatin1String(idr::overlayGridSuffix(row.flags))),
                              overlay);
    // The bindings and the activator are handed nothing but the widget, so its table position and
    // flags have to travel with it as properties. The property names are plain strings and must
    // match where they are read.
    box->setProperty("index", i);
    box->setProperty("flags", row.flags);
    indexedBitBoxes << box;
    ovg->addWidget(box, i, 0);
    connect(box, &QCheckBox::toggled, this, &KMO_PrefsPageImageDisplay::gridOverlayControlsActivator);
    // Entries without the custom flag have a fixed layout and get just the box. So
    // indexedByteSpins holds two fields per custom grid, and a position in it is not a table row.
    if (!(row.flags & idr::customGridFlag)) continue;
    QSpinBox* first = prefsSpin(overlay, 1, 25, 1);
    QSpinBox* second = prefsSpin(overlay, 2, 25, 1);
    // Both fields of a grid carry the same index, so this second property is what tells them
    // apart: 1 for the first and 2 for the second.
    first->setProperty("range", 1);
    second->setProperty("range", 2);
    for (QSpinBox* spin : {first, second}) {
      spin->setProperty("index", i);
      spin->setMaximumWidth(sizeWidth);
      indexedByteSpins << spin;
    }
    ovg->addWidget(first, i, 1);
    ovg->addWidget(new QLabel(QStringLiteral("x"), overlay), i, 2);
    ovg->addWidget(second, i, 3);
  }
  // Placed in the last table row, in column 4 beyond the size fields, so it pushes the columns to
  // the left without adding a row.
  ovg->addItem(expandingSpacer(), KMO_Prefs::overlay_table_size - 1, 4);
  grid->addWidget(overlay, 1, 0, 1, 8);
  grid->addItem(expandingSpacer(), 7, 8);

  using namespace kmo_bind;
  // The rows are gathered in a vector because their number depends on the overlay table, which a
  // fixed list like those of the other sections could not follow.
  QVector<KMO_PrefBinding> rows = {
      check(gbSharpening, pref_key::OnScreenUSMEnable),
      combo(comboUSMMode, pref_key::OnScreenUSMMode),
      doubleSpin(dsbUSMRadius, pref_key::OnScreenUSMRadius),
      spin(sbUSMAmount, pref_key::OnScreenUSMAmount),
      check(cbUSM2Enable, pref_key::OnScreenUSM2Enable),
      doubleSpin(dsbUSM2Radius, pref_key::OnScreenUSM2Radius),
      spin(sbUSM2Amount, pref_key::OnScreenUSM2Amount),
      check(cbSharpenRawOnly, pref_key::SharpenRawOnly),
  };
  // The boxes all share one mask key, whereas the size fields use a key pattern with a place for a
  // number. The activator's call row is appended last, after the boxes it reads and the fields it
  // enables.
  for (QCheckBox* box : indexedBitBoxes) rows << indexedBit(box, pref_key::OverlayGridBitMask);
  for (QSpinBox* spin : indexedByteSpins) rows << indexedByte(spin, QStringLiteral("OverlayGridCustom%1"));
  rows << call([this] { gridOverlayControlsActivator(); });
  dialog.bind(rows);
}

// Lets the curve type decide which contrast settings make sense. comboDefaultsContrast is also set
// by defaultsControlsEnabler from the same curve type and tick, so the two rules must agree, or
// the result would depend on which slot ran last.
void KMO_PrefsPageImageDisplay::contrastTypeActivator() {
  const idr::contrast_controls_t c =
      idr::contrastControls(comboToneCurveType->currentIndex(), comboToneCurveNextFile->currentIndex(),
                            cbDefaultsContrast->isChecked());
  comboToneCurveNextFile->setEnabled(c.nextFileEnabled);
  // A greyed combo still has a value, so it is moved to the one the rule names. The user's earlier
  // choice is not kept: when the combo is enabled again it stays on the forced row.
  if (!c.nextFileEnabled) comboToneCurveNextFile->setCurrentIndex(c.nextFile);
  cbDefaultsContrast->setEnabled(c.resetContrastBoxEnabled);
  comboDefaultsContrast->setEnabled(c.resetContrastComboEnabled);
}

// Recomputes the three value combos of the reset group from the ticks beside them. The curve type
// goes in as well, because it has a say in the contrast combo. Values are left alone, so a choice
// survives unticking and ticking its box.
void KMO_PrefsPageImageDisplay::defaultsControlsEnabler() {
  const idr::reset_controls_t c =
      idr::resetControls(comboToneCurveType->currentIndex(), cbDefaultsWB->isChecked(),
                         cbDefaultsExposure->isChecked(), cbDefaultsContrast->isChecked());
  comboDefaultsWB->setEnabled(c.wbComboEnabled);
  comboDefaultsExposure->setEnabled(c.exposureComboEnabled);
  comboDefaultsContrast->setEnabled(c.contrastComboEnabled);
}

// Controls a box on the XMP page from two sources, that page's process version and this page's
// curve type, and is connected to both.
void KMO_PrefsPageImageDisplay::enableWriteLinearBlock() {
  // Without both XMP controls there is nothing to read or to set, so the call does nothing.
  if (!dialog.page<KMO_PrefsPageXmp>()->xmpWriteLinearCurveBox ||
      !dialog.page<KMO_PrefsPageXmp>()->xmpProcessVersionCombo)
    return;
  const bool on =
      idr::linearCurveBlockEnabled(dialog.page<KMO_PrefsPageXmp>()->xmpProcessVersionCombo->currentIndex(),
                                   comboToneCurveType->currentIndex());
  dialog.page<KMO_PrefsPageXmp>()->xmpWriteLinearCurveBox->setEnabled(on);
  // The tooltip explains why the box is greyed, so it is emptied as soon as the box can be used.
  dialog.page<KMO_PrefsPageXmp>()->xmpWriteLinearCurveBox->setToolTip(on ? QString()
                                                                         : tr(idr::linearCurveBlockTip));
}

// Applies the hidden-exposure rule to the override box and its value here, and to the brightness
// match box on the XMP page.
void KMO_PrefsPageImageDisplay::adobeManualBleEnabler() {
  const idr::hidden_exposure_t h =
      idr::hiddenExposureControls(cbUseAdobeBLE->isChecked(), cbAdobeBLEOverride->isChecked());
  if (h.overrideEnabled) {
    dsbAdobeBLEOverride->setEnabled(h.valueEnabled);
    cbAdobeBLEOverride->setEnabled(true);
  } else {
    cbAdobeBLEOverride->setEnabled(false);
    // Clearing a ticked box emits toggled and so calls this method again from within. The inner
    // run finds the box clear, its own setChecked(false) changes nothing and emits nothing, and
    // the nesting ends there. The tick does not come back when the override is allowed again.
    cbAdobeBLEOverride->setChecked(false);
    dsbAdobeBLEOverride->setEnabled(false);
  }
  // The test stands here and not at the top, so this page's own controls are set even when the XMP
  // box does not exist.
  if (!dialog.page<KMO_PrefsPageXmp>()->xmpMatchBrightnessBox) return;
  dialog.page<KMO_PrefsPageXmp>()->xmpMatchBrightnessBox->setEnabled(h.brightnessMatchEnabled);
  dialog.page<KMO_PrefsPageXmp>()->xmpMatchBrightnessBox->setToolTip(
      h.brightnessMatchEnabled ? QString() : tr(idr::brightnessMatchTip));
}

// Two separate decisions meet here: the limit mode selects which limit field is visible, and the
// auto exposure mode decides whether the ETTR settings can be edited. A field can therefore be
// visible but greyed.
void KMO_PrefsPageImageDisplay::AEControlsEnabler() {
  const idr::auto_exposure_t a = idr::autoExposureControls(rbAEFixed->isChecked(), rbAEETTR->isChecked(),
                                                           comboETTRLimit->currentIndex());
  dsbAEFixedShift->setEnabled(a.fixedShiftEnabled);
  sbAEMaxISO->setVisible(a.isoLimitShown);
  dsbAEMaxShift->setVisible(a.evLimitShown);
  // The list type is spelled out because the widgets are of different classes, from which the
  // compiler could not deduce a common pointer type.
  for (QWidget* w :
       std::initializer_list<QWidget*>{dsbAESensitivity, comboETTRLimit, sbAEMaxISO, dsbAEMaxShift})
    w->setEnabled(a.ettrControlsEnabled);
}

// The single fixed limit and the three ISO-based limits are alternatives ruled by one box. Their
// values are kept while greyed, so switching back and forth loses nothing.
void KMO_PrefsPageImageDisplay::UEModeEnabler() {
  const idr::underexposure_t u = idr::underexposureControls(cbDynamicUE->isChecked());
  dsbUELevel->setEnabled(u.fixedEnabled);
  for (QDoubleSpinBox* box : {dsbUELevel200, dsbUELevel1600, dsbUELevelHigh}) box->setEnabled(u.isoEnabled);
}

// Goes through all boxes instead of just the one toggled, because it also runs from the binding
// list, where there is no sending box.
void KMO_PrefsPageImageDisplay::gridOverlayControlsActivator() {
  for (QCheckBox* box : indexedBitBoxes) {
    const int flags = box->property("flags").toInt();
    if (!(flags & idr::customGridFlag)) continue;
    const int index = box->property("index").toInt();
    const bool on = idr::customGridSizeEnabled(flags, box->isChecked());
    // The fields are matched by their index property and not by position. If table row 5 were the
    // first custom grid, its two fields would be at positions 0 and 1 of the list, yet both would
    // carry index 5.
    for (QSpinBox* spin : indexedByteSpins)
      if (spin->property("index").toInt() == index) spin->setEnabled(on);
  }
}
