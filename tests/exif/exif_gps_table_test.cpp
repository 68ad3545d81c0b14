// The display table of an image, the GPS merge that picks its position, the
// panel rows built from it, and the formatters run from several threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "exif/exif_format.h"
#include "exif/exif_gps_table.h"
#include "exif/exif_panel_rows.h"
#include "exif/exif_pseudo_keys.h"
#include "exif/exif_window_settings.h"
#include "rawlib/corvid.h"
#include "tests/support/exif/exif_record_builder.h"

namespace {

using namespace kmo::test::exif;

// Zeroed first, so minutes and seconds are 0. Its latitude of 10 differs from the 48 of
// `recordWithPosition`, which lets a test see from one number whose position was taken. `parsed`
// false keeps the coordinates but marks them as unusable.
corvid_gps_info_t xmpPosition(bool parsed) {
  corvid_gps_info_t g{};
  g.latitude[0] = 10;
  g.longitude[0] = 20;
  g.latref = 'N';
  g.longref = 'E';
  g.gpsparsed = parsed ? 1 : 0;
  return g;
}

// The ISO tag makes the record count as non-empty, without which no GPS values are shown. The
// entry count and byte order are set to non-zero values so the merge test can see which of them
// survives.
EXIFInfo recordWithPosition() {
  EXIFInfo r;
  setInts(r, 0x8827, {100});
  r.ifd0EntryCount = 9;
  r.byteOrder = 0x4949;
  setPosition(r, {48, 51, 29}, 'N', {2, 17, 40}, 'E');
  return r;
}

ExifDisplayTable table(const EXIFInfo* record, const EXIFInfo* gps, ExifWindowSettings& s) {
  return formatExifDisplayTable(record, gps, s.items, s.lookup, s.prefixes, s.suffixes, s.useGPS);
}

TEST(ExifGpsTable, MergeTakesTheXmpPositionAsTheModeSays) {
  const EXIFInfo own = recordWithPosition();
  EXIFInfo none;
  setInts(none, 0x8827, {100});
  // Mode 0 keeps the record's own position, mode 1 takes the XMP one just where the record has
  // none, and 2 or a higher number such as 7 prefers XMP. An XMP position that was not parsed is
  // ignored in the modes tried with it, so {own, false, 2} stays at 48.
  struct Case {
    const EXIFInfo* source;
    bool parsed;
    int mode;
    float latitude;
  } cases[] = {
      {&own, true, 0, 48},  {&own, true, 1, 48},  {&own, true, 2, 10},  {&own, true, 7, 10},
      {&none, true, 0, 0},  {&none, true, 1, 10}, {&own, false, 2, 48}, {&none, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const EXIFInfo merged = mergeGPSToExif(*c.source, xmpPosition(c.parsed), c.mode);
    EXPECT_FLOAT_EQ(merged.gpsLatitude[0], c.latitude);
    EXPECT_EQ(merged.tags.size(), c.source->tags.size());
    // The byte order does not survive the merge: `own` starts with 0x4949 and still ends at 0.
    // Tags and the entry count do carry over.
    EXPECT_EQ(merged.byteOrder, 0);
  }
  const EXIFInfo merged = mergeGPSToExif(own, xmpPosition(true), 2);
  EXPECT_EQ(merged.ifd0EntryCount, 9);
  EXPECT_EQ(merged.gpsPresent, 1);
}

TEST(ExifGpsTable, XmpPositionShowsWhereTheRecordHasNone) {
  ExifWindowSettings s;
  EXIFInfo r;
  setInts(r, 0x8827, {100});
  r.gpsAltitude = 0;
  // Mode 1 suffices because `r` has no position of its own. The merged copy is passed as the GPS
  // record beside the unchanged `r`.
  const EXIFInfo gps = mergeGPSToExif(r, xmpPosition(true), 1);
  const ExifDisplayTable t = table(&r, &gps, s);
  EXPECT_EQ(t.values.value("GPSPosition"), QString::fromUtf8("10°0.00′N 20°0.00′E"));
  EXPECT_EQ(t.gpsKeyDMS, "GPSPosition");
  EXPECT_EQ(t.gpsKeyDecimal, "GPSPosition5");
  EXPECT_EQ(t.mapLink, "https://maps.google.com/maps?q=10,20&ll=10,20&z=14&hl=en");
  EXPECT_FALSE(t.values.contains("GPSAltitude"));

  // A GPS record without tags (only its XMP position) gives no GPS values.
  EXIFInfo empty;
  const EXIFInfo onlyXmp = mergeGPSToExif(empty, xmpPosition(true), 2);
  const ExifDisplayTable u = table(&r, &onlyXmp, s);
  EXPECT_FALSE(u.values.contains("GPSPosition"));
  EXPECT_TRUE(u.mapLink.isEmpty());
}

TEST(ExifGpsTable, ShortSummariesKeepTheirBlanks) {
  ExifWindowSettings s;
  EXIFInfo r;
  setReals(r, 0x829D, {2.8});
  const ExifDisplayTable t = table(&r, nullptr, s);
  // The leading blank stands where the exposure time would be. The short summary likewise keeps
  // two blanks around the absent compensation, unlike the panel's summary, which closes such gaps.
  EXPECT_EQ(t.exposurePair, " f/2.8");
  EXPECT_EQ(t.shortSummary, " f/2.8  @ISO");
  EXPECT_EQ(t.extraValue, 0);

  const ExifDisplayTable empty = table(&r, &r, s);
  EXPECT_TRUE(empty.gpsKeyDMS.isEmpty());
  EXIFInfo bare;
  EXPECT_TRUE(table(&bare, nullptr, s).exposurePair.isEmpty());
  EXPECT_TRUE(table(&bare, nullptr, s).shortSummary.isEmpty());
}

TEST(ExifGpsTable, CameraTextAndItsFallback) {
  ExifWindowSettings s;
  EXIFInfo r;
  setText(r, exif_key::Camera, "Model X");
  EXPECT_EQ(table(&r, nullptr, s).camera, "Model X");
  // Both camera tags are now present, and the raw library's text wins over the plain one.
  setText(r, exif_key::CameraFromCorvid, "Maker Model");
  EXPECT_EQ(table(&r, nullptr, s).camera, "Maker Model");

  // An item named camera in another case supplies it as well.
  EXIFInfo other;
  setText(other, 0x8298, "Studio");
  s.items.remove("Camera");
  UserExif_item camera = s.items.value("copyright");
  camera.name = "CAMERA";
  s.items.insert("CAMERA", camera);
  EXPECT_EQ(table(&other, nullptr, s).camera, "Studio");
}

// The GPS record holds a full position, yet without the main record nothing is shown, not even the
// map link.
TEST(ExifGpsTable, NullRecordGivesAnEmptyTable) {
  ExifWindowSettings s;
  const EXIFInfo gps = recordWithPosition();
  const ExifDisplayTable t = table(nullptr, &gps, s);
  EXPECT_TRUE(t.values.isEmpty());
  EXPECT_TRUE(t.mapLink.isEmpty());
  EXPECT_TRUE(t.camera.isEmpty());
  EXPECT_TRUE(t.exposurePair.isEmpty());
}

TEST(ExifGpsTable, ItemsOfOneGpsKindAllShowAndTheFirstNameInSortedOrderNamesTheKind) {
  ExifWindowSettings s;
  for (const char* name : {"zGps", "aGps", "mGps"}) {
    UserExif_item i = s.items.value("GPSPosition");
    i.name = name;
    s.items.insert(name, i);
  }
  const EXIFInfo r = recordWithPosition();
  // Repeated because the chosen name must not depend on the iteration order of the items; three
  // builds have to agree.
  for (int run = 0; run < 3; run++) {
    const ExifDisplayTable t = table(&r, &r, s);
    EXPECT_EQ(t.gpsKeyDMS, "GPSPosition");  // upper case sorts first
    EXPECT_TRUE(t.values.contains("aGps") && t.values.contains("zGps"));
  }
  s.items.remove("GPSPosition");
  EXPECT_EQ(table(&r, &r, s).gpsKeyDMS, "aGps");
}

TEST(ExifPanelRowsOfATable, CheckedItemsInOrderWithSummaryAndLinkRows) {
  ExifWindowSettings s;
  EXIFInfo r = recordWithPosition();
  // Replaces the ISO 100 from the helper, since that value alone gives no summary and the summary
  // row would drop out.
  setInts(r, 0x8827, {1600});
  setText(r, exif_key::Camera, "Model X");
  const ExifDisplayTable t = table(&r, &r, s);
  // Six names give four rows: "Unknown" matches no item and "artist" has no value in this record.
  // Row indexes below refer to the resulting rows.
  s.checkedItems = QStringList{"Camera", "exifsummary", "GPSPosition3", "Unknown", "ISO", "artist"};
  ExifPanelRows rows = exifPanelRows(t, s);
  ASSERT_EQ(rows.rows.size(), 4);
  EXPECT_EQ(rows.rows[0], qMakePair(QString("Camera"), QString("Model X")));
  EXPECT_EQ(rows.rows[1], qMakePair(QString("__EXIFSUMMARY__"), QString("@ISO1600")));
  EXPECT_EQ(rows.rows[2].first, "GPS");
  EXPECT_EQ(rows.summaryRow, 1);
  EXPECT_EQ(rows.linkRows, QSet<int>{2});
  EXPECT_EQ(rows.address, t.mapLink);

  // At this setting the ordinary labels are blank, but the summary marker stays, as it identifies
  // the row and is not a name to show.
  s.showNames = 3;
  rows = exifPanelRows(t, s);
  EXPECT_EQ(rows.rows[0].first, "");
  EXPECT_EQ(rows.rows[1].first, "__EXIFSUMMARY__");
}

// Each thread formats with its own copy of the settings and of the record,
// as the metadata workers do; the thread-sanitizer build checks that the
// shared tables are only read.
TEST(ExifGpsTable, FormattersRunConcurrentlyOnCopiesOfTheSettings) {
  ExifWindowSettings settings;
  EXIFInfo record = recordWithPosition();
  setReals(record, 0x829A, {0.004});
  setReals(record, 0x829D, {2.8});
  setInts(record, 0x9209, {16});
  setText(record, 0x9003, "2021:07:04 10:22:33");
  const ExifDisplayTable expected = table(&record, &record, settings);
  std::vector<std::thread> threads;
  // Sized before any thread starts and indexed by thread number, so each thread writes its own
  // element and no lock is needed.
  std::vector<int> mismatches(8, 0);
  for (int t = 0; t < 8; t++) {
    threads.emplace_back([settings, record, &expected, &mismatches, t]() mutable {
      for (int i = 0; i < 200; i++) {
        // Modes 0 and 1 both keep the position the record already has, so odd and even threads
        // must match `expected`, which was built from the record itself.
        const EXIFInfo gps = mergeGPSToExif(record, xmpPosition(true), t % 2);
        const ExifDisplayTable got =
            formatExifDisplayTable(&record, &gps, settings.items, settings.lookup, settings.prefixes,
                                   settings.suffixes, settings.useGPS);
        if (got.values != expected.values || got.shortSummary != expected.shortSummary) mismatches[t]++;
      }
    });
  }
  // The threads hold references to `expected` and `mismatches`, so they have to end before the
  // counts are read and before either goes out of scope.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

}  // namespace
