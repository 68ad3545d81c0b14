// The XMP, Ratings & labels and Exposure, Contrast, WB pages (sections 5 to
// 7): whether and how XMP is read and written, the label vocabulary and the
// interchange-compatible exposure, contrast and white balance.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSpacerItem>

#include "prefs/base/xmp_pages_rules.h"
#include "prefs/pages/page_xmp.h"

#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_controls.h"
#include "vocab/pref_keys.h"

namespace xpr = xmp_pages_rules;

namespace {

// Both loops that run from 1 to this count depend on it: buildRatingsLabelsPage() makes one edit
// per number, and build() then binds those edits. Key number 0 lies outside the range because it
// holds the text for "no label".
constexpr int customLabelCount = 5;
const QString kXmpIndentedBox = QStringLiteral("QCheckBox{ margin-left: 1em;};");
// The key of the JPEG date option begins with a tab, in the defaults and in
// the settings file alike.
const pref_key_t& recoverDateKey = pref_key::Tab_RecoverJPEGXMPFileDate;

// Number 0 gives the key of the no-label text and 1 to 5 the keys of the custom names, so a caller
// that walks the edits by list index has to add one.
pref_key_t customLabelKey(int n) {
  return pref_key::numbered::XmpCustomLabel(n);
}

}  // namespace

// The three pages are made first, because the connections and binding rows below take the control
// pointers as they are at that moment, and these are null until then. The rules also cross pages:
// customLabelActivator() sets a box on the XMP page as well as controls on the Ratings & labels
// page, so no slot may run before all three exist.
void KMO_PrefsPageXmp::build() {
  buildXmpPage();
  buildRatingsLabelsPage();
  buildXmpExposurePage();

  // The slots take no argument and read the controls again when they run. That is why one slot can
  // serve several signals, and why the loading rows can call most of them directly.
  connect(cbWriteXMPToJPEGs, &QCheckBox::toggled, this, &KMO_PrefsPageXmp::WriteXMPToJPEGs_Activator);
  connect(gbUseXMP, &QGroupBox::toggled, this, &KMO_PrefsPageXmp::xmpPagesEnabler);
  connect(comboXmpLabelStyle, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageXmp::customLabelActivator);
  connect(xmpProcessVersionCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageXmp::adobeContrastActivator);
  // The contrast rule has two inputs, the process version and this group's check, so a change of
  // either one runs it.
  connect(gbUseAdobeXMPExposureWB, &QGroupBox::toggled, this, &KMO_PrefsPageXmp::adobeContrastActivator);
  // The label rule reads the XMP group, the read-only box and the label style, and each of the
  // three is connected to it. A further input to the rule would need its own connection here.
  connect(gbUseXMP, &QGroupBox::toggled, this, &KMO_PrefsPageXmp::customLabelActivator);
  connect(cbXMPReadonly, &QCheckBox::toggled, this, &KMO_PrefsPageXmp::customLabelActivator);
  connect(cbXmpUseCustomNoLabel, &QCheckBox::toggled, this, &KMO_PrefsPageXmp::useCustomLabelActivator);

  // The loading order: the reject box and the Urgency box come after the
  // label-style rule, so their stored values win over what it would set.
  using namespace kmo_bind;
  // Each call row stands after the rows whose controls it reads. The label rule follows the Force
  // XMP box, so it can clear a stored tick there, and the contrast rule likewise follows the
  // contrast box. For the JPEG options the row calls WriteXMPToJPEGs_Enabler(), the half that asks
  // no question, not the slot that wants a confirmation.
  QVector<KMO_PrefBinding> rows = {
      check(gbUseXMP, pref_key::UseXMP),
      call([this] { xmpPagesEnabler(); }),
      check(cbXMPReadonly, pref_key::XMPReadonly),
      check(cbXMPTIFFEnable, pref_key::XMPTIFFEnable),
      check(cbXMPPNGEnable, pref_key::XMPPNGEnable),
      check(cbXMPHEICEnable, pref_key::XMPHEICEnable),
      check(cbDisplayXMPErrors, pref_key::DisplayXMPErrors),
      check(cbCheckOtherXMPBeforeWrite, pref_key::CheckOtherXMPBeforeWrite),
      check(cbDisableBatchXMPIfSameName, pref_key::DisableBatchXMPIfSameName),
      check(cbForceXMPCreate, pref_key::ForceXMPCreate),
      check(cbFixWrongXMPDates, pref_key::FixWrongXMPDates),
      combo(comboXMPNamingScheme, pref_key::XMPNamingScheme),
      combo(comboXMPSource, pref_key::XMPSource),
      combo(comboGPSDataSource, pref_key::GPSDataSource),
      check(cbWriteXMPToJPEGs, pref_key::WriteXMPToJPEGs),
      call([this] { WriteXMPToJPEGs_Enabler(); }),
      check(cbWriteXMPToJPEGFallbackToSidecar, pref_key::WriteXMPToJPEGFallbackToSidecar),
      check(cbRecoverJPEGXMPFileDate, recoverDateKey),
      check(cbWriteXMPToRAWPlusJPEG, pref_key::WriteXMPToRAWPlusJPEG),
      combo(comboXmpLabelStyle, pref_key::XmpLabelStyle),
      call([this] { customLabelActivator(); }),
      check(cbShowXMPRejectButton, pref_key::ShowXMPRejectButton),
      check(cbXmpUseCustomNoLabel, pref_key::XmpUseCustomNoLabel),
      text(leXmpNoLabelText, customLabelKey(0)),
      call([this] { useCustomLabelActivator(); }),
      check(gbUseAdobeXMPExposureWB, pref_key::UseAdobeXMPExposureWB),
      combo(xmpProcessVersionCombo, pref_key::AdobeProcessVersion),
      check(cbAdobeXMPContrast, pref_key::AdobeXMPContrast),
      check(xmpMatchBrightnessBox, pref_key::AdobeExposureInverseBLE),
      check(xmpWriteLinearCurveBox, pref_key::AdobeXMPWriteLinearCurve),
      call([this] { adobeContrastActivator(); }),
      combo(comboXMPProcessingDataSource, pref_key::XMPProcessingDataSource),
  };
  // Label numbers start at 1 and list positions at 0: label 5 is the edit at position 4. The list
  // must hold all five edits by now.
  for (int n = 1; n <= customLabelCount; ++n) rows << text(xmpCustomLabelEdits.at(n - 1), customLabelKey(n));
  rows << check(cbWritePhotoshopUrgency, pref_key::WritePhotoshopUrgency)
       << combo(comboXMPRatingLabelVisualFeedback, pref_key::XMPRatingLabelVisualFeedback);
  dialog.bind(rows);
}

