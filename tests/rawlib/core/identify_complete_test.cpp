/*
 * Exercises the late steps of raw identification, mostly by setting fields of a Corvid object by
 * hand and calling one identify step on it, so each rule is seen apart from parsing. A few tests
 * instead build small DNG files in memory and run them through Identified, which shows the steps
 * working together. State passes between steps through imgdata, unpacker_data and load_raw, and
 * raw_count dropping to 0 is how a step reports that a frame is not usable as raw. settledFrame
 * gives several tests a common passing frame, which they must change only after calling it because
 * it begins with recycle(). The Canon size test alone is held against a recorded reference file.
 */
#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "rawlib/core/camera_code.h"
#include "rawlib/core/identify_tables.h"
#include "tests/support/rawlib/identify_fixture.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using kmo::test::Identified;
using kmo::test::TiffBuilder;

TEST(IdentifyComplete, OrientationInDegreesBecomesAFlipCode) {
  Corvid c(2);
  c.recycle();
  // Pairs of input and expected code. Negative turns wrap, so -90 is the same turn as 270 and
  // gives 5, while -1 alone reads as no turn. A value that is already a code, such as 6, and
  // angles that are no quarter turn, such as 45 and 100, come through unchanged.
  const int cases[][2] = {{270, 5}, {90, 6}, {180, 3}, {-90, 5}, {6, 6}, {-1, 0}, {45, 45}, {100, 100}};
  for (const auto& t : cases) {
    c.imgdata.sizes.flip = t[0];
    c.identify_orientation_and_bits();
    EXPECT_EQ(c.imgdata.sizes.flip, t[1]) << t[0];
  }
}

TEST(IdentifyComplete, RawBitsPreferPanasonicBitsThenTheSampleBits) {
  Corvid c(2);
  c.recycle();
  c.unpacker_data.sample_bits = 14;
  c.identify_orientation_and_bits();
  EXPECT_EQ(c.imgdata.color.raw_bits, 14u);
  // sample_bits is still 14 here, so the second call shows pana_bits winning over it rather than
  // merely filling a gap. It also shows that the step may run twice on one object and replaces the
  // earlier raw_bits.
  c.unpacker_data.pana_bits = 12;
  c.identify_orientation_and_bits();
  EXPECT_EQ(c.imgdata.color.raw_bits, 12u);
}

// A file the rules leave without a loader is no raw file: nothing after
// that is settled for it (no turn code, no raw bits). One counted as no raw
// file from the start still has its turn and bits settled.
TEST(IdentifyComplete, AFileWithoutALoaderIsLeftUnsettled) {
  // All zeros, so no header or maker is there to select a loader, and load_raw stays unset through
  // the whole of identify_complete.
  std::vector<uint8_t> bytes(4096, 0);
  for (unsigned raws : {1u, 0u}) {
    Corvid_buffer_datastream stream(bytes.data(), bytes.size());
    Corvid c(2);
    c.recycle();
    c.internal_data.input = &stream;
    c.imgdata.identity.raw_count = raws;
    c.imgdata.sizes.raw_width = c.imgdata.sizes.raw_height = 100;
    // Both values are chosen so that settling them leaves a trace: a turn of 90 would become code
    // 6, and 14 sample bits would become 14 raw bits. Still finding 90 and 0 afterwards proves
    // that the step was not reached.
    c.imgdata.sizes.flip = 90;
    c.unpacker_data.sample_bits = 14;
    char head[64] = {};
    c.identify_complete(head, 0, 0);
    EXPECT_EQ(c.imgdata.identity.raw_count, 0u) << raws;
    EXPECT_EQ(c.imgdata.sizes.flip, raws ? 90 : 6) << raws;
    EXPECT_EQ(c.imgdata.color.raw_bits, raws ? 0u : 14u) << raws;
    // The stream is a local of this loop, not something the Corvid object allocated, so the
    // pointer is cleared before the object's destructor runs.
    c.internal_data.input = nullptr;
  }
}

