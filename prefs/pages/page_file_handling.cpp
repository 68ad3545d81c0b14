// The File Handling, File operations and Removable media pages (sections
// 0 to 2): start-up, browsing, sorting and filtering, where rejected and
// selected files go, the file operations' confirmations, drops on the
// folder tree, the copy/move selector, undo, and removable media.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

#include "folders/file_dialogs.h"
#include "prefs/base/file_handling_rules.h"
#include "prefs/pages/page_file_handling.h"

#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_controls.h"
#include "vocab/pref_keys.h"

namespace fhr = file_handling_rules;

namespace {

// These numbers index dialog.pages and dialog.pageLayouts. fileOperationsSection is also used as a
// row of the section list in folderNamesAcceptable, so the pages and the list must keep the same
// order.
constexpr int fileHandlingSection = 0;
constexpr int fileOperationsSection = 1;
constexpr int removableMediaSection = 2;

const QString indentedBox = QStringLiteral("QCheckBox{ margin-left: 1em;};");

QPushButton* smallButton(QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("..."), parent);
  button->setProperty("smallbutton", true);
  return button;
}

QLabel* folderLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QLineEdit* extensionsEdit(QWidget* parent, const QString& placeholder) {
  auto* edit = new QLineEdit(parent);
  edit->setPlaceholderText(placeholder);
  return edit;
}

// Dereferences each pointer, so the controls must have been created before a handler that uses it
// runs.
void showAll(std::initializer_list<QWidget*> widgets, bool shown) {
  for (QWidget* w : widgets) w->setVisible(shown);
}

}  // namespace

void KMO_PrefsPageFileHandling::build() {
  buildFileHandling();
  buildCopyMove();
}

// All three groups and the removable media page are built before the bind call, because its rows
// are made from the control pointers that those methods fill in.
void KMO_PrefsPageFileHandling::buildFileHandling() {
  QGridLayout* grid = dialog.pageLayouts.at(fileHandlingSection);
  buildStartupGroup(grid);
  buildBrowsingGroup(grid);
  buildFilteringGroup(grid);
  // The groups span columns 0 to 7. This stretching item in column 8, below them, takes the spare
  // space and keeps them at the top left.
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 6, 8);
  buildRemovableMediaPage();

  using namespace kmo_bind;
  // Each call row follows the controls its handler reads. Qt sends currentIndexChanged only when
  // the index really changes, so a stored choice equal to the current one would not refresh the
  // dependent controls by signal. The calls refresh them in either case.
  dialog.bind({
      path(leStartupFolder, pref_key::StartupFolder).kept(),
      combo(comboStartupOptions, pref_key::StartupOptionsV2),
      check(cbDisableSlowStartupMedia, pref_key::DisableSlowStartupMedia),
      call([this] { StartupOptionsChanged(); }),
      check(cbResetFoldersFiltering, pref_key::ResetFoldersFiltering),
      check(cbWarnBrokenRaws, pref_key::WarnBrokenRaws),
      check(cbEmptyFolders, pref_key::EmptyFolders),
      doubleSpin(dsbDirectoryRefreshPeriod, pref_key::DirectoryRefreshPeriod),
      text(leAdditionalRawExts, pref_key::AdditionalRawExts),
      text(leExcludeExtFromBrowsing, pref_key::ExcludeExtFromBrowsing),
      path(leOpenFolderFolder, pref_key::OpenFolderFolder),
      combo(comboOpenFolderOptions, pref_key::OpenFolderOptions),
      call([this] { OpenFolderOptionsChanged(); }),
      check(cbLazyMetadataRead, pref_key::LazyMetadataRead),
      check(cbAutoscrollWhileFiltering, pref_key::AutoscrollWhileFiltering),
      check(cbIgnoreDashesOnFileSort, pref_key::IgnoreDashesOnFileSort),
      check(cbRecallFolderFilteringSettings, pref_key::RecallFolderFilteringSettings),
      check(cbResetFilteringOnChange, pref_key::ResetFilteringOnChange),
      check(cbResetFilteringOnSelectionLoad, pref_key::ResetFilteringOnSelectionLoad),
      // Both stored on: the restore option wins.
      call([this] {
        // The order decides the winner. If both boxes are checked at this point, the first call
        // clears the folder change box, and the second finds it clear and does nothing. Swapped,
        // the calls would clear the restore box instead.
        RecallFolderFilteringSettingsCalled(true);
        ResetFilteringOnFolderChangeCalled(true);
      }),
      text(leRemovableMediaFolder, pref_key::RemovableMediaFolder),
      combo(comboRemovableMediaOptions, pref_key::RemovableMediaOptions),
      check(cbRemovableMediaWarn, pref_key::RemovableMediaWarn),
      call([this] { RemovableMediaOptionsChanged(); }),
  });
}

