/*
 * Switches the actions and submenus held in a kmo_keyact_t on or off, shows or hides them and sets
 * their captions from preferences, counts and flags. Actions are looked up by string id and
 * submenus by place number; one that is not registered is skipped. Nothing is remembered here
 * between calls, so where two calls touch the same action or menu the later one wins.
 * applyNoFileActionStates has the widest reach: it runs the three disable functions, passes an
 * input for no checked files to selectionActionStates, and then sets the remaining file commands.
 */
#include "widgets/action_states.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include "widgets/base/menu_text_rules.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace main_actions {
namespace {

QAction* actionOf(const kmo_keyact_t& keyact, const QString& id) { return keyact.action_map.value(id, nullptr); }

void enableAll(kmo_keyact_t& keyact, std::initializer_list<const char*> ids, bool enabled) {
  for (const char* id : ids) setActionEnabled(keyact, QString::fromLatin1(id), enabled);
}

void setText(kmo_keyact_t& keyact, const char* id, const QString& text) {
  if (QAction* action = actionOf(keyact, QString::fromLatin1(id))) action->setText(text);
}

void setVisible(kmo_keyact_t& keyact, const char* id, bool visible) {
  if (QAction* action = actionOf(keyact, QString::fromLatin1(id))) action->setVisible(visible);
}

// Touches the menu alone, so its entries keep their own enabled states; setSubmenuEnabled is the
// variant that overwrites those too.
void setSubmenuOnly(kmo_keyact_t& keyact, int place, bool enabled) {
  if (QMenu* menu = keyact.submenus.value(place, nullptr)) menu->setEnabled(enabled);
}

// Deduced as std::initializer_list<const char*>, which lets these lists go straight into
// enableAll; being at namespace scope, their backing arrays live as long as the program.
const auto rotationIds = {"Rotate_90_CCW", "Rotate_90_CW", "Rotate_180", "FlipHorizontal", "FlipVertical"};
const auto xmpIds = {"XMPRReject",   "XMPNoRating",     "XmpRating1",       "XmpRating2",    "XmpRating3",
                     "XmpRating4",   "XmpRating5",      "XmpRatingPlus",    "XmpRatingMinus", "XMPNoLabel",
                     "XMPLabelSelect", "XMPLabelSecond", "XMPLabelApproved", "XMPLabelReview", "XMPLabelToDo",
                     "XMPIPTCEdit"};
// An index into top_menus, not a place number as used for submenus. Both users compare it with the
// list's size first, because at() requires a valid index.
constexpr int xmpTopMenu = 6;

}  // namespace

void setActionEnabled(kmo_keyact_t& keyact, const QString& id, bool enabled) {
  QAction* action = actionOf(keyact, id);
  if (action && action->isEnabled() != enabled) action->setEnabled(enabled);
}

void setSubmenuEnabled(kmo_keyact_t& keyact, int place, bool enabled) {
  QMenu* menu = keyact.submenus.value(place, nullptr);
  if (!menu) return;
  menu->setEnabled(enabled);
  // Overwrites whatever state the entries had. A finer rule for a single entry therefore has to be
  // applied after this call.
  for (QAction* action : menu->actions()) action->setEnabled(enabled);
}

void setActionShown(kmo_keyact_t& keyact, const QString& id, bool shown) {
  if (QAction* action = actionOf(keyact, id)) {
    action->setVisible(shown);
    action->setEnabled(shown);
  }
}

void disableRotationControls(kmo_keyact_t& keyact) { enableAll(keyact, rotationIds, false); }
void enableRotationControls(kmo_keyact_t& keyact) { enableAll(keyact, rotationIds, true); }

void disableXMPControls(kmo_keyact_t& keyact, bool showXMPReject) {
  if (xmpTopMenu < keyact.top_menus.size()) keyact.top_menus.at(xmpTopMenu)->setEnabled(false);
  setVisible(keyact, "XMPRReject", showXMPReject);
  enableAll(keyact, xmpIds, false);
}