TEST(IdentifyComplete, CanonFramesWithoutSizeKeyTakeTheRawSizeTable) {
  Corvid c(2);
  c.recycle();
  c.imgdata.identity.filters = 0x94949494;
  // This raw size has a row in the table. The frame is what the margins leave: 5632 - 96 = 5536
  // wide and 3710 - 17 = 3693 high. The odd top margin moves the frame's origin by one row, so the
  // colour pattern has to change with it, from 0x94 to 0x49 in each byte.
  c.imgdata.sizes.raw_width = 5632;
  c.imgdata.sizes.raw_height = 3710;
  c.identify_canon_sizes(0);
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  EXPECT_EQ(S.left_margin, 96);
  EXPECT_EQ(S.top_margin, 17);
  EXPECT_EQ(S.width, 5536);
  EXPECT_EQ(S.height, 3693);
  EXPECT_EQ(c.imgdata.identity.filters, 0x49494949u);
  EXPECT_EQ(S.masked_areas[0][3], -16);

  // An unknown frame with Canon channel blacks: they replace black
  // measurement, and the default crop sets the visible area.
  Corvid d(2);
  d.recycle();
  d.imgdata.sizes.raw_width = 1000;
  d.imgdata.sizes.raw_height = 800;
  corvid_canon_makernotes_t& canon = d.imgdata.makernotes.canon;
  canon.average_black_level = 512;
  // The four blacks differ from each other, so index 2 must hold 510 + 2 = 512 and a copy in the
  // wrong order would show in most slots. Slot 2 happens to equal the average as well.
  for (int i = 0; i < 4; i++) canon.channel_black_level[i] = 510 + i;
  canon.sensor_width = 1000;
  canon.sensor_height = 800;
  // The edges 41 and 11 are odd, and the margins come out as the next even numbers, 42 and 12. The
  // sizes are then measured from those margins and not from the given edges: 980 - 42 = 938 wide
  // and 790 - 12 = 778 high.
  canon.sensor_areas[0] = {11, 41, 790, 980};  // top, left, bottom, right
  d.identify_canon_sizes(0);
  EXPECT_EQ(d.imgdata.color.black_table[2], 512u);
  EXPECT_EQ(d.imgdata.sizes.masked_areas[0][3], 1);
  EXPECT_EQ(d.imgdata.sizes.left_margin, 42);
  EXPECT_EQ(d.imgdata.sizes.width, 938);
  EXPECT_EQ(d.imgdata.sizes.top_margin, 12);
  EXPECT_EQ(d.imgdata.sizes.height, 778);

  // Not-set Canon blacks (-1) are never copied.
  Corvid e(2);
  // Nothing is written to the Canon notes here, so the test relies on recycle() leaving the blacks
  // at their not-set value. Copying a -1 into the unsigned black table would turn it into a huge
  // level.
  e.recycle();
  e.imgdata.sizes.raw_width = 1000;
  e.imgdata.sizes.raw_height = 800;
  e.identify_canon_sizes(0);
  EXPECT_EQ(e.imgdata.color.black_table[0], 0u);

  // Any average above zero, even 1, means the notes gave channel blacks;
  // zero means they did not.
  for (const int average : {1, 0}) {
    Corvid f(2);
    f.recycle();
    f.imgdata.sizes.raw_width = 1000;
    f.imgdata.sizes.raw_height = 800;
    // A black level known beforehand. When channel blacks are copied it must go to 0, or it would
    // be counted on top of them; when they are not copied, 7 has to survive.
    f.imgdata.color.black = 7;
    f.imgdata.makernotes.canon.average_black_level = average;
    for (int i = 0; i < 4; i++) f.imgdata.makernotes.canon.channel_black_level[i] = 1 + i;
    f.identify_canon_sizes(0);
    const bool copied = average > 0;
    EXPECT_EQ(f.imgdata.color.black_table[3], copied ? 4u : 0u) << average;
    EXPECT_EQ(f.imgdata.color.black, copied ? 0u : 7u) << average;
    EXPECT_EQ(f.imgdata.sizes.masked_areas[0][3], copied ? 1 : 0) << average;
  }
}

// Two body IDs take fixed margins; a default crop sets the frame only when
// the sensor size is the raw size and the crop is a rectangle inside it.
TEST(IdentifyComplete, CanonFramesByBodyIdAndCropChecks) {
  // The first two IDs are the ones with fixed margins. The other two are close neighbours that
  // must not match, so a test by range or by a shared prefix would fail here.
  for (unsigned long long id : {0x2700000ull, 0x2720000ull, 0x2710000ull, 0x2760000ull}) {
    Corvid c(2);
    c.recycle();
    c.imgdata.sizes.raw_width = 1000;
    c.imgdata.sizes.raw_height = 800;
    c.imgdata.makernotes.unique_camera_id = id;
    c.identify_canon_sizes(0);
    const bool fixed = id == 0x2700000ull || id == 0x2720000ull;
    EXPECT_EQ(c.imgdata.sizes.top_margin, fixed ? 16 : 0) << std::hex << id;
    EXPECT_EQ(c.imgdata.sizes.left_margin, fixed ? 8 : 0) << std::hex << id;
  }
  struct Case {
    const char* what;
    short sensor_width, t, l, b, r;
    bool applied;
  } crops[] = {{"inside", 1000, 11, 41, 790, 980, true},
               {"sensor of another width", 1004, 11, 41, 790, 980, false},
               {"right not past left", 1000, 11, 41, 790, 41, false},
               {"bottom not past top", 1000, 11, 41, 11, 980, false},
               {"left before the sensor", 1000, 11, -1, 790, 980, false},
               {"top before the sensor", 1000, -1, 41, 790, 980, false}};
  for (const Case& k : crops) {
    Corvid c(2);
    c.recycle();
    // The visible frame starts equal to the raw frame, so a refused crop is recognised by 1000 x
    // 800 with no margin still standing, and an applied one by 938 x 778.
    c.imgdata.sizes.raw_width = c.imgdata.sizes.width = 1000;
    c.imgdata.sizes.raw_height = c.imgdata.sizes.height = 800;
    corvid_canon_makernotes_t& canon = c.imgdata.makernotes.canon;
    canon.average_black_level = 512;
    // Only the sensor width varies between cases. At 1004 against a raw width of 1000 the crop's
    // coordinates belong to another frame, so it is ignored although the rectangle itself would
    // fit.
    canon.sensor_width = k.sensor_width;
    canon.sensor_height = 800;
    canon.sensor_areas[0] = {k.t, k.l, k.b, k.r};
    c.identify_canon_sizes(0);
    EXPECT_EQ(c.imgdata.sizes.left_margin, k.applied ? 42 : 0) << k.what;
    EXPECT_EQ(c.imgdata.sizes.width, k.applied ? 938 : 1000) << k.what;
    EXPECT_EQ(c.imgdata.sizes.height, k.applied ? 778 : 800) << k.what;
  }
}