void KMO_PrefsPageFileHandling::buildStartupGroup(QGridLayout* pageGrid) {
  auto* group = new QGroupBox(tr("Program Startup"), dialog.pages.at(fileHandlingSection));
  auto* g = new QGridLayout(group);
  // The position of an item is its meaning: StartupOptionsChanged hands the index to startupRows.
  // Reordering or inserting items changes what an index stands for, so the rule has to change with
  // the list. The same holds for the other combo boxes whose index goes to a rule.
  comboStartupOptions =
      prefsCombo(group, {tr("Empty screen"), tr("Last opened file"), tr("Last visited folder"),
                         tr("Specified folder"), tr("Flexible: last file or folder")});
  labelStartupFolder = folderLabel(group, tr("Startup folder"));
  leStartupFolder = new QLineEdit(group);
  pbStartupFolder = smallButton(group);
  cbDisableSlowStartupMedia = new QCheckBox(tr("Do not recall network/removable media on startup"), group);
  cbResetFoldersFiltering = new QCheckBox(tr("Reset folder tree filtering on start"), group);
  g->addWidget(new QLabel(tr("Start without filename"), group), 0, 0);
  g->addWidget(comboStartupOptions, 0, 1);
  g->addWidget(labelStartupFolder, 1, 0);
  g->addWidget(leStartupFolder, 1, 1);
  g->addWidget(pbStartupFolder, 1, 2);
  g->addWidget(cbDisableSlowStartupMedia, 2, 0, 1, 3);
  g->addWidget(cbResetFoldersFiltering, 3, 0, 1, 3);
  pageGrid->addWidget(group, 0, 0, 1, 8);

  connect(comboStartupOptions, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageFileHandling::StartupOptionsChanged);
  connect(pbStartupFolder, &QPushButton::pressed, this, &KMO_PrefsPageFileHandling::StartupSelectorPressed);
  // The combo box moved to index 0 when it was filled, before the signal was connected. This call
  // makes the folder row and the slow media box match that first index.
  StartupOptionsChanged();
}

void KMO_PrefsPageFileHandling::buildBrowsingGroup(QGridLayout* pageGrid) {
  auto* group = new QGroupBox(tr("File Browsing"), dialog.pages.at(fileHandlingSection));
  auto* g = new QGridLayout(group);
  cbWarnBrokenRaws = new QCheckBox(tr("Warn on broken RAWs"), group);
  cbEmptyFolders = new QCheckBox(tr("Warn on empty folders"), group);
  // The minimum has to stay 0, since the label beside the box offers 0 as the way to disable the
  // check. With a step of 0.2, five steps up from 0 give 1 second.
  dsbDirectoryRefreshPeriod = prefsDoubleSpin(group, 0, 15, 0.2, 2, QStringLiteral(" sec"));
  leAdditionalRawExts = extensionsEdit(group, QStringLiteral("e.g. *.aaa *.bbb"));
  leExcludeExtFromBrowsing = extensionsEdit(group, QStringLiteral("e.g. *.aaa *.bbb"));
  comboOpenFolderOptions =
      prefsCombo(group, {tr("Current folder"), tr("One level up"), tr("Specified folder")});
  labelOpenFolderFolder = folderLabel(group, tr("Select folder"));
  leOpenFolderFolder = new QLineEdit(group);
  pbOpenFolderFolder = smallButton(group);
  auto* rawExtsLabel = new QLabel(tr("Additional RAW extensions<br/>(space separated)"), group);
  auto* excludeLabel = new QLabel(tr("Ignore extensions when file<br/>browsing (space separated)"), group);
  // Set explicitly so that the line break tag works in any translation, without relying on Qt to
  // recognise the text as rich.
  rawExtsLabel->setTextFormat(Qt::RichText);
  excludeLabel->setTextFormat(Qt::RichText);

  g->addWidget(cbWarnBrokenRaws, 0, 0, 1, 2);
  g->addWidget(cbEmptyFolders, 0, 2, 1, 2);
  g->addWidget(new QLabel(tr("Check for folder updates each"), group), 1, 0, 1, 2);
  g->addWidget(dsbDirectoryRefreshPeriod, 1, 2);
  g->addWidget(new QLabel(tr("(0 - disable)"), group), 1, 3);
  g->addWidget(rawExtsLabel, 5, 0, 1, 2);
  g->addWidget(leAdditionalRawExts, 5, 2, 1, 2);
  g->addWidget(excludeLabel, 6, 0, 1, 2);
  g->addWidget(leExcludeExtFromBrowsing, 6, 2, 1, 2);
  g->addWidget(new QLabel(tr("Open Folder dialog starts at"), group), 7, 0, 1, 2);
  g->addWidget(comboOpenFolderOptions, 7, 2, 1, 2);
  // The label, edit and button of this row are shown and hidden together by
  // OpenFolderOptionsChanged. A grid row whose widgets are all hidden takes no height, so the
  // group closes up.
  g->addWidget(labelOpenFolderFolder, 8, 0, 1, 2);
  g->addWidget(leOpenFolderFolder, 8, 2, 1, 2);
  g->addWidget(pbOpenFolderFolder, 8, 4);
  pageGrid->addWidget(group, 1, 0, 1, 8);

  connect(comboOpenFolderOptions, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageFileHandling::OpenFolderOptionsChanged);
  connect(pbOpenFolderFolder, &QPushButton::pressed, this,
          &KMO_PrefsPageFileHandling::FolderFolderSelectorPressed);
  OpenFolderOptionsChanged();
}

