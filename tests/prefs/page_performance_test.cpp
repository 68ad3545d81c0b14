// The Performance, Thumbnail cache and Slow media pages: the bounds the
// machine sets, the chains of change slots, and the per-volume table's map.
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "folders/file_dialogs.h"
#include "prefs/kmo_prefs_dialog.h"

namespace {

struct Dialog {
  KMO_Prefs_Dialog d{nullptr};
  explicit Dialog(qint64 memoryGiB = 16, int threads = 8) {
    KMO_PrefsMachine m = d.machineFacts();
    m.memoryMiB = memoryGiB * 1024;
    m.idealThreads = threads;
    d.setMachine(m);
  }
  // Loads `ints` over the defaults as an opening does.
  void open(std::initializer_list<std::pair<const char*, qint32>> ints) {
    for (const auto& [key, value] : ints) d.prefs.ints[key] = value;
    d.initControls();
  }
  qint32 saved(const char* key) {
    d.controls2data();
    return d.prefs.ints.value(key, -12345);
  }
};

std::pair<int, int> range(const QSpinBox* box) { return {box->minimum(), box->maximum()}; }

TEST(PerformancePage, MemorySetsTheBoxesRanges) {
  {
    Dialog t(8);
    EXPECT_EQ(range(t.d.sbRawCacheSize), std::make_pair(2, 40));
    EXPECT_EQ(range(t.d.sbJpegCacheSize), std::make_pair(1, 50));
    EXPECT_EQ(range(t.d.sbPrefetchDepth), std::make_pair(1, 25));
    EXPECT_EQ(range(t.d.sbThumbCacheSize), std::make_pair(20, 500));
  }
  {
    Dialog t(32, 8);
    EXPECT_EQ(t.d.sbRawCacheSize->maximum(), 120);
    EXPECT_EQ(t.d.sbJpegCacheSize->maximum(), 130);
    EXPECT_EQ(t.d.sbPrefetchDepth->maximum(), 65);
    EXPECT_EQ(t.d.sbThumbCacheSize->maximum(), 2000);
    EXPECT_EQ(t.d.sbParallelPrefetch->maximum(), 16);  // twice the threads until a depth is loaded
    EXPECT_EQ(t.d.sbNetworkMeta->maximum(), 16);
    // The depth replaces the built maximum of the parallel counts.
    t.open({{"RawCacheSize2", 60}, {"JpegCacheSize2", 60}, {"PrefetchDepth2", 30}});
    EXPECT_EQ(t.d.sbParallelPrefetch->maximum(), 30);
    EXPECT_EQ(t.d.sbAutoExtendTo->maximum(), 30);
    EXPECT_EQ(t.d.sbNetworkMeta->maximum(), 16);
  }
}

TEST(PerformancePage, SmallerCachesClampTheDepthAndTheParallelCounts) {
  Dialog t;
  t.open({{"RawCacheSize2", 12}, {"JpegCacheSize2", 20}, {"PrefetchDepth2", 9}, {"ParallelPrefetchGeneric", 4}});
  ASSERT_EQ(t.d.sbPrefetchDepth->value(), 9);
  t.d.sbJpegCacheSize->setValue(10);
  EXPECT_EQ(t.d.sbPrefetchDepth->maximum(), 6);
  EXPECT_EQ(t.d.sbPrefetchDepth->value(), 6);
  for (const QSpinBox* box : {t.d.sbParallelPrefetch, t.d.sbAutoExtendTo, t.d.sbRemovablePrefetch,
                              t.d.sbNetworkPrefetch})
    EXPECT_EQ(box->maximum(), 6);
  EXPECT_EQ(t.d.prefixList.data(QModelIndex(), KMO_Prefix_list::MaxFilePrefetchRole).toInt(), 6);
  EXPECT_EQ(t.saved("PrefetchDepth2"), 6);
}

TEST(PerformancePage, DepthOfOneDisablesIdlePrefetchButKeepsTheLoadedMode) {
  Dialog t;
  t.open({{"PrefetchDepth2", 1}, {"ParallelPrefetchOnIdle", 2}});
  EXPECT_FALSE(t.d.comboPrefetchOnIdle->isEnabled());
  EXPECT_EQ(t.d.comboPrefetchOnIdle->currentIndex(), 2);
  EXPECT_EQ(t.saved("ParallelPrefetchOnIdle"), 2);

  t.d.sbPrefetchDepth->setValue(2);
  EXPECT_TRUE(t.d.comboPrefetchOnIdle->isEnabled());
  EXPECT_EQ(t.d.comboPrefetchOnIdle->currentIndex(), 2);
  t.d.sbPrefetchDepth->setValue(1);
  EXPECT_EQ(t.d.comboPrefetchOnIdle->currentIndex(), 0);
}

TEST(PerformancePage, ParallelAboveTheExtendedCountStopsExtending) {
  Dialog t;
  t.open({{"PrefetchDepth2", 12},
          {"ParallelPrefetchGeneric", 2},
          {"ParallelPrefetchGenericExtendEnable", 1},
          {"ParallelPrefetchGenericExtendTo", 4}});
  ASSERT_TRUE(t.d.cbAutoExtend->isChecked());
  EXPECT_TRUE(t.d.sbAutoExtendTo->isEnabled());
  t.d.sbParallelPrefetch->setValue(5);
  EXPECT_FALSE(t.d.cbAutoExtend->isChecked());
  EXPECT_FALSE(t.d.sbAutoExtendTo->isEnabled());
  t.d.sbParallelPrefetch->setValue(3);
  EXPECT_FALSE(t.d.cbAutoExtend->isChecked());
  EXPECT_EQ(t.saved("ParallelPrefetchGenericExtendEnable"), 0);
}

TEST(PerformancePage, SizeLimitsAreBoundedAndTied) {
  Dialog t;
  t.open({{"MaxJPEGMpix", 802}, {"MaxRAWMpix", 2}, {"MaxTIFFMpix", 40}, {"MaxTIFFPreviewMpix", 60}});
  EXPECT_EQ(t.d.sbMaxJPEGMpix->value(), 800);
  EXPECT_EQ(t.d.sbMaxRAWMpix->value(), 4);
  EXPECT_EQ(t.d.sbMaxTIFFMpix->value(), 60);
  EXPECT_EQ(t.d.sbMaxTIFFPreviewMpix->value(), 60);

  t.d.sbMaxPNGMpix->setValue(40);
  t.d.sbMaxPNGPreviewMpix->setValue(100);
  EXPECT_EQ(t.d.sbMaxPNGMpix->value(), 100);
  t.d.sbMaxPNGMpix->setValue(60);
  EXPECT_EQ(t.d.sbMaxPNGPreviewMpix->value(), 60);
  EXPECT_EQ(t.saved("MaxPNGPreviewMpix"), 60);
  EXPECT_EQ(t.saved("MaxJPEGMpix"), 800);
}

TEST(ThumbnailCachePage, LargestThumbnailsAreNeverStoredUncompressed) {
  Dialog t;
  t.open({{"ThumbnailDatabaseThumbSize", 0}, {"ThumbnailDatabaseThumbCompression", 0}});
  EXPECT_EQ(t.d.comboThumbDBCompression->currentIndex(), 1);
  EXPECT_EQ(t.saved("ThumbnailDatabaseThumbCompression"), 1);

  t.open({{"ThumbnailDatabaseThumbSize", 1}, {"ThumbnailDatabaseThumbCompression", 0}});
  t.d.comboThumbDBStoredSize->setCurrentIndex(0);
  EXPECT_EQ(t.d.comboThumbDBCompression->currentIndex(), 1);
  t.d.comboThumbDBCompression->setCurrentIndex(0);  // chosen afterwards: accepted
  EXPECT_EQ(t.saved("ThumbnailDatabaseThumbCompression"), 0);
}

TEST(SlowMediaPage, LimitsFeedTheVolumeDefaults) {
  Dialog t;
  t.open({{"PrefetchDepth2", 12},
          {"ThumbnailPrefetchThreads2", 6},
          {"ParallelPrefetchGeneric", 4},
          {"ParallelPrefetchGenericExtendEnable", 0},
          {"ParallelPrefetchRemovableLimit", 1},
          {"ParallelPrefetchRemovableValue", 2},
          {"ParallelPrefetchNetworkLimit", 0},
          {"ParallelPrefetchNetworkValue", 3},
          {"MetadataFetchNetworkLimit", 1},
          {"MetadataFetchNetworkValue", 5}});
  const KMO_Prefix_list& map = t.d.prefixList;
  EXPECT_TRUE(t.d.cbRemovablePrefetchLimit->isChecked());
  EXPECT_FALSE(t.d.cbNetworkPrefetchLimit->isChecked());
  EXPECT_FALSE(t.d.sbNetworkPrefetch->isEnabled());
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveRemovable), 2);
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveNetwork), 4);  // not limited: the general count
  EXPECT_EQ(map.defaultThumbnailPrefetch(KMO_DriveNetwork), 5);

  // Unticking the network thumbnail limit maps it to "not limited".
  t.d.cbNetworkMetaLimit->setChecked(false);
  EXPECT_FALSE(t.d.sbNetworkMeta->isEnabled());
  EXPECT_EQ(map.defaultThumbnailPrefetch(KMO_DriveNetwork), 6);
  // The removable file limit moves only the removable and optical defaults.
  t.d.sbRemovablePrefetch->setValue(3);
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveOptical), 3);
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveNetwork), 4);
  t.d.sbThumbThreads->setValue(7);
  EXPECT_EQ(map.defaultThumbnailPrefetch(KMO_DriveNetwork), 7);

  // A smaller depth bounds the file limits only.
  t.d.sbPrefetchDepth->setValue(3);
  EXPECT_EQ(t.d.sbRemovablePrefetch->maximum(), 3);
  EXPECT_EQ(t.d.sbNetworkPrefetch->maximum(), 3);
  EXPECT_EQ(t.d.sbRemovableMeta->maximum(), 16);
}

