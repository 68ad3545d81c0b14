#pragma once
// The Interface and Panels pages (sections 8 and 9): fonts, the background
// grey and the marking of selected files (previewed at once while the
// dialog runs), drop and wheel behaviour, interface scaling, start-up
// switches, the side panels and the filmstrip panel.
#include <QList>
#include <QString>
#include <functional>

#include "prefs/pages/kmo_prefs_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;

class KMO_PrefsPageInterface : public KMO_PrefsPage {
 public:
  explicit KMO_PrefsPageInterface(KMO_Prefs_Dialog& dialog) : KMO_PrefsPage(dialog) {}
  void build() override;
  void opening() override;
  void closed() override { connectInterfaceControls(false); }
  void defaultsRestored() override { interfaceChangedSlot(); }

  // The previewed interface values and the font sizes.
  QComboBox* comboBottomBarFont = nullptr;
  QSlider* sliderBackgroundTone = nullptr;
  QLabel* backgroundSwatch = nullptr;
  QSlider* sliderSelectedContrast = nullptr;
  QComboBox* comboSelectedFilesColor = nullptr;
  QComboBox* comboActiveItemBorder = nullptr;
  QComboBox* comboDialogsFont = nullptr;
  QComboBox* comboMenusFont = nullptr;
  QPushButton* sampleMenuButton = nullptr;
  QMenu* sampleMenu = nullptr;
  QComboBox* comboInterfaceColor = nullptr;  // Panels page (section 9)
  QComboBox* comboSideBarFont = nullptr;
  QComboBox* comboFilmStripFont = nullptr;
  // Interface page (section 8), besides the preview controls above.
  QComboBox* comboRaiseWindowOnDrop = nullptr;
  QSpinBox* sbWheelDelta = nullptr;
  QCheckBox* cbInterfaceScaleEnable = nullptr;
  QComboBox* comboInterfaceScaleMode = nullptr;
  QSpinBox* sbInterfaceScaleValue = nullptr;
  QLabel* scalingRestartNote = nullptr;  // shown once the user changes scaling
  QCheckBox* cbCombineNextPrevKeypresses = nullptr;
  QCheckBox* cbUseScrollbarsInSingleView = nullptr;
  QCheckBox* cbRestoreViewSettings = nullptr;
  QCheckBox* cbUseBuiltinFoldersIcons = nullptr;
  QCheckBox* cbOpenFoldersIfNoFilePassed = nullptr;
  QCheckBox* cbDisableSplashScreen = nullptr;
  QPushButton* bottomBarEditorButton = nullptr;
  // Panels page (section 9).
  QCheckBox* cbHideStatusBarWithWindows = nullptr;
  QCheckBox* cbNoTransparencyOutsideWindows = nullptr;
  QCheckBox* cbDimPanelsOnSwitchingFiles = nullptr;
  QCheckBox* cbRestoreHiddenPanelsState = nullptr;
  QComboBox* comboDoNotHideOutsideWindows = nullptr;
  QComboBox* comboFilmstripCenterEdgeItems = nullptr;

  // Shows the chosen background grey beside its slider.
  void bgChanged();
  void manualScaleEnablerSlot();
  void manualScaleEnablerNotSlot();
  void runBottombarEditor();
  // The interface values previewed while the dialog runs, announced through
  // the dialog's interfaceChanged.
  void interfaceChangedSlot();
  void runMenuSample();

 private:
  void connectInterfaceControls(bool on);
  void buildInterfacePage();
  void buildPanelsPage();

  QList<QMetaObject::Connection> interfaceConnections;
};