// Every raw size of the Canon size table, taken from the committed
// reference (and every size of the table, so a new row needs its line): the
// frame, masked areas and pattern it gives are held against
// identify_canon_sizes_snapshots.txt. KMO_WRITE_CANON_SIZES=<file> writes it.
TEST(IdentifyComplete, EveryCanonRawSizeGivesItsRecordedFrame) {
  const std::string reference = std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/identify_canon_sizes_snapshots.txt";
  std::map<std::string, std::string> now;
  // Records one size under a key such as "5632x3710". Results go into a map, so a size found in
  // both the reference and the table is simply run twice and kept once. Each run uses a fresh
  // object, since margins and masked areas left from an earlier size would leak into the next
  // line.
  auto run = [&](unsigned rw, unsigned rh) {
    Corvid c(2);
    c.recycle();
    corvid_image_sizes_t& S = c.imgdata.sizes;
    S.raw_width = S.width = (unsigned short)rw;
    S.raw_height = S.height = (unsigned short)rh;
    // A fixed starting pattern, so that the recorded filters show how each row's margins or own
    // pattern change it.
    c.imgdata.identity.filters = 0xE1E1E1E1;
    c.identify_canon_sizes(0);
    char key[32], line[200];
    snprintf(key, sizeof key, "%ux%u", rw, rh);
    snprintf(line, sizeof line, "%ux%u at %u,%u masked %d %d %d %d filters %08x", S.width, S.height, S.left_margin,
             S.top_margin, S.masked_areas[0][1], S.masked_areas[0][3], S.masked_areas[1][1], S.masked_areas[1][3],
             c.imgdata.identity.filters);
    now[key] = line;
  };
  // When comparing, the sizes in the reference are run first, so a row removed from the table
  // still gets run and shows up as a changed frame. When writing, the old reference is not read,
  // and the new one holds just the sizes now in the table.
  if (!std::getenv("KMO_WRITE_CANON_SIZES"))
    for (const auto& [key, line] : kmo::test::readOutcomeReference(reference)) {
      unsigned rw = 0, rh = 0;
      // A key that is not of the form width x height stops the test at once, since running 0 x 0
      // in its place would report a misleading difference.
      ASSERT_EQ(sscanf(key.c_str(), "%ux%u", &rw, &rh), 2) << key;
      run(rw, rh);
    }
  for (size_t i = 0; i < kCanonSizesCount; i++) run(kCanonSizes[i].raw_width, kCanonSizes[i].raw_height);
  // A true result means the file was written rather than compared. The test then counts as
  // skipped, so a writing run cannot be mistaken for a passing check.
  if (kmo::test::writeOrCompareOutcomes(now, reference, "KMO_WRITE_CANON_SIZES")) GTEST_SKIP() << "reference written";
}

TEST(IdentifyComplete, CameraBalanceNeedsEveryColourAboveTheFloor) {
  Corvid c(2);
  c.recycle();
  c.imgdata.identity.colors = 3;
  // Only the third value, 0.0005, is too small, yet the first and fourth are cleared too, although
  // 2.0 and 0.7 would pass alone. The second keeps its 1.0, so the balance is marked unusable
  // without wiping the whole array.
  const float mul[4] = {2.0f, 1.0f, 0.0005f, 0.7f};
  memcpy(c.imgdata.color.camera_multipliers, mul, sizeof mul);
  c.identify_colour_defaults();
  EXPECT_EQ(c.imgdata.color.camera_multipliers[0], 0.0f);
  EXPECT_EQ(c.imgdata.color.camera_multipliers[3], 0.0f);
  EXPECT_EQ(c.imgdata.color.camera_multipliers[1], 1.0f);
}

// A camera matrix the file gave is the output matrix when it is asked for
// (a DNG's always) and its first value is above 0.125; otherwise the
// colours stay raw.
TEST(IdentifyComplete, CameraMatrixIsTheOutputMatrixWhenAskedForAndPlausible) {
  const struct {
    const char* what;
    // Goes into camera_matrix[0][0]. 0.125 has an exact float form, so the limit case tests the
    // comparison itself: equal is refused, and 0.1251 is accepted.
    float first;
    unsigned dng;
    int camera_wb;
    bool used;
  } cases[] = {
      {"a DNG's matrix", 0.2f, 0x01040000, 0, true},
      {"a DNG's matrix of a first value at the limit", 0.125f, 0x01040000, 0, false},
      {"a DNG's matrix of a first value just above it", 0.1251f, 0x01040000, 0, true},
      {"a matrix with the camera's balance asked for", 0.2f, 0, 1, true},
      {"a matrix not asked for", 0.2f, 0, 0, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Corvid c(2);
    c.recycle();
    c.imgdata.identity.colors = 3;
    c.imgdata.identity.dng_version = k.dng;
    c.imgdata.output.use_camera_wb = k.camera_wb;
    // Balanced multipliers keep the check for too-small camera balance out of the way, so only the
    // matrix decides the result.
    for (int i = 0; i < 3; i++) c.imgdata.color.camera_multipliers[i] = 1.f;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 4; j++) c.imgdata.color.camera_matrix[i][j] = i == j ? (i ? 0.9f : k.first) : 0.05f;
    // Must be set before identify_colour_defaults runs; a looked-up matrix could otherwise fill
    // the output matrix and hide what the camera matrix did.
    c.imgdata.color.camera_from_xyz[0][0] = 0.5f;  // a matrix of its own: none is looked up
    c.identify_colour_defaults();
    EXPECT_EQ(c.internal_output_params.raw_color, k.used ? 0 : 1);
    EXPECT_FLOAT_EQ(c.imgdata.color.rgb_from_camera[0][0], k.used ? k.first : 0.f);
    // An off-diagonal value from the last row shows that the whole matrix was taken over and not
    // only the first element that is checked.
    EXPECT_FLOAT_EQ(c.imgdata.color.rgb_from_camera[2][1], k.used ? 0.05f : 0.f);
  }
}