TEST(SlowMediaPage, AddCustomPrefixAddsARowWithTheDefaultsOfItsDriveType) {
  Dialog t;
  t.open({{"PrefetchDepth2", 12},
          {"ParallelPrefetchNetworkLimit", 1},
          {"ParallelPrefetchNetworkValue", 2},
          {"MetadataFetchNetworkLimit", 1},
          {"MetadataFetchNetworkValue", 3}});
  QString answer;
  QString caption;
  kmoFileDialogs().folder = [&](QWidget*, const QString& c, const QString&, QFileDialog::Options) {
    caption = c;
    return answer;
  };
  t.d.volumeTypeOf = [](const QString& path) { return path.startsWith("/mnt/") ? 3 : 1; };

  t.d.selectFolderForSpecial();  // cancelled
  EXPECT_EQ(t.d.prefixList.rowCount(), 0);
  EXPECT_EQ(caption, "Select folder for special settings");

  answer = "/mnt/share/photos";
  t.d.selectFolderForSpecial();
  ASSERT_EQ(t.d.prefixList.rowCount(), 1);
  const QList<KMO_VolumeSettings> rows = t.d.prefixList.getData();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].volume, "/mnt/share/photos");
  EXPECT_EQ(rows[0].filePrefetch, 2);
  EXPECT_EQ(rows[0].thumbPrefetch, 3);
  kmoFileDialogs() = {};
}

}  // namespace
