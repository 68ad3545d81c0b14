// The file-operation entries of the menus follow the current file and the
// checked files: their texts name the file or count the files, and they are
// enabled only where they can act.
#include <QAction>
#include <QMenu>

#include "app/base/action_features.h"
#include "app/base/folder_names.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/base/file_op_action_rules.h"
#include "fileops/control/file_op_entries.h"
#include "fileops/control/fileops_targets.h"
#include "fileops/control/reject_commands.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_gi_xmp_window.h"
#include "services/kmo_culling_service.h"
#include "services/kmo_file_list_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/selection_stats.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/external_program_keys.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_road_host.h"
#include "window/kmo_window_stats_host.h"
#include "window/selection_states.h"
#include "window/status_texts.h"

namespace {

// Keeps the file-operation entries, status bar, grid title and XMP controls in step with the
// current and the checked files. fileMenuSetupOps chooses between a one-file route,
// setFileOpActions, and a count route, selectionChangedCommonKeys. Both gather the state into
// file_op_inputs_t, let file_op_rules work out the entries and have apply() write them to the
// actions and submenus. When the keys serve as batch keys, the two routes alternate on the same
// actions, so whatever one of them hides, disables or marks has to be put back by the other.
QAction* actionOf(const kmo_fileops_parts_t& w, const char* id) {
  return w.keyact.action_map.value(QString::fromLatin1(id), nullptr);
}

void setShown(const kmo_fileops_parts_t& w, const char* id, bool shown) {
  if (QAction* action = actionOf(w, id)) action->setVisible(shown);
}

void apply(const kmo_fileops_parts_t& w, const QList<file_op_entry_t>& entries) {
  for (const file_op_entry_t& e : entries) {
    // An entry with a submenu number addresses a menu only: its id and its `visible` value are not
    // looked at.
    if (e.submenu != 0) {
      QMenu* menu = w.keyact.submenus.value(e.submenu, nullptr);
      if (!menu) continue;
      if (e.setText) menu->setTitle(e.text);
      menu->setEnabled(e.enabled);
      continue;
    }
    QAction* action = w.keyact.action_map.value(e.id, nullptr);
    if (!action) continue;
    action->setEnabled(e.enabled);
    if (e.setText) action->setText(e.text);
    // `visible` has three states: a negative value leaves the action as it is, 1 shows it and 0
    // hides it.
    if (e.visible >= 0) action->setVisible(e.visible == 1);
  }
}

// Whether the thumbnail list marks the file's XMP as not to be changed; a
// file it does not hold counts as marked.
bool xmpOffInList(const kmo_fileops_parts_t& w, const QString& path) {
  KMO_ThumbModel* model = w.context.listModel();
  // Counting an unknown file as marked keeps the XMP controls off until the list can vouch for it.
  if (!model) return true;
  const QModelIndex index = model->indexOfPath(path);
  if (!index.isValid()) return true;
  return index.data(TMR_XMP_OFF).toBool();
}

file_op_inputs_t fileOpInputs(KMO_FileOpsTargets& targets, KMO_RejectCommands& reject,
                              const kmo_fileops_parts_t& w, const QString& path, int count) {
  file_op_inputs_t in;
  in.path = path;
  in.currentFolder = targets.workingFolder();
  in.browsingMode = w.late.roadHost() ? int(w.late.roadHost()->browsingMode()) : 0;
  in.rejectedFolderName = w.selectionStates.rejectedFolderName();
  in.trashFolderName = trashFolderName(w.prefs);
  in.useGlobalTrashFolder = useGlobalTrashFolder(w.prefs);
  in.selectedSubfolderName = selectedSubfolderName(w.prefs);
  in.undeleteEnabled = reject.undeleteEnabled();
  in.simpleFoldersHandling = w.prefs.ints.value(pref_key::SimpleFoldersHandling, 0);
  in.count = count;
  // The length is in UTF-8 bytes, not characters: "/tmp/é" has 6 characters but counts as 7.
  in.folderPathBytes = in.currentFolder.toUtf8().size();
  return in;
}

// The checked files, and the current file with them when "Both" is chosen
// and it is not checked.
int targetedCount(KMO_FileOpsTargets& targets, const kmo_fileops_parts_t& w) {
  KMO_ThumbModel* model = w.context.listModel();
  int n = model ? model->checkedCount() : 0;
  const QString current = targets.singleTarget();
  // With 3 files checked and an unchecked current file the count is 4; if the current file is one
  // of the 3 it stays 3, so it is never counted twice.
  if (w.prefs.ints.value(pref_key::SingleFileBatchMode, 0) == 2 && !current.isEmpty() &&
      !w.selectionStates.fileSelected(current))
    ++n;
  return n;
}

// The grid title's counts: the listed files, those shown and `selected`.
void showGridCounts(const kmo_fileops_parts_t& w, int selected) {
  if (KMO_ThumbModel* model = w.context.listModel())
    w.statusTexts.updateTitleBarImageCounts(model->rowCount(), model->fullList.size(), selected);
}

void showSelectedCount(const kmo_fileops_parts_t& w, int n) {
  // Zero is shown as an empty label, not as "0".
  if (w.gui.bottomBar.selectedCount)
    w.gui.bottomBar.selectedCount->setText(n != 0 ? QString::number(n) : QString());
}

void rotationAndXmpControls(const kmo_fileops_parts_t& w, bool enabled) {
  if (!w.late.roadHost()) return;
  if (enabled) {
    w.late.roadHost()->enableXMPControls();
    w.late.roadHost()->enableRotationControls();
  } else {
    w.late.roadHost()->disableRotationControls();
    w.late.roadHost()->disableXMPControls(true);
  }
}

}  // namespace