// The colour defaults end with the standard illuminants' presets taken
// from the tungsten and daylight ones the maker notes gave, for a named
// body of a known maker only.
TEST(IdentifyComplete, StandardIlluminantPresetsComeFromTheCamerasOwnForANamedBody) {
  // The two presets differ in red and blue, so swapping their targets would be caught: row 17 has
  // to repeat row 3 and row 21 has to repeat row 13.
  const int tungsten[4] = {300, 512, 900, 512}, daylight[4] = {700, 512, 400, 512};
  const struct {
    unsigned maker;
    const char* model;
    bool filled;
  } cases[] = {{43, "D850", true}, {0, "D850", false}, {43, "", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.maker) + " " + k.model);
    Corvid c(2);
    c.recycle();
    c.imgdata.identity.colors = 3;
    c.imgdata.identity.maker_index = k.maker;
    snprintf(c.imgdata.identity.normalized_model, sizeof c.imgdata.identity.normalized_model, "%s", k.model);
    memcpy(c.imgdata.color.wb_presets[3], tungsten, sizeof tungsten);
    memcpy(c.imgdata.color.wb_presets[13], daylight, sizeof daylight);
    c.identify_colour_defaults();
    const int(&wb)[256][4] = c.imgdata.color.wb_presets;
    for (int i = 0; i < 4; i++) {
      EXPECT_EQ(wb[17][i], k.filled ? tungsten[i] : 0) << i;
      EXPECT_EQ(wb[21][i], k.filled ? daylight[i] : 0) << i;
    }
  }
}

// Builds a minimal one-sample DNG with a 2 x 2 mosaic that declares deflate compression through
// TIFF tag 259. The pixel data is plain zeros and not a deflate stream, which is enough because
// the tests only identify the file and never unpack it. The buffer has two bytes per pixel
// whatever the bits argument says.
std::vector<uint8_t> deflateDng(int bits) {
  TiffBuilder tb(true);
  auto& ifd = tb.addIfd();
  ifd.add(254, TiffBuilder::LONG, {0});
  ifd.setImage(64, 48, (uint16_t)bits, 1, 32803, std::vector<uint8_t>(64 * 48 * 2, 0));
  ifd.add(259, TiffBuilder::SHORT, {8});
  ifd.add(33421, TiffBuilder::SHORT, {2, 2});
  ifd.addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2});
  ifd.addText(271, "Kelmora");
  ifd.addText(272, "Fixture");
  ifd.addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0});
  return tb.build();
}

TEST(IdentifyComplete, DeflateDngsNeedWholeByteSamples) {
  // Twelve bits lie between the 8 and 16 for which the loader step accepts integer deflate data,
  // so a decoder is still named. The frame is then turned down later, which is why the test checks
  // both the decoder and raw_count.
  Identified twelve(deflateDng(12));
  EXPECT_STREQ(twelve.decoder(), "deflate_dng_load_raw()");
  EXPECT_EQ(twelve->imgdata.identity.raw_count, 0u);
  EXPECT_EQ(twelve->imgdata.color.raw_bits, 0u);  // rejected before the raw-bits step
  Identified sixteen(deflateDng(16));
  EXPECT_EQ(sixteen->imgdata.identity.raw_count, 1u);
  // The white level follows from the bits when the file gives none: 2^16 - 1 = 65535.
  EXPECT_EQ(sixteen->imgdata.color.maximum, 65535u);
}

TEST(IdentifyComplete, SecondGreenIsMarkedAndDescriptionsFilled) {
  std::vector<uint8_t> dng = kmo::test::makeSmallDng(true, 32, 32);
  Identified f(dng);
  ASSERT_EQ(f->imgdata.identity.raw_count, 1u);
  // Each pixel takes two bits, read from the low end. The plain pattern 0x94 reads 0, 1, 1, 2;
  // marking the second green turns its 1 into 3, giving 0, 1, 3, 2, which is 0xB4.
  EXPECT_EQ(f->imgdata.identity.filters, 0xB4B4B4B4u);  // R G / G2 B
  EXPECT_STREQ(f->imgdata.identity.color_desc, "RGBG");
  EXPECT_EQ(f->imgdata.sizes.flip, 0);
}

TEST(IdentifyComplete, TinyFramesAreNotRaw) {
  Identified f(kmo::test::makeSmallDng(true, 16, 16));
  // Being too small is no error. The file opens normally, and only raw_count tells the caller that
  // there is no raw frame, because 16 is below the smallest accepted side of 22.
  EXPECT_EQ(f.error, 0);
  EXPECT_EQ(f->imgdata.identity.raw_count, 0u);
}

// A settled 100 x 80 Bayer frame of 12 bits that every check lets through.
void settledFrame(Corvid& c) {
  // Clears earlier state, so it has to run before a test sets its own fields. Every value written
  // below is needed by at least one of the later checks, the loader included.
  c.recycle();
  auto& S = c.imgdata.sizes;
  S.raw_width = S.width = 100;
  S.raw_height = S.height = 80;
  S.pixel_aspect = 1.0;
  c.imgdata.identity.colors = 3;
  c.imgdata.identity.raw_count = 1;
  c.imgdata.identity.filters = 0x94949494;
  c.unpacker_data.sample_bits = 12;
  c.unpacker_data.raw_samples = 1;
  c.load_raw = &Corvid::unpacked_load_raw;
}

