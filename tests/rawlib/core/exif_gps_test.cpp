// EXIF, interoperability and GPS directories.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/rawlib/sony_writers.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/tiff_parse.h"

namespace {

using kmo::test::ParsedTiff;
using kmo::test::TiffBuilder;
using Ifd = TiffBuilder::Ifd;

// A file whose IFD0 points to the given EXIF and GPS directories.
std::vector<uint8_t> withExif(const Ifd* exif, const Ifd* gps, const std::string& make = "") {
  // The entries are added in ascending tag order, as TIFF asks, which also puts the make ahead of
  // the EXIF directory whose reading can depend on it. A null directory or an empty make leaves
  // that entry out altogether.
  TiffBuilder tb;
  auto& d = tb.addIfd();
  if (!make.empty()) d.addText(271, make);
  if (exif) d.addChildren(0x8769, {*exif});
  if (gps) d.addChildren(0x8825, {*gps});
  return tb.build();
}

// A TIFF whose EXIF directory holds the maker note given, with the make
// (none when empty) and model named.
std::vector<uint8_t> withMakerNote(const std::string& note, const char* make, const char* model) {
  Ifd exif;
  // The note's bytes are copied without a terminating zero, so a note can end right after its last
  // character; the matrix test at the end of this file depends on that.
  exif.addBytes(0x927C, TiffBuilder::UNDEFINED, std::vector<uint8_t>(note.begin(), note.end()));
  TiffBuilder tb;
  auto& d = tb.addIfd();
  // The make may be empty but not null, as its first character is read here. The model is written
  // in either case.
  if (make[0]) d.addText(271, make);
  d.addText(272, model);
  d.addChildren(0x8769, {exif});
  return tb.build();
}

// Goes through a whole file, from IFD0 to the EXIF directory, and checks that one entry of each
// kind reaches its field.
TEST(ExifDirectory, FillsShootingAndLensData) {
  Ifd exif;
  exif.add(0x829A, TiffBuilder::RATIONAL, {1, 250});
  exif.add(0x829D, TiffBuilder::RATIONAL, {56, 10});
  exif.add(0x8827, TiffBuilder::SHORT, {800});
  exif.add(0x920A, TiffBuilder::RATIONAL, {35, 1});
  exif.add(0x9205, TiffBuilder::RATIONAL, {4, 1});
  exif.add(0xA405, TiffBuilder::SHORT, {52});
  exif.add(0xA432, TiffBuilder::RATIONAL, {24, 1, 70, 1, 28, 10, 40, 10});
  exif.addText(0xA433, "Lensmaker");
  exif.addText(0xA434, "Zoom 24-70");
  // Four dashes stand for no serial, so the field is expected empty below.
  exif.addText(0xA435, "----");
  exif.addText(0xA431, "0123456");
  ParsedTiff p(withExif(&exif, nullptr));
  const auto& ex = p->imgdata.exposure;
  const auto& lens = p->imgdata.lens;
  EXPECT_FLOAT_EQ(ex.shutter, 1 / 250.f);
  EXPECT_FLOAT_EQ(ex.aperture, 5.6f);
  EXPECT_EQ(ex.iso_speed, 800);
  EXPECT_FLOAT_EQ(ex.focal_length, 35);
  EXPECT_FLOAT_EQ(lens.exif_max_ap, 4);
  EXPECT_EQ(lens.focal_length_35mm, 52);
  EXPECT_FLOAT_EQ(lens.max_focal, 70);
  EXPECT_FLOAT_EQ(lens.max_ap_max_focal, 4);
  EXPECT_STREQ(lens.lens_make, "Lensmaker");
  EXPECT_STREQ(lens.lens, "Zoom 24-70");
  EXPECT_STREQ(lens.lens_serial, "");
  EXPECT_STREQ(p->imgdata.shooting.body_serial, "0123456");
  // The exposure time is also kept with the directory record, although the entry stood in the EXIF
  // directory and not in IFD0 itself.
  EXPECT_FLOAT_EQ(p.ifd(0).shutter, 1 / 250.f);  // the last directory parsed
}

TEST(ExifDirectory, InteroperabilityDirectoryPastTheEndIsSkipped) {
  Ifd exif;
  exif.add(0x8827, TiffBuilder::SHORT, {400});
  // Type 4 is LONG, and the value is an offset of 16777200, far behind the end of this small file.
  // The parse must drop that directory without an error and keep the ISO.
  exif.addRawEntry(0xA005, 4, 1, 0x00FFFFF0);  // a cut file's interoperability directory
  ParsedTiff p(withExif(&exif, nullptr));
  EXPECT_EQ(p.error, 0);
  EXPECT_EQ(p->imgdata.exposure.iso_speed, 400);
}

// APEX values are logarithms to base 2. A shutter value of 8 means 2^-8 = 1/256 s, and an aperture
// value of 4 means 2^(4/2) = f/4. When the exposure time and f-number are present too, 1/60 and
// 2.8 here, those must stand.
TEST(ExifDirectory, ApexValuesApplyOnlyWithoutDirectValues) {
  struct Case {
    bool direct;
    float shutter, aperture;
  } cases[] = {{false, 1 / 256.f, 4.f}, {true, 1 / 60.f, 2.8f}};
  for (const auto& k : cases) {
    Ifd exif;
    if (k.direct) {
      exif.add(0x829A, TiffBuilder::RATIONAL, {1, 60});
      exif.add(0x829D, TiffBuilder::RATIONAL, {28, 10});
    }
    exif.add(0x9201, TiffBuilder::SRATIONAL, {8, 1});
    exif.add(0x9202, TiffBuilder::RATIONAL, {4, 1});
    ParsedTiff p(withExif(&exif, nullptr));
    EXPECT_FLOAT_EQ(p->imgdata.exposure.shutter, k.shutter) << k.direct;
    EXPECT_FLOAT_EQ(p->imgdata.exposure.aperture, k.aperture) << k.direct;
  }
}

// The interoperability index R03 marks Adobe RGB, stored as 2. The ColorSpace entry of the same
// file says 1, sRGB, and must not replace the more specific answer.
TEST(ExifDirectory, ColourSpaceFromInteropIndexIsNotOverwrittenBySrgb) {
  Ifd interop;
  interop.addText(0x0001, "R03");
  Ifd exif;
  exif.addChildren(0xA005, {interop});
  exif.add(0xA001, TiffBuilder::SHORT, {1});
  ParsedTiff p(withExif(&exif, nullptr));
  EXPECT_EQ(p->imgdata.color.exif_color_space, 2);
}

// The counterpart of the test above: with no interoperability directory the same entry does set
// the colour space.
TEST(ExifDirectory, SrgbColourSpaceIsTakenWhenNothingSetIt) {
  Ifd exif;
  exif.add(0xA001, TiffBuilder::SHORT, {1});
  ParsedTiff p(withExif(&exif, nullptr));
  EXPECT_EQ(p->imgdata.color.exif_color_space, 1);
}

// The ColorSpace entry alone: 1 is sRGB, 2 Adobe RGB; other values (0xFFFF
// uncalibrated among them) leave the colour space unset (255).
TEST(ExifDirectory, ColourSpaceEntryValues) {
  const struct {
    int64_t value;
    int space;
  } cases[] = {{1, 1}, {2, 2}, {3, 255}, {0, 255}, {0xFFFF, 255}};
  for (const auto& k : cases) {
    Ifd exif;
    exif.add(0xA001, TiffBuilder::SHORT, {k.value});
    ParsedTiff p(withExif(&exif, nullptr));
    EXPECT_EQ(p->imgdata.color.exif_color_space, k.space) << k.value;
  }
}

TEST(ExifDirectory, CfaPatternBecomesAPatternWord) {
  Ifd exif;
  // The first four bytes are two little-endian SHORTs, a repeat of 2 by 2, and the rest are the
  // colours 0, 1, 1, 2. Packed two bits each from the lowest up they give 0 + 1*4 + 1*16 + 2*64 =
  // 148 = 0x94, and that byte repeated four times fills the word.
  exif.addBytes(0xA302, TiffBuilder::UNDEFINED, {2, 0, 2, 0, 0, 1, 1, 2});
  ParsedTiff p(withExif(&exif, nullptr));
  EXPECT_EQ(p->unpacker_data.exif_cfa_pattern, 0x94949494u);
}

TEST(ExifDirectory, NikonMakerNotePointerOfZeroMarksTheTransfer) {
  Ifd exif;
  // A LONG of count 1 is held in the entry itself, so this is a maker note whose pointer is 0, not
  // a note with contents.
  exif.addRawEntry(0x927C, 4, 1, 0);
  ParsedTiff p(withExif(&exif, nullptr, "NIKON"));
  EXPECT_EQ(p->unpacker_data.nikon_transfer, 1);
}

// A row is divided by its sum once a further number follows it. With twelve numbers the third row
// becomes 0, 0, 1024 / 1024 = 1; with nine nothing follows the last 1024, so that row stays as
// written while the first two are still divided.
TEST(ExifDirectory, RaspberryPiColourMatrixRowsAreNormalisedWhenAValueFollows) {
  struct Case {
    const char* ccm;
    float row2[3];
  } cases[] = {{"1024,0,0,0,1024,0,0,0,1024,0,0,0", {0, 0, 1}},
               {"1024,0,0,0,1024,0,0,0,1024", {0, 0, 1024}}};
  for (const auto& k : cases) {
    const std::string note = std::string("ev=-1.5 gain_r=1.8 gain_b=1.4 ccm=") + k.ccm + " end";
    ParsedTiff p(withMakerNote(note, "RaspberryPi", "RP_imx219"));
    const auto& color = p->imgdata.color;
    EXPECT_FLOAT_EQ(color.camera_matrix[0][0], 1);
    EXPECT_FLOAT_EQ(color.camera_matrix[1][1], 1);
    for (int c = 0; c < 3; c++) EXPECT_FLOAT_EQ(color.camera_matrix[2][c], k.row2[c]) << k.ccm;
    EXPECT_FLOAT_EQ(color.camera_multipliers[0], 1.8f);
    // The note names no green gain; green is the reference and is set to 1 beside the red and blue
    // ones.
    EXPECT_FLOAT_EQ(color.camera_multipliers[1], 1);
    EXPECT_FLOAT_EQ(p->imgdata.makernotes.common.exif_exposure_value, -1.5f);
  }
}

// The text note is read for the Raspberry Pi sensors only; the gains count
// only as a pair, and a row that sums to about zero is kept as it is.
TEST(ExifDirectory, RaspberryPiTextNoteOfItsSensorsAndItsGainPair) {
  struct Case {
    const char* make;
    const char* model;
    const char* note;
    // Whether the note is expected to be read at all, which shows in the exposure value of -1.5
    // that each note carries.
    bool read;
    float red, blue, row0[3];
  };
  // The first row's matrix starts 2, 1, 1 with a sum of 4, giving 0.5, 0.25, 0.25. A missing blue
  // gain or a red one of 0.0005 drops both gains, while 0.002 is still taken. In the last row 5 -
  // 5 + 0 = 0 cannot be divided by, so the numbers are kept.
  const Case cases[] = {
      {"", "ov5647", "ev=-1.5 gain_r=1.8 gain_b=1.4 ccm=2,1,1,0,1024,0,0,0,1024,0", true, 1.8f, 1.4f, {0.5f, 0.25f, 0.25f}},
      {"RaspberryPi", "imx477", "ev=-1.5 gain_r=1.8 gain_b=1.4", true, 1.8f, 1.4f, {0, 0, 0}},
      {"RaspberryPi", "imx219", "ev=-1.5 gain_r=1.8 gain_b=1.4", false, 0, 0, {0, 0, 0}},
      {"ACME", "ov5647", "ev=-1.5 gain_r=1.8 gain_b=1.4", false, 0, 0, {0, 0, 0}},
      {"RaspberryPi", "RP_imx219", "ev=-1.5 gain_r=1.8", true, 0, 0, {0, 0, 0}},
      {"RaspberryPi", "RP_imx219", "ev=-1.5 gain_r=0.0005 gain_b=1.4", true, 0, 0, {0, 0, 0}},
      {"RaspberryPi", "RP_imx219", "ev=-1.5 gain_r=0.002 gain_b=0.002", true, 0.002f, 0.002f, {0, 0, 0}},
      {"RaspberryPi", "RP_imx219", "ev=-1.5 ccm=5,-5,0,0,1024,0,0,0,1024,0", true, 0, 0, {5, -5, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.make << " " << k.model << ": " << k.note);
    // The added word puts a space behind the last item, so the matrix text ends there and not at
    // the end of the note.
    ParsedTiff p(withMakerNote(std::string(k.note) + " end", k.make, k.model));
    const auto& color = p->imgdata.color;
    EXPECT_EQ(p->imgdata.makernotes.common.exif_exposure_value == -1.5f, k.read);
    EXPECT_FLOAT_EQ(color.camera_multipliers[0], k.red);
    EXPECT_FLOAT_EQ(color.camera_multipliers[2], k.blue);
    // Green is 1 when the pair was accepted and stays 0 otherwise, so a half-filled set of gains
    // would show here.
    EXPECT_FLOAT_EQ(color.camera_multipliers[1], k.red ? 1.f : 0.f);
    for (int c = 0; c < 3; c++) EXPECT_FLOAT_EQ(color.camera_matrix[0][c], k.row0[c]) << c;
  }
}

// Kodak's own files of up to two directories give the raw size in the EXIF
// pixel dimensions.
TEST(ExifDirectory, KodakPixelDimensionsGiveTheRawSize) {
  for (const char* make : {"EASTMAN KODAK COMPANY", "Kodak"}) {
    SCOPED_TRACE(make);
    Ifd exif;
    exif.add(0xA002, TiffBuilder::LONG, {3040});
    exif.add(0xA003, TiffBuilder::LONG, {2016});
    ParsedTiff p(withExif(&exif, nullptr, make));
    // Only the long make counts; the short Kodak must leave the raw size at 0. The first letter is
    // enough to tell the two apart.
    const bool kodak = make[0] == 'E';
    EXPECT_EQ(p->imgdata.sizes.raw_width, kodak ? 3040 : 0);
    EXPECT_EQ(p->imgdata.sizes.raw_height, kodak ? 2016 : 0);
  }
}

// The rule holds for the files of at most two directories: a third one read
// before the EXIF directory (here the sub-directories of IFD0) ends it.
TEST(ExifDirectory, KodakPixelDimensionsCountOnlyUpToTwoDirectories) {
  // IFD0 counts as well, so these give one, two and three directories before the EXIF one, and the
  // last is over the limit.
  for (int subs : {0, 1, 2}) {
    SCOPED_TRACE(subs);
    Ifd exif;
    exif.add(0xA002, TiffBuilder::LONG, {3040});
    exif.add(0xA003, TiffBuilder::LONG, {2016});
    TiffBuilder tb;
    auto& d = tb.addIfd();
    d.addText(271, "EASTMAN KODAK COMPANY");
    // Tag 330 is SubIFDs, which is lower than the EXIF pointer's tag. The sub-directories are
    // empty because their number is all that matters.
    if (subs) d.addChildren(330, std::vector<Ifd>(size_t(subs), Ifd()));
    d.addChildren(0x8769, {exif});
    ParsedTiff p(tb.build());
    const bool taken = subs < 2;
    EXPECT_EQ(p->imgdata.sizes.raw_width, taken ? 3040 : 0);
    EXPECT_EQ(p->imgdata.sizes.raw_height, taken ? 2016 : 0);
  }
}

// Builds a GPS directory with a chosen number of latitude rationals; the full three are 48
// degrees, 51 minutes and 3000 / 100 = 30 seconds.
Ifd gpsDirectory(int latitude_count) {
  Ifd gps;
  gps.addText(1, "S");
  std::vector<int64_t> lat = {48, 1, 51, 1, 3000, 100};
  // Each rational takes two numbers, so a count of 2 cuts the list to 48/1 and 51/1.
  lat.resize(size_t(latitude_count) * 2);
  gps.add(2, TiffBuilder::RATIONAL, lat);
  gps.addText(3, "E");
  gps.add(4, TiffBuilder::RATIONAL, {2, 1, 20, 1, 15, 1});
  gps.add(6, TiffBuilder::RATIONAL, {355, 10});
  gps.add(7, TiffBuilder::RATIONAL, {8, 1, 54, 1, 1884, 100});
  gps.addText(29, "2024:05:01");
  return gps;
}

// The parser keeps GPS data twice: parsed_gps has the divided values, gps_words the raw numerators
// and denominators at fixed places. The altitude 355/10 is thus 35.5 in the one and 355 at word 18
// in the other.
TEST(GpsDirectory, FillsBothForms) {
  Ifd gps = gpsDirectory(3);
  ParsedTiff p(withExif(nullptr, &gps));
  const auto& g = p->imgdata.exposure.parsed_gps;
  const unsigned* w = p->imgdata.exposure.gps_words;
  EXPECT_EQ(g.gpsparsed, 1);
  EXPECT_EQ(g.latref, 'S');
  EXPECT_EQ(g.longref, 'E');
  EXPECT_FLOAT_EQ(g.latitude[2], 30);
  EXPECT_FLOAT_EQ(g.longitude[1], 20);
  EXPECT_FLOAT_EQ(g.altitude, 35.5f);
  EXPECT_FLOAT_EQ(g.gps_timestamp[2], 18.84f);
  EXPECT_EQ(w[0], 48u);
  EXPECT_EQ(w[5], 100u);
  EXPECT_EQ(w[18], 355u);
  EXPECT_EQ(w[29], unsigned('S'));
  // The date's characters lie as plain bytes from word 23 on. Ten of them run into a third word,
  // and comparing by length avoids relying on a terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(w + 23), 10), "2024:05:01");
}

// The parsed form takes a latitude of three rationals, so degrees and minutes alone leave it at 0.
// The word form copies what is there: 48, 1, 51, 1.
TEST(GpsDirectory, LatitudeOfTwoValuesIsOnlyInTheWordArray) {
  Ifd gps = gpsDirectory(2);
  ParsedTiff p(withExif(nullptr, &gps));
  EXPECT_FLOAT_EQ(p->imgdata.exposure.parsed_gps.latitude[0], 0);
  EXPECT_EQ(p->imgdata.exposure.gps_words[0], 48u);
  EXPECT_EQ(p->imgdata.exposure.gps_words[3], 1u);
}

TEST(GpsDirectory, TooManyOrNoEntriesLeaveBothFormsEmpty) {
  // With 41 fillers the altitude is the 42nd entry, and the whole directory is refused, so even
  // this valid altitude must not appear.
  for (int entries : {0, 41}) {
    Ifd gps;
    for (int i = 0; i < entries; i++) gps.add(uint16_t(100 + i), TiffBuilder::SHORT, {1});
    if (entries) gps.add(6, TiffBuilder::RATIONAL, {10, 1});
    ParsedTiff p(withExif(nullptr, &gps));
    EXPECT_EQ(p->imgdata.exposure.parsed_gps.gpsparsed, 0) << entries;
    EXPECT_EQ(p->imgdata.exposure.gps_words[18], 0u) << entries;
    EXPECT_FLOAT_EQ(p->imgdata.exposure.parsed_gps.altitude, 0) << entries;
  }
}

// The limits at their edges: a directory of 40 entries is read and one of
// 41 is not; a value of 1024 values is read and one of 1025 skipped, in
// both forms.
TEST(GpsDirectory, EntryAndValueCountLimitsAtTheirEdges) {
  // The first two cases vary the number of entries, 39 + 1 = 40 against 40 + 1 = 41, and the other
  // two the number of values in a single entry.
  struct Case {
    int fillers;
    unsigned count;  // rationals of the altitude
    bool read;
  } cases[] = {{39, 1, true}, {40, 1, false}, {0, 1024, true}, {0, 1025, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.fillers) + " " + std::to_string(k.count));
    Ifd gps;
    for (int i = 0; i < k.fillers; i++) gps.add(uint16_t(100 + i), TiffBuilder::SHORT, {1});
    // Two numbers for each rational. All are 1 but the first, so the altitude reads 10/1 = 10
    // however many rationals follow.
    std::vector<int64_t> altitude(2 * (size_t)k.count, 1);
    altitude[0] = 10;
    gps.add(6, TiffBuilder::RATIONAL, altitude);
    ParsedTiff p(withExif(nullptr, &gps));
    EXPECT_EQ(p->imgdata.exposure.gps_words[18], k.read ? 10u : 0u);
    EXPECT_FLOAT_EQ(p->imgdata.exposure.parsed_gps.altitude, k.read ? 10.f : 0.f);
    // This follows the number of entries alone: the altitude of 1025 values is skipped, yet its
    // directory still counts as parsed.
    EXPECT_EQ(p->imgdata.exposure.parsed_gps.gpsparsed, k.fillers <= 39 ? 1 : 0);
  }
}

// The word form takes words only from an entry's own value: a latitude of
// one rational fills two words (the rest stay 0), one short none.
TEST(GpsDirectory, WordsComeOnlyFromTheEntrysOwnValue) {
  struct Case {
    const char* what;
    TiffBuilder::Type type;
    std::vector<int64_t> values;
    std::vector<unsigned> words;  // gps_words[0..5]
  } cases[] = {
      {"three rationals", TiffBuilder::RATIONAL, {48, 1, 51, 1, 30, 1}, {48, 1, 51, 1, 30, 1}},
      {"one rational", TiffBuilder::RATIONAL, {48, 1}, {48, 1, 0, 0, 0, 0}},
      {"one short", TiffBuilder::SHORT, {48}, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Ifd gps;
    gps.add(2, k.type, k.values);
    // The altitude's 355 and 10 lie behind the latitude's value. Copying six words regardless of
    // the latitude's own length could pick them up, where zeros are expected.
    gps.add(6, TiffBuilder::RATIONAL, {355, 10});
    ParsedTiff p(withExif(nullptr, &gps));
    const unsigned* w = p->imgdata.exposure.gps_words;
    EXPECT_EQ(std::vector<unsigned>(w, w + 6), k.words);
    // Shows that a short or unusable latitude does not stop the entries after it.
    EXPECT_EQ(w[18], 355u);
  }
}

// The maker note of the two Sony bodies of the first Sony format is their
// enciphered note, read as such from the Exif directory; another Sony
// body's note is not.
TEST(ExifDirectory, MakerNoteOfTheFirstSonyBodiesIsTheirEncipheredNote) {
  // Header, entry count, one entry and next-directory offset make 8 + 2 + 12 + 4 = 26. The note's
  // writer is given this position too, so both must agree.
  const uint32_t at = 8 + 2 + 12 + 4;  // the note, after a directory of one entry
  const std::vector<uint8_t> note = kmo::test::sony_srf_note(at, 0x13572468, 0x24681357, {{0x45, 3, 24}, {0x46, 3, 70}});
  // A big-endian TIFF written by hand: the header points to offset 8, where a directory of one
  // entry starts with tag 0x927C, the maker note, of type 7, UNDEFINED. Its length and offset
  // follow, highest byte first.
  std::vector<uint8_t> file = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x92, 0x7C, 0, 7};
  for (int shift : {24, 16, 8, 0}) file.push_back(uint8_t(note.size() >> shift));
  for (int shift : {24, 16, 8, 0}) file.push_back(uint8_t(at >> shift));
  // An offset of zero says that no further directory follows.
  file.insert(file.end(), 4, 0);
  // Checked before the note is appended, since the offset in the entry is right only if the note
  // starts exactly here.
  ASSERT_EQ(file.size(), (size_t)at);
  file.insert(file.end(), note.begin(), note.end());
  for (const char* model : {"DSC-F828", "DSC-V3", "DSC-R1"}) {
    SCOPED_TRACE(model);
    Corvid c(2);
    c.recycle();
    Corvid_buffer_datastream stream(file.data(), file.size());
    // The stream is a local declared after c, so it is destroyed first. That is why the pointer is
    // cleared again before the end of the loop body.
    c.internal_data.input = &stream;
    strcpy(c.imgdata.identity.make, "SONY");
    strcpy(c.imgdata.identity.model, model);
    // The letters MM, to match the header above, which is skipped by the seek and so never sets
    // the byte order.
    c.unpacker_data.byte_order = 0x4D4D;
    stream.seek(8, SEEK_SET);
    // An exception must not leave the loop before the input is cleared. What the parse filled in
    // is judged by the checks below either way.
    try {
      c.parse_exif(0);
    } catch (Corvid_exceptions) {
    }
    c.internal_data.input = nullptr;
    const bool srf = strcmp(model, "DSC-R1") != 0;
    // The 24 and 70 are the values of the note's two entries, so they can only appear if the note
    // was deciphered; the third model leaves both at 0.
    EXPECT_EQ(c.imgdata.lens.makernotes.min_focal, srf ? 24.f : 0.f);
    EXPECT_EQ(c.imgdata.lens.makernotes.max_focal, srf ? 70.f : 0.f);
  }
}

}  // namespace