void KMO_PrefsPageFileHandling::buildFilteringGroup(QGridLayout* pageGrid) {
  auto* group = new QGroupBox(tr("Sorting and Filtering"), dialog.pages.at(fileHandlingSection));
  auto* g = new QGridLayout(group);
  cbLazyMetadataRead = new QCheckBox(tr("Lazy metadata read: only if needed for filter/sort"), group);
  cbAutoscrollWhileFiltering =
      new QCheckBox(tr("Scroll to selected image while filtering/metadata being read"), group);
  cbIgnoreDashesOnFileSort = new QCheckBox(tr("Ignore dashes and apostrophes on file/folder sort"), group);
  cbRecallFolderFilteringSettings =
      new QCheckBox(tr("Restore folder filtering settings on program start"), group);
  cbResetFilteringOnChange = new QCheckBox(tr("Folder change"), group);
  cbResetFilteringOnSelectionLoad = new QCheckBox(tr("Selection load"), group);
  g->addWidget(cbLazyMetadataRead, 0, 0, 1, 8);
  g->addWidget(cbAutoscrollWhileFiltering, 1, 0, 1, 8);
  g->addWidget(cbIgnoreDashesOnFileSort, 2, 0, 1, 8);
  g->addWidget(cbRecallFolderFilteringSettings, 3, 0, 1, 8);
  g->addWidget(new QLabel(tr("Reset filtering on:"), group), 4, 0, 1, 2);
  g->addWidget(cbResetFilteringOnChange, 4, 2, 1, 2);
  g->addWidget(cbResetFilteringOnSelectionLoad, 4, 5, 1, 2);
  pageGrid->addWidget(group, 2, 0, 1, 8);
  // Never shown, still loaded and stored.
  cbRecallFolderFilteringSettings->setVisible(false);

  // The two boxes exclude each other through these connections. toggled is also sent when code
  // changes a box, so clearing one runs its own handler. That ends there, because a handler acts
  // only while its own box is checked.
  connect(cbRecallFolderFilteringSettings, &QCheckBox::toggled, this,
          &KMO_PrefsPageFileHandling::RecallFolderFilteringSettingsCalled);
  connect(cbResetFilteringOnChange, &QCheckBox::toggled, this,
          &KMO_PrefsPageFileHandling::ResetFilteringOnFolderChangeCalled);
}