// The counterpart of disableXMPControls, but the order matters: xmpIds contains XMPRReject, so
// enableAll turns the reject action on along with the others, and the last line has to turn it off
// again when it is not offered.
void enableXMPControls(kmo_keyact_t& keyact, bool showXMPReject) {
  if (xmpTopMenu < keyact.top_menus.size()) keyact.top_menus.at(xmpTopMenu)->setEnabled(true);
  enableAll(keyact, xmpIds, true);
  setVisible(keyact, "XMPRReject", showXMPReject);
  if (!showXMPReject) setActionEnabled(keyact, QStringLiteral("XMPRReject"), false);
}

// Disables more than enableSingleFileProcessingActions turns back on. The exposure, boost,
// white-balance and default-rendering actions and submenu 313 depend on the image kind, so
// setImageKindActions enables them once that is known.
void disableSingleFileProcessingActions(kmo_keyact_t& keyact) {
  setSubmenuOnly(keyact, 219, false);
  enableAll(keyact, {"ZoomIn", "ZoomOut", "FitToScreen", "FitToWidth", "ToggleZoom", "ActualPixels"}, false);
  setSubmenuOnly(keyact, 220, false);
  setSubmenuOnly(keyact, 221, false);
  enableAll(keyact, {"Show_RGBFullcolor", "Show_R_Channel", "Show_G_Channel", "Show_B_Channel"}, false);
  enableAll(keyact, {"Show_BW", "Show_BW_Rotate", "Show_RGB_Rotate", "OverExposure", "UnderExposure"}, false);
  enableAll(keyact, {"WhiteBalance", "TurnJPEG", "BoostShadows", "BoostHighlights", "ExposureCorrection"}, false);
  setSubmenuOnly(keyact, 313, false);
  enableAll(keyact, {"ExposureCorrectionAuto", "defaultRendering"}, false);
}

void enableSingleFileProcessingActions(kmo_keyact_t& keyact) {
  for (int place : {219, 220, 221})
    if (QMenu* menu = keyact.submenus.value(place); menu && !menu->isEnabled()) setSubmenuOnly(keyact, place, true);
  enableAll(keyact, {"ZoomIn", "ZoomOut", "FitToScreen", "FitToWidth", "ToggleZoom", "ActualPixels"}, true);
  enableAll(keyact, {"Show_RGBFullcolor", "Show_R_Channel", "Show_G_Channel", "Show_B_Channel"}, true);
  enableAll(keyact, {"Show_BW", "Show_BW_Rotate", "Show_RGB_Rotate"}, true);
}

// The focus-peak actions and submenu 205 are enabled for any image kind; the rest require raw
// data. White balance also needs at least two colours: with rawShown true and colours 1, the
// exposure actions are on but WhiteBalance and WBDialog are off.
void setImageKindActions(kmo_keyact_t& keyact, bool rawShown, int colours, bool linearOffered) {
  enableAll(keyact, {"FocusPeakEdge", "FocusPeakDetails", "FocusPeak"}, true);
  setSubmenuOnly(keyact, 205, true);
  enableAll(keyact, {"OverExposure", "UnderExposure", "BoostShadows", "BoostHighlights"}, rawShown);
  enableAll(keyact, {"LinearModeDisplay"}, rawShown && linearOffered);
  enableAll(keyact, {"ExposureCorrection", "ExposureCorrectionAuto", "defaultRendering"}, rawShown);
  setSubmenuOnly(keyact, 313, rawShown);
  enableAll(keyact, {"WhiteBalance", "WBDialog"}, rawShown && colours >= 2);
}

