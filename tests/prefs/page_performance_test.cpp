// The Performance, Thumbnail cache and Slow media pages: the bounds the
// machine sets, the chains of change slots, and the per-volume table's map.
#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "folders/file_dialogs.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_performance.h"

namespace {

// Builds a preferences dialog for a machine of chosen memory and thread count, so expected ranges
// don't depend on the host. The constructor sets the machine before a test loads preferences; open
// then fills the widgets, the test changes them, and saved writes them back to d.prefs. Both
// directions share d.prefs, so values left by one open or saved call are still there for the next.
struct Dialog {
  KMO_Prefs_Dialog d{nullptr};
  explicit Dialog(qint64 memoryGiB = 16, int threads = 8) {
    // Starting from the dialog's own facts overrides memory and threads alone and leaves the other
    // fields as they were. The default 16 GiB becomes 16 * 1024 = 16384 MiB.
    KMO_PrefsMachine m = d.machineFacts();
    m.memoryMiB = memoryGiB * 1024;
    m.idealThreads = threads;
    d.setMachine(m);
  }
  // Loads `ints` over the defaults as an opening does.
  void open(std::initializer_list<std::pair<const char*, qint32>> ints) {
    // Keys not listed keep the value they already have, so a second open on the same Dialog builds
    // on the first.
    for (const auto& [key, value] : ints) d.prefs.ints[pref_key_t(key)] = value;
    d.initControls();
  }
  // Runs controls2data before reading, so the result is what the widgets would store, not what
  // open put in. An absent key gives -12345, which cannot be mistaken for an expected 0 or 1.
  qint32 saved(const char* key) {
    d.controls2data();
    return d.prefs.ints.value(key, -12345);
  }
};

// Returning both ends as a pair lets one comparison check them and lets a failure print both.
std::pair<int, int> range(const QSpinBox* box) { return {box->minimum(), box->maximum()}; }

TEST(PerformancePage, MemorySetsTheBoxesRanges) {
  {
    // There is no open call in this block, so the ranges come from the machine facts and not from
    // loaded preferences.
    Dialog t(8);
    EXPECT_EQ(range(t.d.page<KMO_PrefsPagePerformance>()->sbRawCacheSize), std::make_pair(2, 40));
    EXPECT_EQ(range(t.d.page<KMO_PrefsPagePerformance>()->sbJpegCacheSize), std::make_pair(1, 50));
    EXPECT_EQ(range(t.d.page<KMO_PrefsPagePerformance>()->sbPrefetchDepth), std::make_pair(1, 25));
    EXPECT_EQ(range(t.d.page<KMO_PrefsPagePerformance>()->sbThumbCacheSize), std::make_pair(20, 500));
  }
  {
    Dialog t(32, 8);
    EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbRawCacheSize->maximum(), 120);
    EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbJpegCacheSize->maximum(), 130);
    EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbPrefetchDepth->maximum(), 65);
    EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbThumbCacheSize->maximum(), 2000);
    EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbParallelPrefetch->maximum(),
              16);  // twice the threads until a depth is loaded
    EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbNetworkMeta->maximum(), 16);
    // The depth replaces the built maximum of the parallel counts.
    t.open({{"RawCacheSize2", 60}, {"JpegCacheSize2", 60}, {"PrefetchDepth2", 30}});
    // Loading a depth of 30 lifts this maximum from 2 * 8 = 16 to 30.
    EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbParallelPrefetch->maximum(), 30);
    EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbAutoExtendTo->maximum(), 30);
    // The thumbnail side is not tied to the depth and stays at twice the threads.
    EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbNetworkMeta->maximum(), 16);
  }
}