// Builds a page of its own, but its controls are bound by buildFileHandling, which therefore has
// to call this before it binds.
void KMO_PrefsPageFileHandling::buildRemovableMediaPage() {
  QWidget* page = dialog.pages.at(removableMediaSection);
  QGridLayout* grid = dialog.pageLayouts.at(removableMediaSection);
  comboRemovableMediaOptions =
      prefsCombo(page, {tr("Do nothing"), tr("Open folder"), tr("Open most recent subfolder in"),
                        tr("Open in subfolder browse mode")});
  labelRemovableMediaFolder = new QLabel(tr("Folder"), page);
  leRemovableMediaFolder = new QLineEdit(page);
  cbRemovableMediaWarn = new QCheckBox(tr("Warn before automatically open folder on removable media"), page);
  grid->addWidget(new QLabel(tr("On Removable Media arrive"), page), 0, 0, 1, 2);
  grid->addWidget(comboRemovableMediaOptions, 0, 2, 1, 3);
  // This row has no browse button, so RemovableMediaOptionsChanged switches two controls where the
  // other folder rows have three.
  grid->addWidget(labelRemovableMediaFolder, 1, 0, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(leRemovableMediaFolder, 1, 2, 1, 3);
  grid->addWidget(cbRemovableMediaWarn, 2, 0, 1, 8);
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 0);

  connect(comboRemovableMediaOptions, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageFileHandling::RemovableMediaOptionsChanged);
  RemovableMediaOptionsChanged();
}

