// What the raw and thumbnail choice of a parsed TIFF sets beyond the raw
// directory: the scanner transfer of Nikon files, the bits a Sony white
// level stands for, the shutter and orientation the directories share, and
// the list of thumbnails with the limits the options put on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rawlib/core/loader_id.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/tiff_parse.h"

namespace rawlib_tiff_choose_files_test {
namespace {

using kmo::test::ParsedTiff;
using kmo::test::TiffBuilder;
using Ifd = TiffBuilder::Ifd;

constexpr int kCfa = 32803;

struct Dir {
  uint32_t width, height;
  int bits, samples, compression, photometric;
  int64_t bytes;
  int64_t offset = 8;
  int orientation = 0;     // 0: no entry
  int64_t shutter = 0;     // denominator of 1/x; 0: no entry
  int64_t white = 0;       // 0: no entry
  // A strip table in place of the one strip at `offset` of `bytes`.
  std::vector<int64_t> strip_offsets = {}, strip_counts = {};
};

void describe(Ifd& d, const Dir& k) {
  d.add(254, TiffBuilder::LONG, {0});
  d.add(256, TiffBuilder::LONG, {k.width});
  d.add(257, TiffBuilder::LONG, {k.height});
  d.add(258, TiffBuilder::SHORT, std::vector<int64_t>(size_t(k.samples), k.bits));
  d.add(259, TiffBuilder::SHORT, {k.compression});
  d.add(262, TiffBuilder::SHORT, {k.photometric});
  d.add(273, TiffBuilder::LONG, k.strip_offsets.empty() ? std::vector<int64_t>{k.offset} : k.strip_offsets);
  if (k.orientation) d.add(274, TiffBuilder::SHORT, {k.orientation});
  d.add(277, TiffBuilder::SHORT, {k.samples});
  d.add(279, TiffBuilder::LONG, k.strip_counts.empty() ? std::vector<int64_t>{k.bytes} : k.strip_counts);
  if (k.shutter) d.add(0x829A, TiffBuilder::RATIONAL, {1, k.shutter});
  if (k.white) d.add(0xC61D, TiffBuilder::LONG, {k.white});
}

ParsedTiff choose(const std::vector<Dir>& dirs, const std::string& make, const std::function<void(Corvid&)>& setup = {},
                  bool dng = false) {
  TiffBuilder tb;
  for (size_t i = 0; i < dirs.size(); i++) {
    Ifd& d = tb.addIfd();
    describe(d, dirs[i]);
    if (i == 0) {
      d.addText(271, make);
      if (dng) d.addBytes(0xC612, TiffBuilder::BYTE, {1, 4, 0, 0});
    }
  }
  return ParsedTiff(tb.build(), setup, true);
}

// A Nikon file whose EXIF note marked a scanner transfer: uncompressed 8-bit
// data is a scan with its gamma; 16-bit data holds 12 bits when its bytes
// are a byte and a half per sample, else 14.
TEST(TiffChooseFiles, NikonScannerTransferByDepthAndSize) {
  struct Case {
    const char* what;
    int transfer, bits, compression;
    int64_t bytes;
    int want_transfer, want_bits;
    float want_gamma;
    corvid_loader_id loader;
  } const cases[] = {
      {"8-bit scan", 1, 8, 1, 64 * 48 * 3, 2, 8, 2.2f, corvid_loader_id::nikon_coolscan},
      {"16-bit in a byte and a half", 1, 16, 1, 64 * 48 * 3 / 2, 1, 12, 0.f, corvid_loader_id::packed},
      {"16-bit in two bytes", 1, 16, 1, 64 * 48 * 2, 1, 14, 0.f, corvid_loader_id::unpacked},
      {"compressed 8-bit", 1, 8, 7, 64 * 48, 1, 8, 0.f, corvid_loader_id::lossless_jpeg},
      {"no transfer", 0, 16, 1, 64 * 48 * 3 / 2, 0, 16, 0.f, corvid_loader_id::unpacked},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ParsedTiff p = choose({{64, 48, k.bits, 3, k.compression, 2, k.bytes}}, "NIKON", [&](Corvid& c) {
      c.unpacker_data.nikon_transfer = k.transfer;
      c.imgdata.options.coolscan_nef_gamma = 0.f;
    });
    ASSERT_EQ(p.error, 0);
    EXPECT_EQ(p->unpacker_data.nikon_transfer, k.want_transfer);
    EXPECT_EQ(p->unpacker_data.sample_bits, k.want_bits);
    EXPECT_FLOAT_EQ(p->imgdata.options.coolscan_nef_gamma, k.want_gamma);
    EXPECT_EQ(p->loader_id(), k.loader);
  }
}

// Sony directories of one sample whose bits entry is beyond the data types
// (past 33) take their depth from the white level: its bit length, 14 for
// none and from 32768, none for a negative one. Other makers, other sample
// counts and entries up to 33 keep the entry, and their directory is then
// not a raw one.
TEST(TiffChooseFiles, SonyBitsBeyondTheTypesComeFromTheWhiteLevel) {
  struct Case {
    const char* make;
    int bits, samples;
    int64_t white;
    int want;
  } const cases[] = {{"SONY", 40, 1, 0, 14},        {"SONY", 40, 1, 4095, 12},  {"SONY", 40, 1, 4096, 13},
                     {"SONY", 40, 1, 16383, 14},    {"SONY", 40, 1, 16384, 15}, {"SONY", 40, 1, 1023, 10},
                     {"SONY", 40, 1, 1, 1},         {"SONY", 40, 1, 3, 2},      {"SONY", 40, 1, 32767, 15},
                     {"SONY", 40, 1, 32768, 14},    {"SONY", 40, 1, 65535, 14}, {"SONY", 40, 1, 0xFFFFFFFF, 0},
                     {"Sony", 34, 1, 1023, 10},     {"SONY", 33, 1, 1023, 33},  {"SONY", 40, 2, 1023, 40},
                     {"Kelmora", 40, 1, 4095, 40}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.make) + " " + std::to_string(k.bits) + " bits, " + std::to_string(k.samples) +
                 " samples, white " + std::to_string(k.white));
    Dir d{64, 48, k.bits, k.samples, 32767, kCfa, 64 * 48 * 2};
    d.white = k.white;
    ParsedTiff p = choose({d}, k.make);
    ASSERT_EQ(p.error, 0);
    EXPECT_EQ(p.ifd(0).bits, k.want);
    if (k.want >= 1 && k.want <= 32) EXPECT_EQ(p->imgdata.sizes.raw_width, 64);
  }
}