// Derives the batch commands' states from one input struct. Whole submenus are set first and
// single actions after them, since setSubmenuEnabled overwrites its entries' states.
void selectionActionStates(kmo_keyact_t& keyact, const batch_action_inputs_t& in) {
  const int n = in.count;
  const bool any = n >= 1;
  setVisible(keyact, "XMPRatingDisabledActionsHeader", false);
  setVisible(keyact, "XMPRatingMultiFileHeader", false);
  // Editing XMP for a batch needs all four conditions. With 3 files checked and an xmpCount of 0,
  // the three submenus and Batch_XMPIPTCEdit go off while reloading the 3 files stays possible.
  const bool xmpBatch = any && in.xmpCount != 0 && !in.xmpDoubles && in.xmpWritable;
  for (int place : {406, 407, 408}) setSubmenuEnabled(keyact, place, xmpBatch);
  setActionEnabled(keyact, QStringLiteral("Batch_XMPIPTCEdit"), xmpBatch);
  setSubmenuEnabled(keyact, 411, any);
  setSubmenuEnabled(keyact, 410, any);
  setSubmenuEnabled(keyact, 409, any && in.movesAllowed);

  const QString name = in.rejectedFolderName;
  setActionEnabled(keyact, QStringLiteral("BatchRefreshFile"), any);
  setText(keyact, "BatchRefreshFile", any ? QStringLiteral("Reload %1 files").arg(n) : QStringLiteral("Reload files"));
  setActionEnabled(keyact, QStringLiteral("BatchRenameFiles"), any && in.movesAllowed);
  setText(keyact, "BatchRenameFiles", any ? QStringLiteral("Rename %1 files").arg(n) : QStringLiteral("Rename files"));
  // Deleting and undeleting exclude each other through undeleteEnabled. Deleting also needs a
  // trash folder name and permission to move files; the name in the caption is a separate input
  // and plays no part in this decision.
  setActionEnabled(keyact, QStringLiteral("BatchDeleteFiles"),
                   any && !in.trashFolderName.isEmpty() && in.movesAllowed && !in.undeleteEnabled);
  // The count is filled in before the folder name, so a name that itself contains something like
  // "%1" is not taken for a placeholder. The other captions with a count and a name keep the same
  // order.
  setText(keyact, "BatchDeleteFiles",
          any ? QStringLiteral("Move %1 files to %2").arg(n).arg(name) : QStringLiteral("Move files to %1").arg(name));
  setActionEnabled(keyact, QStringLiteral("BatchUnDeleteFiles"), any && in.undeleteEnabled);
  // Visibility asks for feature bit 0 as well, so the action can be enabled and still be hidden.
  setVisible(keyact, "BatchUnDeleteFiles", any && in.undeleteEnabled && (in.featureBits & 1));
  setText(keyact, "BatchUnDeleteFiles",
          any ? QStringLiteral("Move %1 files from %2").arg(n).arg(name)
              : QStringLiteral("Move files from %1").arg(name));
  const QString sel = in.selectedSubfolderName;
  setActionEnabled(keyact, QStringLiteral("BatchMoveToSelected"), any && !sel.isEmpty());
  setText(keyact, "BatchMoveToSelected",
          any ? QStringLiteral("Move %1 files to %2").arg(n).arg(sel) : QStringLiteral("Move files to %1").arg(sel));
  setVisible(keyact, "XMPActionsHeader", in.xmpDoubles);
  setActionEnabled(keyact, QStringLiteral("DeSelectAll"), any);
  setActionEnabled(keyact, QStringLiteral("SaveSelectionToFile"), any);

  // Refines what setSubmenuEnabled did to submenu 411 above. With files checked, batchRunAllowed
  // decides from the file count and the byte length of the folder path; a refusal disables the
  // menu itself and puts the reason in its title.
  QMenu* run = keyact.submenus.value(411, nullptr);
  if (!any) {
    setText(keyact, "SelectActionsHeader", QStringLiteral("No files selected"));
    if (run) {
      run->setEnabled(false);
      run->setTitle(QStringLiteral("Batch Run program"));
    }
  } else {
    setText(keyact, "SelectActionsHeader", QStringLiteral("Process %1 selected files").arg(n));
    const bool allowed = menu_rules::batchRunAllowed(n, in.folderPathBytes);
    if (run) {
      run->setEnabled(allowed);
      run->setTitle(allowed ? QStringLiteral("Batch Run program")
                            : QStringLiteral("Run disabled: too many files selected"));
    }
  }
  setActionShown(keyact, QStringLiteral("Batch_XMPRReject"), in.showXMPReject);
}