void KMO_PrefsPageXmp::buildXmpPage() {
  QWidget* page = dialog.pages.at(KMO_Prefs_Dialog::xmpSection);
  QGridLayout* grid = dialog.pageLayouts.at(KMO_Prefs_Dialog::xmpSection);

  gbUseXMP = new QGroupBox(tr("Use XMP"), page);
  // Qt disables the children of a checkable group while it is unchecked, so this page needs no
  // rule of its own for that. xmpPagesEnabler() deals with the other two pages.
  gbUseXMP->setCheckable(true);
  auto* g = new QGridLayout(gbUseXMP);
  // The group is the parent of each box, which makes the boxes follow its check and leaves their
  // deletion to Qt.
  const auto box = [this](const char* text) { return new QCheckBox(tr(text), gbUseXMP); };
  cbXMPReadonly = box("Read Only XMP ");
  cbXMPTIFFEnable = box("Use XMP for TIFF files");
  cbXMPPNGEnable = box("Use XMP for PNG files");
  cbXMPHEICEnable = box("Use XMP for HEIC/HEIF files");
  cbDisplayXMPErrors = box("Warn about XMP writing errors");
  cbCheckOtherXMPBeforeWrite = box("Warn if overwrite XMP for file with same name");
  cbDisableBatchXMPIfSameName = box("Disable batch XMP operations if files with same name are selected");
  cbForceXMPCreate = box("Force XMP files creation for RAW files");
  cbFixWrongXMPDates = box("Accept XMP date fields in (wrong) YYYY:MM:DD format");
  cbWriteXMPToJPEGs = box("Write XMP blocks to JPEG files instead of creating sidecars");
  cbWriteXMPToJPEGFallbackToSidecar = box("Fallback to XMP sidecar if XMP block write to JPEG fails");
  cbRecoverJPEGXMPFileDate = box("Restore original JPEG file date after writing XMP block");
  cbWriteXMPToRAWPlusJPEG = box("RAW+JPEG mode: embed XMP block into JPEG");
  // The thirteen boxes take rows 0 to 12, and the combo rows below are fixed at 13 to 15. One more
  // box in this list would land on row 13, so those numbers have to move with it.
  int row = 0;
  for (QCheckBox* b : {cbXMPReadonly, cbXMPTIFFEnable, cbXMPPNGEnable, cbXMPHEICEnable, cbDisplayXMPErrors,
                       cbCheckOtherXMPBeforeWrite, cbDisableBatchXMPIfSameName, cbForceXMPCreate,
                       cbFixWrongXMPDates, cbWriteXMPToJPEGs, cbWriteXMPToJPEGFallbackToSidecar,
                       cbRecoverJPEGXMPFileDate, cbWriteXMPToRAWPlusJPEG})
    g->addWidget(b, row++, 0, 1, 8);
  // A new check box starts unchecked and toggled comes only on a change, so the three dependent
  // options start hidden to match it. WriteXMPToJPEGs_Enabler() shows them later.
  for (QCheckBox* b :
       {cbWriteXMPToJPEGFallbackToSidecar, cbRecoverJPEGXMPFileDate, cbWriteXMPToRAWPlusJPEG}) {
    b->setStyleSheet(kXmpIndentedBox);
    b->hide();
  }

  comboXMPNamingScheme = prefsCombo(
      gbUseXMP, {tr("Filename.xmp"), tr("Filename.XMP"), tr("Filename.Ext.xmp"), tr("Filename.Ext.XMP")});
  comboXMPSource = prefsCombo(gbUseXMP, {tr("Check MetadataDate tag"), tr("Always use sidecar")});
  comboGPSDataSource = prefsCombo(gbUseXMP, {tr("Do not use"), tr("Prefer EXIF"), tr("Prefer XMP")});
  g->addWidget(new QLabel(tr("XMP files naming scheme"), gbUseXMP), 13, 0, 1, 4);
  g->addWidget(comboXMPNamingScheme, 13, 4, 1, 4);
  g->addWidget(new QLabel(tr("If both embedded and sidecar XMP exist"), gbUseXMP), 14, 0, 1, 4);
  g->addWidget(comboXMPSource, 14, 4, 1, 4);
  g->addWidget(new QLabel(tr("Use GPS tags from XMP sidecars/blocks"), gbUseXMP), 15, 0, 1, 4);
  g->addWidget(comboGPSDataSource, 15, 4, 1, 4);

  grid->addWidget(gbUseXMP, 0, 0, 1, 5);
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
}

