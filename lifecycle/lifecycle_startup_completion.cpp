// The completion of the start-up and the restore slots it schedules.
#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QOpenGLWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include "app/base/startup_decisions.h"
#include "folders/kmo_folders.h"
#include "lifecycle/lifecycle_controller.h"
#include "metadata/kmo_thread_controller.h"
#include "render/kmo_scene.h"
#include "render/opengl_caps.h"
#include "services/kmo_file_list_service.h"
#include "services/kmo_image_service.h"
#include "services/layout_ports.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "widgets/kmo_tips.h"
#include "widgets/settings_bytes.h"
#include "window/shown_file.h"
#include "window/window_caches.h"

namespace {

// Must equal kDockLayoutVersion of the start-up steps: both restore the same stored bytes, and
// QMainWindow ignores a state whose number differs.
constexpr int kStartupDockLayoutVersion = 4;

}  // namespace

// Starts the metadata workers, then decides what the user sees first: a notice, the folders panel,
// the grid, or the folder or file given at start. It runs once the steps of programInit are over.
void KMO_LifecycleController::afterProgramInit(bool startupsHistory, qint64 startTime) {
  // Both times are wall-clock milliseconds, so a clock set during the start-up distorts the
  // figure.
  qDebug() << "STARTUP COMPLETED in" << QDateTime::currentMSecsSinceEpoch() - startTime << "msec";
  qDebug() << "FINAL Color management:" << prefClamped(parts_.prefs, pref_key::ColorManagement);
  if (parts_.gui.foldersWindow && parts_.gui.foldersWindow->shownByUser() &&
      parts_.gui.foldersWindow->isVisible())
    emit foldersPanelOpened();
  if (parts_.gui.gridContainer && parts_.gui.gridContainer->isVisible() && parts_.thumbnailData &&
      parts_.thumbnailData->gridView) {
    // The window is activated first, because a widget gets the keyboard in the active window.
    parts_.window.activateWindow();
    parts_.thumbnailData->gridView->setFocus(Qt::OtherFocusReason);
  }
  // The count follows from the preference and the number of threads the machine suits. The workers
  // start before the test for an opened folder below, so they run in that case too.
  const int workers = metadataWorkerCount(prefInt(parts_.prefs, pref_key::ThumbnailPrefetchThreads2),
                                          QThread::idealThreadCount());
  qDebug() << "Starting full mdecoder threads:" << workers;
  if (parts_.caches.threadController()) parts_.caches.threadController()->startThreads(THR_WORKER, workers);
  qDebug() << "Mdecoder threads started";
  // The metadata decoder's feeding timeline runs from its construction on.

  KMO_Settings lastUsed("LastUsed");
  // The result is used in two ways: as the view to show when no path was given, and to note that
  // the grid was left when a file is opened.
  const bool grid = startInGrid(prefInt(parts_.prefs, pref_key::StartInGridMode),
                                prefInt(parts_.prefs, pref_key::RememberGridMode),
                                lastUsed.value(QStringLiteral("MainWindowMode")).toBool());
  // A folder opened meanwhile (an open-document event) stands.
  if (parts_.images.folderOpenedSinceStart()) return;

  // Both preferences must agree: folders not disabled at start, and the panel wanted when no file
  // was passed.
  const bool foldersWanted = prefInt(parts_.prefs, pref_key::DisableFoldersOnStart) < 1 &&
                             prefInt(parts_.prefs, pref_key::OpenFoldersIfNoFilePassed) > 0;
  auto openFoldersPanel = [this, foldersWanted] {
    if (!foldersWanted || !parts_.gui.foldersWindow) return;
    parts_.gui.foldersWindow->setManualVisible(true);
    emit foldersPanelOpened();
  };
  // With a path and a start-up history, the notice and panel come first and the path is still
  // opened further down.
  if (startupPath_.isEmpty() || startupsHistory) {
    // Read before the switch, since the tips case writes this same key.
    const bool tipsWasOpened = lastUsed.contains(QStringLiteral("TipsWasOpened"));
    switch (startupNotice(parts_.late.loadReport(), parts_.gui.tips != nullptr,
                          prefInt(parts_.prefs, pref_key::TipsShowAtStartup), tipsWasOpened)) {
      case startup_notice_t::whatsNew:
        emit wantWhatsNew();
        break;
      case startup_notice_t::tips:
        emit wantTips();
        // Stored so that the next start knows the tips have been shown.
        lastUsed.setValue(QStringLiteral("TipsWasOpened"), 1);
        break;
      case startup_notice_t::tipsOff:
        parts_.prefs.setInt(pref_key::TipsShowAtStartup, 0);
        break;
      case startup_notice_t::none:
        break;
    }
    openFoldersPanel();
    if (startupPath_.isEmpty()) {
      parts_.fileList.switchGrid(grid, true);
      return;
    }
  }

  // The path is copied and then cleared, so it is opened a single time.
  const QString path = startupPath_;
  startupPath_.clear();
  parts_.shownFile.openingTimeStamp() = QDateTime::currentMSecsSinceEpoch();
  const QFileInfo info(path);
  if (info.isDir() && info.isReadable()) {
    // The view is switched before the folder opens, so the folder loads with the grid already
    // chosen.
    if (prefInt(parts_.prefs, pref_key::GridFolderBrowse) > 0) parts_.fileList.switchGrid(true, false);
    parts_.images.openStartupFolder(path);
  } else if (info.isFile() && info.isReadable()) {
    emit wantStartupFileOpened(path);
    QAction* back = parts_.keyact.action_map.value(QStringLiteral("ReturnFromSingleFullscreen"));
    // If the start would have shown the grid, the return steps are told it was left for this file.
    // The return action is enabled in both cases, provided it is in the map.
    if (grid) parts_.late.returnSteps().gridLeft();
    if (back) back->setEnabled(true);
  } else {
    // A path that is missing, unreadable, or neither file nor folder ends here: no error is shown,
    // and the folders panel opens if it is wanted.
    openFoldersPanel();
  }
}

