// Construction steps of the main window that set up logging, the window
// itself and what it derives from the preferences.
#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QLayout>
#include <QSettings>

#include "app/base/action_features.h"
#include "vocab/file_type_detector.h"
#include "vocab/pref_values.h"
#include "vocab/kmo_settings.h"
#include "mainwindow/kmo_loggingthread.h"
#include "mainwindow/kmo_mainwindow.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "folders/base/kmo_collator.h"
#include "lifecycle/lifecycle_controller.h"
#include "vocab/pref_keys.h"

namespace {

bool above0(const KMO_Prefs& prefs, const char* key) { return prefInt(prefs, key) > 0; }

}  // namespace

bool KMO_MainWindow::initLoggingThread() {
  KMO_Logger::startThread();
  loggingThread = KMO_Logger::thread;
  if (!made(loggingThread, "logging thread")) return false;
  if (constructionArgs_.startupLogging) qDebug() << "STARTUP: Main window and splash created";
  return true;
}

bool KMO_MainWindow::initRawSwitch() {
  disableRawAllowed = true;
  for (int i = 1; i < constructionArgs_.argc && constructionArgs_.argv; ++i)
    if (QString::fromUtf8(constructionArgs_.argv[i]).compare(QLatin1String("-enableraw"), Qt::CaseInsensitive) == 0)
      disableRawAllowed = false;
  return true;
}

bool KMO_MainWindow::initMargins() {
  setContentsMargins(0, 0, 0, 0);
  if (layout()) layout()->setContentsMargins(0, 0, 0, 0);
  setCursor(Qt::ArrowCursor);
  return true;
}

bool KMO_MainWindow::logMemorySize() {
  qDebug() << "Physical memory (MiB):" << KMO_Prefs::systemMemory() << "X64";
  return true;
}

bool KMO_MainWindow::initTitle() {
  setWindowTitle(QStringLiteral("Kelmora"));
  setMinimumSize(400, 300);
  return true;
}

bool KMO_MainWindow::initPrefs() {
  loadReport = prefs.loadPrefs();
  startupLog("STARTUP: Preferences loaded");
  qDebug() << "Color management:" << prefClamped(prefs, pref_key::ColorManagement);
  return true;
}

bool KMO_MainWindow::initFileTypes() {
  KMO_Collator::ignoreDashFlag = prefClamped(prefs, pref_key::IgnoreDashesOnFileSort);
  featureSet = quint32(makeFeaturesFromSettings(prefs));
  file_type_detector::initExtTable(above0(prefs, "analyzeRGBFileContent"), above0(prefs, "TIFFSupport"),
                                   above0(prefs, "PNGSupport"), above0(prefs, "HEICSupport"),
                                   prefText(prefs, pref_key::AdditionalTIFFExts),
                                   prefText(prefs, pref_key::HEICExtensions),
                                   prefText(prefs, pref_key::TIFFKnownRAWs2));
  return true;
}

bool KMO_MainWindow::openLastUsed() {
  lastUsed_ = std::make_unique<KMO_Settings>("LastUsed");
  return made(lastUsed_.get(), "interface-state store");
}

bool KMO_MainWindow::initExtInfo() {
  extInfo = ::buildFileExtData(prefs);
  return true;
}

bool KMO_MainWindow::initCopyMoveExtensions() {
  copyMoveExtensions = parseAdditionalExtensions(prefText(prefs, pref_key::AdditoinalCopyMoveExts));
  return true;
}

bool KMO_MainWindow::initExifSettings() {
  exifSettings.load();
  exifSettings.useGPS = above0(prefs, "UseGPSStatus");
  exifSettings.gpsDataSource = above0(prefs, "UseXMP") ? prefClamped(prefs, pref_key::GPSDataSource) : 0;
  return true;
}

bool KMO_MainWindow::initAVX2() {
  KMO_LifecycleController::setAVX2Switch(prefClamped(prefs, pref_key::UseAVX2));
  startupLog("STARTUP: exif settings loaded");
  return true;
}

bool KMO_MainWindow::initShortcuts() {
  KMO_Settings store;
  keyact.shortcuts.restoreFromSettings(store);
  keyact.shortcuts.reindexActions();
  startupLog("STARTUP: shortcuts restored and reindexed");
  return true;
}

bool KMO_MainWindow::initDesktop() {
  desktop = QApplication::desktop();
  if (!made(desktop, "desktop query")) return false;
  startupLog("STARTUP: Desktop queried");
  return true;
}