void KMO_PrefsPageXmp::buildRatingsLabelsPage() {
  QWidget* page = dialog.pages.at(KMO_Prefs_Dialog::ratingsLabelsSection);
  QGridLayout* grid = dialog.pageLayouts.at(KMO_Prefs_Dialog::ratingsLabelsSection);

  // The order of the items matters: customLabelActivator() hands the current index to the label
  // rule, where 0 is Adobe Bridge and 3 is Custom.
  comboXmpLabelStyle = prefsCombo(page, {tr("Adobe Bridge"), tr("Color labels (Adobe Lightroom defaults)"),
                                         tr("Review Status (Adobe Lightroom)"), tr("Custom")});
  grid->addWidget(new QLabel(tr("XMP Label style"), page), 1, 0, 1, 2);
  grid->addWidget(comboXmpLabelStyle, 1, 2, 1, 4);
  grid->addWidget(new QLabel(tr("XMP Custom labels"), page), 2, 0, 1, 3);
  // Two names a row: left, right, left, right, left.
  for (int n = 1; n <= customLabelCount; ++n) {
    auto* edit = new QLineEdit(page);
    // Appending in number order puts label n at position n - 1, which the binding loop in build()
    // relies on.
    xmpCustomLabelEdits << edit;
    // Integer division gives the row and the odd or even number the side: label 2 goes to row 3,
    // column 3, and label 5 to row 5, column 0. The names thus end at row 5, and the reject box
    // follows at row 6.
    grid->addWidget(edit, 3 + (n - 1) / 2, n % 2 ? 0 : 3, 1, 3);
  }

  cbShowXMPRejectButton = new QCheckBox(tr("Use XMP Reject rating (used by Adobe Bridge)"), page);
  cbXmpUseCustomNoLabel = new QCheckBox(tr("Use custom string for not set label"), page);
  leXmpNoLabelText = new QLineEdit(page);
  // This caps the width of the box on screen at that of the sample text in the dialog's font. It
  // does not limit how much can be typed.
  leXmpNoLabelText->setMaximumWidth(dialog.fontMetrics().horizontalAdvance(QStringLiteral("No label set")));
  cbWritePhotoshopUrgency =
      new QCheckBox(tr("Write photoshop:Urgency tag with labels (for old Camera One)"), page);
  comboXMPRatingLabelVisualFeedback =
      prefsCombo(page, {tr("None"), tr("In Single View mode"), tr("In Grid mode"), tr("In both modes")});
  grid->addWidget(cbShowXMPRejectButton, 6, 0, 1, 8);
  grid->addWidget(cbXmpUseCustomNoLabel, 7, 0, 1, 4);
  grid->addWidget(leXmpNoLabelText, 7, 4, 1, 3);
  grid->addWidget(cbWritePhotoshopUrgency, 8, 0, 1, 8);
  grid->addWidget(new QLabel(tr("Visual feedback on rating/label change"), page), 9, 0, 1, 4);
  grid->addWidget(comboXMPRatingLabelVisualFeedback, 9, 4, 1, 2);
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), 10, 0);
}