void KMO_PrefsPageFileHandling::buildCopyMove() {
  QWidget* page = dialog.pages.at(fileOperationsSection);
  QGridLayout* grid = dialog.pageLayouts.at(fileOperationsSection);
  // Shared by two combo boxes, so an index means the same in both: 0 is "No", 1 "Always", 2
  // "Multiple files".
  const QStringList noAlwaysMultiple = {tr("No"), tr("Always"), tr("Multiple files")};

  cbUseGlobalTrashFolder = new QCheckBox(tr("Use global rejected files folder"), page);
  leLocalTrashFolderName = new QLineEdit(page);
  leGlobalTrashFolderName = new QLineEdit(page);
  pbGlobalTrashFolder = smallButton(page);
  comboWarnOnDelete = prefsCombo(page, noAlwaysMultiple);
  comboWarnMoveSameFolder = prefsCombo(page, noAlwaysMultiple);
  // The order differs from the shared list above: here "Always" is index 2, not 1. An index must
  // not be carried over from one kind of list to the other.
  comboSummaryFileOperations =
      prefsCombo(page, {tr("No"), tr("If progress was not displayed"), tr("Always")});
  comboDropToFoldersMode =
      prefsCombo(page, {tr("Copy w/o prompt"), tr("Select Copy or Move"), tr("Move files")});
  cbUseSelectedSubfolder = new QCheckBox(tr("Enable move to Selected subfolder:"), page);
  leSelectedSubfolderName = new QLineEdit(page);
  grid->addWidget(cbUseGlobalTrashFolder, 0, 0, 1, 4);
  grid->addWidget(new QLabel(tr("Subfolder for rejected files"), page), 1, 0);
  grid->addWidget(leLocalTrashFolderName, 1, 1);
  // Placed in the same cell as the local name. hideFolderSelectors_ex sets which of the two edits
  // is seen there.
  grid->addWidget(leGlobalTrashFolderName, 1, 1);
  grid->addWidget(pbGlobalTrashFolder, 1, 2);
  const std::pair<const char*, QComboBox*> combos[] = {
      {"Warn when files(s) are moved to rejected", comboWarnOnDelete},
      {"Confirm file move", comboWarnMoveSameFolder},
      {"Show summary after copy/move/rename", comboSummaryFileOperations},
      {"Drop file(s) to Folders tree: ", comboDropToFoldersMode},
  };
  // The four combo boxes take rows 2 to 5. A fifth would land on row 6, which the Selected
  // subfolder controls below occupy by fixed number.
  int row = 2;
  for (const auto& [text, combo] : combos) {
    grid->addWidget(new QLabel(tr(text), page), row, 0);
    grid->addWidget(combo, row++, 1);
  }
  grid->addWidget(cbUseSelectedSubfolder, 6, 0);
  grid->addWidget(leSelectedSubfolderName, 6, 1, 1, 2);

  cbVerifyFileCopy = new QCheckBox(tr("Verify file contents after copy"), page);
  cbShowDetailedRejected =
      new QCheckBox(tr("Show detailed _Rejected folder stats before clearing the folder"), page);
  cbRememberDropTargets = new QCheckBox(tr("Remember drop targets in last used copy/move lists"), page);
  cbEnableQuickSubfolderOps = new QCheckBox(tr("Enable quick copy/move to subfolder"), page);
  cbRememberSubfoldersAsTargets = new QCheckBox(tr("Remember subfolders in last used copy/move lists"), page);
  cbRememberSubfoldersAsVisited = new QCheckBox(tr("Remember subfolders in visited folder list"), page);
  // The indent shows that these two depend on the quick copy/move box, so they belong directly
  // below it in the list of boxes that follows.
  cbRememberSubfoldersAsTargets->setStyleSheet(indentedBox);
  cbRememberSubfoldersAsVisited->setStyleSheet(indentedBox);
  cbCleanupFolderLists =
      new QCheckBox(tr("Change/Cleanup recent folder/file lists and Favorites on folder tree edits"), page);
  cbKeepRenameSequence = new QCheckBox(tr("Keep sequence numbers for rename between sessions"), page);
  cbAllowMoveLockedFiles = new QCheckBox(tr("Allow move/reject for locked files"), page);
  // Nine boxes fill rows 7 to 15, and the folder selector below is fixed at row 16. Adding a box
  // means moving every fixed row number after it.
  row = 7;
  for (QCheckBox* box :
       {cbVerifyFileCopy, cbShowDetailedRejected, cbRememberDropTargets, cbEnableQuickSubfolderOps,
        cbRememberSubfoldersAsTargets, cbRememberSubfoldersAsVisited, cbCleanupFolderLists,
        cbKeepRenameSequence, cbAllowMoveLockedFiles})
    grid->addWidget(box, row++, 0, 1, 5);

  comboCopyMoveSelectorStart =
      prefsCombo(page, {tr("Last used"), tr("One level up from last used"), tr("Current folder"),
                        tr("One level up from current folder"), tr("Specified folder")});
  labelCopyMoveFixedFolder = folderLabel(page, tr("Select folder"));
  leCopyMoveFixedFolder = new QLineEdit(page);
  pbCopyMoveFixedFolder = smallButton(page);
  grid->addWidget(new QLabel(tr("Copy/Move folder selector starts at"), page), 16, 0);
  grid->addWidget(comboCopyMoveSelectorStart, 16, 1);
  grid->addWidget(labelCopyMoveFixedFolder, 17, 0);
  grid->addWidget(leCopyMoveFixedFolder, 17, 1);
  grid->addWidget(pbCopyMoveFixedFolder, 17, 2);
  connect(comboCopyMoveSelectorStart, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageFileHandling::CopyMoveFolderOptionsChanged);
  // As in the startup group, filling the combo box happened before the connection, so the folder
  // row is matched to the first index by hand.
  CopyMoveFolderOptionsChanged();

  leAdditionalCopyMoveExts = extensionsEdit(page, QStringLiteral("e.g. ORF+ORI"));
  grid->addWidget(new QLabel(tr("Additional file extensions to copy/move/rename with file"), page), 18, 0, 1,
                  5);
  grid->addWidget(leAdditionalCopyMoveExts, 19, 0, 1, 4);

  auto* undo = new QGroupBox(tr("Undo settings"), page);
  auto* ug = new QGridLayout(undo);
  cbUndoClearOnFolderChange = new QCheckBox(tr("Clear undo history on folder change"), undo);
  // The minimum is 1, so the history always holds at least one step and cannot be turned off here
  // with 0.
  sbUndoDepth = prefsSpin(undo, 1, 999, 1, tr(" steps"));
  ug->addWidget(cbUndoClearOnFolderChange, 0, 0, 1, 4);
  ug->addWidget(new QLabel(tr("Undo history length"), undo), 1, 0);
  ug->addWidget(sbUndoDepth, 1, 1);
  grid->addWidget(undo, 20, 0, 1, 5);
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), 21, 0);

  connect(pbGlobalTrashFolder, &QPushButton::pressed, this, &KMO_PrefsPageFileHandling::selectGlobalFolder);
  connect(cbUseGlobalTrashFolder, &QCheckBox::toggled, this, &KMO_PrefsPageFileHandling::hideFolderSelectors);
  // This handler can open a message box, so it matters that the combo box already has its items:
  // going from no selection to index 0 while filling does not reach it.
  connect(comboDropToFoldersMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageFileHandling::DropFoldersModeChanged);
  connect(cbUseSelectedSubfolder, &QCheckBox::toggled, this,
          &KMO_PrefsPageFileHandling::enableSelectedFolder);
  connect(cbEnableQuickSubfolderOps, &QCheckBox::toggled, this,
          &KMO_PrefsPageFileHandling::EnableSubfoldersChanged);
  connect(pbCopyMoveFixedFolder, &QPushButton::pressed, this,
          &KMO_PrefsPageFileHandling::CopyMoveFolderSelectorPressed);

  // The two dependants of quick copy/move follow its toggles only, so an
  // opening keeps the enabled state they last had.
  using namespace kmo_bind;
  // The hideFolderSelectors_ex row has to come after the global folder's path, because it tests
  // whether that edit is empty and no signal of the edit would make it test again. The copy/move
  // folder call likewise follows its combo box.
  dialog.bind({
      check(cbUseGlobalTrashFolder, pref_key::UseGlobalTrashFolder),
      text(leLocalTrashFolderName, pref_key::LocalTrashFolderName),
      path(leGlobalTrashFolderName, pref_key::GlobalTrashFolderName).kept(),
      call([this] { hideFolderSelectors_ex(false); }),
      combo(comboWarnOnDelete, pref_key::WarnOnDelete),
      combo(comboWarnMoveSameFolder, pref_key::WarnMoveSameFolder),
      combo(comboSummaryFileOperations, pref_key::SummaryFileOperations),
      combo(comboDropToFoldersMode, pref_key::DropToFoldersMode),
      check(cbUseSelectedSubfolder, pref_key::UseSelectedSubfolder),
      text(leSelectedSubfolderName, pref_key::SelectedSubfolderName),
      call([this] { enableSelectedFolder(); }),
      check(cbVerifyFileCopy, pref_key::VerifyFileCopy),
      check(cbShowDetailedRejected, pref_key::ShowDetailedRejected),
      check(cbRememberDropTargets, pref_key::RememberDropTargets),
      check(cbEnableQuickSubfolderOps, pref_key::EnableQuickSubfolderOps),
      check(cbRememberSubfoldersAsTargets, pref_key::RememberSubfoldersAsTargets),
      check(cbRememberSubfoldersAsVisited, pref_key::RememberSubfoldersAsVisited),
      check(cbCleanupFolderLists, pref_key::CleanupFolderLists),
      check(cbKeepRenameSequence, pref_key::KeepRenameSequence),
      check(cbAllowMoveLockedFiles, pref_key::AllowMoveLockedFiles),
      path(leCopyMoveFixedFolder, pref_key::CopyMoveFixedFolder),
      combo(comboCopyMoveSelectorStart, pref_key::CopyMoveSelectorStart),
      call([this] { CopyMoveFolderOptionsChanged(); }),
      text(leAdditionalCopyMoveExts, pref_key::AdditoinalCopyMoveExts),
      check(cbUndoClearOnFolderChange, pref_key::UndoClearOnFolderChange),
      spin(sbUndoDepth, pref_key::UndoDepth),
  });
}

