#include "window/base/exif_image_choice.h"

#include <gtest/gtest.h>

#include "window/base/current_file_rules.h"
#include "window/base/raw_probe_rule.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

constexpr quint32 R = 0x01;   // ready
constexpr quint32 X = 0x08;   // carries EXIF
constexpr quint32 F = 0x10;   // file information

TEST(ExifImageChoice, ShownAndGpsImages) {
  struct Case {
    kmo_exif_image_facts_t images[3];
    int shown, gps;
  };
  const Case cases[] = {
      // A full raw record is shown; GPS from the raw record.
      {{{R | X, 40, true}, {R | X, 20, false}, {0, 0, false}}, 0, 0},
      // A raw record of 10 tags gives way to the preview's.
      {{{R | X, 10, false}, {R | X, 20, false}, {0, 0, false}}, 1, 1},
      // GPS only in the external JPEG joins the raw record.
      {{{R | X, 40, false}, {R | X, 20, false}, {R | X, 30, true}}, 0, 2},
      // No preview EXIF: the external JPEG's record.
      {{{R | X, 5, false}, {R, 0, false}, {R | X, 30, false}}, 2, 2},
      // No EXIF anywhere: the file-information image, else the ready one.
      {{{R, 0, false}, {R | F, 0, false}, {0, 0, false}}, 1, 1},
      {{{0, 0, false}, {R, 0, false}, {R, 0, false}}, 1, 1},
      // A short raw record with nothing better: the ready raw data.
      {{{R | X, 3, false}, {0, 0, false}, {0, 0, false}}, 0, 0},
      {{{0, 0, false}, {0, 0, false}, {0, 0, false}}, -1, -1},
      // The GPS flag counts only on a record that is there.
      {{{R | X, 40, false}, {R, 0, true}, {0, 0, false}}, 0, 0},
  };
  for (const Case& c : cases) {
    const kmo_exif_image_choice_t got = kmo_chooseExifImages(c.images);
    EXPECT_EQ(got.shown, c.shown) << (&c - cases);
    EXPECT_EQ(got.gps, c.gps) << (&c - cases);
  }
}

TEST(ExifImageChoice, LookupFile) {
  EXPECT_EQ(kmo_exifLookupFile("/a.cr2", "/a.jpg", 0x43), "/a.cr2");
  EXPECT_EQ(kmo_exifLookupFile("", "/a.jpg", 0x40), "/a.jpg");
  EXPECT_EQ(kmo_exifLookupFile("", "/a.jpg", 0x43), "");
  EXPECT_EQ(kmo_exifLookupFile("", "/a.jpg", 0), "");
  EXPECT_EQ(kmo_exifLookupFile("", "", 0x40), "");
}

TEST(RawProbeRule, ModesCandidatesAndTheKnownMakerTable) {
  kmo_raw_probe_facts_t dng;
  dng.opened = dng.hasRawData = true;
  dng.filters = 0x94949494u;
  dng.extensionUpper = "DNG";
  EXPECT_FALSE(kmo_probeIsRaw(dng, 0, 0));
  EXPECT_TRUE(kmo_probeIsRaw(dng, 2, 1));
  EXPECT_FALSE(kmo_probeIsRaw(dng, 1, 1));
  dng.makerListed = true;
  EXPECT_TRUE(kmo_probeIsRaw(dng, 1, 1));
  EXPECT_FALSE(kmo_probeIsRaw(dng, 0, 0));  // mode 0 takes no file, whatever the probe found

  kmo_raw_probe_facts_t tif;
  tif.opened = tif.hasRawData = tif.tiffExtension = true;
  tif.extensionUpper = "TIF";
  tif.makerListed = true;
  EXPECT_FALSE(kmo_probeIsRaw(tif, 2, 1));  // no colour filter pattern
  EXPECT_TRUE(kmo_probeIsRaw(tif, 2, 0));
  EXPECT_TRUE(kmo_probeIsRaw(tif, 1, 0));
  tif.extensionUpper = "TIFF";
  EXPECT_FALSE(kmo_probeIsRaw(tif, 1, 0));
  EXPECT_TRUE(kmo_probeIsRaw(tif, 2, 0));

  kmo_raw_probe_facts_t unopened = dng;
  unopened.opened = false;
  EXPECT_FALSE(kmo_probeIsRaw(unopened, 2, 0));
  kmo_raw_probe_facts_t noRaw = dng;
  noRaw.hasRawData = false;
  EXPECT_FALSE(kmo_probeIsRaw(noRaw, 1, 0));
}

// A fact the probe did not fill in counts against the file: not opened,
// no raw data, no TIFF extension, no colour filter pattern, maker unlisted.
TEST(RawProbeRule, FactsLeftUnsetCountAgainstTheFile) {
  const struct {
    const char* what;
    bool opened, hasRawData;
    int mode, nonBayerTiffIsNotRaw;
    bool raw;
  } cases[] = {
      {"nothing known", false, false, 2, 0, false},
      {"raw data of a file not opened", false, true, 2, 0, false},
      {"opened without raw data", true, false, 2, 0, false},
      // Not a TIFF by its extension: a candidate even without a pattern.
      {"opened with raw data", true, true, 2, 1, true},
      // Mode 1 needs the maker in the table.
      {"opened with raw data, known makers only", true, true, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kmo_raw_probe_facts_t facts;
    if (c.opened) facts.opened = true;
    if (c.hasRawData) facts.hasRawData = true;
    EXPECT_EQ(kmo_probeIsRaw(facts, c.mode, c.nonBayerTiffIsNotRaw), c.raw);
  }
}

TEST(CurrentFileRules, FolderChangesIgnoreCaseAndTargetName) {
  EXPECT_FALSE(kmo_folderChanges("/Photos/A", "/photos/a"));
  EXPECT_TRUE(kmo_folderChanges("/photos/b", "/photos/a"));
  EXPECT_TRUE(kmo_folderChanges("/photos/a", ""));
  EXPECT_EQ(kmo_targetFileName("/x.cr2", true, "/y.cr2"), "/x.cr2");
  EXPECT_EQ(kmo_targetFileName("", true, "/y.cr2"), "/y.cr2");
  EXPECT_EQ(kmo_targetFileName("", false, "/y.cr2"), "");
  EXPECT_TRUE(kmo_noFileHistogramHint(1, true, false, true));
  EXPECT_FALSE(kmo_noFileHistogramHint(0, true, false, true));
  EXPECT_FALSE(kmo_noFileHistogramHint(1, true, true, true));
  EXPECT_FALSE(kmo_noFileHistogramHint(1, false, false, true));
  EXPECT_FALSE(kmo_noFileHistogramHint(1, true, false, false));
}

}  // namespace