// The last checks of a frame: each case moves one field to the edge of what
// passes and one step past it.
TEST(IdentifyComplete, SizeAndLevelChecksAtTheirEdges) {
  struct Case {
    const char* what;
    // Applied to a freshly settled frame, so that each case differs from the passing one by this
    // change alone and a failure points at one check.
    std::function<void(Corvid&)> change;
    unsigned raw_count;
  } cases[] = {
      {"as set", [](Corvid&) {}, 1},
      {"width 22", [](Corvid& c) { c.imgdata.sizes.width = 22; }, 1},
      {"width 21", [](Corvid& c) { c.imgdata.sizes.width = 21; }, 0},
      {"height 22", [](Corvid& c) { c.imgdata.sizes.height = 22; }, 1},
      {"height 21", [](Corvid& c) { c.imgdata.sizes.height = 21; }, 0},
      {"16 bits", [](Corvid& c) { c.unpacker_data.sample_bits = 16; }, 1},
      {"17 bits", [](Corvid& c) { c.unpacker_data.sample_bits = 17; }, 0},
      {"6 samples", [](Corvid& c) { c.unpacker_data.raw_samples = 6; }, 1},
      {"7 samples", [](Corvid& c) { c.unpacker_data.raw_samples = 7; }, 0},
      {"4 colours", [](Corvid& c) { c.imgdata.identity.colors = 4; }, 1},
      {"5 colours", [](Corvid& c) { c.imgdata.identity.colors = 5; }, 0},
      {"2 colours", [](Corvid& c) { c.imgdata.identity.colors = 2; }, 0},
      {"no loader", [](Corvid& c) { c.load_raw = nullptr; }, 0},
      {"raw width 64000", [](Corvid& c) { c.imgdata.sizes.raw_width = 64000; }, 1},
      {"raw width 64001", [](Corvid& c) { c.imgdata.sizes.raw_width = 64001; }, 0},
      {"raw height 64000", [](Corvid& c) { c.imgdata.sizes.raw_height = 64000; }, 1},
      {"raw height 64001", [](Corvid& c) { c.imgdata.sizes.raw_height = 64001; }, 0},
      {"aspect 0.1", [](Corvid& c) { c.imgdata.sizes.pixel_aspect = 0.1; }, 1},
      {"aspect 0.09", [](Corvid& c) { c.imgdata.sizes.pixel_aspect = 0.09; }, 0},
      {"aspect 10", [](Corvid& c) { c.imgdata.sizes.pixel_aspect = 10.0; }, 1},
      {"aspect 10.1", [](Corvid& c) { c.imgdata.sizes.pixel_aspect = 10.1; }, 0},
      {"left margin 99", [](Corvid& c) { c.imgdata.sizes.left_margin = 99; }, 1},
      {"left margin 100", [](Corvid& c) { c.imgdata.sizes.left_margin = 100; }, 0},
      {"top margin 79", [](Corvid& c) { c.imgdata.sizes.top_margin = 79; }, 1},
      {"top margin 80", [](Corvid& c) { c.imgdata.sizes.top_margin = 80; }, 0},
      {"dng 4 samples",
       [](Corvid& c) {
         // DNGs have a tighter limit on samples than other files: 4 is the highest that passes,
         // while the cases above let 6 through without a DNG version. Zero samples are refused as
         // well.
         c.imgdata.identity.dng_version = 0x1040000;
         c.unpacker_data.raw_samples = 4;
       },
       1},
      {"dng 5 samples",
       [](Corvid& c) {
         c.imgdata.identity.dng_version = 0x1040000;
         c.unpacker_data.raw_samples = 5;
       },
       0},
      {"dng no samples",
       [](Corvid& c) {
         c.imgdata.identity.dng_version = 0x1040000;
         c.unpacker_data.raw_samples = 0;
       },
       0},
  };
  for (const Case& k : cases) {
    Corvid c(2);
    settledFrame(c);
    k.change(c);
    c.identify_sizes_and_levels();
    EXPECT_EQ(c.imgdata.identity.raw_count, k.raw_count) << k.what;
  }
}

