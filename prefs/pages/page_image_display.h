/*
 * Holds the controls of four preference sections as public pointers on one page object, so other
 * code with access to the page can read a control directly. Constructing the page creates no
 * widgets: it only passes the dialog to the base class, and the pointers start out null. Code that
 * uses a control therefore has to run after the control has been created, or test the pointer
 * first.
 */
#pragma once
// The Image Display pages (sections 14 to 17): rendering defaults, exposure,
// white balance, on-screen sharpening and overlay grids.
#include <QList>
#include <QString>
#include <functional>

#include "prefs/pages/kmo_prefs_page.h"

// Forward declarations are enough because the class stores only pointers to these widgets. A
// source file that creates a control or calls its methods has to include the matching Qt header
// itself.
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

class KMO_PrefsPageImageDisplay : public KMO_PrefsPage {
 public:
  explicit KMO_PrefsPageImageDisplay(KMO_Prefs_Dialog& dialog) : KMO_PrefsPage(dialog) {}
  void build() override;

  // Image Display (sections 14 to 17).
  QComboBox* comboToneCurveType = nullptr;
  QComboBox* comboToneCurveNextFile = nullptr;
  QCheckBox* cbLinearModeExposureReset = nullptr;
  QDoubleSpinBox* dsbBoostShadows = nullptr;
  QDoubleSpinBox* dsbBoostHighlights = nullptr;
  QCheckBox* cbHighlightsDarken = nullptr;
  QDoubleSpinBox* dsbHighlightsDarken = nullptr;
  QCheckBox* cbUniWB = nullptr;
  QCheckBox* cbDefaultsWB = nullptr;
  QComboBox* comboDefaultsWB = nullptr;
  QCheckBox* cbDefaultsExposure = nullptr;
  QComboBox* comboDefaultsExposure = nullptr;
  QCheckBox* cbDefaultsContrast = nullptr;
  QComboBox* comboDefaultsContrast = nullptr;
  QCheckBox* cbUseDNGColorMatrix = nullptr;
  QCheckBox* cbUseDigiBackColorMatrix = nullptr;
  QCheckBox* cbUseOtherColorMatrix = nullptr;
  QComboBox* comboCameraCrop = nullptr;
  QComboBox* comboForceBayerBW = nullptr;
  QComboBox* comboDNGOpcodes = nullptr;
  QCheckBox* cbDNGEnhancedImage = nullptr;
  QCheckBox* cbUseAdobeBLE = nullptr;
  QCheckBox* cbAdobeBLEOverride = nullptr;
  QDoubleSpinBox* dsbAdobeBLEOverride = nullptr;
  QCheckBox* cbUseCameraDataLimit = nullptr;
  QComboBox* comboExpCorrFileOpen = nullptr;
  QRadioButton* rbAEFixed = nullptr;
  QRadioButton* rbAEETTR = nullptr;
  QDoubleSpinBox* dsbAEFixedShift = nullptr;
  QDoubleSpinBox* dsbAESensitivity = nullptr;
  QComboBox* comboETTRLimit = nullptr;
  QSpinBox* sbAEMaxISO = nullptr;
  QDoubleSpinBox* dsbAEMaxShift = nullptr;
  QComboBox* comboExpStepSmall = nullptr;
  QComboBox* comboExpStepBig = nullptr;
  QCheckBox* cbExposureShiftsOE = nullptr;
  QDoubleSpinBox* dsbOeUeOpacity = nullptr;
  QCheckBox* cbOEUseLinearityLimit = nullptr;
  QDoubleSpinBox* dsbUELevel = nullptr;
  QCheckBox* cbDynamicUE = nullptr;
  QDoubleSpinBox* dsbUELevel200 = nullptr;
  QDoubleSpinBox* dsbUELevel1600 = nullptr;
  QDoubleSpinBox* dsbUELevelHigh = nullptr;
  QComboBox* comboWBSamplerSize = nullptr;
  QComboBox* comboWBNextFile = nullptr;
  QComboBox* comboWBNextCamera = nullptr;
  QComboBox* comboWBShowMode = nullptr;
  QComboBox* comboWBEditMode = nullptr;
  QCheckBox* cbKeepSampledWB = nullptr;
  QCheckBox* cbReadWBTable = nullptr;
  QLabel* sharpeningNotice = nullptr;  // shown when the graphics cannot sharpen
  QGroupBox* gbSharpening = nullptr;
  QComboBox* comboUSMMode = nullptr;
  QDoubleSpinBox* dsbUSMRadius = nullptr;
  QSpinBox* sbUSMAmount = nullptr;
  QCheckBox* cbUSM2Enable = nullptr;
  QDoubleSpinBox* dsbUSM2Radius = nullptr;
  QSpinBox* sbUSM2Amount = nullptr;
  QCheckBox* cbSharpenRawOnly = nullptr;
  // The overlay-grid boxes (property "index" a bit of "OverlayGridBitMask")
  // and the custom-size boxes (properties "index" and "range").
  QList<QCheckBox*> indexedBitBoxes;
  // Unlike the single pointers above, these lists start empty rather than null, so a loop over
  // them before the controls exist simply does nothing.
  QList<QSpinBox*> indexedByteSpins;
  // These methods take no arguments, so they work from the state of the object and not from a
  // value passed by a signal. Qt allows a slot to take fewer arguments than the signal, so one
  // method can serve toggled(bool) and currentIndexChanged(int) alike, and can also be called
  // directly.
  void contrastTypeActivator();
  void defaultsControlsEnabler();
  void enableWriteLinearBlock();
  void adobeManualBleEnabler();
  void AEControlsEnabler();
  void UEModeEnabler();
  void gridOverlayControlsActivator();

 private:
  void buildRenderPage();
  void buildExposurePage();
  void buildWhiteBalancePage();
  void buildSharpeningPage();
};