// Every box the machine bounds, as built on two machines: its least and
// its greatest value.
TEST(PerformancePage, EveryBoundedBoxTakesItsMachinesRange) {
  // The last four fields are the expected maxima for that machine. With 3 and 8 threads the
  // parallel maximum must be 6 and 16, so a box that ignored the thread count would fail on one of
  // the two.
  struct Machine {
    qint64 memoryGiB;
    int threads;
    int raw, rgb, depth, thumbs;
  } machines[] = {{8, 3, 40, 50, 25, 500}, {32, 8, 120, 130, 65, 2000}};
  for (const Machine& m : machines) {
    SCOPED_TRACE(testing::Message() << m.memoryGiB << " GiB, " << m.threads << " threads");
    Dialog t(m.memoryGiB, m.threads);
    const KMO_PrefsPagePerformance& page = *t.d.page<KMO_PrefsPagePerformance>();
    const int threads = 2 * m.threads;
    // The least and greatest values are written out per box. The "extend to" box has 36 on both
    // machines, as its built maximum follows neither memory nor threads; a loaded depth replaces
    // it later.
    const std::tuple<const char*, const QSpinBox*, int, int> boxes[] = {
        {"raw cache", page.sbRawCacheSize, 2, m.raw},
        {"RGB cache", page.sbJpegCacheSize, 1, m.rgb},
        {"depth", page.sbPrefetchDepth, 1, m.depth},
        {"parallel", page.sbParallelPrefetch, 1, threads},
        {"extend to", page.sbAutoExtendTo, 1, 36},
        {"removable prefetch", page.sbRemovablePrefetch, 1, threads},
        {"removable metadata", page.sbRemovableMeta, 1, threads},
        {"network prefetch", page.sbNetworkPrefetch, 1, threads},
        {"network metadata", page.sbNetworkMeta, 1, threads},
        {"thumbnail cache", page.sbThumbCacheSize, 20, m.thumbs},
    };
    for (const auto& [name, box, least, most] : boxes) {
      // The assertion ends the test here, because range would dereference a null box.
      ASSERT_NE(box, nullptr) << name;
      EXPECT_EQ(range(box), std::make_pair(least, most)) << name;
    }
  }
}

// The expected depth maximum equals half the larger cache. After the change raw 12 exceeds JPEG
// 10, so it is 12 / 2 = 6; in the same way 50 / 2 = 25 on the 8 GiB machine.
TEST(PerformancePage, SmallerCachesClampTheDepthAndTheParallelCounts) {
  Dialog t;
  t.open({{"RawCacheSize2", 12}, {"JpegCacheSize2", 20}, {"PrefetchDepth2", 9}, {"ParallelPrefetchGeneric", 4}});
  // Proves that 9 survived loading, so the later 6 is due to the smaller cache and not to a clamp
  // in open.
  ASSERT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbPrefetchDepth->value(), 9);
  // One change runs down the chain: the cache lowers the depth's maximum, the spin box pulls its
  // value from 9 to 6, and the new depth bounds the parallel counts and the volume table.
  t.d.page<KMO_PrefsPagePerformance>()->sbJpegCacheSize->setValue(10);
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbPrefetchDepth->maximum(), 6);
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbPrefetchDepth->value(), 6);
  for (const QSpinBox* box : {t.d.page<KMO_PrefsPagePerformance>()->sbParallelPrefetch,
                              t.d.page<KMO_PrefsPagePerformance>()->sbAutoExtendTo,
                              t.d.page<KMO_PrefsPagePerformance>()->sbRemovablePrefetch,
                              t.d.page<KMO_PrefsPagePerformance>()->sbNetworkPrefetch})
    EXPECT_EQ(box->maximum(), 6);
  // The bound belongs to the whole table, so it is read with an invalid index and needs no row.
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()
                ->prefixList.data(QModelIndex(), KMO_Prefix_list::MaxFilePrefetchRole)
                .toInt(),
            6);
  EXPECT_EQ(t.saved("PrefetchDepth2"), 6);
}

// Loading and editing differ here. A loaded depth of 1 disables the idle mode but leaves the
// stored 2 in place, while a change of the depth down to 1 resets it to 0.
TEST(PerformancePage, DepthOfOneDisablesIdlePrefetchButKeepsTheLoadedMode) {
  Dialog t;
  t.open({{"PrefetchDepth2", 1}, {"ParallelPrefetchOnIdle", 2}});
  EXPECT_FALSE(t.d.page<KMO_PrefsPagePerformance>()->comboPrefetchOnIdle->isEnabled());
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->comboPrefetchOnIdle->currentIndex(), 2);
  // A disabled combo is still written back, so opening and saving at depth 1 does not lose the
  // mode.
  EXPECT_EQ(t.saved("ParallelPrefetchOnIdle"), 2);

  t.d.page<KMO_PrefsPagePerformance>()->sbPrefetchDepth->setValue(2);
  EXPECT_TRUE(t.d.page<KMO_PrefsPagePerformance>()->comboPrefetchOnIdle->isEnabled());
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->comboPrefetchOnIdle->currentIndex(), 2);
  // The depth goes from 2 to 1 as an edit, which is the case that clears the mode.
  t.d.page<KMO_PrefsPagePerformance>()->sbPrefetchDepth->setValue(1);
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->comboPrefetchOnIdle->currentIndex(), 0);
}