// Takes no argument and reads the combo box itself, so the same method serves the signal, the
// building of the group and the call row of the bindings. It depends only on the current index and
// may be run again at any time.
void KMO_PrefsPageFileHandling::StartupOptionsChanged() {
  const fhr::startup_rows_t rows = fhr::startupRows(comboStartupOptions->currentIndex());
  showAll({labelStartupFolder, leStartupFolder, pbStartupFolder}, rows.folderRowShown);
  cbDisableSlowStartupMedia->setVisible(rows.slowMediaBoxShown);
}

// Only visibility changes. The edit keeps its text while hidden, so going to another option and
// back does not lose the folder.
void KMO_PrefsPageFileHandling::OpenFolderOptionsChanged() {
  showAll({labelOpenFolderFolder, leOpenFolderFolder, pbOpenFolderFolder},
          fhr::openFolderRowShown(comboOpenFolderOptions->currentIndex()));
}

void KMO_PrefsPageFileHandling::CopyMoveFolderOptionsChanged() {
  showAll({leCopyMoveFixedFolder, labelCopyMoveFixedFolder, pbCopyMoveFixedFolder},
          fhr::copyMoveFolderRowShown(comboCopyMoveSelectorStart->currentIndex()));
}

void KMO_PrefsPageFileHandling::RemovableMediaOptionsChanged() {
  showAll({labelRemovableMediaFolder, leRemovableMediaFolder},
          fhr::removableMediaFolderShown(comboRemovableMediaOptions->currentIndex()));
}

