#include "mainwindow/kmo_window_road_host.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "mainwindow/kmo_mainwindow.h"
#include "thumbnails/thumbnails_controller.h"
#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "browse/opening/base/kmo_message_box.h"
#include "browse/opening/base/kmo_opening_dispatch.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "fileops/fileops_controller.h"
#include "folders/file_dialogs.h"
#include "folders/folders_controller.h"
#include "metadata/kmo_metadata_decoder.h"
#include "mainwindow/base/kmo_processing_lock.h"
#include "render/kmo_scene.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/display_controller.h"
#include "views/windows_controller.h"

namespace {

QMessageBox::Icon boxIcon(KMO_MessageBox::Icon icon) {
  switch (icon) {
    case KMO_MessageBox::Warning: return QMessageBox::Warning;
    case KMO_MessageBox::Critical: return QMessageBox::Critical;
    default: return QMessageBox::Information;
  }
}

}  // namespace

int KMO_WindowRoadHost::intValue(const QString& key, int def) { return w.prefs.ints.value(key, def); }

QString KMO_WindowRoadHost::stringValue(const QString& key) { return w.prefs.strings.value(key); }

bool KMO_WindowRoadHost::exec(const KMO_MessageBox& box) {
  QMessageBox message(boxIcon(box.icon), box.title, box.text, QMessageBox::Ok, &w);
  message.setTextFormat(Qt::RichText);
  if (box.withCancel) {
    message.addButton(QMessageBox::Cancel);
    message.setDefaultButton(QMessageBox::Cancel);
    message.setEscapeButton(QMessageBox::Cancel);
  }
  if (!box.okText.isEmpty()) message.button(QMessageBox::Ok)->setText(box.okText);
  return message.exec() == QMessageBox::Ok;
}

QString KMO_WindowRoadHost::getOpenFileName(const QString& caption, const QString& dir, const QString& filter) {
  return _getOpenFilename(&w, caption, dir, filter, QFileDialog::Options());
}

QString KMO_WindowRoadHost::getExistingDirectory(const QString& caption, const QString& dir) {
  return _getFolder(&w, caption, dir, QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
}

extFileListInfo_t KMO_WindowRoadHost::buildFileExtData() { return ::buildFileExtData(w.prefs); }

browsingMode_t KMO_WindowRoadHost::browsingMode() {
  return w.openingRoad ? w.openingRoad->browsing().browsingMode : BrowseFolder;
}

// Of the menu entries that follow the folder and the current file, only the
// two special browse modes' are kept here: hot-folder mode needs a known
// folder and no list that spans folders, the slideshow a current folder.
void KMO_WindowRoadHost::currentFolderChanged(const QString& folder) {
  const browsingMode_t mode = browsingMode();
  setActionEnabled(QStringLiteral("HotfolderMode"),
                   !folder.isEmpty() && mode != BrowseSubfolders && mode != BrowseFixedList);
  followBrowsingMode(mode);
  w.foldersController()->markOpenFolder(folder);
}

void KMO_WindowRoadHost::fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count, unsigned flags) {
  w.fileOpsController()->fileMenuSetupOps(opts, path, noFiles, count, flags);
}

bool KMO_WindowRoadHost::gridShown() { return w.thumbnailsController()->gridShown(); }

void KMO_WindowRoadHost::switchGrid(bool grid, bool keepFile) {
  w.thumbnailsController()->switchGrid(grid, keepFile);
}

bool KMO_WindowRoadHost::gridVisible() const { return w.thumbnailsController()->gridShown(); }

bool KMO_WindowRoadHost::fullscreenChecked() {
  QAction* action = w.keyact.action_map.value(QStringLiteral("Fullscreen"));
  return action && action->isChecked();
}

void KMO_WindowRoadHost::raiseWindow() {
  w.activateWindow();
  w.raise();
}

void KMO_WindowRoadHost::setProcessCurrentDir(const QString& folder) { QDir::setCurrent(folder); }

bool KMO_WindowRoadHost::initialised() const { return w.initialised > 0; }

void KMO_WindowRoadHost::installFolderMonitor(const QString& path) {
  w.foldersController()->installFolderMonitor(path);
}

void KMO_WindowRoadHost::rememberFolder(const QString& folder) {
  w.foldersController()->rememberFolder(folder, 0);
}

void KMO_WindowRoadHost::rememberCurrentFile(const QString& path) {
  w.foldersController()->rememberCurrentFile(path, false);
}

Qt::KeyboardModifiers KMO_WindowRoadHost::keyboardModifiers() const { return QApplication::keyboardModifiers(); }

void KMO_WindowRoadHost::startAllCaches() { w.startAllCaches(); }