// A rotated sensor layout is kept by DNGs and by files that ask for it:
// the frame becomes the diamond's bounding square, its pattern follows the
// parity of the rotated width, and a square of more than eight times the
// raw area is no raw frame. Other files drop the layout.
TEST(IdentifyComplete, RotatedLayoutFramesAndTheirAreaLimit) {
  struct Case {
    const char* what;
    bool dng;
    // Bit 0x10000 is the one that asks for the layout. The case with 0x2FFFF sets all sixteen bits
    // below it and the one above it, but not the bit itself, so a test for any nonzero warning
    // would fail there.
    unsigned warnings;
    int layout;
    unsigned short width, height;  // before
    // With layout 0 the rotated width is half the width, 54 / 2 = 27, and the square is 54 + 27 =
    // 81 wide and one less high. With layout 1 the halving moves to the height: 54 + 54 / 2 = 81.
    // An odd rotated width such as 27 gives pattern 0xB4, an even one such as 54 gives 0x4B.
    unsigned short fuji_width, out_width, out_height;
    unsigned filters, raw_count;
  } cases[] = {
      {"at eight times the raw area", true, 0, 0, 54, 54, 27, 81, 80, 0xB4B4B4B4, 1},
      {"past it", true, 0, 0, 54, 55, 27, 82, 81, 0xB4B4B4B4, 0},
      {"asked for, not a DNG", false, 0x10000, 0, 54, 54, 27, 81, 80, 0xB4B4B4B4, 1},
      {"the other layout", true, 0, 1, 54, 54, 54, 81, 80, 0x4B4B4B4B, 1},
      {"neither", false, 0, 0, 54, 54, 0, 54, 54, 0xB4B4B4B4, 1},
      {"other warnings", false, 0x2FFFF, 0, 54, 54, 0, 54, 54, 0xB4B4B4B4, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Corvid c(2);
    settledFrame(c);
    auto& S = c.imgdata.sizes;
    // The raw area is 27 x 30 = 810, so the limit is 8 x 810 = 6480, exactly 81 x 80. One more row
    // before the turn gives 82 x 81 = 6642 and fails. The limit has to use these sizes as given,
    // since raising the raw size to the frame first would let any square pass.
    S.raw_width = 27;
    S.raw_height = 30;
    S.width = k.width;
    S.height = k.height;
    S.pixel_aspect = 2.0;
    if (k.dng) {
      c.imgdata.identity.dng_version = 0x1040000;
      c.load_raw = &Corvid::packed_dng_load_raw;
    }
    c.imgdata.process_warnings = k.warnings;
    c.unpacker_data.fuji_layout = k.layout;
    // Any nonzero value marks the layout as present. The step replaces it with the real rotated
    // width, or with 0 when the layout is dropped.
    c.internal_output_params.fuji_width = 1;
    c.identify_sizes_and_levels();
    EXPECT_EQ(c.internal_output_params.fuji_width, k.fuji_width);
    EXPECT_EQ(S.width, k.out_width);
    EXPECT_EQ(S.height, k.out_height);
    EXPECT_EQ(c.imgdata.identity.filters, k.filters);
    EXPECT_EQ(c.imgdata.identity.raw_count, k.raw_count);
    // The bounding square has square pixels, so the aspect of 2.0 set above must be replaced. For
    // a dropped layout nothing is checked.
    if (k.fuji_width) EXPECT_EQ(S.pixel_aspect, 1.0);
  }
}

// A file that is not a DNG and names no model takes its frame as its
// name; an unset pattern becomes the common one, or none for a one-sample
// file when monochrome is asked for; a preview of unknown size takes the
// size its JPEG frame header gives.
TEST(IdentifyComplete, OtherFilesNameMosaicAndPreviewSize) {
  // The JPEG starts at byte 1000, which is the thumb_offset given below. The zeros appended after
  // it keep data available past its end when the header is read.
  std::vector<uint8_t> f(1000, 0);
  kmo::test::LjpegParams p;
  p.width = 64, p.height = 48;
  const std::vector<uint8_t> jpeg = kmo::test::encode_ljpeg(p, std::vector<uint16_t>(64 * 48, 7));
  f.insert(f.end(), jpeg.begin(), jpeg.end());
  f.resize(f.size() + 1024, 0);
  const struct {
    unsigned options;
    int ifds, samples;
    // A nonzero height counts as a known size. In the last case the JPEG header is then not
    // consulted, so the width stays 0 and the height stays 90 even though the preview is really 64
    // x 48.
    unsigned short known_height;
    unsigned filters;
    int colours;
    unsigned short thumb_width, thumb_height;
  } cases[] = {
      {0, 1, 1, 0, 0x94949494, 3, 64, 48},
      {0x100, 1, 1, 0, 0, 1, 64, 48},
      {0x100, 0, 1, 0, 0x94949494, 3, 64, 48},
      {0x100, 1, 3, 0, 0x94949494, 3, 64, 48},
      {0, 1, 1, 90, 0x94949494, 3, 0, 90},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.options << " " << k.ifds << " " << k.samples << " " << k.known_height);
    Corvid c(2);
    settledFrame(c);
    Corvid_buffer_datastream s(f.data(), f.size());
    c.internal_data.input = &s;
    strcpy(c.imgdata.identity.make, "Foo");
    // All bits set stands for a pattern nobody has decided yet. It is different from 0, which
    // means that there is no mosaic.
    c.imgdata.identity.filters = 0xFFFFFFFFu;
    // 0x100 asks for monochrome, but it takes effect only with an IFD present and a single sample.
    // The cases with 0 IFDs and with 3 samples keep the common mosaic and three colours.
    c.imgdata.options.options = k.options;
    c.unpacker_data.ifd_count = k.ifds;
    c.unpacker_data.raw_samples = k.samples;
    c.unpacker_data.thumb_offset = 1000;
    c.unpacker_data.thumb_height = k.known_height;
    char head[64] = {};
    EXPECT_TRUE(c.identify_other_files(head, 0, (long long)f.size()));
    EXPECT_STREQ(c.imgdata.identity.model, "100x80");
    EXPECT_STREQ(c.imgdata.identity.normalized_model, "100x80");
    EXPECT_EQ(c.imgdata.identity.filters, k.filters);
    EXPECT_EQ(c.imgdata.identity.colors, k.colours);
    EXPECT_EQ(c.unpacker_data.thumb_width, k.thumb_width);
    EXPECT_EQ(c.unpacker_data.thumb_height, k.thumb_height);
    // The stream was declared after the Corvid object and is destroyed before it, so leaving the
    // pointer set would make it dangle while the object's destructor runs.
    c.internal_data.input = nullptr;
  }
}

TEST(IdentifyComplete, LevelsSizesAndDescriptionsFilledIn) {
  struct Case {
    int bits;
    // The white level before and after the step. Zero is derived from the bits, so 14 bits give
    // 2^14 - 1 = 16383 and unset bits count as 12 and give 4095. A level already set is kept, like
    // 1000, but capped at 65535, as 70000 shows.
    unsigned maximum_before, maximum;
    int colours;
    const char* desc;
  } cases[] = {{0, 0, 4095, 3, "RGBG"},
               {14, 0, 16383, 4, "GMCY"},
               {12, 70000, 65535, 3, "RGBG"},
               {12, 1000, 1000, 1, "GMCY"}};
  for (const Case& k : cases) {
    Corvid c(2);
    settledFrame(c);
    c.unpacker_data.sample_bits = k.bits;
    c.imgdata.color.maximum = k.maximum_before;
    c.imgdata.identity.colors = k.colours;
    c.imgdata.sizes.raw_width = 90;  // narrower and lower than the frame: raised to it
    c.imgdata.sizes.raw_height = 70;
    c.identify_sizes_and_levels();
    EXPECT_EQ(c.unpacker_data.sample_bits, k.bits ? k.bits : 12);
    EXPECT_EQ(c.imgdata.color.maximum, k.maximum) << k.bits;
    EXPECT_STREQ(c.imgdata.identity.color_desc, k.desc) << k.colours;
    EXPECT_EQ(c.imgdata.sizes.raw_width, 100);
    EXPECT_EQ(c.imgdata.sizes.raw_height, 80);
    // Only three-colour patterns get their second green marked.
    EXPECT_EQ(c.imgdata.identity.filters, k.colours == 3 ? 0xB4B4B4B4u : 0x94949494u)
        << std::hex << c.imgdata.identity.filters;
  }
}