KMO_FileOpEntries::KMO_FileOpEntries(const kmo_fileops_parts_t& parts, KMO_FileOpsTargets& targets,
                                     KMO_RejectCommands& reject, kmo_culling_service& culling,
                                     kmo_file_list_service& fileList)
    : w_(parts), targets_(targets), reject_(reject), culling_(culling), fileList_(fileList) {}

void KMO_FileOpEntries::fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count,
                                         unsigned flags) {
  KMO_ThumbModel* model = w_.context.listModel();
  // With this bit the checked files and the current file have separate keys, so each kind of
  // change updates its own side and leaves the other alone.
  if (w_.late.featureSet() & FEATURE_SINGLE_FILE_KEYS) {
    if (opts == MMO_SelectionChanged) {
      w_.selectionStates._selectionChanged(count);
    } else if (opts == MMO_CurrentFileChanged) {
      // Either source is enough to block: flags of 3 block even when the list does not mark the
      // file, and with other flags the list decides.
      const bool xmpBlocked = xmpOffInList(w_, path) || (flags & 3) == 3;
      setFileOpActions(path, noFiles, xmpBlocked);
    }
  } else if (targets_.multipleFileAction()) {
    // The count is taken afresh instead of using `count`, so that the current file is included
    // when the preference asks for it.
    selectionChangedCommonKeys(targetedCount(targets_, w_));
  } else {
    const QString current = targets_.singleTarget();
    if (opts == MMO_SelectionChanged) {
      showSelectedCount(w_, targetedCount(targets_, w_));
      if (w_.late.roadHost())
        w_.statusTexts.updateStatusBarSelectionStatus(w_.selectionStates.fileSelected(current));
    }
    const QString target = path.isEmpty() ? current : path;
    // Bit 1 of the flags says that the caller already knows the XMP state and bit 2 gives it: 3
    // blocks, 1 does not, and 0 or 2 leaves the question to the list.
    const bool xmpBlocked = (flags & 1) ? (flags & 2) != 0 : xmpOffInList(w_, target);
    // An image in the main view counts as a file even when there is no current path;
    // setFileOpActions still treats an empty target as no file.
    const bool noFile = w_.selectionStates.mainViewHoldsImage() ? false : current.isEmpty();
    setFileOpActions(target, noFile, xmpBlocked);
    if (!current.isEmpty() && !(flags & 1) && w_.late.roadHost()) w_.late.roadHost()->setXMPFromGrid();
  }
  // This follows every route, so an empty or absent list turns the selection actions off whichever
  // branch ran.
  if (w_.late.roadHost()) fileList_.enableFilesSelectionActions(model && model->rowCount() > 0);
}