void KMO_PrefsPageXmp::buildXmpExposurePage() {
  QWidget* page = dialog.pages.at(KMO_Prefs_Dialog::xmpExposureSection);
  QGridLayout* grid = dialog.pageLayouts.at(KMO_Prefs_Dialog::xmpExposureSection);

  gbUseAdobeXMPExposureWB = new QGroupBox(tr("Adobe compatible Exposure, Contrast and White Balance"), page);
  gbUseAdobeXMPExposureWB->setCheckable(true);
  // The controls sit on one inner widget, which the group's check disables as
  // a whole: the image display page's rules enable two of them by their own
  // conditions, and an unchecked group must still grey them out.
  auto* outer = new QGridLayout(gbUseAdobeXMPExposureWB);
  // Without its own margins the outer layout adds no second border around the one the inner layout
  // already has.
  outer->setContentsMargins(0, 0, 0, 0);
  auto* group = new QWidget(gbUseAdobeXMPExposureWB);
  outer->addWidget(group, 0, 0);
  auto* g = new QGridLayout(group);
  // The index of the chosen item goes to the contrast rule, so it counts from 0: "Version 3
  // (2012)" arrives there as 2.
  xmpProcessVersionCombo =
      prefsCombo(group, {tr("Version 1 (2003)"), tr("Version 2 (2010)"), tr("Version 3 (2012)"),
                         tr("Version 4 (2016)"), tr("Version 5 (2019)")});
  cbAdobeXMPContrast = new QCheckBox(tr("Write Adobe-compatible Contrast/Blacks into XMP files"), group);
  xmpMatchBrightnessBox =
      new QCheckBox(tr("Force Adobe software to match Kelmora brightness (exposure)"), group);
  xmpWriteLinearCurveBox = new QCheckBox(tr("Write linear curve to XMP files"), group);
  comboXMPProcessingDataSource =
      prefsCombo(group, {tr("Kelmora"), tr("Adobe Camera Raw/LR"), tr("Flexible: latest recorded")});
  g->addWidget(new QLabel(tr("Adobe process version for newly created XMP files"), group), 1, 0, 1, 4);
  g->addWidget(xmpProcessVersionCombo, 1, 4);
  g->addWidget(cbAdobeXMPContrast, 2, 0, 1, 5);
  g->addWidget(xmpMatchBrightnessBox, 3, 0, 1, 5);
  g->addWidget(xmpWriteLinearCurveBox, 4, 0, 1, 5);
  g->addWidget(new QLabel(tr("Preferred XMP tags for Exposure/WB"), group), 5, 0, 1, 3);
  g->addWidget(comboXMPProcessingDataSource, 5, 3, 1, 2);

  grid->addWidget(gbUseAdobeXMPExposureWB, 0, 0, 1, 8);
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 1, 9);
}