// The loader of a DNG from its compression, sample format and bits; a DNG
// without a mosaic has as many colours as samples.
TEST(IdentifyComplete, DngLoaderByCompressionFormatAndBits) {
  struct Case {
    // Format 3 is floating point, and formats 0 and 1 are handled as integers. For compression 8
    // the integer loader takes 8 to 16 bits, while floating point takes only 16, 24 or 32. An
    // empty decoder name means that no loader was chosen.
    int compression, format, bits;
    const char* decoder;
  } cases[] = {
      {1, 1, 16, "packed_dng_load_raw()"},
      {0, 1, 12, "packed_dng_load_raw()"},
      {1, 3, 32, "uncompressed_fp_dng_load_raw()"},
      {7, 1, 14, "lossless_dng_load_raw()"},
      {8, 1, 16, "deflate_dng_load_raw()"},
      {8, 0, 8, "deflate_dng_load_raw()"},
      {8, 1, 7, ""},
      {8, 1, 17, ""},
      {8, 3, 16, "deflate_dng_load_raw()"},
      {8, 3, 24, "deflate_dng_load_raw()"},
      {8, 3, 32, "deflate_dng_load_raw()"},
      {8, 3, 20, ""},
      {8, 2, 16, ""},
      {9, 1, 12, "vc5_dng_load_raw_placeholder()"},
      {34892, 1, 8, "lossy_dng_load_raw()"},
      {52546, 1, 16, "jxl_dng_load_raw_placeholder()"},
      {5, 1, 16, ""},
  };
  for (const Case& k : cases) {
    Corvid c(2);
    c.imgdata.identity.filters = 0x94949494;
    c.imgdata.identity.colors = 3;
    c.unpacker_data.compression = k.compression;
    c.unpacker_data.raw_sample_format = k.format;
    c.unpacker_data.sample_bits = k.bits;
    c.unpacker_data.raw_samples = 1;
    c.identify_dng_loader();
    // load_raw is null where no loader fits, so the name is asked for only when there is one.
    const char* name = c.load_raw ? c.unpack_function_name() : "";
    EXPECT_STREQ(name, k.decoder) << k.compression << " format " << k.format << " bits " << k.bits;
    EXPECT_EQ(c.imgdata.identity.filters, 0x94949494u);
    EXPECT_EQ(c.imgdata.identity.colors, 3);
  }
  // Both values mean that the DNG gave no mosaic. Either must end as 0, and the colour count must
  // follow the 4 samples.
  for (unsigned filters : {0u, 0xFFFFFFFFu}) {
    Corvid c(2);
    c.imgdata.identity.filters = filters;
    c.unpacker_data.raw_samples = 4;
    c.unpacker_data.compression = 1;
    c.identify_dng_loader();
    EXPECT_EQ(c.imgdata.identity.filters, 0u);
    EXPECT_EQ(c.imgdata.identity.colors, 4);
  }
}

// The fixes of a few bodies' DNG frames by model and camera type.
TEST(IdentifyComplete, DngFramesOfNamedBodies) {
  struct Case {
    unsigned maker;
    const char* model;
    // Only the exact type code narrows the frame, and only together with a model name that has an
    // s, in either case, after position 6. The width then drops by 16, from 4640 to 4624. A width
    // of 10 must stop at 0, because 10 - 16 stored in an unsigned short would wrap to 65530.
    unsigned long long type_id, camera_id;
    unsigned short width, height;
    unsigned short expect_width, expect_height, left, top;
  } cases[] = {
      {45, "E-M10 Mark IIs", camera_code_value("2754D"), 0, 4640, 3472, 4624, 3472, 0, 0},
      {45, "E-M10 MarkS", camera_code_value("2754D"), 0, 4640, 3472, 4624, 3472, 0, 0},
      {45, "E-M10s", camera_code_value("2754D"), 0, 4640, 3472, 4640, 3472, 0, 0},  // no s past 6
      {45, "E-M10 Mark II", camera_code_value("2754D"), 0, 4640, 3472, 4640, 3472, 0, 0},
      {45, "E-M10 Mark IIs", camera_code_value("2754E"), 0, 4640, 3472, 4640, 3472, 0, 0},
      {45, "E-M10 Mark IIs", camera_code_value("2754D"), 0, 10, 3472, 0, 3472, 0, 0},  // never below 0
      {32, "SL2", 0, 0, 6000, 4000, 6000, 3997, 0, 0},
      {32, "Q2 Monochrom", 0, 0, 8368, 5584, 8368, 5566, 0, 0},
      {32, "Q2", 0, 0, 8368, 5584, 8368, 5584, 0, 0},
      {45, "SL2", 0, 0, 6000, 4000, 6000, 4000, 0, 0},
  };
  for (const Case& k : cases) {
    Corvid c(2);
    // The same model text under another maker must change nothing: "SL2" loses 3 rows for maker 32
    // and none for maker 45.
    c.imgdata.identity.maker_index = k.maker;
    snprintf(c.imgdata.identity.model, sizeof c.imgdata.identity.model, "%s", k.model);
    c.unpacker_data.olympus_type_id = k.type_id;
    c.imgdata.makernotes.unique_camera_id = k.camera_id;
    c.imgdata.sizes.width = k.width;
    c.imgdata.sizes.height = k.height;
    c.identify_dng_model_fixes();
    SCOPED_TRACE(std::string(k.model) + " " + std::to_string(k.camera_id));
    EXPECT_EQ(c.imgdata.sizes.width, k.expect_width);
    EXPECT_EQ(c.imgdata.sizes.height, k.expect_height);
    EXPECT_EQ(c.imgdata.sizes.left_margin, k.left);
    EXPECT_EQ(c.imgdata.sizes.top_margin, k.top);
  }
}