namespace {

// The matrix is the text up to the next space: an empty one leaves the
// matrix as it was, a one-value one sets only its first cell.
TEST(ExifDirectory, RaspberryPiColourMatrixEndsAtTheNextSpace) {
  // In the first note a space follows the equals sign at once, so the matrix text is empty. The
  // second ends after 3, and the third runs to the end of the note without any space. With fewer
  // than three numbers no row is complete, so none is divided by its sum.
  struct Case {
    const char* note;
    float first, second;
  } cases[] = {{"ev=1 ccm= 3,4 end", 7, 7}, {"ev=1 ccm=3 4 end", 3, 7}, {"ev=1 ccm=3,4", 3, 4}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.note);
    // The callback fills the two cells before the file is parsed; a 7 found afterwards therefore
    // means the note did not touch that cell.
    ParsedTiff p(withMakerNote(k.note, "RaspberryPi", "RP_imx219"), [](Corvid& c) {
      c.imgdata.color.camera_matrix[0][0] = 7;
      c.imgdata.color.camera_matrix[0][1] = 7;
    });
    EXPECT_FLOAT_EQ(p->imgdata.color.camera_matrix[0][0], k.first);
    EXPECT_FLOAT_EQ(p->imgdata.color.camera_matrix[0][1], k.second);
    // Proves that the note itself was read, so an unchanged matrix is due to its text and not to a
    // skipped note.
    EXPECT_FLOAT_EQ(p->imgdata.makernotes.common.exif_exposure_value, 1);
  }
}

}  // namespace