// While the count extends, a drive without its own limit prefetches the
// extended count; a parallel count changed within it keeps that default.
TEST(SlowMediaPage, AnUnlimitedDriveTakesTheExtendedCount) {
  Dialog t;
  t.open({{"PrefetchDepth2", 12},
          {"ParallelPrefetchGeneric", 2},
          {"ParallelPrefetchGenericExtendEnable", 1},
          {"ParallelPrefetchGenericExtendTo", 6},
          {"ParallelPrefetchNetworkLimit", 0},
          {"ParallelPrefetchRemovableLimit", 0}});
  // A reference to the page's own model, so the checks below see each later widget change.
  const KMO_Prefix_list& map = t.d.page<KMO_PrefsPagePerformance>()->prefixList;
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveNetwork), 6);
  // 3 is still below the extended count of 6, so extending stays on and the drive defaults stay at
  // 6.
  t.d.page<KMO_PrefsPagePerformance>()->sbParallelPrefetch->setValue(3);
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveNetwork), 6);
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveRemovable), 6);
  // Extending turned off, the parallel count itself applies.
  t.d.page<KMO_PrefsPagePerformance>()->cbAutoExtend->setChecked(false);
  // The result is the edited 3 and not the loaded 2, so the default is taken from the box's
  // current value.
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveNetwork), 3);
}

// Without extending, a drive without its own limit prefetches the parallel
// count as it is set, below and above the extended count alike.
TEST(SlowMediaPage, WithoutExtendingAnUnlimitedDriveTakesTheParallelCount) {
  Dialog t;
  t.open({{"PrefetchDepth2", 12},
          {"ParallelPrefetchGeneric", 2},
          {"ParallelPrefetchGenericExtendEnable", 0},
          {"ParallelPrefetchGenericExtendTo", 4},
          {"ParallelPrefetchNetworkLimit", 0},
          {"ParallelPrefetchRemovableLimit", 0}});
  auto* page = t.d.page<KMO_PrefsPagePerformance>();
  const KMO_Prefix_list& map = page->prefixList;
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveNetwork), 2);
  // The stored extended count is 4: 3 and 2 lie below it, 6 and 5 above. Each value differs from
  // the one before, since a spin box given its current value emits no valueChanged.
  for (const int parallel : {3, 6, 5, 2}) {
    SCOPED_TRACE(parallel);
    page->sbParallelPrefetch->setValue(parallel);
    EXPECT_FALSE(page->cbAutoExtend->isChecked());
    EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveNetwork), parallel);
    EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveRemovable), parallel);
  }
}

// The switch-off works one way. Raising the count to 5, above the extended 4, unticks the box;
// going back to 3 does not tick it again, and the stored switch becomes 0.
TEST(PerformancePage, ParallelAboveTheExtendedCountStopsExtending) {
  Dialog t;
  t.open({{"PrefetchDepth2", 12},
          {"ParallelPrefetchGeneric", 2},
          {"ParallelPrefetchGenericExtendEnable", 1},
          {"ParallelPrefetchGenericExtendTo", 4}});
  ASSERT_TRUE(t.d.page<KMO_PrefsPagePerformance>()->cbAutoExtend->isChecked());
  EXPECT_TRUE(t.d.page<KMO_PrefsPagePerformance>()->sbAutoExtendTo->isEnabled());
  t.d.page<KMO_PrefsPagePerformance>()->sbParallelPrefetch->setValue(5);
  EXPECT_FALSE(t.d.page<KMO_PrefsPagePerformance>()->cbAutoExtend->isChecked());
  EXPECT_FALSE(t.d.page<KMO_PrefsPagePerformance>()->sbAutoExtendTo->isEnabled());
  t.d.page<KMO_PrefsPagePerformance>()->sbParallelPrefetch->setValue(3);
  EXPECT_FALSE(t.d.page<KMO_PrefsPagePerformance>()->cbAutoExtend->isChecked());
  EXPECT_EQ(t.saved("ParallelPrefetchGenericExtendEnable"), 0);
}

// Loading clamps to the box range, 802 to 800 and 2 to 4. A file limit may not be below its
// thumbnail limit, so the TIFF pair 40 and 60 loads as 60 and 60.
TEST(PerformancePage, SizeLimitsAreBoundedAndTied) {
  Dialog t;
  t.open({{"MaxJPEGMpix", 802}, {"MaxRAWMpix", 2}, {"MaxTIFFMpix", 40}, {"MaxTIFFPreviewMpix", 60}});
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbMaxJPEGMpix->value(), 800);
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbMaxRAWMpix->value(), 4);
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbMaxTIFFMpix->value(), 60);
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbMaxTIFFPreviewMpix->value(), 60);

  t.d.page<KMO_PrefsPagePerformance>()->sbMaxPNGMpix->setValue(40);
  // In an edit the box just changed wins and the other follows: thumbnail 100 pulls the file limit
  // up from 40 to 100, then file 60 pulls the thumbnail limit down to 60.
  t.d.page<KMO_PrefsPagePerformance>()->sbMaxPNGPreviewMpix->setValue(100);
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbMaxPNGMpix->value(), 100);
  t.d.page<KMO_PrefsPagePerformance>()->sbMaxPNGMpix->setValue(60);
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbMaxPNGPreviewMpix->value(), 60);
  EXPECT_EQ(t.saved("MaxPNGPreviewMpix"), 60);
  EXPECT_EQ(t.saved("MaxJPEGMpix"), 800);
}