TEST(IdentifyComplete, UsableFrameChecksAtTheirEdges) {
  struct Case {
    const char* what;
    std::function<void(Corvid&)> change;
    // margins asks for the far edges to be checked too: margin plus size may reach 65535 but not
    // pass it. A left margin of 65435 plus width 100 just fits and 65436 does not, and at the top
    // 65455 plus 80 is the last that fits. Without the flag the same left margin is let through.
    bool margins, usable;
  } cases[] = {
      {"as set", [](Corvid&) {}, true, true},
      {"height 22", [](Corvid& c) { c.imgdata.sizes.height = 22; }, false, true},
      {"height 21", [](Corvid& c) { c.imgdata.sizes.height = 21; }, false, false},
      {"width 22", [](Corvid& c) { c.imgdata.sizes.width = 22; }, false, true},
      {"width 21", [](Corvid& c) { c.imgdata.sizes.width = 21; }, false, false},
      {"16 bits", [](Corvid& c) { c.unpacker_data.sample_bits = 16; }, false, true},
      {"17 bits", [](Corvid& c) { c.unpacker_data.sample_bits = 17; }, false, false},
      {"4 colours", [](Corvid& c) { c.imgdata.identity.colors = 4; }, false, true},
      {"1 colour", [](Corvid& c) { c.imgdata.identity.colors = 1; }, false, true},
      {"4 samples", [](Corvid& c) { c.unpacker_data.raw_samples = 4; }, false, true},
      {"5 samples", [](Corvid& c) { c.unpacker_data.raw_samples = 5; }, false, false},
      {"no colours", [](Corvid& c) { c.imgdata.identity.colors = 0; }, false, false},
      {"5 colours", [](Corvid& c) { c.imgdata.identity.colors = 5; }, false, false},
      {"no loader", [](Corvid& c) { c.load_raw = nullptr; }, false, false},
      {"left edge 65535", [](Corvid& c) { c.imgdata.sizes.left_margin = 65435; }, true, true},
      {"left edge 65536", [](Corvid& c) { c.imgdata.sizes.left_margin = 65436; }, true, false},
      {"left edge 65536 unchecked", [](Corvid& c) { c.imgdata.sizes.left_margin = 65436; }, false, true},
      {"top edge 65536", [](Corvid& c) { c.imgdata.sizes.top_margin = 65456; }, true, false},
      {"top edge 65535", [](Corvid& c) { c.imgdata.sizes.top_margin = 65455; }, true, true},
  };
  for (const Case& k : cases) {
    Corvid c(2);
    settledFrame(c);
    k.change(c);
    // Unlike the tests above, this reads the returned verdict and not raw_count. The second
    // argument is true in every case, so its effect is not covered here.
    EXPECT_EQ(c.identify_usable(k.margins, true), k.usable) << k.what;
  }
}

}  // namespace

namespace identify_complete_canon_levels {

// Canon levels written on a 14-bit scale come down to the raw bits of
// 12- and 13-bit bodies: every level by the same shift, all or none.
TEST(OpenCanonFixes, LevelsOfAFourteenBitScaleComeDownToTheRawBits) {
  struct Case {
    unsigned bits;
    int specular;
    unsigned dng;
    // The shift is 14 minus the raw bits, so 15000 becomes 3750 at 12 bits and 7500 at 13. The
    // specular level alone decides whether to scale: 4095 still fits into 12 bits and leaves
    // everything as it is, while 4096 brings all levels down.
    int shift;  // -1: unchanged
  } cases[] = {
      {12, 15000, 0, 2},
      {13, 15000, 0, 1},
      {12, 4095, 0, -1},   // specular inside 12 bits: already on the raw scale
      {12, 4096, 0, 2},
      {14, 15000, 0, -1},
      {12, 15000, 0x1040000, -1},  // DNG levels are the DNG's own
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.bits << " bits, specular " << k.specular << ", dng " << k.dng);
    Corvid c(2);
    c.recycle();
    c.imgdata.color.raw_bits = k.bits;
    c.imgdata.identity.dng_version = k.dng;
    corvid_canon_makernotes_t& canon = c.imgdata.makernotes.canon;
    canon.specular_white_level = k.specular;
    canon.normal_white_level = 13000;
    canon.average_black_level = 2048;
    for (int i = 0; i < 4; i++) {
      // Multiples of 4 divide evenly by either shift, so the blacks 2044, 2048, 2052 and 2056
      // become 511 to 514 at 12 bits and stay distinct. A channel that was skipped, shifted twice
      // or mixed up with another would show.
      canon.channel_black_level[i] = 2044 + 4 * i;
      c.imgdata.color.linear_maximum[i] = 16000 + 4 * i;
    }
    c.open_canon_fixes();
    auto scaled = [&](int v) { return k.shift < 0 ? v : v >> k.shift; };
    EXPECT_EQ(canon.specular_white_level, scaled(k.specular));
    EXPECT_EQ(canon.normal_white_level, scaled(13000));
    EXPECT_EQ(canon.average_black_level, scaled(2048));
    for (int i = 0; i < 4; i++) {
      EXPECT_EQ(canon.channel_black_level[i], scaled(2044 + 4 * i)) << i;
      EXPECT_EQ(c.imgdata.color.linear_maximum[i], (unsigned)scaled(16000 + 4 * i)) << i;
    }
  }
}

}  // namespace identify_complete_canon_levels
