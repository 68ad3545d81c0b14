/*
 * Answers the questions and requests of the volume, favourites, recent list and selection file
 * logic from the main window's members. The logic decides what to do and calls these methods; they
 * read window state, show boxes or pass the request on. Parts of the window may be absent, so most
 * methods test for them and then answer with an empty value or do nothing. Dialogs here are modal
 * and return only once the user has answered.
 */
#include "folders/window_folder_commands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QTimer>

#include "vocab/pref_values.h"
#include "app/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "vocab/kmo_settings.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/base/kmo_folder_opening.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/file_dialogs.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "mainwindow/base/kmo_processing_lock.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_xmp_feedback.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_selection_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

KMO_WindowFolderCommands::KMO_WindowFolderCommands(KMO_MainWindow& window) : w(window) {}

// A key that was never stored reads as 0, which the tests for "above 0" take as switched off.
int KMO_WindowFolderCommands::intPref(const QString& key) { return w.prefs.ints.value(key, 0); }

QString KMO_WindowFolderCommands::stringPref(const QString& key) { return w.prefs.strings.value(key); }

// The current folder wins; the requested one stands in while no current folder is set. With "" and
// "/a" the answer is "/a", with "/b" and "/a" it is "/b".
QString KMO_WindowFolderCommands::shownFolder() {
  const QString folder = currentFolder();
  return folder.isEmpty() ? requestedFolder() : folder;
}

void KMO_WindowFolderCommands::styleBox(QWidget* box) {
  if (intPref(QStringLiteral("DialogsFont")) > 0) box->setStyleSheet(w.style.dialogStyle);
}

void KMO_WindowFolderCommands::markFolderInTree(const QString& folder) {
  KMO_FileSystemTree* tree = w.foldersData ? w.foldersData->tree : nullptr;
  // A tree that has not been started is left alone, so marking does not set it going.
  if (!tree || !tree->started) return;
  const QModelIndex index = tree->fileIndex(folder);
  // A folder the tree cannot find leaves the present mark where it is.
  if (!index.isValid()) return;
  // Marking never opens the folder again.
  KMO_DirView* view = w.foldersData->view;
  const bool blocked = view->blockSignals(true);
  view->setCurrentIndex(index);
  view->scrollTo(index);
  // Puts back the earlier state instead of plain false, so an outer block of the view's signals
  // stays in force.
  view->blockSignals(blocked);
}

// ---- volumes ----

int KMO_WindowFolderCommands::runState() { return w.initialised; }

QString KMO_WindowFolderCommands::currentFile() {
  return w.openingRoad ? w.openingRoad->state().currentFile : QString();
}

QString KMO_WindowFolderCommands::currentFolder() {
  return w.openingRoad ? w.openingRoad->state().currentFolder : QString();
}

// This is the openedFolder of the opening state, kept apart from currentFolder; unloading clears
// both.
QString KMO_WindowFolderCommands::requestedFolder() {
  return w.openingRoad ? w.openingRoad->state().openedFolder : QString();
}

// Returns true only for Ok; closing the box counts as a refusal. The three texts are filled in by
// one arg() call, so a percent sign in a folder name is not taken for a place marker. The extra
// text follows the word "folder" directly and has to bring its own leading space.
bool KMO_WindowFolderCommands::askOpen(const QString& volume, const QString& folder, const QString& extra) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Automated folder open"),
                  QStringLiteral("Removable Media at <b>%1</b> insertion detected.<p><font color=blue>Kelmora</font> "
                                 "will open <b>%2</b> folder%3<p>You may change this behavior/or turn this warning "
                                 "off in Preferences - Removable media")
                      .arg(native(volume), native(folder), extra),
                  QMessageBox::Ok | QMessageBox::Cancel, &w);
  styleBox(&box);
  return box.exec() == QMessageBox::Ok;
}

void KMO_WindowFolderCommands::openWithSubfolders(const QString& folder, int levels) {
  w.openFolderWithSubfolders_part2(folder, levels, true);
}

