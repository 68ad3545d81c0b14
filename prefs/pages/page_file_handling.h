#pragma once
// The File Handling, File operations and Removable media pages (sections
// 0 to 2): start-up, browsing, sorting and filtering, where rejected and
// selected files go, the file operations' confirmations, drops on the
// folder tree, the copy/move selector, undo, and removable media.
#include <QList>
#include <QString>
#include <functional>

#include "prefs/pages/kmo_prefs_page.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class KMO_PrefsPageFileHandling : public KMO_PrefsPage {
 public:
  explicit KMO_PrefsPageFileHandling(KMO_Prefs_Dialog& dialog) : KMO_PrefsPage(dialog) {}
  void build() override;
  void built() override { hideFolderSelectors_ex(true); }
  bool acceptable() override { return folderNamesAcceptable(); }

  // File Handling (section 0): program start-up.
  QComboBox* comboStartupOptions = nullptr;
  QLabel* labelStartupFolder = nullptr;
  QLineEdit* leStartupFolder = nullptr;
  QPushButton* pbStartupFolder = nullptr;
  QCheckBox* cbDisableSlowStartupMedia = nullptr;
  QCheckBox* cbResetFoldersFiltering = nullptr;
  // File browsing.
  QCheckBox* cbWarnBrokenRaws = nullptr;
  QCheckBox* cbEmptyFolders = nullptr;
  QDoubleSpinBox* dsbDirectoryRefreshPeriod = nullptr;
  QLineEdit* leAdditionalRawExts = nullptr;
  QLineEdit* leExcludeExtFromBrowsing = nullptr;
  QComboBox* comboOpenFolderOptions = nullptr;
  QLabel* labelOpenFolderFolder = nullptr;
  QLineEdit* leOpenFolderFolder = nullptr;
  QPushButton* pbOpenFolderFolder = nullptr;
  // Sorting and filtering; the restore box is never shown but still edited.
  QCheckBox* cbLazyMetadataRead = nullptr;
  QCheckBox* cbAutoscrollWhileFiltering = nullptr;
  QCheckBox* cbIgnoreDashesOnFileSort = nullptr;
  QCheckBox* cbRecallFolderFilteringSettings = nullptr;
  QCheckBox* cbResetFilteringOnChange = nullptr;
  QCheckBox* cbResetFilteringOnSelectionLoad = nullptr;
  // File operations (section 1).
  QCheckBox* cbUseGlobalTrashFolder = nullptr;
  QLineEdit* leLocalTrashFolderName = nullptr;
  QLineEdit* leGlobalTrashFolderName = nullptr;
  QPushButton* pbGlobalTrashFolder = nullptr;
  QComboBox* comboWarnOnDelete = nullptr;
  QComboBox* comboWarnMoveSameFolder = nullptr;
  QComboBox* comboSummaryFileOperations = nullptr;
  QComboBox* comboDropToFoldersMode = nullptr;
  QCheckBox* cbUseSelectedSubfolder = nullptr;
  QLineEdit* leSelectedSubfolderName = nullptr;
  QCheckBox* cbVerifyFileCopy = nullptr;
  QCheckBox* cbShowDetailedRejected = nullptr;
  QCheckBox* cbRememberDropTargets = nullptr;
  QCheckBox* cbEnableQuickSubfolderOps = nullptr;
  QCheckBox* cbRememberSubfoldersAsTargets = nullptr;
  QCheckBox* cbRememberSubfoldersAsVisited = nullptr;
  QCheckBox* cbCleanupFolderLists = nullptr;
  QCheckBox* cbKeepRenameSequence = nullptr;
  QCheckBox* cbAllowMoveLockedFiles = nullptr;
  QComboBox* comboCopyMoveSelectorStart = nullptr;
  QLabel* labelCopyMoveFixedFolder = nullptr;
  QLineEdit* leCopyMoveFixedFolder = nullptr;
  QPushButton* pbCopyMoveFixedFolder = nullptr;
  QLineEdit* leAdditionalCopyMoveExts = nullptr;
  QCheckBox* cbUndoClearOnFolderChange = nullptr;
  QSpinBox* sbUndoDepth = nullptr;
  // Removable media (section 2).
  QComboBox* comboRemovableMediaOptions = nullptr;
  QLabel* labelRemovableMediaFolder = nullptr;
  QLineEdit* leRemovableMediaFolder = nullptr;
  QCheckBox* cbRemovableMediaWarn = nullptr;
  // OK's check of the two subfolder names the file operations join to the
  // working folder: a name in use must name one direct subfolder. A refused
  // name is shown on its page with a warning; false then.
  bool folderNamesAcceptable();
  void StartupOptionsChanged();
  void OpenFolderOptionsChanged();
  void CopyMoveFolderOptionsChanged();
  void RemovableMediaOptionsChanged();
  void DropFoldersModeChanged();
  void StartupSelectorPressed();
  void FolderFolderSelectorPressed();
  void CopyMoveFolderSelectorPressed();
  void selectGlobalFolder();
  void hideFolderSelectors();
  // Shows the folder rows the choices use; an empty global rejected folder
  // is asked for when askWhenEmpty.
  void hideFolderSelectors_ex(bool askWhenEmpty);
  void enableSelectedFolder();
  void EnableSubfoldersChanged();
  void RecallFolderFilteringSettingsCalled(bool);
  void ResetFilteringOnFolderChangeCalled(bool);

 private:
  void buildStartupGroup(QGridLayout* pageGrid);
  void buildBrowsingGroup(QGridLayout* pageGrid);
  void buildFilteringGroup(QGridLayout* pageGrid);
  void buildRemovableMediaPage();
  // Asks for a folder starting in the working folder; a chosen one
  // replaces the edit's text, shown with native separators.
  void chooseFolderInto(QLineEdit* edit, const QString& title);
  // The File Handling and Removable media sections, then File operations.
  void buildFileHandling();
  void buildCopyMove();
};
