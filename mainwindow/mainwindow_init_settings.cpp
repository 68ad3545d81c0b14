// Construction steps of the main window that set up logging, the window
// itself and what it derives from the preferences.
#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QLayout>
#include <QSettings>

#include "app/base/action_features.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "folders/base/kmo_collator.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/window_construction.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/creation_check.h"
#include "window/kmo_loggingthread.h"
#include "window/kmo_window_p.h"

namespace {

// Zero and negative values both count as off; 1 and anything larger count as on.
bool above0(const KMO_Prefs& prefs, const pref_key_t& key) {
  return prefInt(prefs, key) > 0;
}

}  // namespace

bool KMO_WindowConstruction::initLoggingThread() {
  // The thread has to be started first, since the pointer checked below is read from the logger's
  // static member afterwards.
  KMO_Logger::startThread();
  d->loggingThread = KMO_Logger::thread;
  if (!kmo_made(d->loggingThread, "logging thread")) return false;
  if (d->constructionArgs_.startupLogging) qDebug() << "STARTUP: Main window and splash created";
  return true;
}

bool KMO_WindowConstruction::initRawSwitch() {
  d->disableRawAllowed = true;
  // Counting starts at 1 because argv[0] is the program's name, and a null argv ends the loop at
  // once. The whole argument must match, ignoring case: "-EnableRaw" clears the flag,
  // "-enableraw=1" leaves it set.
  for (int i = 1; i < d->constructionArgs_.argc && d->constructionArgs_.argv; ++i)
    if (QString::fromUtf8(d->constructionArgs_.argv[i])
            .compare(QLatin1String("-enableraw"), Qt::CaseInsensitive) == 0)
      d->disableRawAllowed = false;
  return true;
}

bool KMO_WindowConstruction::initMargins() {
  q->setContentsMargins(0, 0, 0, 0);
  if (q->layout()) q->layout()->setContentsMargins(0, 0, 0, 0);
  q->setCursor(Qt::ArrowCursor);
  return true;
}

bool KMO_WindowConstruction::logMemorySize() {
  qDebug() << "Physical memory (MiB):" << KMO_Prefs::systemMemory() << "X64";
  return true;
}

bool KMO_WindowConstruction::initTitle() {
  q->setWindowTitle(QStringLiteral("Kelmora"));
  q->setMinimumSize(400, 300);
  return true;
}

bool KMO_WindowConstruction::initPrefs() {
  // The report is kept because showSplash later tests one of its bits.
  d->loadReport = d->prefs.loadPrefs();
  q->startupLog("STARTUP: Preferences loaded");
  qDebug() << "Color management:" << prefClamped(d->prefs, pref_key::ColorManagement);
  return true;
}

bool KMO_WindowConstruction::initFileTypes() {
  // This is a static member, so the choice holds for whatever reads the collator's flag, not for
  // this window alone.
  KMO_Collator::ignoreDashFlag = prefClamped(d->prefs, pref_key::IgnoreDashesOnFileSort);
  d->featureSet = quint32(makeFeaturesFromSettings(d->prefs));
  // The arguments are told apart by position only: four switches, then three texts. Two swapped
  // switches would still compile.
  file_type_detector::initExtTable(
      above0(d->prefs, pref_key::analyzeRGBFileContent), above0(d->prefs, pref_key::TIFFSupport),
      above0(d->prefs, pref_key::PNGSupport), above0(d->prefs, pref_key::HEICSupport),
      prefText(d->prefs, pref_key::AdditionalTIFFExts), prefText(d->prefs, pref_key::HEICExtensions),
      prefText(d->prefs, pref_key::TIFFKnownRAWs2));
  return true;
}

bool KMO_WindowConstruction::openLastUsed() {
  // The restore steps dereference this store without a test, so they may run only after this step
  // has returned true.
  d->lastUsed_ = std::make_unique<KMO_Settings>("LastUsed");
  return kmo_made(d->lastUsed_.get(), "interface-state store");
}

bool KMO_WindowConstruction::initExtInfo() {
  d->extInfo = ::buildFileExtData(d->prefs);
  return true;
}

bool KMO_WindowConstruction::initExifSettings() {
  // Loading comes first, because the assignments below replace two of the members with values from
  // the preferences.
  d->exifSettings.load();
  d->exifSettings.useGPS = above0(d->prefs, pref_key::UseGPSStatus);
  // The chosen GPS source counts only while UseXMP is on. With UseXMP at 0, a stored GPSDataSource
  // of 2 still ends up as 0.
  d->exifSettings.gpsDataSource =
      above0(d->prefs, pref_key::UseXMP) ? prefClamped(d->prefs, pref_key::GPSDataSource) : 0;
  return true;
}

bool KMO_WindowConstruction::initAVX2() {
  KMO_LifecycleController::setAVX2Switch(prefClamped(d->prefs, pref_key::UseAVX2));
  q->startupLog("STARTUP: exif settings loaded");
  return true;
}

bool KMO_WindowConstruction::initShortcuts() {
  KMO_Settings store;
  d->keyact.shortcuts.restoreFromSettings(store);
  // The index is rebuilt after the restore so that it covers the bindings just read.
  d->keyact.shortcuts.reindexActions();
  q->startupLog("STARTUP: shortcuts restored and reindexed");
  return true;
}

bool KMO_WindowConstruction::initDesktop() {
  // The desktop object belongs to QApplication, so the window only borrows the pointer and must
  // not delete it.
  d->desktop = QApplication::desktop();
  if (!kmo_made(d->desktop, "desktop query")) return false;
  q->startupLog("STARTUP: Desktop queried");
  return true;
}