// The delayed restore for full screen and maximized windows. It opens the settings itself, as the
// object used by programInit may be gone when the timer fires.
void KMO_LifecycleController::restoreStateSlot() {
  KMO_Settings lastUsed("LastUsed");
  parts_.window.restoreState(readSettingsBytes(lastUsed, QStringLiteral("dockWidgets")),
                             kStartupDockLayoutVersion);
  if (parts_.gui.foldersWindow && parts_.gui.foldersWindow->splitter)
    parts_.gui.foldersWindow->splitter->restoreState(
        readSettingsBytes(lastUsed, QStringLiteral("foldersSplitterSettings")));
  QTimer::singleShot(300, this, &KMO_LifecycleController::restorePanelsSlot);
}

// Puts floating panels back in their stored places if the preference demands it. An empty map ends
// the chain, so no second pass is scheduled.
void KMO_LifecycleController::restorePanelsSlot() {
  if (prefInt(parts_.prefs, pref_key::ForceRestoreFloatingPanels) <= 0) return;
  KMO_Settings lastUsed("LastUsed");
  const QMap<QString, QRect> floating = readSettingsRectMap(lastUsed, QStringLiteral("floatingDockWidgets"));
  if (floating.isEmpty()) return;
  parts_.gui.restoreFloatingGeometryMap(floating);
  // The same geometry is applied again after 300 ms, when the panels have had time to settle.
  QTimer::singleShot(300, this, &KMO_LifecycleController::restorePanelsSlot2);
}

// The second pass reads the map afresh from the settings. It tests no preference, since
// restorePanelsSlot did so before scheduling it.
void KMO_LifecycleController::restorePanelsSlot2() {
  KMO_Settings lastUsed("LastUsed");
  const QMap<QString, QRect> floating = readSettingsRectMap(lastUsed, QStringLiteral("floatingDockWidgets"));
  if (!floating.isEmpty()) parts_.gui.restoreFloatingGeometryMap(floating);
}

// The grid is tested first, so its capabilities are not read through a null pointer; without a
// grid the answer is false.
bool KMO_LifecycleController::GPURenderingPossible() {
  return parts_.gui.viewGrid && gpuRenderingPossible(prefInt(parts_.prefs, pref_key::GPUProcessing2),
                                                     prefInt(parts_.prefs, pref_key::GpuMemoryUsage),
                                                     parts_.gui.viewGrid->caps.floatTextures);
}