// Opening the page with a stored thumbnail limit above its single-file
// limit raises the file limit to it, for each format with a thumbnail limit;
// one below leaves both as stored.
TEST(PerformancePage, AStoredThumbnailLimitAboveItsFileLimitRaisesItOnOpening) {
  // Pointers to members let one loop reach each format's two boxes on a page that is created
  // later, inside the loop.
  const struct {
    const char *file, *thumbnail;
    QSpinBox* KMO_PrefsPagePerformance::*fileBox;
    QSpinBox* KMO_PrefsPagePerformance::*thumbnailBox;
  } formats[] = {{"MaxPNGMpix", "MaxPNGPreviewMpix", &KMO_PrefsPagePerformance::sbMaxPNGMpix,
                  &KMO_PrefsPagePerformance::sbMaxPNGPreviewMpix},
                 {"MaxTIFFMpix", "MaxTIFFPreviewMpix", &KMO_PrefsPagePerformance::sbMaxTIFFMpix,
                  &KMO_PrefsPagePerformance::sbMaxTIFFPreviewMpix},
                 {"MaxHEICMpix", "MaxHEICPreviewMpix", &KMO_PrefsPagePerformance::sbMaxHEICMpix,
                  &KMO_PrefsPagePerformance::sbMaxHEICPreviewMpix}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.file);
    // Each pair is the stored thumbnail limit and the file limit then shown, with 40 stored as the
    // file limit: 60 raises it to 60, 30 leaves it at 40.
    for (const auto& [stored, shown] : {std::pair{60, 60}, std::pair{30, 40}}) {
      // A new dialog per case keeps the limits of one case out of the next.
      Dialog t;
      t.open({{f.file, 40}, {f.thumbnail, stored}});
      KMO_PrefsPagePerformance* page = t.d.page<KMO_PrefsPagePerformance>();
      EXPECT_EQ((page->*f.fileBox)->value(), shown);
      EXPECT_EQ((page->*f.thumbnailBox)->value(), stored);
    }
  }
}

// The rule acts when a size of 0 is loaded or selected: compression 0 then moves to 1. It does not
// act when the compression itself is changed or saved, so a 0 picked afterwards is stored.
TEST(ThumbnailCachePage, LargestThumbnailsAreNeverStoredUncompressed) {
  Dialog t;
  t.open({{"ThumbnailDatabaseThumbSize", 0}, {"ThumbnailDatabaseThumbCompression", 0}});
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->comboThumbDBCompression->currentIndex(), 1);
  EXPECT_EQ(t.saved("ThumbnailDatabaseThumbCompression"), 1);

  // Size 1 permits compression 0, which sets up the second route, an edit of the size to 0.
  t.open({{"ThumbnailDatabaseThumbSize", 1}, {"ThumbnailDatabaseThumbCompression", 0}});
  t.d.page<KMO_PrefsPagePerformance>()->comboThumbDBStoredSize->setCurrentIndex(0);
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->comboThumbDBCompression->currentIndex(), 1);
  t.d.page<KMO_PrefsPagePerformance>()->comboThumbDBCompression->setCurrentIndex(
      0);  // chosen afterwards: accepted
  EXPECT_EQ(t.saved("ThumbnailDatabaseThumbCompression"), 0);
}