bool KMO_WindowRoadHost::isRaw(const QString& path, int tiffMode) { return w.isRaw(path, tiffMode); }

void KMO_WindowRoadHost::setActionEnabled(const QString& name, bool on) {
  QAction* action = w.keyact.action_map.value(name);
  if (action && action->isEnabled() != on) action->setEnabled(on);
}

int KMO_WindowRoadHost::startThumbQueue() { return w.thumbnailData && w.thumbnailData->startThumbQueue() ? 1 : 0; }

void KMO_WindowRoadHost::cleanupMissingFiles(const QString& folder, const DualFileInfoList& list) {
  if (w.thumbnailData) w.thumbnailData->decoder->cleanupMissingFiles(folder, list);
}

void KMO_WindowRoadHost::decodeFiles(const DualFileInfoList& list, unsigned mask, unsigned queueFlags) {
  if (w.thumbnailData) w.thumbnailData->decoder->decodeFiles(list, mask, queueFlags);
}

void KMO_WindowRoadHost::setActionChecked(const QString& name, bool checked) {
  QAction* action = w.keyact.action_map.value(name);
  if (action) action->setChecked(checked);
}

bool KMO_WindowRoadHost::singleFileControls() const { return (w.featureSet & 0x1) != 0; }

// The primary image window is repainted: its scene over the whole scene
// rectangle, the view and its GL viewport. Nothing once closing has begun.
void KMO_WindowRoadHost::updateAll() {
  if (w.initialised < 0 || !w.gui.viewGrid) return;
  if (KMO_Scene* scene = w.gui.viewGrid->scene(-1)) scene->update(scene->sceneRect());
  if (KMO_View* view = w.gui.viewGrid->view(-1)) {
    view->update();
    view->viewport()->update();
  }
}

void KMO_WindowRoadHost::processEventsBriefly() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
}

bool KMO_WindowRoadHost::shownImageScale(float* scale) const {
  *scale = w.gui.viewGrid->view(-1)->imageScaleFactor;
  return w.gui.viewGrid->scene(-1)->imageShown;
}

bool KMO_WindowRoadHost::anyImageHeld() const { return w.gui.viewGrid->scene(-1)->imageShown; }

float KMO_WindowRoadHost::pixelRatio() const { return w.zoomPixelScale; }

QPoint KMO_WindowRoadHost::cursorPosition() const { return QCursor::pos(); }

// The display controls follow the newly shown file.
void KMO_WindowRoadHost::setWBSB(bool keep) { w.displayController()->setWBSB(keep); }

void KMO_WindowRoadHost::turnOE() { w.displayController()->turnOE(); }

void KMO_WindowRoadHost::turnUE() { w.displayController()->turnUE(); }

void KMO_WindowRoadHost::contrastChange0() { w.displayController()->contrastChange(0); }

void KMO_WindowRoadHost::enableSingleFileProcessingActions() { w.enableSingleFileProcessingActions(); }

void KMO_WindowRoadHost::setJPEGRAWActions() { w.setJPEGRAWACtions(); }

void KMO_WindowRoadHost::checkMultiwindowFiles() { w.windowsController()->checkMultiwindowFiles(); }

// The selection commands act on the listed files: none while the list is
// empty. Deselect All comes back with the first checked file, not with the
// list, so it is only switched off here.
void KMO_WindowRoadHost::enableFilesSelectionActions(bool on) {
  for (const char* name : {"SelectAll", "InvertSelect", "SelectByRatingLabel"})
    setActionEnabled(QString::fromLatin1(name), on);
  if (!on) setActionEnabled(QStringLiteral("DeSelectAll"), false);
}

// The list of the undone record's folder has arrived: the undo that waited
// for it runs now.
void KMO_WindowRoadHost::undoLastOp() { w.fileOpsController()->undoLastOp(); }

// The opening road's call when another folder is opened.
void KMO_WindowRoadHost::clearUndoIfNeeded(const QString& folder) { w.fileOpsController()->clearUndoIfNeeded(folder); }

// The list that follows an undone move has arrived: the check marks and the
// current file of the undone record come back.
void KMO_WindowRoadHost::restoreUndoSelection(const QStringList&) {
  KMO_FileOpsController* fileOps = w.fileOpsController();
  fileOps->restoreUndoSelectionActive(fileOps->undoStack().undoneRecord);
}

// The sidecars that the settings ask to be written as soon as a file is shown.
void KMO_WindowRoadHost::writeRPPS(unsigned mask) { w.displayController()->writeRPPS(mask); }

void KMO_WindowRoadHost::writeFullXMP(unsigned restrictMask) { w.displayController()->writeFullXMP(restrictMask); }