// The shutter of a directory without one is the next one's; the first
// directory with an orientation gives the file's.
TEST(TiffChooseFiles, ShutterAndOrientationAreSharedAcrossTheDirectories) {
  Dir thumb{160, 120, 8, 3, 1, 2, 57600, 8};
  Dir raw{1280, 960, 14, 1, 32770, kCfa, 100000, 60000};
  Dir last{320, 240, 8, 3, 1, 2, 230400, 200000};
  raw.shutter = 125;
  last.shutter = 30;
  raw.orientation = 6;   // flip 6
  last.orientation = 1;  // flip 0
  ParsedTiff p = choose({thumb, raw, last}, "Kelmora");
  ASSERT_EQ(p.error, 0);
  EXPECT_NEAR(p->imgdata.exposure.shutter, 1 / 125.0, 1e-7);
  EXPECT_NEAR(p.ifd(0).shutter, 1 / 125.0, 1e-7);  // taken from the raw directory after it
  EXPECT_NEAR(p.ifd(2).shutter, 1 / 30.0, 1e-7);
  EXPECT_EQ(p->imgdata.sizes.flip, 6);
  last.orientation = 3;  // flip 3, behind the raw directory's
  EXPECT_EQ(choose({thumb, raw, last}, "Kelmora")->imgdata.sizes.flip, 6);
  raw.orientation = 0;
  EXPECT_EQ(choose({thumb, raw, last}, "Kelmora")->imgdata.sizes.flip, 3);
  thumb.orientation = 8;  // flip 5, in the first directory of all
  EXPECT_EQ(choose({thumb, raw, last}, "Kelmora")->imgdata.sizes.flip, 5);
}