// Stands between the signal and hideFolderSelectors_ex for a reason: connected directly,
// toggled(bool) would deliver the checked state as askWhenEmpty.
void KMO_PrefsPageFileHandling::hideFolderSelectors() {
  hideFolderSelectors_ex(true);
}

// Shows the edit that fits the global switch and may open the folder chooser. The user's toggle
// passes true and the call row of the bindings false. rejectedEditors weighs that flag together
// with the switch and whether the global folder is empty.
void KMO_PrefsPageFileHandling::hideFolderSelectors_ex(bool askWhenEmpty) {
  if (!cbUseGlobalTrashFolder) return;
  const fhr::rejected_editors_t editors = fhr::rejectedEditors(
      cbUseGlobalTrashFolder->isChecked(), leGlobalTrashFolderName->text().isEmpty(), askWhenEmpty);
  showAll({leGlobalTrashFolderName, pbGlobalTrashFolder}, editors.globalShown);
  leLocalTrashFolderName->setVisible(editors.localShown);
  // Asks last, when the edits are already shown as they should be. Cancelling the chooser changes
  // neither the edit nor the switch, so the global option can stay on with an empty folder.
  if (editors.askForFolder) selectGlobalFolder();
}

// The name is disabled, not cleared, so it is back in use as soon as the switch is turned on
// again.
void KMO_PrefsPageFileHandling::enableSelectedFolder() {
  leSelectedSubfolderName->setEnabled(cbUseSelectedSubfolder->isChecked());
}

// Changes only whether the two boxes can be used. Their check marks stay as they are while quick
// copy/move is off.
void KMO_PrefsPageFileHandling::EnableSubfoldersChanged() {
  const bool on = cbEnableQuickSubfolderOps->isChecked();
  cbRememberSubfoldersAsTargets->setEnabled(on);
  cbRememberSubfoldersAsVisited->setEnabled(on);
}

// The argument is ignored and the box itself is read. The call row can therefore pass true without
// forcing anything: with the box clear, nothing happens.
void KMO_PrefsPageFileHandling::RecallFolderFilteringSettingsCalled(bool) {
  if (cbRecallFolderFilteringSettings->isChecked()) cbResetFilteringOnChange->setChecked(false);
}

// The counterpart of RecallFolderFilteringSettingsCalled. Checking either box clears the other,
// while both may be off at the same time.
void KMO_PrefsPageFileHandling::ResetFilteringOnFolderChangeCalled(bool) {
  if (cbResetFilteringOnChange->isChecked()) cbRecallFolderFilteringSettings->setChecked(false);
}

// Shared by the folder buttons. The chooser starts at the process's current folder, not at the
// path in the edit. An empty result leaves the edit unchanged, and a chosen folder is shown with
// native separators.
void KMO_PrefsPageFileHandling::chooseFolderInto(QLineEdit* edit, const QString& title) {
  const QString chosen = chooseFolder(&dialog, title, QDir::currentPath(), QFileDialog::ShowDirsOnly);
  if (!chosen.isEmpty()) edit->setText(QDir::toNativeSeparators(chosen));
}

void KMO_PrefsPageFileHandling::StartupSelectorPressed() {
  chooseFolderInto(leStartupFolder, tr("Open Folder with raw files"));
}

void KMO_PrefsPageFileHandling::FolderFolderSelectorPressed() {
  chooseFolderInto(leOpenFolderFolder, tr("Open Folder with raw files"));
}

void KMO_PrefsPageFileHandling::CopyMoveFolderSelectorPressed() {
  chooseFolderInto(leCopyMoveFixedFolder, tr("Copy/Move selector start folder"));
}

// Runs from the browse button and also from hideFolderSelectors_ex when the rule asks for a
// folder.
void KMO_PrefsPageFileHandling::selectGlobalFolder() {
  chooseFolderInto(leGlobalTrashFolderName, tr("Choose global rejected folder"));
}

