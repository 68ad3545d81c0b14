// The file-operation controller: its making, the folder panel's requests it
// answers, its parts, and the batch targets: whether a command meant for
// the current file acts on the checked files, which files that batch holds,
// and the folder tree's refresh down to a folder a command has filled.
#include "fileops/control/fileops_controller.h"

#include <QAction>
#include <QStackedWidget>
#include <QThreadPool>

#include "app/base/action_features.h"
#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/base/batch_rule.h"
#include "fileops/base/file_op_action_rules.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/base/transfer_debris.h"
#include "fileops/control/window_copy_move.h"
#include "fileops/control/window_external_programs.h"
#include "fileops/control/window_folder_ops.h"
#include "fileops/control/window_reject.h"
#include "fileops/control/window_rename.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_filesystemtree.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"

KMO_FileOpsController::KMO_FileOpsController(const kmo_fileops_parts_t& parts, kmo_image_service& images,
                                             kmo_folders_service& folders, kmo_culling_service& culling,
                                             kmo_file_list_service& fileList)
    : QObject(&parts.window),
      w_(parts),
      images_(images),
      folders_(folders),
      culling_(culling),
      fileList_(fileList) {
  setObjectName(QStringLiteral("FileOpsController"));
  setCopyMoveExtensions(prefText(w_.prefs, pref_key::AdditoinalCopyMoveExts));
  connect(&w_.context, &KMO_Context::selectionChanged, this,
          [this](int count) { fileMenuSetupOps(MMO_SelectionChanged, QString(), false, count, 0); });
  // The entries follow every setting of the shown file, also to the same
  // file: the XMP state the opening's flags carry may have changed.
  connect(&w_.context, &KMO_Context::fileSet, this,
          [this](const QString& target, bool listEmpty, uint flags) {
            fileMenuSetupOps(MMO_CurrentFileChanged, target, listEmpty, -1, flags);
          });
  // A new shown folder may end the undo history, unless the list spans
  // several folders. What a killed run left in it is put right, off the
  // interface thread: the files of this process are never touched there.
  connect(&w_.context, &KMO_Context::currentFolderChanged, this, [this](const QString& folder) {
    if (folder.isEmpty()) return;
    QThreadPool::globalInstance()->start([folder] { kmo_sweep_transfer_debris(folder); });
    if (!images_.road()) return;
    const browsingMode_t mode = images_.road()->browsing().browsingMode;
    if (mode != BrowseSubfolders && mode != BrowseFixedList) clearUndoIfNeeded(folder);
  });
}

KMO_FileOpsController::~KMO_FileOpsController() = default;

void KMO_FileOpsController::setCopyMoveExtensions(const QString& text) {
  copyMoveExtensions_ = parseAdditionalExtensions(text);
}

void KMO_FileOpsController::connectFolderPanel(const folders_data_t& folders, KMO_FavoriteFoldersView* favorites) {
  // The folder tree's requests; the plain folder model makes none.
  if (KMO_FileSystemTree* tree = folders.tree) {
    connect(folders.view, &KMO_DirView::filesDropped, this, &KMO_FileOpsController::filesDroppedToFolder);
    connect(folders.view, &KMO_DirView::wantRemoveFolder, this, &KMO_FileOpsController::wantRemoveFolder);
    connect(tree, &KMO_FileSystemTree::folderRenamed, this, &KMO_FileOpsController::folderRenamed);
    connect(tree, &KMO_FileSystemTree::wantRenameFolder, this, &KMO_FileOpsController::wantRenameFolder);
    connect(folders.view, &KMO_DirView::wantRevealFolder, this, &KMO_FileOpsController::wantRevealFolder);
    connect(folders.view, &KMO_DirView::wantRefreshFolder, this, &KMO_FileOpsController::wantRefreshFolder);
  }
  if (favorites)
    connect(favorites, &KMO_FavoriteFoldersView::filesDropped, this, &KMO_FileOpsController::filesDroppedToFolder);
}

// ---- parts ----

KMO_WindowCopyMove* KMO_FileOpsController::copyMoveParts() {
  if (!copyMoveParts_) copyMoveParts_.reset(new KMO_WindowCopyMove(w_, *this));
  return copyMoveParts_.get();
}

