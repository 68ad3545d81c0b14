#pragma once
// The XMP, Ratings & labels and Exposure, Contrast, WB pages (sections 5 to
// 7): whether and how XMP is read and written, the label vocabulary and the
// interchange-compatible exposure, contrast and white balance.
#include <QList>
#include <QString>
#include <functional>

#include "prefs/pages/kmo_prefs_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

class KMO_PrefsPageXmp : public KMO_PrefsPage {
 public:
  explicit KMO_PrefsPageXmp(KMO_Prefs_Dialog& dialog) : KMO_PrefsPage(dialog) {}
  void build() override;

  // Controls of the XMP page that the rendering choices steer; null while
  // that page has none.
  QComboBox* xmpProcessVersionCombo = nullptr;
  QCheckBox* xmpWriteLinearCurveBox = nullptr;
  QCheckBox* xmpMatchBrightnessBox = nullptr;
  // XMP (section 5).
  QGroupBox* gbUseXMP = nullptr;
  QCheckBox* cbXMPReadonly = nullptr;
  QCheckBox* cbXMPTIFFEnable = nullptr;
  QCheckBox* cbXMPPNGEnable = nullptr;
  QCheckBox* cbXMPHEICEnable = nullptr;
  QCheckBox* cbDisplayXMPErrors = nullptr;
  QCheckBox* cbCheckOtherXMPBeforeWrite = nullptr;
  QCheckBox* cbDisableBatchXMPIfSameName = nullptr;
  QCheckBox* cbForceXMPCreate = nullptr;
  QCheckBox* cbFixWrongXMPDates = nullptr;
  QCheckBox* cbWriteXMPToJPEGs = nullptr;
  // The three options of writing into JPEG files, shown only while it is on.
  QCheckBox* cbWriteXMPToJPEGFallbackToSidecar = nullptr;
  QCheckBox* cbRecoverJPEGXMPFileDate = nullptr;
  QCheckBox* cbWriteXMPToRAWPlusJPEG = nullptr;
  QComboBox* comboXMPNamingScheme = nullptr;
  QComboBox* comboXMPSource = nullptr;
  QComboBox* comboGPSDataSource = nullptr;
  // Ratings & labels (section 6).
  QComboBox* comboXmpLabelStyle = nullptr;
  QList<QLineEdit*> xmpCustomLabelEdits;  // labels 1 to 5
  QCheckBox* cbShowXMPRejectButton = nullptr;
  QCheckBox* cbXmpUseCustomNoLabel = nullptr;
  QLineEdit* leXmpNoLabelText = nullptr;  // "XmpCustomLabel0"
  QCheckBox* cbWritePhotoshopUrgency = nullptr;
  QComboBox* comboXMPRatingLabelVisualFeedback = nullptr;
  // Exposure, Contrast, WB (section 7).
  QGroupBox* gbUseAdobeXMPExposureWB = nullptr;
  QCheckBox* cbAdobeXMPContrast = nullptr;
  QComboBox* comboXMPProcessingDataSource = nullptr;

  void WriteXMPToJPEGs_Activator();
  void WriteXMPToJPEGs_Enabler();
  void xmpPagesEnabler();
  void customLabelActivator();
  void useCustomLabelActivator();
  void adobeContrastActivator();

 private:
  void buildXmpPage();
  void buildRatingsLabelsPage();
  void buildXmpExposurePage();
};
