#pragma once
// The Other page (section 24): processing-settings sidecars, the update
// check interval, the debug log, two start-up checks, the reduced folder
// panel, refreshing the folder tree after copies and moves, and recognising
// image files by their content.
#include <QList>
#include <QString>
#include <functional>

#include "prefs/pages/kmo_prefs_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class KMO_PrefsPageOther : public KMO_PrefsPage {
 public:
  explicit KMO_PrefsPageOther(KMO_Prefs_Dialog& dialog) : KMO_PrefsPage(dialog) {}
  void build() override;

  // "Use reduced Folders panel functions": object name
  // "SimpleFoldersHandling"; the main window sets its dynamic property
  // "startvalue" to the value the program started with.
  QCheckBox* simpleFoldersBox = nullptr;
  QLabel* restartNote = nullptr;
  QCheckBox* foldersAutoRefreshBox = nullptr;
  // The rest of the Other page (section 24).
  QGroupBox* gbWriteRPPS = nullptr;
  QCheckBox* cbForceRPPS = nullptr;
  QCheckBox* cbRPPSG2Suppress = nullptr;
  QLineEdit* leRPPSTemplate = nullptr;
  QPushButton* pbRPPSBrowse = nullptr;
  QPushButton* pbRPPSClear = nullptr;
  QComboBox* comboUpdatesCheck = nullptr;
  QComboBox* comboDebugLog = nullptr;
  QComboBox* comboDebugLogFile = nullptr;
  QCheckBox* cbDebugLogSync = nullptr;
  QCheckBox* cbGlobalFoldersCheck = nullptr;
  QCheckBox* cbAnalyzeContent = nullptr;

  // Shows the restart note while the reduced-folders box differs from the
  // value the program started with.
  void SimpleFoldersHandlingMessageEnabler();
  void RPPSTemplateSelectorPressed();
  void RPPSTemplateClearPressed();
  void DebugLogEnabled();
};
