// The two rawspeed bridges on their own: camera descriptions from the
// carried texts, from files and from texts that are not descriptions, and
// the arguments each decode refuses; and how long a decoded image lives.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/rawspeed/rawspeed_bridges.h"
#include "rawlib/rawspeed/rawspeed_cameras.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/rawlib/sparse_stream.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

std::string write_temp(const std::string& name, const std::string& text) {
  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path;
}

TEST(RawspeedBridges, TheCarriedDescriptionsLoadForBothGenerations) {
  void* old = make_camera_metadata();
  EXPECT_NE(old, nullptr);
  clear_camera_metadata(old);
  rawspeed3_handle_t current = rawspeed3_initdefault();
  EXPECT_NE(current, nullptr);
  rawspeed3_close(current);
  EXPECT_EQ(std::strlen(kmo_rawspeed_current_cameras), kmo_rawspeed_current_cameras_length);
}

// A handle's descriptions come from the text itself, or from the file it
// names; text that is no well-formed camera list, a missing file or no text
// at all give no handle.
TEST(RawspeedBridges, CurrentDescriptionsComeFromTextOrFileAndBadOnesGiveNoHandle) {
  const std::string carried = write_temp("kmo-rawspeed-cameras.xml", kmo_rawspeed_current_cameras);
  const struct {
    const char* what;
    const char* text;
    int is_path;
    bool handle;
  } cases[] = {
      {"an empty camera list", "<Cameras></Cameras>", 0, true},
      {"text cut inside an element", "<Cameras><Camera make=\"A\"", 0, false},
      {"no text", nullptr, 0, false},
      {"the carried list from a file", carried.c_str(), 1, true},
      {"a missing file", "/nonexistent/kmo/cameras.xml", 1, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    rawspeed3_handle_t h = rawspeed3_init(k.text, k.is_path);
    EXPECT_EQ(h != nullptr, k.handle);
    rawspeed3_close(h);
  }
  std::remove(carried.c_str());
}

// A program started without a standard input gets descriptor 0 for the
// first file it opens: the descriptions written to a memory file there load
// as anywhere else, and the file is closed with them.
TEST(RawspeedBridges, DescriptionsLoadOnDescriptorZeroAndLeaveItClosed) {
  const int saved = dup(0);
  ASSERT_GE(saved, 0);
  close(0);
  rawspeed3_handle_t h = rawspeed3_init("<Cameras></Cameras>", 0);
  const bool zeroLeftOpen = fcntl(0, F_GETFD) != -1;
  dup2(saved, 0);
  close(saved);
  EXPECT_NE(h, nullptr);
  EXPECT_FALSE(zeroLeftOpen);
  rawspeed3_close(h);
}

TEST(RawspeedBridges, OldDescriptionsFromAFileMustBeAValidCameraList) {
  const struct {
    const char* what;
    const char* text;
    bool loads;
  } cases[] = {
      {"an empty camera list", "<Cameras></Cameras>", true},
      {"another root element", "<Lenses></Lenses>", false},
      {"text that is not XML", "Cameras", false},
      {"a list its own DTD refuses",
       "<?xml version=\"1.0\"?><!DOCTYPE Cameras [<!ELEMENT Cameras (Camera*)><!ELEMENT Camera EMPTY>"
       "<!ATTLIST Camera make CDATA #REQUIRED model CDATA #REQUIRED>]><Cameras><Camera make=\"A\"/></Cameras>",
       false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string path = write_temp("kmo-rawspeed-old-cameras.xml", k.text);
    void* m = make_camera_metadata_from_file(path.c_str());
    EXPECT_EQ(m != nullptr, k.loads);
    clear_camera_metadata(m);
    std::remove(path.c_str());
  }
  EXPECT_EQ(make_camera_metadata_from_file("/nonexistent/kmo/cameras.xml"), nullptr);
}

TEST(RawspeedBridges, CurrentDecodeRefusesSizesAbove2GiBAndMissingArguments) {
  rawspeed3_handle_t h = rawspeed3_initdefault();
  ASSERT_NE(h, nullptr);
  const unsigned char byte = 0;
  rawspeed3_ret_t r;
  r.status = 77;
  // The size is refused before anything is read.
  EXPECT_EQ(rawspeed3_decodefile(h, &r, &byte, (size_t(1) << 31) + 1, 1), -1);
  EXPECT_EQ(r.status, -1);
  r.status = 77;
  EXPECT_EQ(rawspeed3_decodefile(h, &r, nullptr, 16, 1), -1);
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(rawspeed3_decodefile(nullptr, &r, &byte, 1, 1), -1);
  EXPECT_EQ(rawspeed3_decodefile(h, nullptr, &byte, 1, 1), -1);
  // Bytes that are no raw file: no decoder, and a cleared result.
  const std::vector<unsigned char> noise(4096, 0x5A);
  EXPECT_EQ(rawspeed3_decodefile(h, &r, noise.data(), noise.size(), 1), rawspeed3_no_decoder);
  EXPECT_EQ(r.status, rawspeed3_no_decoder);
  EXPECT_EQ(r.pixels, nullptr);
  EXPECT_EQ(r.width, 0);
  rawspeed3_release(h);
  rawspeed3_close(h);
  rawspeed3_release(nullptr);
  rawspeed3_close(nullptr);
}

// A stream that counts what is read from it.
class CountingStream : public kmo::test::SparseDatastream {
 public:
  using SparseDatastream::SparseDatastream;
  int read(void* dest, size_t size, size_t nmemb) override {
    reads++;
    return SparseDatastream::read(dest, size, nmemb);
  }
  int reads = 0;
};

// A file above 2147483615 bytes never reaches the old generation's decoder:
// nothing is read, the attempt fails with its failure bit and the stream is
// where it was.
TEST(RawspeedBridges, AFileAbove2GiBNeverReachesTheOldGeneration) {
  Corvid c;
  ASSERT_NE(c.rawspeed_camerameta, nullptr);
  CountingStream stream(2147483616LL);
  stream.seek(1234, SEEK_SET);
  c.internal_data.input = &stream;
  EXPECT_EQ(c.try_rawspeed(), -1);
  EXPECT_EQ(c.imgdata.process_warnings, 0x1000u);
  EXPECT_EQ(stream.reads, 0);
  EXPECT_EQ(stream.tell(), 1234);
  c.internal_data.input = nullptr;
}

TEST(RawspeedBridges, AMissingDescriptionFileLeavesTheOldGenerationsOwn) {
  Corvid c;
  void* before = c.rawspeed_camerameta;
  ASSERT_NE(before, nullptr);
  char missing[] = "/nonexistent/kmo/cameras.xml";
  EXPECT_EQ(c.set_rawspeed_camerafile(missing), -1);
  EXPECT_EQ(c.rawspeed_camerameta, before);
}

// The stored sample of channel c at (row, col) of a colour-bar layout:
// red, green / green, blue for a mosaic.
uint16_t barSample(const kmo::test::ColourBarLayout& layout, uint32_t row, uint32_t col, int c) {
  const kmo::test::BarColour* bar = kmo::test::barColour(layout.bars[kmo::test::colourBarAt(layout, col)]);
  if (layout.mosaic) c = (row & 1) == 0 && (col & 1) == 0 ? 0 : (row & 1) && (col & 1) ? 2 : 1;
  return kmo::test::colourBarLevel(layout, bar->rgb[c]);
}

// Samples of a decoded frame that differ from the layout's.
size_t barsDiffering(const kmo::test::ColourBarLayout& layout, const void* pixels, uint32_t pitch, int cpp) {
  size_t differ = 0;
  const uint8_t* rows = static_cast<const uint8_t*>(pixels);
  for (uint32_t y = 0; y < layout.height; y++) {
    const uint16_t* row = reinterpret_cast<const uint16_t*>(rows + (size_t)y * pitch);
    for (uint32_t x = 0; x < layout.width; x++)
      for (int c = 0; c < cpp; c++) differ += row[(size_t)x * cpp + c] != barSample(layout, y, x, c);
  }
  return differ;
}

// Both generations hand over what they decoded of a mosaic and of a linear
// image: its kind, components, depth, size, row pitch, white level and
// pattern, and the stored samples themselves.
TEST(RawspeedBridges, BothGenerationsHandOverTheImageAsStored) {
  void* meta = make_camera_metadata();
  ASSERT_NE(meta, nullptr);
  rawspeed3_handle_t h = rawspeed3_initdefault();
  ASSERT_NE(h, nullptr);
  for (bool mosaic : {true, false}) {
    SCOPED_TRACE(mosaic ? "mosaic" : "linear");
    kmo::test::ColourBarLayout layout;
    layout.mosaic = mosaic;
    layout.bars = {"red", "cyan", "yellow", "white"};
    layout.width = 100;
    layout.height = 40;
    layout.whiteLevel = 15000;
    const std::vector<uint8_t> dng = kmo::test::colourBarDng(layout);
    ASSERT_FALSE(dng.empty());
    const int cpp = mosaic ? 1 : 3;

    rawspeed_old_image_t old;
    ASSERT_EQ(rawspeed_old_decode(meta, dng.data(), (uint32_t)dng.size(), false, &old),
              rawspeed_old_outcome_t::decoded);
    EXPECT_EQ(old.mosaic, mosaic);
    EXPECT_FALSE(old.has_errors);
    EXPECT_TRUE(old.sixteen_bit);
    EXPECT_EQ(old.components, (unsigned)cpp);
    ASSERT_EQ(old.width, layout.width);
    ASSERT_EQ(old.height, layout.height);
    ASSERT_GE(old.pitch, layout.width * 2 * cpp);
    EXPECT_EQ(old.white_point, (int)layout.whiteLevel);
    ASSERT_NE(old.pixels, nullptr);
    EXPECT_EQ(barsDiffering(layout, old.pixels, old.pitch, cpp), 0u);
    clear_rawspeed_decoder(old.decoder);

    rawspeed3_ret_t r;
    ASSERT_EQ(rawspeed3_decodefile(h, &r, dng.data(), dng.size(), 1), rawspeed3_ok);
    EXPECT_EQ(r.status, rawspeed3_ok);
    ASSERT_EQ(r.width, layout.width);
    ASSERT_EQ(r.height, layout.height);
    EXPECT_EQ(r.cpp, cpp);
    EXPECT_EQ(r.bpp, 2 * cpp);
    ASSERT_GE(r.pitch, layout.width * 2u * cpp);
    EXPECT_EQ(r.filters, mosaic ? 0x94949494u : 1u);
    ASSERT_NE(r.pixels, nullptr);
    EXPECT_EQ(barsDiffering(layout, r.pixels, r.pitch, cpp), 0u);
    rawspeed3_release(h);
  }
  rawspeed3_close(h);
  clear_camera_metadata(meta);
}

// A 64 x 32 RGGB mosaic DNG in two strips of 16 rows: its Make entry left
// out when `make` is false, its second strip cut to `second_strip` bytes
// when not 0, and with an OpcodeList1 naming an opcode no decoder knows (not
// marked optional) when `opcodes` is true.
std::vector<uint8_t> twoStripDng(bool make, size_t second_strip, bool opcodes) {
  constexpr uint32_t kWidth = 64, kHeight = 32;
  std::vector<uint8_t> strips[2];
  for (uint32_t y = 0; y < kHeight; y++)
    for (uint32_t x = 0; x < kWidth; x++) {
      const uint16_t v = uint16_t(100 + y * kWidth + x);
      strips[y / 16].push_back(uint8_t(v));
      strips[y / 16].push_back(uint8_t(v >> 8));
    }
  if (second_strip) strips[1].resize(second_strip);
  kmo::test::TiffBuilder tb(true);
  auto& ifd = tb.addIfd();
  ifd.add(254, kmo::test::TiffBuilder::LONG, {0});
  ifd.add(256, kmo::test::TiffBuilder::LONG, {kWidth});
  ifd.add(257, kmo::test::TiffBuilder::LONG, {kHeight});
  ifd.add(258, kmo::test::TiffBuilder::SHORT, {16});
  ifd.add(259, kmo::test::TiffBuilder::SHORT, {1});
  ifd.add(262, kmo::test::TiffBuilder::SHORT, {32803});
  ifd.add(277, kmo::test::TiffBuilder::SHORT, {1});
  ifd.add(278, kmo::test::TiffBuilder::LONG, {16});
  ifd.setStrips({strips[0], strips[1]});
  if (make) ifd.addText(271, "Kelmora");
  ifd.addText(272, "Two Strips");
  ifd.add(33421, kmo::test::TiffBuilder::SHORT, {2, 2});
  ifd.addBytes(33422, kmo::test::TiffBuilder::BYTE, {0, 1, 1, 2});
  ifd.addBytes(50706, kmo::test::TiffBuilder::BYTE, {1, 4, 0, 0});
  ifd.addText(50708, "Kelmora Two Strips");
  ifd.add(50717, kmo::test::TiffBuilder::LONG, {8191});
  if (opcodes)  // one opcode: id 99, version 1.3, no flags, no parameters (big-endian)
    ifd.addBytes(51008, kmo::test::TiffBuilder::UNDEFINED,
                 {0, 0, 0, 1, 0, 0, 0, 99, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  return tb.build();
}

// Whether the first `rows` rows of a decoded frame hold the samples the
// two-strip DNG stores.
bool samplesAsStored(const void* pixels, uint32_t pitch, uint32_t rows) {
  const uint8_t* bytes = static_cast<const uint8_t*>(pixels);
  for (uint32_t y = 0; y < rows; y++) {
    const uint16_t* row = reinterpret_cast<const uint16_t*>(bytes + (size_t)y * pitch);
    for (uint32_t x = 0; x < 64; x++)
      if (row[x] != 100 + y * 64 + x) return false;
  }
  return true;
}

// A decode the decoder completes but reports errors about is told apart
// from a clean one: the current generation gives status 1 with the image
// (a DNG without a Make entry), the old one sets has_errors beside its image
// (a strip after the first cut short); a clean file gives status 0 and no
// errors. The current generation gives up on a cut strip. Neither applies
// the file's first opcode list (the raw library does), so one it cannot
// parse costs nothing.
TEST(RawspeedBridges, ADecodeWithReportedErrorsIsToldApartFromACleanOne) {
  rawspeed3_handle_t h = rawspeed3_initdefault();
  ASSERT_NE(h, nullptr);
  void* meta = make_camera_metadata();
  ASSERT_NE(meta, nullptr);
  const struct {
    const char* what;
    bool make;
    size_t second_strip;
    bool opcodes;
    int current;        // the current generation's status
    bool old_errors;    // the old generation decodes, with errors reported
    uint32_t old_rows;  // rows the old generation decoded as stored
  } cases[] = {
      {"a clean file", true, 0, false, 0, false, 32},
      {"no Make entry", false, 0, false, 1, false, 32},
      {"a second strip of one byte", true, 1, false, 3, true, 16},
      {"an unknown opcode in the first list", true, 0, true, 0, false, 32},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const std::vector<uint8_t> dng = twoStripDng(k.make, k.second_strip, k.opcodes);
    rawspeed3_ret_t r;
    EXPECT_EQ(rawspeed3_decodefile(h, &r, dng.data(), dng.size(), 1), k.current);
    EXPECT_EQ(r.status, k.current);
    if (k.current == 0 || k.current == 1) {
      EXPECT_EQ(r.width, 64);
      EXPECT_EQ(r.height, 32);
      EXPECT_EQ(r.cpp, 1);
      ASSERT_NE(r.pixels, nullptr);
      EXPECT_TRUE(samplesAsStored(r.pixels, r.pitch, 32));
    } else {
      EXPECT_EQ(r.pixels, nullptr);
      EXPECT_EQ(r.width, 0);
    }
    rawspeed3_release(h);

    rawspeed_old_image_t old;
    ASSERT_EQ(rawspeed_old_decode(meta, dng.data(), (uint32_t)dng.size(), false, &old),
              rawspeed_old_outcome_t::decoded);
    EXPECT_EQ(old.has_errors, k.old_errors);
    EXPECT_EQ(old.width, 64u);
    EXPECT_EQ(old.height, 32u);
    ASSERT_NE(old.pixels, nullptr);
    EXPECT_TRUE(samplesAsStored(old.pixels, old.pitch, k.old_rows));
    clear_rawspeed_decoder(old.decoder);
  }
  clear_camera_metadata(meta);
  rawspeed3_close(h);
}

// A cleared result tells that no decode has run (status -2) and keeps
// nothing of the decode before: no size, pitch, pattern or pixels.
TEST(RawspeedBridges, AClearedResultKeepsNothingOfTheLastDecode) {
  rawspeed3_handle_t h = rawspeed3_initdefault();
  ASSERT_NE(h, nullptr);
  const std::vector<uint8_t> dng = twoStripDng(true, 0, false);
  rawspeed3_ret_t r;
  ASSERT_EQ(rawspeed3_decodefile(h, &r, dng.data(), dng.size(), 1), rawspeed3_ok);
  ASSERT_NE(r.pixels, nullptr);
  rawspeed3_clearresult(&r);
  EXPECT_EQ(r.status, -2);
  EXPECT_EQ(r.width + r.height + r.bpp + r.cpp, 0);
  EXPECT_EQ(r.pitch, 0u);
  EXPECT_EQ(r.filters, 0u);
  EXPECT_EQ(r.pixels, nullptr);
  rawspeed3_clearresult(nullptr);
  rawspeed3_close(h);
}

}  // namespace

namespace rawlib_rawspeed_release_test {
namespace {

// Bytes the allocator holds for the program just now.
size_t heldBytes() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// A sanitised build serves memory from its own allocator, which the C
// library's figures do not see.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KMO_SKIP_WITHOUT_HEAP_FIGURES() GTEST_SKIP() << "the sanitiser's allocator holds the memory"
#else
#define KMO_SKIP_WITHOUT_HEAP_FIGURES() (void)0
#endif

// A mosaic DNG whose image is large enough to be seen in the allocator's
// figures.
kmo::test::ColourBarLayout bigMosaic() {
  kmo::test::ColourBarLayout layout;
  layout.mosaic = true;
  layout.width = 2048;
  layout.height = 1536;
  return layout;
}

// A digest of a frame of 16-bit samples, row by row.
uint64_t frameSum(const void* pixels, uint32_t width, uint32_t height, uint32_t pitch) {
  uint64_t sum = 0;
  const uint8_t* rows = static_cast<const uint8_t*>(pixels);
  for (uint32_t y = 0; y < height; y++) {
    const uint16_t* row = reinterpret_cast<const uint16_t*>(rows + (size_t)y * pitch);
    for (uint32_t x = 0; x < width; x++) sum = sum * 31 + row[x];
  }
  return sum;
}

// A handle's decoded image is its until released: the release gives its
// memory back, the handle decodes again to the same frame, and a decode
// drops the image of the one before it.
TEST(RawspeedBridges, CurrentReleaseFreesTheImageAndTheHandleDecodesAgain) {
  KMO_SKIP_WITHOUT_HEAP_FIGURES();
  const kmo::test::ColourBarLayout layout = bigMosaic();
  const std::vector<uint8_t> dng = kmo::test::colourBarDng(layout);
  ASSERT_FALSE(dng.empty());
  const size_t image = (size_t)layout.width * layout.height * 2;
  rawspeed3_handle_t h = rawspeed3_initdefault();
  ASSERT_NE(h, nullptr);
  rawspeed3_ret_t r;
  std::vector<uint64_t> sums;
  for (int round = 0; round < 2; round++) {
    ASSERT_EQ(rawspeed3_decodefile(h, &r, dng.data(), dng.size(), 1), rawspeed3_ok) << round;
    ASSERT_EQ(r.width, layout.width);
    ASSERT_EQ(r.height, layout.height);
    ASSERT_EQ(r.cpp, 1);
    EXPECT_EQ(r.bpp, 2);
    EXPECT_GE(r.pitch, r.width * 2u);
    EXPECT_EQ(r.filters, 0x94949494u);  // red, green / green, blue in the library's word
    sums.push_back(frameSum(r.pixels, r.width, r.height, r.pitch));
    const size_t decoded = heldBytes();
    // Decoding again in place of the held image holds no second one.
    ASSERT_EQ(rawspeed3_decodefile(h, &r, dng.data(), dng.size(), 1), rawspeed3_ok);
    EXPECT_LT(heldBytes(), decoded + image / 2) << round;
    const size_t before = heldBytes();
    rawspeed3_release(h);
    EXPECT_GE(before - std::min(before, heldBytes()), image) << round;
  }
  EXPECT_EQ(sums[0], sums[1]);
  rawspeed3_close(h);
}

// Building the old generation's descriptions (as every raw library object
// does) and deleting them again gives all of their memory back, the XML
// reader's among it: many rounds hold no more than the first.
TEST(RawspeedBridges, OldDescriptionsGiveTheirMemoryBack) {
  KMO_SKIP_WITHOUT_HEAP_FIGURES();
  clear_camera_metadata(make_camera_metadata());
  const size_t before = heldBytes();
  for (int round = 0; round < 8; round++) {
    void* meta = make_camera_metadata();
    ASSERT_NE(meta, nullptr);
    clear_camera_metadata(meta);
  }
  const size_t after = heldBytes();
  EXPECT_LT(after, before + 65536) << after - before;
}

// The old generation's decode hands its decoder to the caller, which owns
// the image until it clears the decoder: the image's description, the same
// frame from a second decode, and the memory back when cleared.
TEST(RawspeedBridges, OldDecoderOwnsTheImageUntilCleared) {
  KMO_SKIP_WITHOUT_HEAP_FIGURES();
  const kmo::test::ColourBarLayout layout = bigMosaic();
  const std::vector<uint8_t> dng = kmo::test::colourBarDng(layout);
  ASSERT_FALSE(dng.empty());
  const size_t image = (size_t)layout.width * layout.height * 2;
  void* meta = make_camera_metadata();
  ASSERT_NE(meta, nullptr);
  std::vector<uint64_t> sums;
  for (int round = 0; round < 2; round++) {
    rawspeed_old_image_t img;
    ASSERT_EQ(rawspeed_old_decode(meta, dng.data(), (uint32_t)dng.size(), false, &img),
              rawspeed_old_outcome_t::decoded);
    ASSERT_NE(img.decoder, nullptr);
    EXPECT_TRUE(img.mosaic);
    EXPECT_FALSE(img.has_errors);
    EXPECT_TRUE(img.sixteen_bit);
    EXPECT_EQ(img.components, 1u);
    ASSERT_EQ(img.width, layout.width);
    ASSERT_EQ(img.height, layout.height);
    ASSERT_GE(img.pitch, layout.width * 2);
    EXPECT_EQ(img.white_point, (int)layout.whiteLevel);
    ASSERT_NE(img.pixels, nullptr);
    sums.push_back(frameSum(img.pixels, img.width, img.height, img.pitch));
    const size_t before = heldBytes();
    clear_rawspeed_decoder(img.decoder);
    EXPECT_GE(before - std::min(before, heldBytes()), image) << round;
  }
  EXPECT_EQ(sums[0], sums[1]);
  clear_camera_metadata(meta);
  clear_rawspeed_decoder(nullptr);
}

}  // namespace
}  // namespace rawlib_rawspeed_release_test