// Works on the pair of drop mode and move confirmation. In the lists of buildCopyMove, "Move
// files" is index 2 and the confirmation "No" is index 0, which is the combination the warning
// text describes. Where dropWarningNeeded finds nothing to warn about, both combo boxes stay
// untouched.
void KMO_PrefsPageFileHandling::DropFoldersModeChanged() {
  const fhr::drop_choice_t current{comboDropToFoldersMode->currentIndex(),
                                   comboWarnMoveSameFolder->currentIndex()};
  if (!fhr::dropWarningNeeded(current.dropMode, current.confirmMove)) return;
  QMessageBox box(
      QMessageBox::Warning, tr("Potentially dangerous option selected"),
      tr("Using Move drop-to-folder mode without additional confirmation may result in accidental "
         "file move in unexpected destination<p>Do you really sure you want to use this option?"),
      QMessageBox::Ok | QMessageBox::Save | QMessageBox::Cancel);
  // The text contains a paragraph tag, so it has to be shown as rich text.
  box.setTextFormat(Qt::RichText);
  // Pressing Enter without reading picks the answer that gives up the unconfirmed move.
  box.setDefaultButton(QMessageBox::Cancel);
  // The standard buttons serve only for their result codes and roles, and their texts are
  // replaced. Save stands for "Use it with confirmation" and saves nothing. Keeping a real Cancel
  // button lets Escape return Cancel.
  box.button(QMessageBox::Ok)->setText(tr("Yes, I'm sure"));
  box.button(QMessageBox::Save)->setText(tr("Use it with confirmation"));
  box.button(QMessageBox::Cancel)->setText(tr("Select copy or move on file drop"));
  // The box has no parent and so does not inherit the dialog's style sheet. It gets the style for
  // the chosen font here, and with an index of 0 or less it keeps the default look.
  const int fontIndex = dialog.dialogsFontIndex();
  if (fontIndex > 0) box.setStyleSheet(dialog.dialogStyleFor(fontIndex));
  const int pressed = box.exec();
  // Escape and closing the box answer as Cancel does: the safe choice.
  const fhr::drop_warning_answer answer = pressed == QMessageBox::Ok ? fhr::drop_warning_answer::KeepMove
                                          : pressed == QMessageBox::Save
                                              ? fhr::drop_warning_answer::MoveWithConfirm
                                              : fhr::drop_warning_answer::SelectCopyOrMove;
  const fhr::drop_choice_t chosen = fhr::dropWarningOutcome(answer, current);
  // The confirmation is set first. If the next line changes the drop mode, its signal enters this
  // method again, and the check then sees the final pair, not the new mode with the old
  // confirmation. If the mode stays the same, no signal is sent and the warning does not come
  // back.
  comboWarnMoveSameFolder->setCurrentIndex(chosen.confirmMove);
  comboDropToFoldersMode->setCurrentIndex(chosen.dropMode);
}

// Returns true when both folder names can be used. Otherwise it brings the user to the refused
// name, explains the rule and returns false. The switches are passed along with the names, so the
// rule can tell which names are in use.
bool KMO_PrefsPageFileHandling::folderNamesAcceptable() {
  const fhr::refused_name refused =
      fhr::refusedFolderName(cbUseGlobalTrashFolder->isChecked(), leLocalTrashFolderName->text(),
                             cbUseSelectedSubfolder->isChecked(), leSelectedSubfolderName->text());
  if (refused == fhr::refused_name::None) return true;
  // Any refusal other than LocalRejected is taken to concern the Selected subfolder. A further
  // value of refused_name would need a case of its own here.
  const bool rejected = refused == fhr::refused_name::LocalRejected;
  QLineEdit* edit = rejected ? leLocalTrashFolderName : leSelectedSubfolderName;
  // The section is selected before the focus is set, because a control on a page that is not shown
  // cannot take the keyboard. With the whole name selected, typing replaces it.
  dialog.sectionList->setCurrentRow(fileOperationsSection);
  edit->setFocus();
  edit->selectAll();
  // arg() applies only to the first sentence. The explanation is appended afterwards, so its text
  // is never searched for place markers.
  const QString text =
      (rejected ? tr("The subfolder for rejected files cannot be named \"%1\".")
                : tr("The Selected subfolder cannot be named \"%1\"."))
          .arg(edit->text()) +
      QLatin1Char('\n') +
      tr("Enter the name of one folder inside the current folder: not empty, without \"/\" or \"\\\", and "
         "not \".\" or \"..\".");
  QMessageBox box(QMessageBox::Warning, tr("Invalid folder name"), text, QMessageBox::Ok, &dialog);
  // The message quotes what the user typed. As plain text, a name such as "a<b>" appears exactly
  // as entered, and the newline before the explanation is kept.
  box.setTextFormat(Qt::PlainText);
  box.exec();
  // Reached once the message is closed. The refused name is still in the edit for the user to
  // correct.
  return false;
}