TEST(SlowMediaPage, LimitsFeedTheVolumeDefaults) {
  Dialog t;
  // Removable files and network thumbnails are limited, to 2 and 5. The network file limit is off,
  // so its stored 3 must not show up in the defaults; the general counts are 4 for files and 6 for
  // thumbnails.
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
  const KMO_Prefix_list& map = t.d.page<KMO_PrefsPagePerformance>()->prefixList;
  EXPECT_TRUE(t.d.page<KMO_PrefsPagePerformance>()->cbRemovablePrefetchLimit->isChecked());
  EXPECT_FALSE(t.d.page<KMO_PrefsPagePerformance>()->cbNetworkPrefetchLimit->isChecked());
  EXPECT_FALSE(t.d.page<KMO_PrefsPagePerformance>()->sbNetworkPrefetch->isEnabled());
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveRemovable), 2);
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveNetwork), 4);  // not limited: the general count
  EXPECT_EQ(map.defaultThumbnailPrefetch(KMO_DriveNetwork), 5);

  // Unticking the network thumbnail limit maps it to "not limited".
  t.d.page<KMO_PrefsPagePerformance>()->cbNetworkMetaLimit->setChecked(false);
  EXPECT_FALSE(t.d.page<KMO_PrefsPagePerformance>()->sbNetworkMeta->isEnabled());
  // Without its own limit the network drive falls back to the 6 thumbnail threads.
  EXPECT_EQ(map.defaultThumbnailPrefetch(KMO_DriveNetwork), 6);
  // The removable file limit moves only the removable and optical defaults.
  t.d.page<KMO_PrefsPagePerformance>()->sbRemovablePrefetch->setValue(3);
  // Optical drives share the removable limit and have none of their own here.
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveOptical), 3);
  EXPECT_EQ(map.defaultFilePrefetch(KMO_DriveNetwork), 4);
  t.d.page<KMO_PrefsPagePerformance>()->sbThumbThreads->setValue(7);
  // The unlimited default follows the thread count when that changes, from 6 to 7.
  EXPECT_EQ(map.defaultThumbnailPrefetch(KMO_DriveNetwork), 7);

  // A smaller depth bounds the file limits only.
  t.d.page<KMO_PrefsPagePerformance>()->sbPrefetchDepth->setValue(3);
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbRemovablePrefetch->maximum(), 3);
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbNetworkPrefetch->maximum(), 3);
  // Thumbnail limits keep the machine's bound of 2 * 8 = 16 although the depth is now 3.
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->sbRemovableMeta->maximum(), 16);
}

// Two replacements stand in for the outside world: the folder dialog returns answer, and
// volumeTypeOf decides the drive type from the path. The type then picks which limits the new row
// copies.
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
  // Set before the first selection so that no real mount is needed. Type 3 leads to the network
  // limits, which is why the row under /mnt/ gets 2 and 3.
  t.d.page<KMO_PrefsPagePerformance>()->volumeTypeOf = [](const QString& path) {
    return path.startsWith("/mnt/") ? 3 : 1;
  };

  // An empty answer adds no row, yet the caption check shows that the dialog was asked.
  t.d.page<KMO_PrefsPagePerformance>()->selectFolderForSpecial();  // cancelled
  EXPECT_EQ(t.d.page<KMO_PrefsPagePerformance>()->prefixList.rowCount(), 0);
  EXPECT_EQ(caption, "Select folder for special settings");

  answer = "/mnt/share/photos";
  t.d.page<KMO_PrefsPagePerformance>()->selectFolderForSpecial();
  // Stops the test if the row is missing, as the code below reads rows[0].
  ASSERT_EQ(t.d.page<KMO_PrefsPagePerformance>()->prefixList.rowCount(), 1);
  const QList<KMO_VolumeSettings> rows = t.d.page<KMO_PrefsPagePerformance>()->prefixList.getData();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].volume, "/mnt/share/photos");
  EXPECT_EQ(rows[0].filePrefetch, 2);
  EXPECT_EQ(rows[0].thumbPrefetch, 3);

  // On a long table the view goes back to the top, where the new row is.
  KMO_PrefsPagePerformance* page = t.d.page<KMO_PrefsPagePerformance>();
  // The table's page must be current and the dialog shown, so that the view is laid out and its
  // scroll bar gets a real range.
  t.d.pageStack->setCurrentIndex(23);
  t.d.show();
  for (int i = 0; i < 40; ++i) {
    answer = QStringLiteral("/data/volume%1").arg(i);
    page->selectFolderForSpecial();
  }
  QScrollBar* bar = page->prefixView->verticalScrollBar();
  // If the rows did fit, the bar could stand nowhere but at 0 and the last check would prove
  // nothing.
  ASSERT_GT(bar->maximum(), 0);
  // Scrolling to the end first means that the final 0 must come from adding the row.
  bar->setValue(bar->maximum());
  answer = "/data/newest";
  page->selectFolderForSpecial();
  EXPECT_EQ(page->prefixList.getData().first().volume, "/data/newest");
  EXPECT_EQ(bar->value(), 0);
  // The hook is shared by the whole program and its lambda refers to the locals answer and
  // caption, so it must be cleared before they go out of scope.
  kmoFileDialogs() = {};
}

}  // namespace
