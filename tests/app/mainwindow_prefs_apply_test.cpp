// An accepted preferences run on the window itself: the cache sizes reach
// the running raw-image cache, and the XMP configuration and EXIF settings
// are published again with new generations.
#include <gtest/gtest.h>

#include <QTimer>

#include "app/kmo_mainwindow.h"
#include "metadata/kmo_runtime_config.h"
#include "prefs/kmo_prefs_dialog.h"
#include "tests/support/log_capture.h"

namespace {

TEST(MainWindowPrefsApply, AcceptedCacheSizeResizesTheRawCacheAndPublishesKeysAgain) {
  KMO_MainWindow window;
  ASSERT_NE(window.prefsDialog, nullptr);
  window.prefs.setInt(QStringLiteral("RawCacheSize2"), 6);
  window.prefs.setInt(QStringLiteral("ExtProgCheckStart"), 0);
  window.prefs.setInt(QStringLiteral("GlobalFoldersCheckStart"), 0);
  const int xmpGeneration = KMO_RuntimeConfig::generation(GP_XMP_CONFIG);
  const int exifGeneration = KMO_RuntimeConfig::generation(GP_EXIF_SETTINGS);
  LogCapture log;
  // The dialog's copy is edited while it runs, then accepted.
  QTimer::singleShot(0, &window, [&window] {
    window.prefsDialog->prefs.setInt(QStringLiteral("RawCacheSize2"), 24);
    window.prefsDialog->prefs.setInt(QStringLiteral("UseXMP"), 1);
    window.prefsDialog->prefs.setInt(QStringLiteral("GPSDataSource"), 2);
    window.prefsDialog->accept();
  });
  window.showPreferencesSection(-1);
  // The cache grows or shrinks to 24 slots, whatever it held before.
  int resized = 0;
  for (const QString& line : LogCapture::lines())
    resized += line.contains(QLatin1String("Corvid cache")) && line.contains(QLatin1String(" to 24")) ? 1 : 0;
  EXPECT_EQ(resized, 1) << qPrintable(LogCapture::lines().join('\n'));
  EXPECT_EQ(KMO_RuntimeConfig::generation(GP_XMP_CONFIG), xmpGeneration + 1);
  EXPECT_EQ(KMO_RuntimeConfig::generation(GP_EXIF_SETTINGS), exifGeneration + 1);
  EXPECT_EQ(runtimeExifSettings().gpsDataSource, 2);
  EXPECT_EQ(runtimeXMPConfig().generation, window.xmpConfig.generation);
}

}  // namespace
