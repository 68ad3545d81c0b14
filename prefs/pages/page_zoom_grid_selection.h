/*
 * Declares the page object that creates the controls of four preference sections and ties them to
 * stored preferences. build() creates the widgets section by section, then hands them to the
 * dialog's binding list. After that, the small handler methods keep dependent controls in step,
 * both on user changes and on loading. The control pointers are the state these methods share, so
 * no handler may run before build() has set them.
 */
#pragma once
// The Zoom, Grid view, Selection and Multi-window mode pages (sections 10
// to 13), sub-pages of Interface.
#include <QList>
#include <QString>
#include <functional>

#include "prefs/pages/kmo_prefs_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

class KMO_PrefsPageZoomGridSelection : public KMO_PrefsPage {
 public:
  // Creates no widgets; it only passes the dialog on to the base class.
  explicit KMO_PrefsPageZoomGridSelection(KMO_Prefs_Dialog& dialog) : KMO_PrefsPage(dialog) {}
  void build() override;

  // Zoom page (section 10).
  QComboBox* comboImageZoomNextFile = nullptr;
  QComboBox* comboZoomAndDragValue = nullptr;
  // Hidden unless its combo stands on Custom; the same holds for the two other custom boxes.
  QSpinBox* sbZoomAndDragCustom = nullptr;
  QComboBox* comboZoomAndPanValue = nullptr;
  QSpinBox* sbZoomAndPanCustom = nullptr;
  QComboBox* comboToggleZoomValue = nullptr;
  QSpinBox* sbToggleZoomCustom = nullptr;
  QComboBox* comboZoomStep = nullptr;
  // Disabled while cbManualZoomMinAuto is checked.
  QSpinBox* sbManualZoomMin = nullptr;
  QSpinBox* sbManualZoomMax = nullptr;
  QCheckBox* cbManualZoomMinAuto = nullptr;
  QCheckBox* cbZoomAndPanWithinVisibleArea = nullptr;
  QCheckBox* cbZoomAroundMouseCursor = nullptr;
  // Enabled only while cbZoomAroundMouseCursor is checked.
  QCheckBox* cbZoomAnchorIfMouseInWindow = nullptr;
  QCheckBox* cbZoomFitAbove100Pct = nullptr;
  QCheckBox* cbZoomLogicalPixels = nullptr;
  // Grid view page (section 11); its font size is previewed with the
  // Interface page's values.
  QComboBox* comboGridViewFont = nullptr;
  QCheckBox* cbStartInGridMode = nullptr;
  // Turning this on clears cbStartInGridMode, and the other way round.
  QCheckBox* cbRememberGridMode = nullptr;
  QCheckBox* cbGridFolderBrowse = nullptr;
  QCheckBox* cbGridHideFloatingPanels = nullptr;
  QCheckBox* cbGridScrollOnResize = nullptr;
  QCheckBox* cbGridCleanImageOnSwitch = nullptr;
  QCheckBox* cbThumbnailDragEnabled = nullptr;
  QCheckBox* cbReturnToGridViaDoubleClick = nullptr;
  QComboBox* comboGridHideFilmstripPanel = nullptr;
  QComboBox* comboGridRawHandling = nullptr;
  // Selection page (section 12).
  QGroupBox* gbOwnSelectionMode = nullptr;
  QLabel* labelSingleFileBatchMode = nullptr;
  QComboBox* comboSingleFileBatchMode = nullptr;
  QComboBox* comboShiftClickRangeStart = nullptr;
  QComboBox* comboShiftClickExpand = nullptr;
  QCheckBox* cbSingleFileKeysAsBatch = nullptr;
  QCheckBox* cbSelectionLoadRelativePaths = nullptr;
  QCheckBox* cbSelectionSaveAssociatedFiles = nullptr;
  QCheckBox* cbSelectAndMoveChangeLastFile = nullptr;
  // Multi-window mode page (section 13).
  QComboBox* comboMultiWindowZoomNearestWindow = nullptr;
  QComboBox* comboZoomMultiwindowEqualize = nullptr;
  QComboBox* comboMultiWindowZoomLockStateInitial = nullptr;
  QComboBox* comboMultiWindowOnOpenFile = nullptr;
  QComboBox* comboMultiWindowRefreshMode = nullptr;
  QComboBox* comboMultiWindowOrder = nullptr;
  QComboBox* comboMultiWindowOnSleep = nullptr;
  QCheckBox* cbMultiWindowOnFolderChange = nullptr;
  QCheckBox* cbMultiWindowOnGridMode = nullptr;
  QCheckBox* cbMultiWindowClearOnClose = nullptr;

  // The handlers take no arguments, so they can serve as slots for signals of different types and
  // also be called directly.
  void zoom_drag_custom_enabler();
  void zoom_pan_custom_enabler();
  void toggle_zoom_custom_enabler();
  void MinZoomRangeEnabler();
  void ZoomAroundMouseCursor_Changed();
  void startInGridActivator();
  void rememberGridStateActivator();
  void singleKeyBatchModeChanger();

 private:
  // Each builder creates new widgets on every call, so it is meant to run once, from build().
  void buildZoomPage();
  void buildGridViewPage();
  void buildSelectionPage();
  void buildMultiWindowPage();
};
