// Preferences accepted in the window's preferences dialog reach the running
// program: views, actions and sorting; the raw-image cache's size; the XMP
// configuration and EXIF settings published again with new generations.
#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>

#include "context/kmo_context.h"
#include "fileops/control/fileops_controller.h"
#include "folders/base/kmo_collator.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/kmo_runtime_config.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/kmo_prefs_dialog.h"
#include "tests/support/log_capture.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"

namespace {

// The metadata readers map label texts with the window's XMP configuration,
// so the window hands it over as soon as it is built, in the stored label
// style.
TEST(MainWindowPrefsApply, ConstructionPublishesTheXMPConfigurationOfTheStoredLabelStyle) {
  KMO_RuntimeConfig::instance().resetForTest();
  KMO_Settings("Prefs").setValue(pref_key::XmpLabelStyle, 2);
  {
    KMO_MainWindow window;
    const KMO_XMPWConfig published = runtimeXMPConfig();
    EXPECT_EQ(KMO_RuntimeConfig::generation(GP_XMP_CONFIG), 1);
    EXPECT_EQ(published.generation, window.root().xmpConfig.generation);
    EXPECT_EQ(published.labelStyle, 2);
    EXPECT_EQ(published.xmpLabels(), window.root().xmpConfig.xmpLabels());
    EXPECT_EQ(published.labelToValue(QStringLiteral("Good to Use")), 3);
    EXPECT_EQ(published.labelToValue(QStringLiteral("Blue")), 4);
  }
  KMO_Settings("Prefs").remove(pref_key::XmpLabelStyle);
}

TEST(MainWindowPrefsApply, AcceptedViewLogAndSortPreferencesTakeEffect) {
  KMO_MainWindow window;
  ASSERT_NE(window.prefsController()->dialog(), nullptr);
  ASSERT_NE(window.gui().viewGrid, nullptr);
  window.stateForTest().prefs.setInt(pref_key::DebugLog, 1);
  window.stateForTest().prefs.setInt(pref_key::IgnoreDashesOnFileSort, 0);
  const int dashFlag = KMO_Collator::ignoreDashFlag;
  window.context().listState().pendingWork.storeRelaxed(0);

  // The dialog's pages store their controls into its copy; then OK.
  QTimer::singleShot(0, window.prefsController()->dialog(), [&window] {
    KMO_Prefs& edited = window.prefsController()->dialog()->prefs;
    edited.setInt(pref_key::WheelDelta, 150);
    edited.setInt(pref_key::ZoomAndPanWithinVisibleArea, 1);
    edited.setInt(pref_key::DebugLog, 0);
    edited.setInt(pref_key::IgnoreDashesOnFileSort, 1);
    window.prefsController()->dialog()->accept();
  });
  KMO_PrefsDialogService& dialogService = *window.prefsController();
  dialogService.showPreferencesSection(-1);

  KMO_View* view = window.gui().viewGrid->view(-1);
  EXPECT_EQ(view->wheel.interval, 150);
  EXPECT_TRUE(view->panWithinVisibleArea);
  for (const char* id : {"DebugLog", "DebugLogFile"}) {
    const QAction* action = window.keyact().action_map.value(QLatin1String(id));
    ASSERT_NE(action, nullptr) << id;
    EXPECT_FALSE(action->isVisible()) << id;
    EXPECT_FALSE(action->isEnabled()) << id;
  }
  EXPECT_EQ(KMO_Collator::ignoreDashFlag, 1);
  EXPECT_NE(window.context().listState().pendingWork.loadAcquire() & 0x10u, 0u);

  KMO_Collator::ignoreDashFlag = dashFlag;
  KMO_Settings("Prefs").remove(QString());
}

// The companion files copied, moved and renamed with a file: the stored
// list from the start, the accepted one once the dialog closes.
TEST(MainWindowPrefsApply, AcceptedCompanionExtensionsReachTheFileCommands) {
  KMO_MainWindow window;
  ASSERT_NE(window.prefsController()->dialog(), nullptr);
  const KMO_CopyMoveCommands& fileOps = window.fileOpsController()->copyMove();
  EXPECT_EQ(fileOps.copyMoveExtensions().value(QStringLiteral("orf")), QStringList{QStringLiteral("ORI")});

  QTimer::singleShot(0, window.prefsController()->dialog(), [&window] {
    window.prefsController()->dialog()->prefs.strings[pref_key::AdditoinalCopyMoveExts] =
        QStringLiteral("NEF+XMP NEF+.dop");
    window.prefsController()->dialog()->accept();
  });
  KMO_PrefsDialogService& dialogService = *window.prefsController();
  dialogService.showPreferencesSection(-1);

  const QMap<QString, QStringList> expected{{QStringLiteral("nef"), {QStringLiteral("XMP"), QStringLiteral(".dop")}}};
  EXPECT_EQ(fileOps.copyMoveExtensions(), expected);
  KMO_Settings("Prefs").remove(QString());
}

TEST(MainWindowPrefsApply, AcceptedCacheSizeResizesTheRawCacheAndPublishesKeysAgain) {
  KMO_MainWindow window;
  ASSERT_NE(window.prefsController()->dialog(), nullptr);
  window.stateForTest().prefs.setInt(pref_key::RawCacheSize2, 6);
  window.stateForTest().prefs.setInt(pref_key::ExtProgCheckStart, 0);
  window.stateForTest().prefs.setInt(pref_key::GlobalFoldersCheckStart, 0);
  const int xmpGeneration = KMO_RuntimeConfig::generation(GP_XMP_CONFIG);
  const int exifGeneration = KMO_RuntimeConfig::generation(GP_EXIF_SETTINGS);
  const int readerGeneration = KMO_RuntimeConfig::generation(GP_METADATA_OPTIONS);
  const int thumbGeneration = KMO_RuntimeConfig::generation(GP_THUMB_OPTIONS);
  window.stateForTest().prefs.setInt(pref_key::HQThumbnails, 0);
  window.stateForTest().prefs.setInt(pref_key::ThumbnailsAutoBright, 0);
  LogCapture log;
  // The dialog's copy is edited while it runs, then accepted.
  QTimer::singleShot(0, &window, [&window] {
    window.prefsController()->dialog()->prefs.setInt(pref_key::RawCacheSize2, 24);
    window.prefsController()->dialog()->prefs.setInt(pref_key::UseXMP, 1);
    window.prefsController()->dialog()->prefs.setInt(pref_key::GPSDataSource, 2);
    window.prefsController()->dialog()->prefs.setInt(pref_key::HQThumbnails, 1);
    window.prefsController()->dialog()->prefs.setInt(pref_key::ThumbnailsAutoBright, 1);
    window.prefsController()->dialog()->accept();
  });
  KMO_PrefsDialogService& dialogService = *window.prefsController();
  dialogService.showPreferencesSection(-1);
  // The cache grows or shrinks to 24 slots, whatever it held before.
  int resized = 0;
  for (const QString& line : LogCapture::lines())
    resized += line.contains(QLatin1String("Corvid cache")) && line.contains(QLatin1String(" to 24")) ? 1 : 0;
  EXPECT_EQ(resized, 1) << qPrintable(LogCapture::lines().join('\n'));
  EXPECT_EQ(KMO_RuntimeConfig::generation(GP_XMP_CONFIG), xmpGeneration + 1);
  EXPECT_EQ(KMO_RuntimeConfig::generation(GP_EXIF_SETTINGS), exifGeneration + 1);
  EXPECT_EQ(runtimeExifSettings().gpsDataSource, 2);
  EXPECT_EQ(runtimeXMPConfig().generation, window.root().xmpConfig.generation);
  // The thumbnail readers' option words come with new generations too.
  EXPECT_GT(KMO_RuntimeConfig::generation(GP_METADATA_OPTIONS), readerGeneration);
  EXPECT_GT(KMO_RuntimeConfig::generation(GP_THUMB_OPTIONS), thumbGeneration);
  EXPECT_TRUE(KMO_RuntimeConfig::intValue(GP_METADATA_OPTIONS) & MDO_HQ_THUMBNAILS);
}

}  // namespace