// Thumbnails past the end of the file are left out with the option that
// asks for it, or for Ricoh files and Samsung DNGs with the option of those;
// every other thumbnail of a new offset is listed with its description.
TEST(TiffChooseFiles, ThumbnailListAndItsLimits) {
  const Dir raw{1280, 960, 14, 1, 32770, kCfa, 100000, 8};
  const Dir inside{320, 240, 8, 3, 1, 2, 100, 8};  // within the directories' bytes
  const Dir beyond{640, 480, 8, 3, 1, 2, 921600, 8};  // its data ends past the file
  Dir jpeg{160, 120, 8, 3, 6, 6, 500, 8};
  jpeg.orientation = 3;
  struct Case {
    const char* what;
    const char* make;
    bool dng;
    unsigned options;
    int listed;
    unsigned short thumb_width;
  } const cases[] = {
      {"no limit", "Kelmora", false, 0, 2, 640},
      {"the file's end", "Kelmora", false, 0x80000, 1, 320},
      {"Ricoh's limit", "RICOH", false, 0x40000, 1, 320},
      {"Ricoh's limit, another maker", "Kelmora", false, 0x40000, 2, 640},
      {"Samsung DNG", "SAMSUNG", true, 0x40000, 1, 320},
      {"Samsung without DNG", "SAMSUNG", false, 0x40000, 2, 640},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Dir b = beyond, i = inside;
    b.offset = 3000;
    ParsedTiff p = choose({raw, i, b}, k.make, [&](Corvid& c) { c.imgdata.options.options = k.options; }, k.dng);
    ASSERT_EQ(p.error, 0);
    EXPECT_EQ(p->imgdata.thumbnail_list.count, k.listed);
    EXPECT_EQ(p->unpacker_data.thumb_width, k.thumb_width);
  }
  // A thumbnail of strips is inside the file only when every strip both
  // tables name is.
  const struct {
    const char* what;
    std::vector<int64_t> offsets, counts;
    bool inside;
  } strips[] = {
      {"strips inside", {8, 20}, {50, 50}, true},
      {"last strip past the end", {8, 20}, {50, 5000}, false},
      {"first strip past the end", {5000, 8}, {50, 50}, false},
      {"an offset without its count", {8, 20, 5000}, {50, 50}, true},
      {"a count without its offset", {8, 20}, {50, 50, 5000}, true},
  };
  for (const auto& k : strips) {
    SCOPED_TRACE(k.what);
    Dir t = inside;
    t.strip_offsets = k.offsets;
    t.strip_counts = k.counts;
    ParsedTiff p = choose({raw, t}, "Kelmora", [](Corvid& c) { c.imgdata.options.options = 0x80000; });
    ASSERT_EQ(p.error, 0);
    ASSERT_NE(p.ifd(1).strip_offsets, nullptr);
    EXPECT_EQ(p->imgdata.thumbnail_list.count, k.inside ? 1 : 0);
    EXPECT_EQ(p->unpacker_data.thumb_width, k.inside ? 320 : 0);
  }

  // The listed items describe their directories; one offset is listed once.
  Dir i = inside, b = beyond, again = inside;
  b.offset = 3000;
  jpeg.offset = 2000;
  ParsedTiff p = choose({raw, i, b, again, jpeg}, "Kelmora");
  const corvid_thumbnail_list_t& list = p->imgdata.thumbnail_list;
  ASSERT_EQ(list.count, 3);
  const corvid_thumbnail_item_t& first = list.items[0];
  EXPECT_EQ(first.width, 320);
  EXPECT_EQ(first.height, 240);
  EXPECT_EQ(first.length, 100u);
  EXPECT_EQ(first.offset, 8);
  EXPECT_EQ(first.misc, 8u | 3u << 5);
  EXPECT_EQ(first.internal_format, 7);
  EXPECT_EQ(list.items[1].offset, 3000);
  const corvid_thumbnail_item_t& last = list.items[2];
  EXPECT_EQ(last.offset, 2000);
  EXPECT_EQ(last.internal_format, 4);
  EXPECT_EQ(last.flip, 3);
  EXPECT_EQ(p->unpacker_data.thumb_width, 640);
  EXPECT_EQ(p->unpacker_data.thumb_offset, 3000);
  EXPECT_EQ(p->unpacker_data.thumb_length, 921600u);
  EXPECT_EQ(p->unpacker_data.thumb_misc, 8u | 3u << 5);
  EXPECT_EQ(p->unpacker_data.thumb_format, 7);
}

// The list holds eight thumbnails, those of data only; under the file's
// end as the limit, data that ends exactly there is inside and one byte
// more is not.
TEST(TiffChooseFiles, ThumbnailListHoldsEightOfDataAndTheFilesEndIsInside) {
  const Dir raw{1280, 960, 14, 1, 32770, kCfa, 100000, 8};
  std::vector<Dir> dirs = {raw};
  for (int i = 0; i < 9; i++) dirs.push_back(Dir{uint32_t(100 + i), 80, 8, 3, 1, 2, 10, 8 + 10 * i});
  ParsedTiff many = choose(dirs, "Kelmora");
  ASSERT_EQ(many.error, 0);
  ASSERT_EQ(many.count(), 10);
  EXPECT_EQ(many->imgdata.thumbnail_list.count, 8);
  EXPECT_EQ(many->imgdata.thumbnail_list.items[7].width, 107);
  EXPECT_EQ(many->unpacker_data.thumb_width, 108);  // the best, though not listed

  ParsedTiff empty = choose({raw, Dir{320, 240, 8, 3, 1, 2, 0, 8}}, "Kelmora");
  EXPECT_EQ(empty->imgdata.thumbnail_list.count, 0);
  EXPECT_EQ(empty->unpacker_data.thumb_width, 320);

  const long long size = (long long)choose({raw, Dir{320, 240, 8, 3, 1, 2, 100, 8}}, "Kelmora").bytes.size();
  for (long long bytes : {100LL, 101LL}) {
    SCOPED_TRACE(bytes);
    ParsedTiff p = choose({raw, Dir{320, 240, 8, 3, 1, 2, bytes, size - 100}}, "Kelmora",
                          [](Corvid& c) { c.imgdata.options.options = 0x80000; });
    ASSERT_EQ((long long)p.bytes.size(), size);
    EXPECT_EQ(p->imgdata.thumbnail_list.count, bytes == 100 ? 1 : 0);
    EXPECT_EQ(p->unpacker_data.thumb_width, bytes == 100 ? 320 : 0);
  }
}

}  // namespace
}  // namespace rawlib_tiff_choose_files_test
