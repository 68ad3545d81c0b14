// Choosing the raw directory, its loader, the raw test and the thumbnails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/tiff_parse.h"

namespace {

using kmo::test::ParsedTiff;
using kmo::test::TiffBuilder;
using Ifd = TiffBuilder::Ifd;

// A directory description without image data: sizes, bits, samples,
// compression, photometric, byte count and new subfile type.
struct Dir {
  // Rows are filled by position, so the field order is part of every table below: width, height,
  // bits, samples, compression, photometric, bytes, subfile.
  uint32_t width, height;
  int bits, samples, compression, photometric;
  // Only a number for the byte-count entry. No such data is written, so a count can be chosen
  // freely to steer the loader choice or to reach past the end of the small file.
  int64_t bytes;
  // Comes last with a default so that most rows can leave it out. A row that sets 1 is marked as a
  // reduced image or preview.
  int subfile = 0;
};

// Entries are added in ascending tag order, as TIFF asks of a directory. A new entry belongs at
// its place in that order.
void describe(Ifd& d, const Dir& k) {
  d.add(254, TiffBuilder::LONG, {k.subfile});
  d.add(256, TiffBuilder::LONG, {k.width});
  d.add(257, TiffBuilder::LONG, {k.height});
  // The bits entry holds one value per sample: 3 samples of 8 bits are written as 8, 8, 8.
  d.add(258, TiffBuilder::SHORT, std::vector<int64_t>(size_t(k.samples), k.bits));
  d.add(259, TiffBuilder::SHORT, {k.compression});
  d.add(262, TiffBuilder::SHORT, {k.photometric});
  // Every directory points at offset 8, just behind the TIFF header. The thumbnail list keeps one
  // item per offset, so a file made here lists at most one thumbnail, however many directories it
  // has.
  d.add(273, TiffBuilder::LONG, {8});
  d.add(277, TiffBuilder::SHORT, {k.samples});
  d.add(279, TiffBuilder::LONG, {k.bytes});
}

// Builds a file with one directory per element, in the same order, and parses it. The index in
// `dirs` is therefore the directory number that the frame table and the shot selection refer to.
ParsedTiff choose(const std::vector<Dir>& dirs, const std::string& make, bool dng = false,
                  unsigned shot = 0, unsigned options = 0) {
  TiffBuilder tb;
  for (size_t i = 0; i < dirs.size(); i++) {
    auto& d = tb.addIfd();
    describe(d, dirs[i]);
    // Make and DNG version belong to the file as a whole and are written once, in the first
    // directory, even when that directory is a preview.
    if (i == 0) {
      d.addText(271, make);
      if (dng) d.addBytes(0xC612, TiffBuilder::BYTE, {1, 4, 0, 0});
    }
  }
  // The options go in through the callback because the choice happens while the file is parsed.
  // Setting them on the returned object would come too late.
  return ParsedTiff(tb.build(),
                    [&](Corvid& c) {
                      c.imgdata.options.shot_select = shot;
                      c.imgdata.options.options = options;
                    },
                    true);
}

constexpr int kCfa = 32803;

TEST(TiffChoose, DngPreviewTypeFrameCountsOnlyWithItsOption) {
  // One directory with subfile type 1 and 64 x 48 x 2 = 6144 bytes. It is the only candidate, so
  // without the option the file has no raw frame at all.
  const std::vector<Dir> dirs = {{64, 48, 16, 1, 1, kCfa, 6144, 1}};
  EXPECT_EQ(choose(dirs, "Kelmora", true)->imgdata.identity.raw_count, 0u);
  ParsedTiff with = choose(dirs, "Kelmora", true, 0, 0x400);
  EXPECT_EQ(with->imgdata.identity.raw_count, 1u);
  EXPECT_EQ(with->imgdata.sizes.raw_width, 64);
  EXPECT_EQ(with->loader_id(), corvid_loader_id::unpacked);
}

TEST(TiffChoose, DngShotBeyondTheFramesTakesTheLast) {
  // Shot 5 of two frames is cut down to the last index, 1, which is the frame 32 wide. The two
  // widths differ so that the result shows which frame was taken.
  ParsedTiff p = choose({{64, 48, 16, 1, 7, kCfa, 100}, {32, 24, 16, 1, 7, kCfa, 100}}, "Kelmora",
                        true, 5);
  EXPECT_EQ(p->imgdata.identity.raw_count, 2u);
  EXPECT_EQ(p->imgdata.sizes.raw_width, 32);
  EXPECT_EQ(p->loader_id(), corvid_loader_id::lossless_jpeg);
  // There is no white level entry, so the maximum follows from the 16 bits: 2^16 - 1 = 65535.
  EXPECT_EQ(p->imgdata.color.maximum, 65535u);
}

TEST(TiffChoose, DngFramesSortedLargestFirstOnRequest) {
  // The small frame comes first, so shot 0 means the 32-wide frame in file order and the 64-wide
  // one after sorting. The shot number counts in the sorted order.
  const std::vector<Dir> dirs = {{32, 24, 16, 1, 7, kCfa, 100}, {64, 48, 16, 1, 7, kCfa, 100}};
  EXPECT_EQ(choose(dirs, "Kelmora", true)->imgdata.sizes.raw_width, 32);
  ParsedTiff p = choose(dirs, "Kelmora", true, 0, 0x800);
  EXPECT_EQ(p->imgdata.sizes.raw_width, 64);
  // A table entry holds the directory number above its low eight bits. After sorting, slot 0
  // refers to directory 1 (1 << 8 = 256) and slot 1 to directory 0.
  EXPECT_EQ(p->unpacker_data.dng_frame_table[0], 1u << 8);
  EXPECT_EQ(p->unpacker_data.dng_frame_table[1], 0u);
}

TEST(TiffChoose, ThumbnailPastTheEndOfTheFileIsSkippedOnRequest) {
  // The preview claims 640 x 480 x 3 = 921600 bytes from offset 8, while the file holds little
  // more than its two directories, so its end lies far outside.
  const std::vector<Dir> dirs = {{1280, 960, 14, 1, 32770, kCfa, 100000},
                                 {640, 480, 8, 3, 1, 2, 921600}};
  EXPECT_EQ(choose(dirs, "Kelmora")->unpacker_data.thumb_width, 640);
  EXPECT_EQ(choose(dirs, "Kelmora", false, 0, 0x80000)->unpacker_data.thumb_width, 0);
}

// The other request skips previews past the end only in the makers' files
// known to carry such: Ricoh's, and Samsung's DNGs.
TEST(TiffChoose, ThumbnailPastTheEndIsSkippedForTheMakersThatNeedIt) {
  const std::vector<Dir> dirs = {{1280, 960, 14, 1, 32770, kCfa, 100000},
                                 {640, 480, 8, 3, 1, 2, 921600}};
  // A width of 0 means that no thumbnail was set. The second row shows that a longer make in other
  // letter case still matches, and the last that being a DNG is not enough without the right make.
  const struct {
    const char* make;
    bool dng;
    int width;
  } cases[] = {{"RICOH", false, 0}, {"Ricoh Imaging", false, 0}, {"SAMSUNG", true, 0},
               {"SAMSUNG", false, 640}, {"Kelmora", false, 640}, {"Kelmora", true, 640}};
  for (const auto& k : cases)
    EXPECT_EQ(choose(dirs, k.make, k.dng, 0, 0x40000)->unpacker_data.thumb_width, k.width) << k.make << " " << k.dng;
}

// A preview stored in strips is past the end when any of its strips is.
TEST(TiffChoose, ThumbnailStripsPastTheEndAreSkippedOnRequest) {
  // The value -1 is the control: three strips of 8 bytes from offset 8 end at 32, inside the file.
  // The values 0 and 2 put the first or the last strip outside, so a check of just one end of the
  // table would miss a case.
  for (const int past : {-1, 0, 2}) {  // the strip past the end, or none
    TiffBuilder tb;
    describe(tb.addIfd().addText(271, "Kelmora"), {1280, 960, 14, 1, 32770, kCfa, 100000});
    // Written entry by entry because `describe` can give a directory only one strip.
    Ifd& t = tb.addIfd();
    t.add(256, TiffBuilder::LONG, {640});
    t.add(257, TiffBuilder::LONG, {480});
    t.add(258, TiffBuilder::SHORT, {8, 8, 8});
    t.add(259, TiffBuilder::SHORT, {1});
    t.add(262, TiffBuilder::SHORT, {2});
    t.add(273, TiffBuilder::LONG, {8, 16, 24});
    t.add(277, TiffBuilder::SHORT, {3});
    // Counts pair with the offsets by position. Only the count grows; every strip still starts
    // inside the file.
    t.add(279, TiffBuilder::LONG, {past == 0 ? 921600 : 8, 8, past == 2 ? 921600 : 8});
    const std::vector<uint8_t> file = tb.build();
    ParsedTiff p(file, [](Corvid& c) { c.imgdata.options.options = 0x80000; }, true);
    EXPECT_EQ(p->unpacker_data.thumb_width, past >= 0 ? 0 : 640) << past;
  }
}

// Sony's 8-bit YCbCr lossless-JPEG directory marked as a reduced image is
// its preview, never the raw data, even beside a smaller raw directory;
// the same directory from another maker or not so marked competes.
TEST(TiffChoose, SonyReducedYcbcrDirectoryIsNeverTheRawData) {
  // Each row after the first changes one condition: the subfile type, the depth or the make. A
  // width of 64 means the small raw directory won, and 640 that the YCbCr one was allowed to
  // compete and won by its size.
  const struct {
    const char* make;
    int subfile, bits;
    unsigned raw_width;
  } cases[] = {{"SONY", 1, 8, 64}, {"SONY", 0, 8, 640}, {"SONY", 1, 10, 640}, {"Kelmora", 1, 8, 640}};
  for (const auto& k : cases) {
    ParsedTiff p = choose({{640, 480, k.bits, 3, 7, 6, 1000, k.subfile}, {64, 48, 12, 1, 32767, kCfa, 64 * 48}},
                          k.make);
    EXPECT_EQ(p->imgdata.sizes.raw_width, k.raw_width) << k.make << " " << k.subfile << " " << k.bits;
  }
}

TEST(TiffChoose, EqualRawDirectoriesFollowTheShotSelection) {
  // 4608 bytes are exactly 64 x 48 samples of 12 bits (3072 x 12 / 8), which fits the packed
  // loader expected below.
  ParsedTiff p = choose({{64, 48, 12, 1, 32770, kCfa, 4608}, {64, 48, 12, 1, 32770, kCfa, 4608}},
                        "Kelmora", false, 1);
  EXPECT_EQ(p->imgdata.identity.raw_count, 2u);
  EXPECT_EQ(p->unpacker_data.data_size, 4608);
  EXPECT_EQ(p->loader_id(), corvid_loader_id::packed);
}

TEST(TiffChoose, LoaderByCompressionAndDataSize) {
  struct Case {
    const char* make;
    Dir dir;
    corvid_loader_id loader;
    // The depth after the choice, which can differ from the directory's entry: the first row
    // declares 12 bits and ends with 14, because one byte per pixel (64 x 48) selects another
    // loader than 100 bytes do.
    int bits;
    // For the padded loader this is the length of a stored row in bytes. A row of 62 samples needs
    // 93 and takes 96, and 96 x 48 = 4608 is the count that gives the padding away. The count of
    // 5000 fits neither layout.
    unsigned load_flags;
  } cases[] = {
      {"SONY", {64, 48, 12, 1, 32767, kCfa, 64 * 48}, corvid_loader_id::sony_arw2, 14, 0},
      {"SONY", {64, 48, 12, 1, 32767, kCfa, 100}, corvid_loader_id::sony_arw, 12, 0},
      // padded rows: 64 x 3 / 2 = 96, a multiple of 16
      {"NIKON", {64, 48, 12, 1, 34713, kCfa, 96 * 48}, corvid_loader_id::packed, 12, 0},
      // 62 x 3 / 2 = 93, padded to 96
      {"NIKON", {62, 48, 12, 1, 34713, kCfa, 96 * 48}, corvid_loader_id::nikon_padded_packed, 12, 96},
      {"NIKON", {64, 48, 12, 1, 34713, kCfa, 5000}, corvid_loader_id::nikon, 12, 0},
      {"PENTAX", {64, 48, 12, 1, 65535, kCfa, 5000}, corvid_loader_id::pentax, 12, 0},
      {"Kelmora", {64, 48, 16, 1, 1, kCfa, 64 * 48 * 2}, corvid_loader_id::unpacked, 16, 0},
      {"Kelmora", {64, 48, 8, 1, 1, kCfa, 64 * 48}, corvid_loader_id::eight_bit, 8, 0},
  };
  // With a single directory there is no competition between candidates, so each result depends on
  // the row alone.
  for (const auto& k : cases) {
    ParsedTiff p = choose({k.dir}, k.make);
    EXPECT_EQ(p->loader_id(), k.loader) << k.make << " " << k.dir.compression << " " << k.dir.bytes;
    EXPECT_EQ(p->unpacker_data.sample_bits, k.bits) << k.make << " " << k.dir.bytes;
    EXPECT_EQ(p->unpacker_data.load_flags, k.load_flags) << k.make << " " << k.dir.bytes;
  }
}

// Sony's four-sample frames and the JPEG-type compressions: a DNG's always
// take the plain lossless loader, a camera file's by maker; Kodak's own
// compression by the photometric kind.
TEST(TiffChoose, SonyFourSampleFramesAndJpegCompressionsByContainer) {
  struct Case {
    const char* make;
    bool dng;
    Dir dir;
    corvid_loader_id loader;
    // The 16-bit rows of the first maker end with 14 bits, while its 12-bit rows keep their depth.
    int bits;
    // Whether a colour pattern is set. `describe` writes no pattern entry, and the DNG row ends
    // without one, while one-sample camera files get a pattern all the same.
    bool mosaic;
    // Null where the colour order is not checked.
    const char* colours;
  } cases[] = {
      {"SONY", false, {64, 48, 16, 4, 1, kCfa, 64 * 48 * 8}, corvid_loader_id::sony_arq, 14, false, "RGBG"},
      {"SONY", false, {64, 48, 16, 1, 1, kCfa, 64 * 48 * 2}, corvid_loader_id::unpacked, 14, true, nullptr},
      {"SONY", false, {64, 48, 12, 1, 6, kCfa, 5000}, corvid_loader_id::sony_ljpeg, 12, true, nullptr},
      {"SONY", false, {64, 48, 12, 1, 99, kCfa, 5000}, corvid_loader_id::sony_ljpeg, 12, true, nullptr},
      {"SONY", true, {64, 48, 12, 1, 6, kCfa, 5000}, corvid_loader_id::lossless_jpeg, 12, false, nullptr},
      {"Kelmora", false, {64, 48, 12, 1, 99, kCfa, 5000}, corvid_loader_id::lossless_jpeg, 12, true, nullptr},
      {"Kodak", false, {64, 48, 8, 3, 65000, 6, 5000}, corvid_loader_id::kodak_ycbcr, 8, false, nullptr},
      {"Kodak", false, {64, 48, 8, 1, 65000, kCfa, 5000}, corvid_loader_id::kodak_65000, 8, true, nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.make << (k.dng ? " DNG" : "") << " compression "
                                    << k.dir.compression << " samples " << k.dir.samples);
    ParsedTiff p = choose({k.dir}, k.make, k.dng);
    EXPECT_EQ(p->loader_id(), k.loader);
    EXPECT_EQ(p->unpacker_data.sample_bits, k.bits);
    EXPECT_EQ(p->imgdata.identity.filters != 0, k.mosaic);
    if (k.colours) EXPECT_STREQ(p->imgdata.identity.color_desc, k.colours);
  }
}

TEST(TiffChoose, RawTestRejectsRenderedImages) {
  // A `raw_count` of 0 means the only directory was refused. The first two rows differ just in the
  // make, which decides whether 8-bit data passes. The fourth and fifth share the count 64 x 48 x
  // 3 x 2 = 18432 and differ in depth: three samples of 14 bits pass, of 16 bits do not.
  struct Case {
    const char* make;
    Dir dir;
    unsigned raw_count;
  } cases[] = {
      {"Kelmora", {64, 48, 8, 1, 1, kCfa, 3072}, 0},
      {"Phase One", {64, 48, 8, 1, 1, kCfa, 3072}, 1},
      {"Kelmora", {64, 48, 8, 3, 1, 2, 9216}, 0},
      {"Kelmora", {64, 48, 14, 3, 1, 2, 18432}, 1},
      {"Kelmora", {64, 48, 16, 3, 1, 2, 18432}, 0},
      {"Kelmora", {64, 48, 16, 1, 5, kCfa, 100}, 0},  // LZW: no loader
  };
  for (const auto& k : cases) {
    ParsedTiff p = choose({k.dir}, k.make);
    EXPECT_EQ(p->imgdata.identity.raw_count, k.raw_count)
        << k.make << " bits " << k.dir.bits << " samples " << k.dir.samples;
  }
}

// The thumbnail is taken among the directories of as many samples as the
// richest one (three at most; a DNG's two-sample raw data counts as one),
// and among single-sample JPEG ones whatever the count.
TEST(TiffChoose, TheThumbnailHasTheSamplesOfTheRichestDirectory) {
  const Dir raw{1280, 960, 14, 1, 32770, kCfa, 100000};
  // Stands in for the raw data in one DNG row. Were its two samples counted as two, the grey
  // preview with one sample would not match and no thumbnail would be found.
  const Dir raw2{1280, 960, 16, 2, 1, kCfa, 100000};
  const Dir grey{640, 480, 8, 1, 1, 1, 307200, 1};
  const Dir rgb{320, 240, 8, 3, 1, 2, 230400, 1};
  // Larger than `rgb` (120000 pixels against 76800), yet `rgb` wins beside it: the wanted count is
  // capped at three, and a directory of four samples does not equal it.
  const Dir four{400, 300, 8, 4, 1, 5, 480000, 1};
  // The largest preview by area but of one sample, so it can beat `rgb` only through the exception
  // for JPEG data.
  const Dir jpeg{800, 600, 8, 1, 7, 6, 50000, 1};
  const struct {
    const char* name;
    std::vector<Dir> dirs;
    bool dng;
    unsigned width, samples;
  } cases[] = {
      {"grey beside the raw data", {raw, grey}, false, 640, 1},
      {"colour over a larger grey", {raw, grey, rgb}, false, 320, 3},
      {"four samples count as three", {raw, four, rgb}, false, 320, 3},
      {"JPEG of one sample whatever the count", {raw, rgb, jpeg}, false, 800, 1},
      {"DNG: grey beside two-sample raw data", {raw2, grey}, true, 640, 1},
      {"DNG: colour over a larger grey", {raw, grey, rgb}, true, 320, 3},
      {"DNG: four samples count as three", {raw, four, rgb}, true, 320, 3},
      {"DNG: grey beside one-sample raw data", {raw, grey}, true, 640, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ParsedTiff p = choose(k.dirs, "Kelmora", k.dng);
    ASSERT_EQ(p.error, 0);
    // Confirms first that the raw choice did not move, since a preview taken as raw data would
    // make the thumbnail checks meaningless.
    EXPECT_EQ(p->imgdata.sizes.raw_width, 1280);
    EXPECT_EQ(p->unpacker_data.thumb_width, k.width);
    // `thumb_misc` keeps the depth in its low five bits and the sample count above them, so the
    // shift leaves the samples.
    EXPECT_EQ(p->unpacker_data.thumb_misc >> 5, k.samples);
  }
}

// Directories that are never the thumbnail, however large: depths outside
// 1..32 bits, raw and linear raw data, lossy raw compression, sides past
// 65535, and JPEG XL data unless the options take it. The next best one is.
TEST(TiffChoose, DirectoriesThatAreNeverTheThumbnail) {
  const Dir raw{1280, 960, 14, 1, 32770, kCfa, 100000};
  // The fallback: an expected width of 160 means the candidate was refused and this one took its
  // place.
  const Dir rgb{160, 120, 8, 3, 1, 2, 57600, 1};
  // Rows come in pairs around each limit: 1 and 32 bits are taken, 0 and 33 are not; 65535 is
  // taken, 65536 is not. The narrow shapes still have far more pixels than the fallback (65536 x 4
  // = 262144 against 19200), so they lose by the limit and not by size.
  const struct {
    const char* name;
    Dir candidate;
    unsigned options;
    unsigned width;
  } cases[] = {
      {"a plain one", {640, 480, 8, 3, 1, 2, 921600, 1}, 0, 640},
      {"of 1 bit", {640, 480, 1, 3, 1, 2, 921600, 1}, 0, 640},
      {"of 32 bits", {640, 480, 32, 3, 1, 2, 921600, 1}, 0, 640},
      {"of no bits", {640, 480, 0, 3, 1, 2, 921600, 1}, 0, 160},
      {"of 33 bits", {640, 480, 33, 3, 1, 2, 921600, 1}, 0, 160},
      {"raw data", {640, 480, 8, 3, 1, kCfa, 921600, 1}, 0, 160},
      {"linear raw data", {640, 480, 8, 3, 1, 34892, 921600, 1}, 0, 160},
      {"lossy raw compression", {640, 480, 8, 3, 34892, 2, 921600, 1}, 0, 160},
      {"65535 wide", {65535, 4, 8, 3, 1, 2, 921600, 1}, 0, 65535},
      {"65536 wide", {65536, 4, 8, 3, 1, 2, 921600, 1}, 0, 160},
      {"65536 high", {4, 65536, 8, 3, 1, 2, 921600, 1}, 0, 160},
      {"JPEG XL", {640, 480, 8, 3, 52546, 2, 921600, 1}, 0, 160},
      {"JPEG XL when taken", {640, 480, 8, 3, 52546, 2, 921600, 1}, 0x1000000, 640},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ParsedTiff p = choose({raw, k.candidate, rgb}, "Kelmora", false, 0, k.options);
    ASSERT_EQ(p.error, 0);
    EXPECT_EQ(p->unpacker_data.thumb_width, k.width);
  }
}

// The preview kind of a directory, from its compression, depth and
// photometric, the make and whether the file is a DNG.
TEST(TiffChoose, ThumbnailKindOfADirectory) {
  // Several rows differ in one input to show what decides. Kind 10 needs 12 bits, photometric 6
  // and a DNG together; changing any one of these gives kind 1. Likewise kind 8 needs both its
  // make and 16 bits.
  const struct {
    int compression, bits, photometric;
    const char* make;
    bool dng;
    int kind;
  } cases[] = {
      {0, 8, 2, "Kelmora", false, 5},      {1, 8, 2, "Kelmora", false, 7},
      {1, 9, 2, "Kelmora", false, 1},      {1, 16, 2, "Imacon", false, 8},
      {1, 8, 2, "Imacon", false, 7},       {1, 12, 6, "Kelmora", true, 10},
      {1, 12, 6, "Kelmora", false, 1},     {1, 12, 2, "Kelmora", true, 1},
      {1, 14, 6, "Kelmora", true, 1},      {52546, 8, 2, "Kelmora", false, 11},
      {65000, 8, 6, "Kelmora", false, 2},  {65000, 8, 2, "Kelmora", false, 3},
      {7, 8, 6, "Kelmora", false, 4},      {6, 8, 6, "Kelmora", false, 4},
  };
  for (const auto& k : cases) {
    // Calls the function directly, without a file. It needs just the make and DNG version on the
    // object and three fields of the directory; the rest of the directory is zeroed.
    Corvid c(2);
    strcpy(c.imgdata.identity.make, k.make);
    // The version bytes 1, 4, 0, 0 of the entry that `choose` writes, packed into one number with
    // the first byte highest.
    c.imgdata.identity.dng_version = k.dng ? 0x1040000 : 0;
    tiff_ifd_t d{};
    d.compression = k.compression, d.bits = k.bits, d.photometric = k.photometric;
    EXPECT_EQ(c.tiff_thumb_format(d), k.kind)
        << k.compression << " " << k.bits << " bits " << k.photometric << " " << k.make << (k.dng ? " DNG" : "");
  }
}

TEST(TiffChoose, LargestScoringDirectoryBecomesTheThumbnail) {
  // The raw directory comes last and the largest preview first, so neither choice can come from
  // simply taking the first or the last directory.
  ParsedTiff p = choose({{640, 480, 16, 3, 1, 2, 1843200},
                         {160, 120, 8, 3, 1, 2, 57600},
                         {1280, 960, 14, 1, 32770, kCfa, 100000}},
                        "Kelmora");
  const auto& u = p->unpacker_data;
  EXPECT_EQ(p->imgdata.sizes.raw_width, 1280);
  EXPECT_EQ(u.thumb_width, 640);
  // 16 bits and 3 samples: 16 + 3 x 32 = 112.
  EXPECT_EQ(u.thumb_misc, 16u | 3u << 5);
  // The same kind that `tiff_thumb_format` gives for uncompressed data of more than 8 bits in the
  // table above.
  EXPECT_EQ(u.thumb_format, 1);
  ASSERT_EQ(p->imgdata.thumbnail_list.count, 1);  // both thumbnails share offset 8
  // The item kept for the shared offset is that of the 640-wide directory, which stands before the
  // 160-wide one in the file.
  EXPECT_EQ(p->imgdata.thumbnail_list.items[0].width, 640);
  EXPECT_EQ(p->imgdata.thumbnail_list.items[0].misc, 16u | 3u << 5);
}

}  // namespace