void KMO_FileOpEntries::setFileOpActions(const QString& path, bool noFile, bool xmpBlocked) {
  const bool batchBit = w_.late.featureSet() & FEATURE_KEYS_AS_BATCH;
  if (w_.late.roadHost())
    w_.statusTexts.updateStatusBarSelectionStatus(w_.selectionStates.fileSelected(targets_.singleTarget()));
  // Takes back what the count route left behind: the multi-file headers, the XMP window's batch
  // mode, the batch marks in the status bar and the selected count in the title.
  if (batchBit) {
    for (const char* id : {"XMPRatingDisabledActionsHeader", "XMPRatingMultiFileHeader",
                           "XMPRotateDisabledActionsHeader", "XMPRotateMultiFileActionsHeader"})
      setShown(w_, id, false);
    if (w_.gui.xmpWindow) w_.gui.xmpWindow->setBatchMode(false, 0, false, selectionStatsSame());
    if (w_.late.roadHost()) {
      w_.statusTexts.updateStatusBarRotationBatch(false);
      w_.statusTexts.updateStatusBarRatingLabelBatch(false, selectionStatsSame());
      showGridCounts(w_, 0);
    }
  }
  const bool none = noFile || path.isEmpty();
  const file_op_inputs_t in = fileOpInputs(targets_, reject_, w_, path, 0);
  apply(w_, none ? file_op_rules::noFileEntries(in) : file_op_rules::oneFileEntries(in));
  if (batchBit) {
    // The count route disables visible programs that lack batch support, so they are enabled again
    // here. This must come after apply(), whose setting it overrides.
    for (int slot = 1; slot <= 10; ++slot) {
      QAction* program = w_.keyact.action_map.value(external_program_action_name(slot, false), nullptr);
      if (program && program->isVisible()) program->setEnabled(true);
    }
    // The controls need all three: a file, XMP that may be written, and no block on this file. One
    // failing is enough to switch rotation and XMP off together.
    rotationAndXmpControls(w_, !none && culling_.xmpWritable() && !xmpBlocked);
  }
}

// Sets the entries up for `count` files. The current path still goes into the inputs, and it also
// decides whether the XMP state is fetched from the grid. The per-slot step at the end relies on
// apply() having run before it.
void KMO_FileOpEntries::selectionChangedCommonKeys(int count) {
  const QString current = targets_.singleTarget();
  const int xmpCount = w_.selectionStates.enabledXMPcount(current);
  const bool doubles = w_.selectionStates.hasXMPDoubles(current);
  if (w_.late.roadHost()) {
    w_.statusTexts.updateStatusBarSelectionStatus(w_.selectionStates.fileSelected(current));
    showGridCounts(w_, count);
  }
  showSelectedCount(w_, count);
  apply(w_, file_op_rules::countEntries(fileOpInputs(targets_, reject_, w_, current, count)));

  // The "disabled" headers and the multi-file headers exclude each other: with doubles only the
  // former show, without them only the latter.
  setShown(w_, "XMPRotateDisabledActionsHeader", doubles);
  setShown(w_, "XMPRatingDisabledActionsHeader", doubles);
  if (QAction* header = actionOf(w_, "XMPRotateMultiFileActionsHeader")) {
    header->setText(QStringLiteral("Rotate %1 selected files").arg(count));
    header->setVisible(!doubles);
  }
  if (QAction* header = actionOf(w_, "XMPRatingMultiFileHeader")) {
    header->setText(QStringLiteral("Rate/Label %1 selected files").arg(count));
    header->setVisible(!doubles);
  }
  // With several files no single rating or label is marked.
  for (const char* id : {"XMPRReject", "XMPNoRating", "XmpRating1", "XmpRating2", "XmpRating3", "XmpRating4",
                         "XmpRating5", "XmpRatingPlus", "XmpRatingMinus", "XMPNoLabel", "XMPLabelSelect",
                         "XMPLabelSecond", "XMPLabelApproved", "XMPLabelReview", "XMPLabelToDo"})
    if (QAction* action = actionOf(w_, id)) action->setChecked(false);
  // Without a statistics host a default-built value stands in, and the XMP window and the status
  // bar both get the same one.
  const selectionStatsSame same =
      w_.late.statsHost() ? selectionSameBits(w_.late.statsHost()->selection, *w_.late.statsHost())
                          : selectionStatsSame();
  if (!current.isEmpty() && w_.late.roadHost()) w_.late.roadHost()->setXMPFromGrid();
  // One file with usable XMP is enough, but doubles overrule any number: a count of 2 without
  // doubles switches the controls on, 2 with doubles switches them off.
  const bool xmpOk = xmpCount > 0 && !doubles;
  rotationAndXmpControls(w_, xmpOk);
  if (w_.gui.xmpWindow) w_.gui.xmpWindow->setBatchMode(true, count, !xmpOk, same);
  if (w_.late.roadHost()) {
    w_.statusTexts.updateStatusBarRotationBatch(true);
    w_.statusTexts.updateStatusBarRatingLabelBatch(true, same);
  }
  for (int slot = 1; slot <= 10; ++slot) {
    QAction* program = w_.keyact.action_map.value(external_program_action_name(slot, false), nullptr);
    // An unset preference reads as 0 and so means no batch support. A value of 1 or more leaves
    // the action as apply() set it; hidden actions are not touched.
    if (program && program->isVisible() &&
        w_.prefs.ints.value(external_program_batch_support_key(slot), 0) < 1)
      program->setEnabled(false);
  }
}