void KMO_PrefsPageXmp::WriteXMPToJPEGs_Activator() {
  // Writing into JPEG files rewrites originals: only a confirmed choice stays.
  // Unchecking runs this slot again, which shows the options' new state.
  if (cbWriteXMPToJPEGs->isChecked() && dialog.JPEGWarnMesssage() != QMessageBox::Ok)
    cbWriteXMPToJPEGs->setChecked(false);
  // After a refusal this is the second run. Unchecking has already called the slot once, where the
  // unchecked box skipped the question and the options were hidden, and setting the same
  // visibility again changes nothing.
  WriteXMPToJPEGs_Enabler();
}

// Only visibility changes here. An option that was ticked keeps its tick while hidden and shows it
// again when writing into JPEG files is turned back on.
void KMO_PrefsPageXmp::WriteXMPToJPEGs_Enabler() {
  const bool on = cbWriteXMPToJPEGs->isChecked();
  for (QCheckBox* b : {cbWriteXMPToJPEGFallbackToSidecar, cbRecoverJPEGXMPFileDate, cbWriteXMPToRAWPlusJPEG})
    b->setVisible(on);
}

void KMO_PrefsPageXmp::xmpPagesEnabler() {
  const bool on = gbUseXMP->isChecked();
  for (int section : {KMO_Prefs_Dialog::ratingsLabelsSection, KMO_Prefs_Dialog::xmpExposureSection}) {
    // The section number doubles as the row in the list, so the list must already be filled in
    // section order. Qt returns null for a row that does not exist.
    QListWidgetItem* item = dialog.sectionList->item(section);
    const Qt::ItemFlags reach = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Just the two reach bits are set or removed and the item's other flags stay as they were.
    // Without them the entry is greyed out and cannot be selected.
    item->setFlags(on ? item->flags() | reach : item->flags() & ~reach);
  }
}

// The decisions come from labelControls(), and this slot applies them. Enabling follows the rule
// both ways, but the ticks change one way: a box cleared here is not ticked again when the style
// or the read-only box goes back, and the reject box is ticked but not unticked.
void KMO_PrefsPageXmp::customLabelActivator() {
  const bool readOnly = cbXMPReadonly->isChecked();
  const xpr::label_controls_t c =
      xpr::labelControls(gbUseXMP->isChecked(), readOnly, comboXmpLabelStyle->currentIndex());
  if (c.clearForceCreate) cbForceXMPCreate->setChecked(false);
  if (c.clearUrgency) cbWritePhotoshopUrgency->setChecked(false);
  cbForceXMPCreate->setEnabled(c.forceCreateEnabled);
  for (QLineEdit* edit : xmpCustomLabelEdits) edit->setEnabled(c.customNamesEnabled);
  cbWritePhotoshopUrgency->setEnabled(c.urgencyEnabled);
  if (c.checkReject) cbShowXMPRejectButton->setChecked(true);
}

// The text stays in the field while it is disabled, so ticking the box again brings the same
// string back into use.
void KMO_PrefsPageXmp::useCustomLabelActivator() {
  leXmpNoLabelText->setEnabled(cbXmpUseCustomNoLabel->isChecked());
}

// The group's check greys the box out by itself, but it would leave the tick in place, so the
// check is passed to the rule too. When the rule says no, the tick is removed, and a later yes
// enables the box without restoring it.
void KMO_PrefsPageXmp::adobeContrastActivator() {
  const bool on =
      xpr::adobeContrastEnabled(xmpProcessVersionCombo->currentIndex(), gbUseAdobeXMPExposureWB->isChecked());
  cbAdobeXMPContrast->setEnabled(on);
  if (!on) cbAdobeXMPContrast->setChecked(false);
}
