#include "app/kmo_window_road_host.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include "app/kmo_mainwindow.h"
#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_opening_dispatch.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "fileops/fileops_controller.h"
#include "folders/folders_controller.h"
#include "metadata/kmo_metadata_decoder.h"
#include "mainwindow/base/kmo_processing_lock.h"
#include "render/kmo_scene.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/display_controller.h"
#include "views/windows_controller.h"

browsingMode_t KMO_WindowRoadHost::browsingMode() {
  return w.openingRoad ? w.openingRoad->browsing().browsingMode : BrowseFolder;
}

void KMO_WindowRoadHost::fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count, unsigned flags) {
  w.fileOpsController()->fileMenuSetupOps(opts, path, noFiles, count, flags);
}

void KMO_WindowRoadHost::rememberFolder(const QString& folder) {
  w.foldersController()->rememberFolder(folder, 0);
}

void KMO_WindowRoadHost::setActionEnabled(const QString& name, bool on) {
  QAction* action = w.keyact.action_map.value(name);
  if (action && action->isEnabled() != on) action->setEnabled(on);
}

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

// The list that follows an undone move has arrived: the check marks and the
// current file of the undone record come back.
void KMO_WindowRoadHost::restoreUndoSelection(const QStringList&) {
  KMO_FileOpsController* fileOps = w.fileOpsController();
  fileOps->restoreUndoSelectionActive(fileOps->undoStack().undoneRecord);
}

