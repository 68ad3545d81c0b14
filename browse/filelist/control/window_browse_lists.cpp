/*
 * Connects fixed-list and subfolder browsing to the real main window. The two parts call back
 * through the port interfaces this class implements, and most calls are passed on to the
 * controller's parts: caches, thumbnail data, folder tree, actions and prompts. Services that may
 * not exist yet are tested on use, and a missing one turns the call into a no-op or an empty
 * answer. The object itself keeps no browsing state, only references and the two parts.
 */
#include "browse/filelist/control/window_browse_lists.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>

#include <memory>

#include "browse/filelist/collection_progress_dialog.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/filelist/control/fixed_list_notice.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/file_dialogs.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "prefs/base/kmo_interface_style.h"
#include "services/kmo_file_ops_service.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_subfolder_selection_dialog.h"
#include "window/kmo_window_services.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace {

// The arguments carry the proposal in and the choice out; they are written only after an accepted
// dialog, so a cancel leaves the caller's values alone.
bool chooseSubfolderRoot(const kmo_browse_modes_parts_t& w, QString& folder, int& depth, int folderLimit,
                         int fileLimit) {
  KMO_SubfolderSelectionDialog dialog(folder, depth, folderLimit, fileLimit, &w.window);
  dialog.setStyleSheet(w.style.dialogStyle);
  // The dialog gets its folder chooser from here and has to have it before exec() starts.
  dialog.askFolder = chooseFolder;
  if (dialog.exec() != QDialog::Accepted) return false;
  folder = dialog.chosenFolder();
  depth = dialog.chosenDepth();
  return true;
}

}  // namespace

// Members are built in the order of their declaration, and lists_ has to come before subfolders_,
// which keeps a reference to it. Both parts receive this object as window and as prompt while it
// is still being constructed. The function objects refer to the controller's parts, which
// therefore must outlive them.
KMO_WindowBrowseLists::KMO_WindowBrowseLists(KMO_BrowseModesController& controller)
    : w(controller.parts()),
      c(controller),
      lists_(*this, w.late.windowServices().settings, *this,
             [&window = w.window](const QString& styleSheet, bool& dontShowAgain, browsingMode_t mode) {
               return fixedFileListNotify(&window, styleSheet, dontShowAgain, mode);
             }),
      subfolders_(
          *this, w.late.windowServices().settings, *this, lists_,
          [&parts = w](QString& folder, int& depth, int folderLimit, int fileLimit) {
            return chooseSubfolderRoot(parts, folder, depth, folderLimit, fileLimit);
          },
          [&window = w.window](int maximum) -> std::unique_ptr<KMO_CollectionProgress> {
            return std::make_unique<KMO_CollectionProgressDialog>(&window, maximum);
          }) {}

QVariant KMO_WindowBrowseLists::lastUsedValue(const QString& key, const QVariant& def) {
  // `def` is returned only when the key is missing from the "LastUsed" group of settings.
  return KMO_Settings("LastUsed").value(key, def);
}

void KMO_WindowBrowseLists::storeLastUsed(const QString& key, const QVariant& value) {
  KMO_Settings lastUsed("LastUsed");
  lastUsed.setValue(key, value);
  // Written out at once, so the value does not depend on a later flush.
  lastUsed.sync();
}

QString KMO_WindowBrowseLists::dialogStyleSheet() {
  // An empty sheet, given when the preference is 0 or below, leaves a dialog with the inherited
  // look.
  return prefInt(w.prefs, pref_key::DialogsFont) > 0 ? w.style.dialogStyle : QString();
}

QString KMO_WindowBrowseLists::currentFolder() {
  return w.context.currentFolder();
}

QString KMO_WindowBrowseLists::openedFolder() {
  // Empty without an opening road, which lets openFolderWithSubfolders() go on to the process's
  // current folder.
  return c.images().road() ? c.images().road()->state().openedFolder : QString();
}

const extFileListInfo_t& KMO_WindowBrowseLists::extensions() {
  return w.extInfo;
}

void KMO_WindowBrowseLists::clearUndoHistory() {
  if (c.fileOps()) c.fileOps()->clearUndoStack();
}

void KMO_WindowBrowseLists::clearThumbnailRequests() {
  if (w.thumbnailData) w.thumbnailData->clearFiles();
}

void KMO_WindowBrowseLists::emptyDisplayedList() {
  c.images().clearFileList();
}

void KMO_WindowBrowseLists::setSomethingOpened() {
  if (c.images().road()) c.images().road()->state().somethingOpened = true;
}

void KMO_WindowBrowseLists::setMDFetcherThreads(const QString& path) {
  w.caches.setMDFetcherThreads(path);
}

void KMO_WindowBrowseLists::startAllCaches() {
  w.caches.startAllCaches();
}

void KMO_WindowBrowseLists::clearPager() {
  w.caches.clearPager();
}

bool KMO_WindowBrowseLists::waitForProcessing(int tries, int timeoutMs, const QString& message) {
  return w.caches.waitForProcessing(tries, timeoutMs, message, false, false);
}

kmo_browsing_t& KMO_WindowBrowseLists::browsing() {
  // Returns a reference and so has no empty answer: the opening road must exist before this is
  // called.
  return c.images().road()->browsing();
}

void KMO_WindowBrowseLists::clearFolderTreeWatcher() {
  // The tree and its monitor are reached through three pointers, and each may be null.
  if (w.foldersData && w.foldersData->tree && w.foldersData->tree->folderMonitor)
    w.foldersData->tree->folderMonitor->clearAll();
}

void KMO_WindowBrowseLists::openFixedList(const QFileInfoList& files, const QString& source, unsigned mode,
                                          unsigned sortCode) {
  w.late.openFixedList(files, source, mode, sortCode);
}

void KMO_WindowBrowseLists::rememberFolder(const QString& folder) {
  // Only announces the folder by the controller's signal; storing it is left to whoever is
  // connected.
  emit c.wantRememberFolder(folder);
}

bool KMO_WindowBrowseLists::actionEnabled(const QString& id) {
  // An unknown id yields a null action and counts as disabled, so CollectionHold neither disables
  // it nor enables it afterwards.
  QAction* action = w.keyact.action_map.value(id);
  return action && action->isEnabled();
}

void KMO_WindowBrowseLists::setActionEnabled(const QString& id, bool enabled) {
  w.actions.setActionEnabled(id, enabled);
}

bool KMO_WindowBrowseLists::exec(const KMO_MessageBox& box) {
  return w.late.windowServices().prompts.exec(box);
}

QString KMO_WindowBrowseLists::getOpenFileName(const QString& caption, const QString& dir, const QString& filter) {
  // Opens over the main window and with the read-only option, so the dialog offers no changes to
  // the folders it shows.
  return chooseOpenFile(&w.window, caption, dir, filter, QFileDialog::ReadOnly);
}

QString KMO_WindowBrowseLists::getExistingDirectory(const QString& caption, const QString& dir) {
  return w.late.windowServices().prompts.getExistingDirectory(caption, dir);
}
