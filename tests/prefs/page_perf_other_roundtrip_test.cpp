// Every control of the External Editors, Performance, Thumbnail cache, Slow
// media and Other pages carries its key through the dialog and the settings
// file unchanged.
#include <gtest/gtest.h>
#include <QSet>
#include <QWidget>

#include "prefs/kmo_pref_binding.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_external_editors.h"
#include "prefs/pages/page_performance.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace prefs_page_perf_other_roundtrip_test {

namespace {

// A value other than the default for every key of the pages, each one its
// control can show and the pages' rules keep (16 GiB, 8 threads).
const std::pair<const char*, qint32> intValues[] = {
    {"ExtProgCheckStart", 0},
    {"HighSpeedXTrans", 1},
    {"PentaxK32_4Shot", 1},
    {"HQThumbnails", 0},
    {"ThumbnailsAutoBright", 1},
    {"ThumbnailDecoderPriority", 2},
    {"RawCacheSize2", 30},
    {"JpegCacheSize2", 36},
    {"PrefetchDepth2", 12},
    {"ParallelPrefetchGeneric", 3},
    {"ParallelPrefetchGenericExtendEnable", 1},
    {"ParallelPrefetchGenericExtendTo", 7},
    {"ParallelPrefetchRemovableLimit", 0},
    {"ParallelPrefetchRemovableValue", 5},
    {"ParallelPrefetchNetworkLimit", 0},
    {"ParallelPrefetchNetworkValue", 4},
    {"ParallelPrefetchCountRAWJPEG", 0},
    {"ParallelPrefetchOnIdle", 2},
    {"MetadataFrefetchRemovableLimit", 0},
    {"MetadataFetchRemovableValue", 3},
    {"MetadataFetchNetworkLimit", 0},
    {"MetadataFetchNetworkValue", 5},
    {"VolumeSpecificSettingsEnable", 1},
    {"RemovableFolderMonitor", 1},
    {"NetworkFolderMonitor", 1},
    {"FlushCacheOnFolderRefresh", 1},
    {"RereadThumbnailsOnFileRefresh", 0},
    {"MaxJPEGMpix", 100},
    {"MaxRAWMpix", 200},
    {"MaxPNGMpix", 60},
    {"MaxPNGPreviewMpix", 24},
    {"MaxTIFFMpix", 120},
    {"MaxTIFFPreviewMpix", 48},
    {"MaxHEICMpix", 80},
    {"MaxHEICPreviewMpix", 20},
    {"ThumbnailPrefetch2", 120},
    {"ThumbnailCacheSize2", 420},
    {"ThumbnailPrefetchBack", 1},
    {"ThumbnailPrefetchThreads2", 6},
    {"MetadataCacheSize", 20050},
    {"p_ThumbnailDatabaseUse", 0},
    {"ThumbnailDatabaseSize", 2500},
    {"ThumbnailDatabaseThumbSize", 0},
    {"ThumbnailDatabaseFilesProcessing", 1},
    {"ThumbnailDatabaseThumbCompression", 2},
    {"ThumbnailDatabasePixMinProcTime", 1200},
    {"WriteRPPS", 1},
    {"ForceRPPSCreate", 1},
    {"RPPSG2Suppress", 1},
    {"DebugLog", 2},
    {"DebugLogUseFile", 1},
    {"DebugLogFileSyncWrite", 1},
    {"GlobalFoldersCheckStart", 0},
    {"SimpleFoldersHandling", 1},
    {"FoldersAutoRefresh", 0},
    {"analyzeRGBFileContent", 0},
    {"UpdatesCheckFrequency", 5},
};
const std::pair<const char*, const char*> stringValues[] = {
    {"p_ThumbnailDatabasePath", "/home/user/.cache/thumbs"},
    {"RPPSTemplate", "/home/user/templates/base.rpps"},
};

bool onPages(const KMO_Prefs_Dialog& dialog, const QWidget* control) {
  for (int section = 20; section <= 24; ++section)
    if (dialog.pages.at(section)->isAncestorOf(control)) return true;
  return false;
}

TEST(PrefsPages, EveryKeyOfThePerformanceEditorsAndOtherPagesRoundTripsThroughTheSettingsFile) {
  KMO_Prefs_Dialog dialog(nullptr);
  KMO_PrefsMachine m = dialog.machineFacts();
  m.memoryMiB = 16 * 1024;
  m.idealThreads = 8;
  dialog.setMachine(m);

  KMO_Prefs written;
  QMap<QString, qint32> ints;
  QMap<QString, QString> strings;
  for (const auto& [key, value] : intValues) ints[key] = value;
  for (const auto& [key, value] : stringValues) strings[key] = value;
  // Slot n holds a program; odd slots take batches, even ones a custom name.
  for (int n = 1; n <= KMO_PrefsPageExternalEditors::programSlots; ++n) {
    strings[QStringLiteral("ExternalProg%1").arg(n)] = QStringLiteral("/opt/prog%1/bin/run").arg(n);
    strings[QStringLiteral("ExternalProgCustomLabelString%1").arg(n)] =
        n % 2 ? QString() : QStringLiteral("Program %1").arg(n);
    ints[pref_key::pattern::ExternalProgBatchSupport.arg(n)] = n % 2;
    ints[pref_key::pattern::ExternalProgCustomLabelEnabled.arg(n)] = 1 - n % 2;
  }

  // The table names exactly the keys the pages bind.
  QSet<QString> bound, listed;
  for (const KMO_PrefBinding& row : dialog.bindingTable().rows())
    if (row.control && onPages(dialog, row.control)) bound << row.key;
  for (auto it = ints.cbegin(); it != ints.cend(); ++it) listed << it.key();
  for (auto it = strings.cbegin(); it != strings.cend(); ++it) listed << it.key();
  EXPECT_EQ(bound, listed);

  for (auto it = ints.cbegin(); it != ints.cend(); ++it) {
    ASSERT_TRUE(written.ints.contains(it.key())) << it.key().toStdString();
    written.ints[pref_key_t(it.key())] = it.value();
  }
  for (auto it = strings.cbegin(); it != strings.cend(); ++it)
    written.strings[pref_key_t(it.key())] = it.value();
  written.savePrefs();

  KMO_Prefs loaded;
  loaded.loadPrefs_ex(16 * 1024);
  dialog.prefs = loaded;
  dialog.initControls();
  dialog.prefs = KMO_Prefs();
  dialog.controls2data();
  dialog.prefs.savePrefs();

  KMO_Prefs reread;
  reread.loadPrefs_ex(16 * 1024);
  for (auto it = ints.cbegin(); it != ints.cend(); ++it)
    EXPECT_EQ(reread.ints.value(it.key()), it.value()) << it.key().toStdString();
  for (auto it = strings.cbegin(); it != strings.cend(); ++it) {
    // A name whose switch is off is not written from the control.
    if (it.key().startsWith("ExternalProgCustomLabelString") && it.value().isEmpty()) continue;
    EXPECT_EQ(reread.strings.value(it.key()), it.value()) << it.key().toStdString();
  }
}

}  // namespace
}  // namespace prefs_page_perf_other_roundtrip_test
