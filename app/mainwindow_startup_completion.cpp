// The completion of the start-up and the restore slots it schedules.
#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLWidget>
#include <QSplitter>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include "folders/folders_controller.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_values.h"
#include "app/base/startup_decisions.h"
#include "app/kmo_mainwindow.h"
#include "thumbnails/thumbnails_controller.h"
#include "help/help_controller.h"
#include "browse/opening/opening_controller.h"
#include "app/settings_bytes.h"
#include "folders/kmo_folders.h"
#include "metadata/kmo_thread_controller.h"
#include "mainwindow/kmo_tips.h"
#include "render/kmo_scene.h"
#include "render/opengl_caps.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"

// When not empty, this folder replaces the whole search in PDFsAndScriptsDir, and it is not
// checked for existence.
QString KMO_MainWindow::pdfsAndScriptsDirOverride;

namespace {

// Has to equal the version that startupWindowState uses, since both restore the same stored
// layout.
constexpr int kStartupDockLayoutVersion = 4;
// The data folder the application's documents and scripts are installed in.
const char kDataFolderName[] = "kelmora";

}  // namespace

// Starts the metadata workers, then decides what the user sees first: a notice, the folders panel,
// the grid, or the folder or file in startupPath. startTime is in milliseconds since the epoch,
// the same clock as the one it is subtracted from.
void KMO_MainWindow::afterProgramInit(bool startupsHistory, qint64 startTime) {
  qDebug() << "STARTUP COMPLETED in" << QDateTime::currentMSecsSinceEpoch() - startTime << "msec";
  qDebug() << "FINAL Color management:" << prefClamped(prefs, pref_key::ColorManagement);
  if (gui.foldersWindow && gui.foldersWindow->shownByUser() && gui.foldersWindow->isVisible())
    foldersController_->foldersOpened();
  if (gui.gridContainer && gui.gridContainer->isVisible() && thumbnailData && thumbnailData->gridView) {
    // Keyboard focus takes effect only in an active window, so the window is activated before the
    // grid view gets the focus.
    activateWindow();
    thumbnailData->gridView->setFocus(Qt::OtherFocusReason);
  }
  const int workers = metadataWorkerCount(prefInt(prefs, pref_key::ThumbnailPrefetchThreads2), QThread::idealThreadCount());
  qDebug() << "Starting full mdecoder threads:" << workers;
  if (threadController) threadController->startThreads(THR_WORKER, workers);
  qDebug() << "Mdecoder threads started";
  // The metadata decoder's feeding timeline runs from its construction on.

  KMO_Settings lastUsed("LastUsed");
  // Used twice below: as the mode to switch to when there is no path, and to decide whether a
  // single image returns to the grid.
  const bool grid = startInGrid(prefInt(prefs, pref_key::StartInGridMode), prefInt(prefs, pref_key::RememberGridMode),
                                lastUsed.value(QStringLiteral("MainWindowMode")).toBool());
  // A folder opened meanwhile (an open-document event) stands.
  if (folderOpenedSinceStart) return;

  const bool foldersWanted = prefInt(prefs, pref_key::DisableFoldersOnStart) < 1 && prefInt(prefs, pref_key::OpenFoldersIfNoFilePassed) > 0;
  auto openFoldersPanel = [this, foldersWanted] {
    if (!foldersWanted || !gui.foldersWindow) return;
    gui.foldersWindow->setManualVisible(true);
    foldersController_->foldersOpened();
  };
  // A path the user named skips the notices and goes straight to opening. A path taken from the
  // start-up preferences still lets them appear and is opened afterwards.
  if (startupPath.isEmpty() || startupsHistory) {
    const bool tipsWasOpened = lastUsed.contains(QStringLiteral("TipsWasOpened"));
    switch (startupNotice(loadReport, gui.tips != nullptr, prefInt(prefs, pref_key::TipsShowAtStartup), tipsWasOpened)) {
      case startup_notice_t::whatsNew:
        helpController_->showWhatsNew();
        break;
      case startup_notice_t::tips:
        helpController_->showTips();
        // Remembered in the settings, so that startupNotice can tell at the next start that the
        // tips were shown.
        lastUsed.setValue(QStringLiteral("TipsWasOpened"), 1);
        break;
      case startup_notice_t::tipsOff:
        prefs.setInt(pref_key::TipsShowAtStartup, 0);
        break;
      case startup_notice_t::none:
        break;
    }
    openFoldersPanel();
    // With nothing to open, start-up ends here in the chosen mode.
    if (startupPath.isEmpty()) {
      thumbnailsController_->switchGrid(grid, true);
      return;
    }
  }

  const QString path = startupPath;
  // The path is moved to a local and cleared, so it is used for one opening only.
  startupPath.clear();
  openingTimeStamp = QDateTime::currentMSecsSinceEpoch();
  const QFileInfo info(path);
  // A path that no longer exists or can't be read fails both tests and ends in the last branch,
  // which offers the folders panel instead.
  if (info.isDir() && info.isReadable()) {
    if (prefInt(prefs, pref_key::GridFolderBrowse) > 0) thumbnailsController_->switchGrid(true, false);
    openingController_->openDroppedFolder(path, 2);
  } else if (info.isFile() && info.isReadable()) {
    openingController_->openDroppedFile(path, -3, 7);
    QAction* back = keyact.action_map.value(QStringLiteral("ReturnFromSingleFullscreen"));
    if (grid) {
      // Removing before appending keeps the value 1 in the list once and at its end: 1, 2 becomes
      // 2, 1.
      returnModes.removeAll(1);
      returnModes.append(1);
      if (back) back->setText(QStringLiteral("Close Single image"));
    }
    if (back) back->setEnabled(true);
  } else {
    openFoldersPanel();
  }
}