KMO_WindowReject* KMO_FileOpsController::rejectParts() {
  if (!rejectParts_) rejectParts_.reset(new KMO_WindowReject(w_));
  return rejectParts_.get();
}

KMO_WindowRename* KMO_FileOpsController::renameParts() {
  if (!renameParts_) renameParts_.reset(new KMO_WindowRename(w_, *this));
  return renameParts_.get();
}

KMO_WindowFolderOps& KMO_FileOpsController::folderOps() {
  if (!folderOps_) folderOps_.reset(new KMO_WindowFolderOps(w_, folders_, images_));
  return *folderOps_;
}

KMO_WindowExternalPrograms* KMO_FileOpsController::externalProgramParts() {
  if (!externalProgramParts_) externalProgramParts_.reset(new KMO_WindowExternalPrograms(w_));
  return externalProgramParts_.get();
}

std::function<int(KMO_ExternalProgsDialog& dialog)> KMO_FileOpsController::externalProgramsDialogRun() {
  return externalProgramParts()->runDialog;
}

KMO_UndoStack& KMO_FileOpsController::undoStack() {
  if (!undoStack_) undoStack_.reset(new KMO_UndoStack);
  return *undoStack_;
}

// ---- batch targets ----

kmo_batch_state_t KMO_FileOpsController::batchState() {
  kmo_batch_state_t s;
  if (!w_.context.listModel()) return s;
  KMO_ThumbModel* model = w_.context.listModel();
  s.gridVisible = w_.gui.centralStack && w_.gui.centralStack->currentIndex() == 1;
  s.checkedCount = model->checkedCount();
  s.current = w_.context.currentFile();
  // In the grid without raw reading the active thumbnail is the current file.
  const QAction* rawRead = w_.keyact.action_map.value(QStringLiteral("GridRawRead"));
  const bool gridWithoutRawRead = s.gridVisible && !(rawRead && rawRead->isChecked());
  if (s.current.isEmpty() && gridWithoutRawRead) s.current = w_.thumbnailData->selectedFileName(false);
  s.currentChecked = !s.current.isEmpty() && model->fileSelected(s.current);
  s.batchBit = (w_.late.featureSet() & FEATURE_KEYS_AS_BATCH) != 0;
  s.singleFileBatchMode = w_.prefs.ints.value(pref_key::SingleFileBatchMode);
  return s;
}

bool KMO_FileOpsController::multipleFileAction(int* count) {
  if (count) *count = 0;
  const kmo_batch_decision_t decision = kmo_multiple_file_action(batchState());
  if (count && decision.batch) *count = decision.count;
  return decision.batch;
}

kmo_filelist_t KMO_FileOpsController::selectedFileSetAndList() {
  const kmo_batch_state_t s = batchState();
  switch (kmo_batch_source(s)) {
    case kmo_batch_source_t::Checked:
      return w_.context.listModel()->checkedFilesSetAndList(QString());
    case kmo_batch_source_t::CheckedAndCurrent:
      return w_.context.listModel()->checkedFilesSetAndList(s.current);
    case kmo_batch_source_t::None:
      break;
  }
  return kmo_filelist_t();
}

void KMO_FileOpsController::refreshTreeToFolder(const QString& folder) {
  if (!w_.foldersData || !w_.foldersData->tree) return;
  if (w_.prefs.ints.value(pref_key::FoldersAutoRefresh) > 0)
    w_.foldersData->tree->forcedRefreshFolderFromRoot(folder);
}

QString KMO_FileOpsController::fileOpsWorkingFolder() {
  if (!images_.road()) return QString();
  const KMO_OpeningState& state = images_.road()->state();
  return state.currentFolder.isEmpty() ? state.openedFolder : state.currentFolder;
}

QString KMO_FileOpsController::fileOpsSingleTarget() { return batchState().current; }

void KMO_FileOpsController::clearUndoneRecord() {
  undoStack().undoneRecord = KMO_Undo_record();
}

// The controller's meta-object code calls its slots, which use the window:
// it is compiled here, with the window-side code, and not with the folder's
// other meta-object code that programs without the window link.
#include "moc_fileops_controller.cpp"
