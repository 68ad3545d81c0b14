// Directories and values that the parser reads from real camera files,
// against reference values recorded from an independent metadata reader
// (TZ=UTC, numeric output, every directory).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/rawlib/tiff_parse.h"
#include "tests/support/samples.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace core_tiff_samples_test {

namespace {

using kmo::test::ParsedTiff;

// Marks a reference value that is not checked, and it is compared exactly, so a genuine reference
// of -1, such as an altitude of one metre below sea level, could not be tested with it.
constexpr double kAbsent = -1;

// Width and height must match in every case, while a negative bits or compression accepts whatever
// the parser stored: {32, 24, -1, 6} asks for a 32x24 directory of compression 6 at any bit depth.
struct ImageDir {
  int width, height, bits, compression;  // -1: not given
};

// A null text or a kAbsent number skips its check instead of expecting an empty field. The
// position is read only when gps is true, so the zeros beside false carry no meaning. The
// directories may be a subset of what the parser finds.
struct SampleRef {
  const char* path;
  std::vector<ImageDir> dirs;
  double iso, shutter, aperture, focal;
  const char* lens_make;
  const char* lens;
  const char* serial;
  bool gps;
  double latitude, longitude, altitude;
};

// Empty lists, a null model, kAbsent and a negative white level skip their checks. The version and
// both illuminants are compared for each entry, so 65535 there is an expected value and not a skip
// mark.
struct DngRef {
  const char* path;
  unsigned dng_version;
  const char* unique_model;
  std::vector<double> matrix1, matrix2;
  int illuminant1, illuminant2;
  std::vector<double> neutral;
  double baseline;
  int white;        // WhiteLevel of the directory of this width
  int white_width;
};

const std::vector<SampleRef>& samples() {
  // The initialisers go by position, and the four numbers after the directories share one type:
  // swapping shutter and aperture would still compile. Keep the order ISO, shutter, aperture,
  // focal length.
  static const std::vector<SampleRef> refs = {
    {"nikon/Nikon.nef",
     {{160, 106, 8, 1}, {3040, 2014, 12, 34713}},
     200.0, 0.05, 3.5, 18.0,
     nullptr, nullptr, nullptr,
     false, 0.0, 0.0, kAbsent},
    {"nikon/sample.nef",
     {{160, 120, 8, 1}, {2012, 1324, 12, 1}},
     kAbsent, 0.004, 7.6, 20.0,
     nullptr, nullptr, nullptr,
     false, 0.0, 0.0, kAbsent},
    {"sony/sample.arw",
     {{3880, 2600, 12, 32767}},
     100.0, 0.00625, 4.5, 100.0,
     nullptr, nullptr, nullptr,
     false, 0.0, 0.0, kAbsent},
    {"sony/ARW.exif",
     {{4928, 3280, 12, 32767}},
     100.0, 0.01, 13.0, 30.0,
     nullptr, "DT 18-200mm F3.5-6.3", nullptr,
     true, 34.0070513888889, 36.2051213888889, 1199.9},
    {"sony/testARW.arw",
     {{8, 8, 12, 32767}},
     kAbsent, kAbsent, kAbsent, kAbsent,
     nullptr, nullptr, nullptr,
     false, 0.0, 0.0, kAbsent},
    {"pentax/testPEF.pef",
     {{8, 8, 12, 65535}, {32, 24, -1, 6}, {64, 48, -1, 6}},
     kAbsent, kAbsent, kAbsent, kAbsent,
     nullptr, nullptr, nullptr,
     false, 0.0, 0.0, kAbsent},
    {"pentax/testDNG.dng",
     {{16, 12, 8, 1}, {8, 8, 12, 7}, {64, 48, 8, 7}},
     kAbsent, kAbsent, kAbsent, kAbsent,
     nullptr, nullptr, nullptr,
     false, 0.0, 0.0, kAbsent},
    {"canon/CanonRaw.cr2",
     {{1536, 1024, 8, 6}, {384, 256, 8, 6}},
     400.0, 0.06666666667, 8.0, 55.0,
     nullptr, nullptr, nullptr,
     false, 0.0, 0.0, kAbsent},
    {"canon/sample.cr2",
     {{1600, 1200, 8, 6}, {456, 342, 16, 6}},
     80.0, 0.008, 5.6, 8.557,
     nullptr, nullptr, nullptr,
     false, 0.0, 0.0, kAbsent},
    {"canon/CR2.exif",
     {{2784, 1856, 8, 6}, {476, 312, 16, 1}},
     100.0, 0.025, 1.2, 50.0,
     nullptr, nullptr, nullptr,
     false, 0.0, 0.0, kAbsent},
    {"dng/DNG.dng",
     {{8, 8, 8, 1}, {3516, 2328, 16, 7}, {1024, 683, 8, 7}, {3456, 2304, 8, 7}},
     400.0, 0.06666666667, 8.0, 55.0,
     nullptr, nullptr, nullptr,
     false, 0.0, 0.0, kAbsent},
    {"dng/IMG_1361.dng",
     {{4032, 3024, 8, 7}, {4032, 3024, 12, 7}, {2016, 1512, 8, 34892}},
     32.0, 0.0001799856012, 1.6, 4.2,
     "Apple", "iPhone 12 Pro back triple camera 4.2mm f/1.6", nullptr,
     true, 34.0596083333333, 84.681725, 261.0165326},
    {"dng/canon_eos_6d.dng",
     {{256, 171, 8, 7}, {1224, 816, 8, 34892}, {1024, 683, 8, 7}},
     1000.0, 0.01666666667, 5.6, 65.0,
     nullptr, "EF24-105mm f/4L IS USM", "033024001432",
     false, 0.0, 0.0, kAbsent},
    {"leica/fixture-Leica-M10.dng",
     {{5984, 3992, 16, 7}},
     kAbsent, kAbsent, kAbsent, kAbsent,
     nullptr, nullptr, nullptr,
     false, 0.0, 0.0, kAbsent}
  };
  return refs;
}

const std::vector<DngRef>& dngSamples() {
  // The version packs its four bytes with the first one highest, so 1, 4, 0, 0 is 0x01040000. Each
  // matrix is nine numbers, row by row.
  static const std::vector<DngRef> refs = {
    {"pentax/testDNG.dng", 0x01030000u, nullptr,
     {},
     {},
     65535, 65535, {}, kAbsent, -1, -1},
    {"dng/DNG.dng", 0x01010000u, "Canon EOS 350D",
     {0.6159, -0.0945, -0.0745, -0.6846, 1.3563, 0.3684, -0.0802, 0.1086, 0.7555},
     {0.6018, -0.0617, -0.0965, -0.8645, 1.5881, 0.2975, -0.153, 0.1719, 0.7642},
     17, 21, {0.592408, 1.0, 0.501692}, 0.25, 4095, 3516},
    {"dng/IMG_1361.dng", 0x01040000u, "iPhone13,3 back camera",
     {1.2271626, -0.5454787016, -0.2612876594, -0.454685688, 1.517779708, -0.0426504463, -0.04093803838, 0.1636143029, 0.591345787},
     {0.9145434499, -0.3222275078, -0.1262248605, -0.4288679957, 1.309540987, 0.09467574954, -0.1062918678, 0.2350454628, 0.4307328463},
     17, 21, {0.448975116, 1.0, 0.5408688784}, -0.3022167683, 65535, 4032},
    {"dng/canon_eos_6d.dng", 0x01040000u, "Canon EOS 6D",
     {0.7546, -0.1435, -0.0929, -0.3846, 1.1488, 0.2692, -0.0332, 0.1209, 0.637},
     {0.7034, -0.0804, -0.1014, -0.442, 1.2564, 0.2058, -0.0851, 0.1994, 0.5758},
     17, 21, {1.0, 0.996616, 0.995727}, 0.25, 255, 1224}
  };
  return refs;
}

// Stream buffer iterators take the bytes as they are, with no whitespace skipped. A file that
// cannot be opened gives an empty vector, not an error, so the failure shows up only in the checks
// that follow.
std::vector<uint8_t> readSample(const std::string& relative) {
  std::ifstream in(kmo::test::samplePath(relative), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Parsed like identification does; cut files may stop the parse early.
ParsedTiff parseSample(const char* path) {
  return ParsedTiff(readSample(path), {}, true);
}

// The tolerance is relative above 1 and absolute below it: ISO 400 may be off by 0.04, an exposure
// time of 0.05 by 0.0001. The absent test comes first, or the parser's own value would be compared
// with -1.
void expectNear(double expected, double actual, const char* what, const char* path) {
  if (expected == kAbsent) return;
  EXPECT_NEAR(actual, expected, 1e-4 * std::max(1.0, std::fabs(expected))) << what << " " << path;
}

// Dividing by double constants keeps the sum in double. Near 34 degrees neighbouring floats lie
// about 4e-6 apart, too coarse for the 1e-6 tolerance used on the result. {34, 0, 25.385} gives
// 34.0070514. The hemisphere is not applied here.
double degrees(const float v[3]) { return v[0] + v[1] / 60.0 + v[2] / 3600.0; }

TEST(TiffSamples, DirectoriesMatchTheReference) {
  KMO_NEED_SAMPLES();
  for (const auto& ref : samples()) {
    ParsedTiff p = parseSample(ref.path);
    // A cut file may end inside a directory: the parse stops there.
    ASSERT_TRUE(p.result == 1 || p.error == CORVID_EXC_END_OF_DATA) << ref.path;
    for (const auto& want : ref.dirs) {
      // The wanted directory may sit in any slot, so neither the order nor extra directories
      // matter.
      bool found = false;
      // The table has ten slots, and the second bound keeps the index inside it whatever the count
      // says.
      for (int i = 0; i < p.count() && i < 10; i++) {
        const tiff_ifd_t& d = p.ifd(i);
        // All four fields must agree within one directory. dng/IMG_1361.dng has two of 4032x3024,
        // told apart only by their 8 and 12 bits.
        found = found || (d.width == want.width && d.height == want.height &&
                          (want.bits < 0 || d.bits == want.bits) &&
                          (want.compression < 0 || d.compression == want.compression));
      }
      EXPECT_TRUE(found) << ref.path << ": no directory " << want.width << "x" << want.height
                         << " bits " << want.bits << " compression " << want.compression;
    }
  }
}

TEST(TiffSamples, ExposureLensAndGpsMatchTheReference) {
  KMO_NEED_SAMPLES();
  for (const auto& ref : samples()) {
    // The parse result is not asserted here, since a cut file may stop early and still hold the
    // values read before the cut.
    ParsedTiff p = parseSample(ref.path);
    const corvid_data_t& d = p->imgdata;
    expectNear(ref.iso, d.exposure.iso_speed, "ISO", ref.path);
    expectNear(ref.shutter, d.exposure.shutter, "exposure time", ref.path);
    expectNear(ref.aperture, d.exposure.aperture, "f-number", ref.path);
    expectNear(ref.focal, d.exposure.focal_length, "focal length", ref.path);
    if (ref.lens_make) {
      EXPECT_STREQ(d.lens.lens_make, ref.lens_make) << ref.path;
    }
    if (ref.lens) {
      EXPECT_STREQ(d.lens.lens, ref.lens) << ref.path;
    }
    if (ref.serial) {
      EXPECT_STREQ(d.shooting.body_serial, ref.serial) << ref.path;
    }
    if (ref.gps) {
      EXPECT_EQ(d.exposure.parsed_gps.gpsparsed, 1) << ref.path;
      // Positions have a fixed tolerance of 1e-6 degrees, about 0.1 m of latitude; the altitude's
      // grows with its size, to about 0.12 for 1199.9.
      EXPECT_NEAR(degrees(d.exposure.parsed_gps.latitude), ref.latitude, 1e-6) << ref.path;
      EXPECT_NEAR(degrees(d.exposure.parsed_gps.longitude), ref.longitude, 1e-6) << ref.path;
      expectNear(ref.altitude, d.exposure.parsed_gps.altitude, "altitude", ref.path);
    }
  }
}

TEST(TiffSamples, GpsReferencesAndTimeOfTheSonyFile) {
  KMO_NEED_SAMPLES();
  ParsedTiff p = parseSample("sony/ARW.exif");
  const corvid_gps_info_t& g = p->imgdata.exposure.parsed_gps;
  EXPECT_EQ(g.latref, 'N');
  EXPECT_EQ(g.longref, 'E');
  // Hours, minutes and seconds are compared as one sum, 32058.84 seconds for 08:54:18.84.
  EXPECT_NEAR(g.gps_timestamp[0] * 3600 + g.gps_timestamp[1] * 60 + g.gps_timestamp[2],
              8 * 3600 + 54 * 60 + 18.84, 1e-3);
}

TEST(TiffSamples, DngColourDataMatchesTheReference) {
  KMO_NEED_SAMPLES();
  for (const auto& ref : dngSamples()) {
    ParsedTiff p = parseSample(ref.path);
    const corvid_data_t& d = p->imgdata;
    EXPECT_EQ(d.identity.dng_version, ref.dng_version) << ref.path;
    if (ref.unique_model) {
      EXPECT_STREQ(d.color.unique_camera_model, ref.unique_model) << ref.path;
    }
    const tiff_ifd_t& ifd0 = p.ifd(0);
    // The flat index becomes row and column: i = 5 is row 1, column 2. An empty list runs no
    // checks.
    for (size_t i = 0; i < ref.matrix1.size(); i++)
      EXPECT_NEAR(ifd0.dng_color[0].color_matrix[i / 3][i % 3], ref.matrix1[i], 1e-6) << ref.path;
    for (size_t i = 0; i < ref.matrix2.size(); i++)
      EXPECT_NEAR(ifd0.dng_color[1].color_matrix[i / 3][i % 3], ref.matrix2[i], 1e-6) << ref.path;
    EXPECT_EQ(ifd0.dng_color[0].illuminant, ref.illuminant1) << ref.path;
    EXPECT_EQ(ifd0.dng_color[1].illuminant, ref.illuminant2) << ref.path;
    // The multipliers are the reciprocals of the neutral values: 0.592408 becomes about 1.688, and
    // 1.0 stays 1.
    for (size_t c = 0; c < ref.neutral.size(); c++)
      EXPECT_NEAR(d.color.camera_multipliers[c], 1 / ref.neutral[c], 1e-5) << ref.path;
    if (ref.baseline != kAbsent) {
      EXPECT_NEAR(ifd0.dng_levels.baseline_exposure, ref.baseline, 1e-6) << ref.path;
    }
    // Width and level must meet in the same directory. Where two share the width, as the 4032 ones
    // of dng/IMG_1361.dng do, one with the right level is enough.
    if (ref.white >= 0) {
      bool found = false;
      for (int i = 0; i < p.count() && i < 10; i++)
        found = found || (p.ifd(i).width == ref.white_width &&
                          p.ifd(i).dng_levels.white[0] == ref.white);
      EXPECT_TRUE(found) << ref.path << " white level " << ref.white;
    }
  }
}

TEST(TiffSamples, PanasonicDirectoryKeepsItsSensorData) {
  KMO_NEED_SAMPLES();
  ParsedTiff p = parseSample("panasonic/Panasonic.rw2");
  EXPECT_EQ(p.ifd(0).width, 3724);
  EXPECT_EQ(p.ifd(0).height, 2754);
  EXPECT_EQ(p->unpacker_data.pana_bits, 12u);
  EXPECT_EQ(p->imgdata.makernotes.panasonic.compression, 34316);
  EXPECT_EQ(p->imgdata.exposure.iso_speed, 80);
  EXPECT_EQ(p->unpacker_data.data_offset, 12322);
  EXPECT_EQ(p->loader_id(), corvid_loader_id::panasonic);
  // These are kept at the scale shown, with the middle one at 263 and not brought to 1.
  const float wb[3] = {570, 263, 438};
  for (int c = 0; c < 3; c++) EXPECT_FLOAT_EQ(p->imgdata.color.camera_multipliers[c], wb[c]);
}

TEST(TiffSamples, CompleteSmallRawsChooseTheirRawDirectoryAndLoader) {
  KMO_NEED_SAMPLES();
  struct Case {
    const char* path;
    int raw_width, raw_height, bits;
    corvid_loader_id loader;
  } cases[] = {{"pentax/testPEF.pef", 8, 8, 12, corvid_loader_id::pentax},
               {"pentax/testDNG.dng", 8, 8, 12, corvid_loader_id::lossless_jpeg}};
  for (const auto& k : cases) {
    ParsedTiff p = parseSample(k.path);
    // Both files are complete, so running out of data is a failure here, unlike in the directory
    // test.
    EXPECT_EQ(p.error, 0) << k.path;
    EXPECT_EQ(p->imgdata.identity.raw_count, 1u) << k.path;
    // The choice must not go by size alone: both files also hold a 64x48 directory, yet the 8x8
    // one of 12 bits has to win.
    EXPECT_EQ(p->imgdata.sizes.raw_width, k.raw_width) << k.path;
    EXPECT_EQ(p->imgdata.sizes.raw_height, k.raw_height) << k.path;
    EXPECT_EQ(p->unpacker_data.sample_bits, k.bits) << k.path;
    // The loader goes with the chosen directory's compression: 65535 in the PEF file, 7 in the
    // DNG.
    EXPECT_EQ(p->loader_id(), k.loader) << k.path;
  }
}

}  // namespace
}  // namespace core_tiff_samples_test
