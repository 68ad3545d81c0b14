// Damaged input through the TIFF parser and the raw choice: real files cut
// at many lengths, the malformed samples, and seeded mutations of real and
// built files. Each parse ends with a result or an error kind; nothing
// crashes, hangs or leaks (the sanitizer build runs the same cases).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/rawlib/mutator.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/tiff_parse.h"
#include "tests/support/samples.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace core_tiff_robustness_test {

namespace {

using kmo::test::Mutator;
using kmo::test::ParsedTiff;
using kmo::test::TiffBuilder;

const char* const kTiffSamples[] = {
    "nikon/Nikon.nef",      "nikon/sample.nef",       "sony/sample.arw",
    "sony/ARW.exif",        "sony/testARW.arw",       "pentax/testPEF.pef",
    "pentax/testDNG.dng",   "panasonic/Panasonic.rw2", "canon/CanonRaw.cr2",
    "canon/sample.cr2",     "canon/CR2.exif",         "dng/DNG.dng",
    "dng/IMG_1361.dng",     "dng/canon_eos_6d.dng",   "leica/fixture-Leica-M10.dng",
    "malformed/issue_1097_poc.crw", "malformed/issue_839_poc.rw2",
    "malformed/issue_857_poc.raf", "olympus/fixture.orf", "minolta/Minolta.mrw",
    "phaseone/PhaseOne.iiq", "tiff/ExifTool.tif",      "tiff/seq-1c-16b-tiled-68f373a0.tiff"};

std::vector<uint8_t> readSample(const std::string& relative) {
  std::ifstream in(kmo::test::samplePath(relative), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Parses and chooses; any error must be one of the library's kinds and the
// tracked memory must go with the object.
void parseDamaged(const std::vector<uint8_t>& bytes, const std::string& what) {
  ParsedTiff p(bytes, {}, true);
  EXPECT_GE(p.error, 0) << what;
  EXPECT_LE(p.error, CORVID_EXC_NOT_IMPLEMENTED) << what;
  EXPECT_LE(p.count(), 10) << what;
  p->recycle();
  EXPECT_EQ(p->tracked_allocation_count(), 0) << what;
}

TEST(TiffRobustness, CutSamplesEndWithAResultOrAnErrorKind) {
  KMO_NEED_SAMPLES();
  for (const char* path : kTiffSamples) {
    const std::vector<uint8_t> whole = readSample(path);
    ASSERT_FALSE(whole.empty()) << path;
    std::vector<size_t> lengths = {0, 1, 2, 7, 8, 9, 15, 16, 64, 200, 512, 1000, 4096};
    for (int k = 1; k < 16; k++) lengths.push_back(whole.size() * k / 16);
    for (size_t n : lengths) {
      if (n > whole.size()) continue;
      parseDamaged(std::vector<uint8_t>(whole.begin(), whole.begin() + n),
                   std::string(path) + " cut at " + std::to_string(n));
    }
  }
}

TEST(TiffRobustness, MutatedSamplesEndWithAResultOrAnErrorKind) {
  KMO_NEED_SAMPLES();
  Mutator m(0x7153);
  for (const char* path : kTiffSamples) {
    const std::vector<uint8_t> whole = readSample(path);
    for (int round = 0; round < 40; round++)
      parseDamaged(m.mutate(whole), std::string(path) + " mutation " + std::to_string(round));
  }
}

TEST(TiffRobustness, MutatedBuiltFilesEndWithAResultOrAnErrorKind) {
  TiffBuilder tb(false);
  auto& d = tb.addIfd();
  d.setImage(8, 8, 16, 1, 32803, std::vector<uint8_t>(128, 3));
  d.addBytes(0xC612, TiffBuilder::BYTE, {1, 4, 0, 0});
  d.add(0xC619, TiffBuilder::SHORT, {2, 2});
  d.add(0xC61A, TiffBuilder::LONG, {1, 2, 3, 4});
  d.add(0xC621, TiffBuilder::SRATIONAL, {1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1});
  d.add(0xC628, TiffBuilder::RATIONAL, {1, 2, 1, 1, 1, 2});
  d.addBytes(0xC634, TiffBuilder::BYTE,
             {'A', 'd', 'o', 'b', 'e', 0, 'M', 'a', 'k', 'N', 0, 0, 0, 40, 'M', 'M', 0, 0, 0, 8,
              'S', 'R', '2', ' ', 0, 0, 0, 0, 'M', 'M', 0, 0, 0, 0, 0, 1, 0x72, 0, 0, 4, 0, 0, 0, 1});
  TiffBuilder::Ifd exif, gps;
  exif.add(0x829A, TiffBuilder::RATIONAL, {1, 100});
  exif.addText(0xA434, "Lens");
  gps.add(2, TiffBuilder::RATIONAL, {1, 1, 2, 1, 3, 1});
  d.addChildren(0x8769, {exif});
  d.addChildren(0x8825, {gps});
  d.addChildren(330, {TiffBuilder::Ifd(), TiffBuilder::Ifd()});
  const std::vector<uint8_t> file = tb.build();
  Mutator m(0xD06);
  for (int round = 0; round < 600; round++)
    parseDamaged(m.mutate(file), "built file mutation " + std::to_string(round));
}

}  // namespace
}  // namespace core_tiff_robustness_test