// Marking may quietly do nothing, for instance when the tree is not started; the folder is opened
// all the same.
void KMO_WindowFolderCommands::markAndOpenFolder(const QString& folder) {
  markFolderInTree(folder);
  if (w.openingRoad) w.openingRoad->folders().openThumbnailFolder_nowarn(folder);
}

void KMO_WindowFolderCommands::unloadImage(bool clearTreeMonitor) { w.unloadImageBase(clearTreeMonitor); }

// Reaches the cache through the thumbnails' decoder, and does nothing while either is absent.
void KMO_WindowFolderCommands::clearMetadataForVolume(const QString& volume) {
  if (w.thumbnailData && w.thumbnailData->decoder) w.thumbnailData->decoder->metadataCache().clearForVolume(volume);
}

// Drops the watches for one volume only, whereas unloadImageBase() can clear the whole monitor.
void KMO_WindowFolderCommands::clearTreeMonitorForFolder(const QString& volume) {
  KMO_FileSystemTree* tree = w.foldersData ? w.foldersData->tree : nullptr;
  if (tree && tree->started && tree->folderMonitor) tree->folderMonitor->clearForFolder(volume);
}

void KMO_WindowFolderCommands::collapseTree() {
  if (w.foldersData) w.foldersData->setRootFolder(true);
}

void KMO_WindowFolderCommands::refreshTree() {
  if (w.foldersData) w.foldersData->refreshFolders();
}

// The window holds the image caches, so the request goes there; it comes back to
// clearMetadataForVolume() for the metadata.
void KMO_WindowFolderCommands::clearCacheForVolume(const QString& volume) { w.clearCacheForVolume(volume); }

// Passes the same three values as unloadImageBase(), while releaseProcessingLock() passes false
// for the first.
void KMO_WindowFolderCommands::clearProcessingLocks() {
  if (w.openingRoad) w.openingRoad->lock().clearProcessingLocks_ex(true, false, false);
}

// The tree carries out the unmounting, so without one the request is dropped; hasTree() lets the
// caller find out beforehand.
void KMO_WindowFolderCommands::unmount(const QString& volume, const QString& fileToReopen) {
  if (KMO_FileSystemTree* tree = w.foldersData ? w.foldersData->tree : nullptr) tree->unmount(volume, fileToReopen);
}

bool KMO_WindowFolderCommands::hasTree() { return w.foldersData && w.foldersData->tree; }

void KMO_WindowFolderCommands::showEjectError(const QString& volume, const QString& message) {
  // The volume is shown with native separators in both the title and the text.
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Cannot eject %1").arg(native(volume)),
                  QStringLiteral("Cannot eject %1:<p>%2").arg(native(volume), message), QMessageBox::Ok, &w);
  styleBox(&box);
  box.exec();
}

// Uses the same opening route as a dropped file, with 0 as the last argument where
// openRecentEntry() passes another value.
void KMO_WindowFolderCommands::openFile(const QString& path) { w.openingController()->openDroppedFile(path, 0, 0); }

QString KMO_WindowFolderCommands::homeDir() { return KMO_MainWindow::getHomeDir(); }

QString KMO_WindowFolderCommands::processCurrentDir() { return QDir::currentPath(); }

// Affects the whole process, so relative paths used anywhere in it resolve differently afterwards.
void KMO_WindowFolderCommands::setProcessCurrentDir(const QString& folder) { QDir::setCurrent(folder); }

void KMO_WindowFolderCommands::log(const QString& line) { qDebug().noquote() << line; }

// ---- favourites ----

bool KMO_WindowFolderCommands::takeProcessingLock() {
  // The window's answer is returned unchanged: on false the caller must not go on with adding the
  // folder.
  return w.waitForProcessing(5, 5, QStringLiteral("addFolderToFavorites: File open in progress, folder add operation canceled"),
                             true, false);
}

// The counterpart of takeProcessingLock(), to be called once the folder has been added.
void KMO_WindowFolderCommands::releaseProcessingLock() {
  if (w.openingRoad) w.openingRoad->lock().clearProcessingLocks_ex(false, false, false);
}