// The delayed counterpart of the normal start's direct restore, used when the window starts
// maximised. The floating panels follow later, because restoring the dock state places panels as
// well and would undo their geometry.
void KMO_MainWindow::restoreStateSlot() {
  KMO_Settings lastUsed("LastUsed");
  restoreState(readSettingsBytes(lastUsed, QStringLiteral("dockWidgets")), kStartupDockLayoutVersion);
  if (gui.foldersWindow && gui.foldersWindow->splitter)
    gui.foldersWindow->splitter->restoreState(readSettingsBytes(lastUsed, QStringLiteral("foldersSplitterSettings")));
  QTimer::singleShot(300, this, &KMO_MainWindow::restorePanelsSlot);
}

// Runs only if the preference asks for it and rectangles were stored. It applies them and
// schedules a second pass.
void KMO_MainWindow::restorePanelsSlot() {
  if (prefInt(prefs, pref_key::ForceRestoreFloatingPanels) <= 0) return;
  KMO_Settings lastUsed("LastUsed");
  const QMap<QString, QRect> floating = readSettingsRectMap(lastUsed, QStringLiteral("floatingDockWidgets"));
  if (floating.isEmpty()) return;
  gui.restoreFloatingGeometryMap(floating);
  QTimer::singleShot(300, this, &KMO_MainWindow::restorePanelsSlot2);
}

// Applies the rectangles once more, for panels that were still being placed during the first pass.
// It schedules nothing, so the chain of timers ends here.
void KMO_MainWindow::restorePanelsSlot2() {
  KMO_Settings lastUsed("LastUsed");
  const QMap<QString, QRect> floating = readSettingsRectMap(lastUsed, QStringLiteral("floatingDockWidgets"));
  if (!floating.isEmpty()) gui.restoreFloatingGeometryMap(floating);
}

// Needs GPU processing switched on, a GpuMemoryUsage of at least 2 and float textures. The
// capabilities are known only once the graphics have started, so an earlier call can't give a
// final answer.
bool KMO_MainWindow::GPURenderingPossible() {
  if (prefInt(prefs, pref_key::GPUProcessing2) <= 0 || prefInt(prefs, pref_key::GpuMemoryUsage) <= 1) return false;
  return gui.viewGrid && gui.viewGrid->caps.floatTextures;
}

QDir KMO_MainWindow::PDFsAndScriptsDir() {
  if (!pdfsAndScriptsDirOverride.isEmpty()) return QDir(pdfsAndScriptsDirOverride);
  // The documents made with the program sit in "share/kelmora" beside its
  // folder, in the build tree and in an installation alike.
  const QDir beside(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") +
                    QString::fromLatin1(kDataFolderName));
  // canonicalPath resolves the ".." and any links, but gives an empty string for a missing folder,
  // hence the test first. A program in /opt/app/bin gets /opt/app/share/kelmora.
  if (beside.exists()) return QDir(beside.canonicalPath());
  // Gives an empty string when no such folder is found, and the QDir made from that stands for the
  // current directory.
  const QString installed = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                   QString::fromLatin1(kDataFolderName), QStandardPaths::LocateDirectory);
  return QDir(installed);
}