// Puts the window's actions into the state for no file. Some entries are disabled but stay visible
// or hidden by preference, so enabled state and visibility are set separately.
void applyNoFileActionStates(kmo_keyact_t& keyact, const KMO_Prefs& prefs, quint32 featureSet,
                             const QString& selectedSubfolderName, const QString& trashFolderName,
                             bool useGlobalTrashFolder) {
  // A preference that is not stored reads as 0, which the "> 0" tests below treat as switched off.
  const auto pref = [&prefs](const pref_key_t& key) { return prefs.ints.value(key, 0); };
  disableRotationControls(keyact);
  disableXMPControls(keyact, pref(pref_key::ShowXMPRejectButton) > 0);
  disableSingleFileProcessingActions(keyact);

  // The file count is not set here and keeps the struct's default; only the inputs that shape
  // captions, visibility and permissions are filled in.
  batch_action_inputs_t none;
  none.featureBits = featureSet;
  none.showXMPReject = pref(pref_key::ShowXMPRejectButton) > 0;
  none.xmpWritable = pref(pref_key::UseXMP) > 0 && pref(pref_key::XMPReadonly) <= 0;
  // Used for captions only. The trash folder name that decides whether deleting is possible comes
  // from the caller.
  none.rejectedFolderName = pref(pref_key::UseGlobalTrashFolder) > 0
                                ? QStringLiteral("_Rejected global folder")
                                : prefs_string_value(prefs, pref_key::LocalTrashFolderName);
  none.trashFolderName = trashFolderName;
  none.selectedSubfolderName = selectedSubfolderName;
  // Without feature bit 0 the batch commands are left exactly as they were.
  if (featureSet & 1) selectionActionStates(keyact, none);

  setActionEnabled(keyact, QStringLiteral("UndoFileOp"), false);
  enableAll(keyact, {"DeleteFiles", "UnDeleteFiles", "RenameFile"}, false);
  setVisible(keyact, "UnDeleteFiles", false);
  setActionEnabled(keyact, QStringLiteral("MoveToSelected"), false);
  setVisible(keyact, "MoveToSelected", !selectedSubfolderName.isEmpty());
  // Bit 2 (value 4) leaves the visibility of the batch entry alone. A featureSet of 1 hides it
  // when no subfolder is selected; a featureSet of 5 does not change it.
  if (!(featureSet & 4)) setVisible(keyact, "BatchMoveToSelected", !selectedSubfolderName.isEmpty());
  enableAll(keyact, {"RefreshFile", "RefreshFolder", "RefreshSubfolderTree"}, false);
  setVisible(keyact, "RefreshSubfolderTree", pref(pref_key::SimpleFoldersHandling) < 1);
  enableAll(keyact, {"HotfolderMode", "SlideShowMode", "ClearRejected"}, false);
  // Clearing is offered only for a named local trash folder; with the global one the entry is
  // hidden, though its caption is still updated.
  setVisible(keyact, "ClearRejected", !trashFolderName.isEmpty() && !useGlobalTrashFolder);
  setText(keyact, "ClearRejected", menu_rules::clearRejectedText(useGlobalTrashFolder, trashFolderName));
  for (int place : {102, 103, 104}) setSubmenuOnly(keyact, place, false);
  enableAll(keyact, {"UnloadFile", "OpenFileManager"}, false);
  const bool debugLog = pref(pref_key::DebugLog) > 0;
  setActionShown(keyact, pref_key::DebugLog, debugLog);
  // The log file entry needs both preferences: DebugLogUseFile alone does not bring it up while
  // DebugLog is off.
  setActionShown(keyact, QStringLiteral("DebugLogFile"), debugLog && pref(pref_key::DebugLogUseFile) > 0);
}

// Fills the actions by position, so both lists must be in display order. With 12 actions and 3
// entries, the first 3 are filled and the other 9 are emptied and hidden; an entry without an
// action is dropped.
void updateRecentActions(const QList<QAction*>& actions, const QStringList& list) {
  for (int i = 0; i < actions.size(); ++i) {
    QAction* action = actions.at(i);
    if (i < list.size() && i < 10) {
      action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(list.at(i))));
      // The data keeps the entry as it is in the list; only the caption is converted to native
      // separators.
      action->setData(list.at(i));
      action->setVisible(true);
    } else {
      // Clearing text and data as well as hiding keeps an entry of an earlier, longer list from
      // lingering in the action.
      action->setText(QString());
      action->setData(QVariant());
      action->setVisible(false);
    }
  }
}

}  // namespace main_actions