void KMO_WindowFolderCommands::addToFavorites(const QString& folder) {
  if (!w.gui.foldersWindow) return;
  KMO_FavoritePanel* panel = w.gui.foldersWindow->favoritePanel;
  // The same folder moves to the top; one spelt in other letter case is
  // another favourite.
  QStringList list = panel->folderList();
  // Removing comes before prepending, or the new entry would go as well. Adding B to A, B, C gives
  // B, A, C, and a folder not yet listed simply goes in front.
  list.removeAll(folder);
  list.prepend(folder);
  panel->setFolderlist(list);
}

// Tells the favourites panel which folder is shown, which may be the requested one while no
// current folder is set.
void KMO_WindowFolderCommands::markShownFolder() {
  if (w.gui.foldersWindow) w.gui.foldersWindow->favoritePanel->currentFolderChanged(shownFolder());
}

// ---- recent lists ----

QStringList& KMO_WindowFolderCommands::recentFiles() { return w.recentFiles; }

// A reference to the window's own list: the caller edits it in place, and no setter tells the
// window. The caller therefore has to ask for the actions to be updated afterwards.
QStringList& KMO_WindowFolderCommands::recentFolders() { return w.recentFolders; }

void KMO_WindowFolderCommands::updateRecentFileActions() { w.updateRecentFileActions(); }

void KMO_WindowFolderCommands::updateRecentFolderActions() { w.updateRecentFolderActions(); }

// Without an opening road the mode reads as 0.
int KMO_WindowFolderCommands::browsingMode() {
  return w.openingRoad ? int(w.openingRoad->browsing().browsingMode) : 0;
}

void KMO_WindowFolderCommands::storeRecentFolders(const QStringList& folders) {
  KMO_Settings top;
  top.setValue(QStringLiteral("recentFolderList"), folders);
  // Written out at once, so the stored list does not wait for a later save of the settings.
  top.sync();
}

void KMO_WindowFolderCommands::showInformation(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, &w);
  styleBox(&box);
  box.exec();
}

void KMO_WindowFolderCommands::openRecentEntry(const QString& path) {
  w.openingController()->openDroppedFile(path, 0, 0x86);
}

// Folders take a separate route from files, with a flag value of their own.
void KMO_WindowFolderCommands::openRecentFolderEntry(const QString& path) {
  w.openingController()->openDroppedFolder(path, 0x11);
}

// ---- selection files ----

void KMO_WindowFolderCommands::setSelectionBusy(bool busy) {
  // The lock is a plain flag, not a counter: one call with false ends it however many calls with
  // true came before.
  if (w.thumbnailData && w.thumbnailData->model) w.thumbnailData->model->selectionLocked = busy;
}

// An empty list can mean no marked files or no thumbnails at all.
QStringList KMO_WindowFolderCommands::checkedFiles() {
  return w.thumbnailData && w.thumbnailData->model ? w.thumbnailData->model->checkedFilesList() : QStringList();
}

// Empty when there is no model, when the path is not listed, when the row has no path of its own,
// or when no paired path is stored. The caller cannot tell these apart.
QString KMO_WindowFolderCommands::pairedFile(const QString& path) {
  if (!w.thumbnailData || !w.thumbnailData->model) return QString();
  const QModelIndex index = w.thumbnailData->model->indexOfPath(path);
  if (!index.isValid()) return QString();
  if (index.data(TMR_PATH).toString().isEmpty()) return QString();
  return index.data(TMR_PAIRED_PATH).toString();
}

// The save dialog of the selection files: the program's own dialog, which
// does not ask before replacing (the command asks about appending).
QString KMO_WindowFolderCommands::askSaveName(const QString& title, const QString& folder) {
  QFileDialog dialog(&w, title, folder, w.extInfo.textfilefilter());
  dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog |
                    QFileDialog::DontUseCustomDirectoryIcons);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Cancelling and an accepted dialog without a file both give an empty name, which is the sign to
  // stop.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString KMO_WindowFolderCommands::askOpenName(const QString& title, const QString& folder) {
  return _getOpenFilename(&w, title, folder, w.extInfo.textfilefilter(), QFileDialog::ReadOnly);
}

KMO_SelectionFilesPort::existing_answer_t KMO_WindowFolderCommands::askExisting(const QString& path) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("File already exists"),
                  QStringLiteral("You've selected existing file %1<p>Do you wish to append selection to it or "
                                 "overwrite it")
                      .arg(native(path)),
                  QMessageBox::SaveAll | QMessageBox::Save | QMessageBox::Cancel, &w);
  // Two standard buttons are borrowed and given new captions. The result is still their standard
  // code, which the switch below turns into the port's answers.
  box.button(QMessageBox::SaveAll)->setText(QStringLiteral("Append"));
  box.button(QMessageBox::Save)->setText(QStringLiteral("Overwrite"));
  // Enter picks appending, the choice that keeps the file's present contents.
  box.setDefaultButton(QMessageBox::SaveAll);
  styleBox(&box);
  switch (box.exec()) {
    case QMessageBox::SaveAll:
      return Append;
    case QMessageBox::Save:
      return Overwrite;
    // Escape and closing the box end here, so the file is left as it is.
    default:
      return Cancel;
  }
}

void KMO_WindowFolderCommands::showWarning(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, &w);
  styleBox(&box);
  box.exec();
}

void KMO_WindowFolderCommands::showCritical(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, &w);
  styleBox(&box);
  box.exec();
}

QStringList KMO_WindowFolderCommands::readLines(const QString& path) { return w.readFilenamesFromFile(path); }

// Gives one entry per model row, in row order, so position 3 in the list is row 3. A row without a
// path adds an empty text and is not skipped.
QStringList KMO_WindowFolderCommands::listedFiles() {
  QStringList paths;
  KMO_ThumbModel* model = w.thumbnailData ? w.thumbnailData->model : nullptr;
  if (!model) return paths;
  for (int row = 0; row < model->rowCount(); ++row) paths << model->index(row, 0).data(TMR_PATH).toString();
  return paths;
}

// Replaces an active filter with default settings before a selection is loaded, keeping the old
// one in savedFilter.
void KMO_WindowFolderCommands::suspendFilterForLoad() {
  if (!w.openingRoad || !w.thumbnailData || !w.thumbnailData->model) return;
  KMO_FileListState& list = w.openingRoad->listState();
  // With no filter set nothing is saved, filtered again or announced, and an earlier savedFilter
  // stays untouched.
  if (list.currentFilter.isEmpty()) return;
  // Has to come before the next assignment, which overwrites the filter.
  list.savedFilter = list.currentFilter;
  list.currentFilter = filterSettings();
  // The window keeps a second copy of the filter, which has to change together with the one in the
  // list state.
  w.currentFilter = filterSettings();
  // The second argument tells whether files are marked: true for 3 marked files, false for 0.
  w.thumbnailData->folderStats.setFilterSettings(filterSettings(), w.thumbnailData->model->checkedCount() > 0);
  // Runs only after both copies and the folder statistics hold the new settings, so filtering does
  // not work with a mixture of old and new.
  w.doFilesFilter(0);
  if (KMO_XMP_Feedback* feedback = w.gui.xmpFeedback) {
    feedback->textLabel->setText(QStringLiteral("File filtering disabled: selection load"));
    feedback->show();
    // The label is also the timer's context object, so if it is destroyed within the 500 ms the
    // hiding is simply not carried out.
    QTimer::singleShot(500, feedback, &QWidget::hide);
  }
}

// Changes the marks in one go, with the selection model quiet meanwhile, in the same way as the
// window's select all and invert commands. The two flags go to the model as they are.
void KMO_WindowFolderCommands::markPaths(const QStringList& paths, bool load, bool relative) {
  thumbnail_data_t* thumbs = w.thumbnailData;
  if (!thumbs || !thumbs->model) return;
  const bool blocked = thumbs->selectionModel && thumbs->selectionModel->blockSignals(true);
  thumbs->model->setSelectionByPaths(paths, load, relative);
  if (thumbs->selectionModel) thumbs->selectionModel->blockSignals(blocked);
  // Comes after the signals are restored, and is needed to bring the selection model in line with
  // the new marks.
  thumbs->unlockSelectionSignals(true, true);
}
