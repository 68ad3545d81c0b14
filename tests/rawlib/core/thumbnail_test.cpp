// Thumbnail extraction: order and size checks, JPEG and bitmap previews,
// the preview list, plausibility, the preview writer, and previews of real
// files against digests of the previews a metadata tool extracts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/sha256.h"
#include "tests/support/rawlib/sparse_stream.h"
#include "tests/support/samples.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A Corvid that stands identified over bytes in memory, with the preview
// fields set by the test.
struct Preview {
  Bytes bytes;
  Corvid_buffer_datastream stream;
  Corvid c{2};
  explicit Preview(Bytes b) : bytes(std::move(b)), stream(bytes.data(), bytes.size()) {
    c.internal_data.input = &stream;
    c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
    c.unpacker_data.byte_order = 0x4949;
  }
  ~Preview() { c.internal_data.input = nullptr; }
  void set(int format, long long offset, unsigned length, unsigned w = 0, unsigned h = 0,
           unsigned misc = 0) {
    unpacker_data_t& U = c.unpacker_data;
    U.thumb_format = format;
    U.thumb_offset = offset;
    U.thumb_length = length;
    U.thumb_width = (unsigned short)w;
    U.thumb_height = (unsigned short)h;
    U.thumb_misc = misc;
  }
  Bytes data() const {
    const corvid_thumbnail_t& t = c.imgdata.thumbnail;
    return Bytes(t.data, t.data + t.length);
  }
};

Bytes pattern(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; i++) b[i] = uint8_t(i * 7 + 3);
  return b;
}

std::string tempPath(const char* name) {
  return std::string(::testing::TempDir()) + name;
}

Bytes readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(Thumbnail, JpegPreviewSizeLimitsAndDamagedHeaders) {
  Preview p(pattern(400));
  p.set(4, 100, 63);
  EXPECT_EQ(p.c.unpack_thumb(), CORVID_NO_THUMBNAIL);
  p.set(4, 100, 64);
  ASSERT_EQ(p.c.unpack_thumb(), 0);
  // Not a JPEG: returned as stored, with format 0.
  EXPECT_EQ(p.c.imgdata.thumbnail.format, CORVID_THUMBNAIL_UNKNOWN);
  EXPECT_EQ(p.data(), Bytes(p.bytes.begin() + 100, p.bytes.begin() + 164));
  EXPECT_EQ(p.c.unpack_thumb(), CORVID_OUT_OF_ORDER_CALL);
}

TEST(Thumbnail, PreviewCutByTheEndOfTheFileHoldsNoStaleBytes) {
  Preview p(pattern(1000));
  p.set(4, 900, 4000);  // within the allowed slack past the end
  ASSERT_EQ(p.c.unpack_thumb(), 0);
  const Bytes d = p.data();
  ASSERT_EQ(d.size(), 4000u);
  EXPECT_EQ(Bytes(d.begin(), d.begin() + 100), Bytes(p.bytes.begin() + 900, p.bytes.end()));
  for (size_t i = 100; i < d.size(); i++) ASSERT_EQ(d[i], 0) << i;
  p.set(4, 900, 20000);
  p.c.imgdata.progress_flags &= ~(unsigned)CORVID_PROGRESS_THUMB_LOAD;
  EXPECT_EQ(p.c.unpack_thumb(), CORVID_NO_THUMBNAIL);
}

// Previews of file after file go into one kept block: a larger preview, a
// smaller one, one cut by the end of its file; each holds its own bytes and
// zeros past a cut, never an earlier preview's. A loader that drops the
// block frees it for good, and a reset leaves nothing tracked.
TEST(Thumbnail, PreviewBlockIsKeptAcrossFilesAndHoldsOnlyEachPreviewsBytes) {
  Preview p(pattern(6000));
  const auto nextFile = [&p]() {
    p.c.recycle();
    p.c.internal_data.input = &p.stream;
    p.c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
    p.c.unpacker_data.byte_order = 0x4949;
  };
  struct Case {
    const char* what;
    long long offset;
    unsigned length;
    size_t inFile;  // bytes the file holds; zeros after them
    bool sameBlock;
  };
  const Case cases[] = {
      {"a larger preview", 100, 5000, 5000, false},
      {"a smaller one", 2000, 300, 300, true},
      {"one cut by the end of its file", 5500, 3000, 500, true},
      {"one larger than the block", 50, 5500, 5500, false},
  };
  const char* block = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextFile();
    p.set(4, c.offset, c.length);
    ASSERT_EQ(p.c.unpack_thumb(), 0);
    const Bytes d = p.data();
    ASSERT_EQ(d.size(), c.length);
    EXPECT_EQ(Bytes(d.begin(), d.begin() + long(c.inFile)),
              Bytes(p.bytes.begin() + c.offset, p.bytes.begin() + c.offset + long(c.inFile)));
    for (size_t i = c.inFile; i < d.size(); i++) ASSERT_EQ(d[i], 0) << i;
    if (c.sameBlock) EXPECT_EQ(p.c.imgdata.thumbnail.data, block);
    block = p.c.imgdata.thumbnail.data;
  }
  // A planar preview loaded after it drops the block.
  p.c.imgdata.progress_flags &= ~(unsigned)CORVID_PROGRESS_THUMB_LOAD;
  p.set(5, 10, 0, 10, 10, 1 << 5);
  ASSERT_EQ(p.c.unpack_thumb(), 0);
  EXPECT_EQ(p.data(), Bytes(p.bytes.begin() + 10, p.bytes.begin() + 110));
  nextFile();
  EXPECT_EQ(p.c.tracked_allocation_count(), 0);
  p.set(4, 200, 400);
  ASSERT_EQ(p.c.unpack_thumb(), 0);
  EXPECT_EQ(p.data(), Bytes(p.bytes.begin() + 200, p.bytes.begin() + 600));
  p.c.recycle();
  EXPECT_EQ(p.c.imgdata.thumbnail.data, nullptr);
  EXPECT_EQ(p.c.tracked_allocation_count(), 0);
}

// A preview whose stream fails while it is read ends in an error and leaves
// no preview, not the previous file's one.
TEST(Thumbnail, AReadThatFailsLeavesNoEarlierPreviewBehind) {
  struct FailingStream : Corvid_buffer_datastream {
    using Corvid_buffer_datastream::Corvid_buffer_datastream;
    bool fail = false;
    int read(void* dest, size_t size, size_t n) override {
      if (fail) throw std::runtime_error("the file went away");
      return Corvid_buffer_datastream::read(dest, size, n);
    }
  };
  const Bytes bytes = pattern(1000);
  FailingStream stream(bytes.data(), bytes.size());
  Corvid c{2};
  c.internal_data.input = &stream;
  auto load = [&]() {
    c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
    c.unpacker_data.byte_order = 0x4949;
    c.unpacker_data.thumb_format = 7;  // a grey bitmap of 10 x 10
    c.unpacker_data.thumb_offset = 100;
    c.unpacker_data.thumb_width = c.unpacker_data.thumb_height = 10;
    c.unpacker_data.thumb_misc = 1 << 5;
    return c.unpack_thumb();
  };
  ASSERT_EQ(load(), 0);
  ASSERT_EQ(Bytes(c.imgdata.thumbnail.data, c.imgdata.thumbnail.data + 100),
            Bytes(bytes.begin() + 100, bytes.begin() + 200));
  stream.fail = true;
  EXPECT_NE(load(), 0);
  EXPECT_EQ(c.imgdata.thumbnail.data, nullptr);
  EXPECT_EQ(c.imgdata.progress_flags & CORVID_PROGRESS_THUMB_LOAD, 0u);
  c.internal_data.input = nullptr;
}

TEST(Thumbnail, OrderAndMissingPreviews) {
  Preview p(pattern(400));
  p.c.imgdata.progress_flags = CORVID_PROGRESS_OPEN;
  p.set(4, 100, 100);
  EXPECT_EQ(p.c.unpack_thumb(), CORVID_OUT_OF_ORDER_CALL);
  p.c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
  p.set(4, 0, 0);
  EXPECT_EQ(p.c.unpack_thumb(), CORVID_NO_THUMBNAIL);
  p.set(4, 0, 100);  // offset 0 only for the camera-module loaders
  EXPECT_EQ(p.c.unpack_thumb(), CORVID_NO_THUMBNAIL);
  p.set(12, 100, 100);
  EXPECT_EQ(p.c.unpack_thumb(), CORVID_UNSUPPORTED_THUMBNAIL);
}

TEST(Thumbnail, PlanarPreviewsInterleaveByTheirMisc) {
  // Three planes of 8 x 8: plane k holds value 10 k + 1.
  Bytes file(16, 0);
  for (int k = 0; k < 3; k++) file.insert(file.end(), 64, uint8_t(10 * k + 1));
  for (unsigned misc : {0x60u, 0x160u}) {
    Preview p(file);
    p.set(5, 16, 0, 8, 8, misc);
    ASSERT_EQ(p.c.unpack_thumb(), 0) << misc;
    const Bytes d = p.data();
    ASSERT_EQ(d.size(), 192u);
    const Bytes want = misc >= 256 ? Bytes{11, 1, 21} : Bytes{1, 11, 21};
    EXPECT_EQ(Bytes(d.begin(), d.begin() + 3), want) << misc;
    EXPECT_EQ(p.c.imgdata.thumbnail.format, CORVID_THUMBNAIL_BITMAP);
    EXPECT_EQ(p.c.imgdata.thumbnail.colors, 3);
  }
  Preview two(file);
  two.set(5, 16, 0, 8, 8, 0x40);
  EXPECT_EQ(two.c.unpack_thumb(), CORVID_UNSUPPORTED_THUMBNAIL);
}

TEST(Thumbnail, Rgb565AndSixteenBitPreviews) {
  Bytes file(8, 0);
  for (int i = 0; i < 64; i++) {
    file.push_back(0x1F);  // 0xF81F little-endian: red 31, green 0, blue 31 in the high bits
    file.push_back(0xF8);
  }
  Preview p(file);
  p.set(6, 8, 128, 8, 8);
  ASSERT_EQ(p.c.unpack_thumb(), 0);
  const Bytes d = p.data();
  ASSERT_EQ(d.size(), 192u);
  EXPECT_EQ(Bytes(d.begin(), d.begin() + 3), (Bytes{0xF8, 0x00, 0xF8}));

  Preview w(file);
  w.set(8, 8, 128, 8, 8, 16 | 1 << 5);  // one 16-bit sample a pixel
  ASSERT_EQ(w.c.unpack_thumb(), 0);
  EXPECT_EQ(w.c.imgdata.thumbnail.length, 64u);
  EXPECT_EQ((uint8_t)w.c.imgdata.thumbnail.data[0], 0xF8);
}

// Big-endian files hold their 16-bit previews in that order: RGB565 pixels
// and 16-bit samples are read as such, to 8 bits or kept at 16.
TEST(Thumbnail, SixteenBitPreviewsOfABigEndianFile) {
  Bytes file(8, 0);
  for (int i = 0; i < 64; i++) file.insert(file.end(), {0x07, 0xE0});  // 0x07E0: green alone
  Preview p(file);
  p.c.unpacker_data.byte_order = 0x4D4D;
  p.set(6, 8, 128, 8, 8);
  ASSERT_EQ(p.c.unpack_thumb(), 0);
  const Bytes d = p.data();
  ASSERT_EQ(d.size(), 192u);
  EXPECT_EQ(Bytes(d.begin(), d.begin() + 3), (Bytes{0x00, 0xFC, 0x00}));

  Preview eight(file);
  eight.c.unpacker_data.byte_order = 0x4D4D;
  eight.set(8, 8, 128, 8, 8, 16 | 1 << 5);
  ASSERT_EQ(eight.c.unpack_thumb(), 0);
  EXPECT_EQ(eight.c.imgdata.thumbnail.format, CORVID_THUMBNAIL_BITMAP);
  EXPECT_EQ((uint8_t)eight.c.imgdata.thumbnail.data[0], 0x07);

  Preview sixteen(file);
  sixteen.c.unpacker_data.byte_order = 0x4D4D;
  sixteen.c.imgdata.options.options = 0x20;
  sixteen.set(8, 8, 128, 8, 8, 16 | 1 << 5);
  ASSERT_EQ(sixteen.c.unpack_thumb(), 0);
  const corvid_thumbnail_t& t = sixteen.c.imgdata.thumbnail;
  EXPECT_EQ(t.format, CORVID_THUMBNAIL_BITMAP16);
  ASSERT_EQ(t.length, 128u);
  const unsigned short* v = reinterpret_cast<const unsigned short*>(t.data);
  EXPECT_EQ(v[0], 0x07E0);
  EXPECT_EQ(v[63], 0x07E0);
}

// A bitmap shorter than its size is read from its directory's strips, one
// after the other, when their byte counts make at least the least preview:
// 64 bytes (of one colour here, as many as the pixels) are read, 63 are
// not; the stream is back at the preview's start.
TEST(Thumbnail, StripsOfABitmapAreReadFromTheLeastSizeOn) {
  for (long long second : {32LL, 31LL}) {
    SCOPED_TRACE(second);
    Preview p(pattern(4096));
    p.set(7, 1000, 100, 8, 8, 3 << 5);
    long long offsets[3] = {1000, 3000, 200};
    long long counts[3] = {32, second, 0};
    tiff_ifd_t& d = p.c.ifds[0];
    d.offset = 1000;
    d.strip_offsets = offsets, d.strip_offsets_count = 3;
    d.strip_byte_counts = counts, d.strip_byte_counts_count = 3;
    p.c.unpacker_data.ifd_count = 1;
    const int rc = p.c.unpack_thumb();
    d.strip_offsets = d.strip_byte_counts = nullptr;
    d.strip_offsets_count = d.strip_byte_counts_count = 0;
    if (second == 31) {
      EXPECT_EQ(rc, CORVID_NO_THUMBNAIL);
      continue;
    }
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(p.c.imgdata.thumbnail.colors, 1);
    EXPECT_EQ(p.c.imgdata.thumbnail.format, CORVID_THUMBNAIL_BITMAP);
    Bytes want(p.bytes.begin() + 1000, p.bytes.begin() + 1032);
    want.insert(want.end(), p.bytes.begin() + 3000, p.bytes.begin() + 3032);
    EXPECT_EQ(p.data(), want);
    EXPECT_EQ(p.stream.tell(), 1000);
  }
}

TEST(Thumbnail, PlausibilityBeforeLoading) {
  Preview p(pattern(4096));
  p.set(4, 100, 200000000);
  EXPECT_EQ(p.c.thumbOK(128000000), 0);
  p.set(4, 100, 1000);
  EXPECT_EQ(p.c.thumbOK(128000000), 1);
  p.set(4, 100, 4000);
  EXPECT_EQ(p.c.thumbOK(-1), 0);  // runs past the end of the file
  p.set(10, 100, 100);
  EXPECT_EQ(p.c.thumbOK(-1), 0);
}

// Every kind of preview at its least size and one under it, at the end of
// the slack allowed past the file and one byte further, and with the
// layouts it cannot read.
TEST(Thumbnail, EachKindAtItsSizeLimitsAndLayouts) {
  const struct {
    const char* name;
    int format;
    long long offset;
    unsigned length, w, h, misc;
    int rc;
    unsigned out_length;  // bytes of the loaded preview
  } cases[] = {
      {"planar grey of 64 pixels", 5, 100, 0, 8, 8, 1 << 5, 0, 64},
      {"planar grey of 63 pixels", 5, 100, 0, 9, 7, 1 << 5, CORVID_NO_THUMBNAIL, 0},
      {"planar of three colours", 5, 100, 0, 8, 8, 3 << 5, 0, 192},
      {"planar of two colours", 5, 100, 0, 8, 8, 2 << 5, CORVID_UNSUPPORTED_THUMBNAIL, 0},
      {"RGB565 of 64 pixels", 6, 100, 0, 16, 4, 0, 0, 192},
      {"RGB565 of 63 pixels", 6, 100, 0, 21, 3, 0, CORVID_NO_THUMBNAIL, 0},
      {"8-bit bitmap of 64 pixels", 7, 100, 0, 8, 8, 1 << 5, 0, 64},
      {"8-bit bitmap of 63 pixels", 7, 100, 0, 9, 7, 1 << 5, CORVID_NO_THUMBNAIL, 0},
      {"8-bit bitmap of a 64-byte length", 7, 100, 64, 8, 8, 1 << 5, 0, 64},
      {"8-bit bitmap of a 63-byte length", 7, 100, 63, 8, 8, 0, CORVID_NO_THUMBNAIL, 0},
      {"8-bit bitmap of layout 1", 7, 100, 0, 8, 8, 1 << 5 | 1 << 3, 0, 64},
      {"8-bit bitmap of layout 2", 7, 100, 0, 8, 8, 1 << 5 | 2 << 3, CORVID_NO_THUMBNAIL, 0},
      {"16-bit bitmap of 64 samples", 8, 100, 0, 8, 8, 1 << 5, 0, 64},
      {"16-bit bitmap of 63 samples", 8, 100, 0, 9, 7, 1 << 5, CORVID_NO_THUMBNAIL, 0},
      {"16-bit bitmap of layout 2", 8, 100, 0, 8, 8, 1 << 5 | 2 << 3, 0, 64},
      {"16-bit bitmap of layout 3", 8, 100, 0, 8, 8, 1 << 5 | 3 << 3, CORVID_NO_THUMBNAIL, 0},
      {"JPEG ending at the end of the slack", 4, 100, 4096 + 16384 - 100, 0, 0, 0, 0, 4096 + 16384 - 100},
      {"JPEG ending a byte past the slack", 4, 100, 4096 + 16384 - 99, 0, 0, 0, CORVID_NO_THUMBNAIL, 0},
      {"a kind no loader reads", 12, 100, 200, 0, 0, 0, CORVID_UNSUPPORTED_THUMBNAIL, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Preview p(pattern(4096));
    p.set(k.format, k.offset, k.length, k.w, k.h, k.misc);
    EXPECT_EQ(p.c.unpack_thumb(), k.rc);
    if (k.rc) continue;
    EXPECT_EQ(p.c.imgdata.thumbnail.length, k.out_length);
    EXPECT_EQ(p.c.imgdata.progress_flags & CORVID_PROGRESS_THUMB_LOAD, (unsigned)CORVID_PROGRESS_THUMB_LOAD);
  }
}

// A preview at offset 0 counts only for the containers whose previews start
// the file: Broadcom always, the raw-only sensor dumps when their flag says so.
TEST(Thumbnail, APreviewAtTheStartOfTheFileOnlyForTheContainersThatPutItThere) {
  const struct {
    Corvid::loader_fn loader;
    unsigned flags;
    int ok;
  } cases[] = {
      {&Corvid::broadcom_load_raw, 0, 1},    {&Corvid::broadcom_load_raw, 0x4000, 1},
      {&Corvid::rpi_load_raw8, 0x4000, 1},   {&Corvid::rpi_load_raw8, 0x2000, 0},
      {&Corvid::rpi_load_raw12, 0x4000, 1},  {&Corvid::rpi_load_raw14, 0x4000, 1},
      {&Corvid::rpi_load_raw14, 0, 0},       {&Corvid::nokia_load_raw, 0x4000, 1},
      {&Corvid::nokia_load_raw, 0, 0},       {&Corvid::packed_load_raw, 0x4000, 0},
  };
  for (const auto& c : cases) {
    Preview p(pattern(4096));
    p.c.load_raw = c.loader;
    p.c.unpacker_data.load_flags = c.flags;
    p.set(4, 0, 1000);
    EXPECT_EQ(p.c.thumbOK(-1), c.ok) << int(Corvid::loader_id_of(c.loader)) << " flags " << c.flags;
    p.set(4, 0, 0);  // nothing at offset 0 is never a preview
    EXPECT_EQ(p.c.thumbOK(-1), 0);
  }
}

TEST(Thumbnail, WriterWritesTheLoadedPreview) {
  Preview p(pattern(400));
  EXPECT_EQ(p.c.thumb_writer(nullptr), 2);
  const std::string path = tempPath("corvid_thumb_writer.bin");
  EXPECT_EQ(p.c.thumb_writer(path.c_str()), CORVID_OUT_OF_ORDER_CALL);
  // An 8 x 8 grey bitmap becomes a PGM file.
  Bytes grey(8, 0);
  grey.insert(grey.end(), 64, 0x80);
  Preview b(grey);
  b.set(7, 8, 64, 8, 8, 8 | 1 << 5);
  ASSERT_EQ(b.c.unpack_thumb(), 0);
  ASSERT_EQ(b.c.thumb_writer(path.c_str()), 0);
  Bytes want = {'P', '5', '\n', '8', ' ', '8', '\n', '2', '5', '5', '\n'};
  want.insert(want.end(), 64, 0x80);
  EXPECT_EQ(readFile(path), want);
  std::remove(path.c_str());
  // A file that cannot be made answers the system's reason and writes nothing.
  const std::string missing = tempPath("corvid_no_such_folder") + "/preview.pgm";
  EXPECT_EQ(b.c.thumb_writer(missing.c_str()), ENOENT);
  EXPECT_FALSE(std::ifstream(missing).good());
}

// The plausibility check before loading counts each kind's bytes: a bitmap
// of one to three colours (three when its colour count is outside them), a
// 16-bit bitmap at two bytes a sample only when 16-bit output is asked for;
// the preview must end within the file and within the size limit given.
TEST(Thumbnail, PlausibilityCountsEachKindsBytesToTheEndOfTheFile) {
  const struct {
    const char* name;
    int format;
    long long offset;
    unsigned length, w, h, misc, options;
    long long limit;
    int ok;
  } cases[] = {
      {"grey bitmap ending at the end", 7, 3996, 0, 10, 10, 1 << 5, 0, -1, 1},
      {"grey bitmap a byte past it", 7, 3997, 0, 10, 10, 1 << 5, 0, -1, 0},
      {"two-colour bitmap ending at the end", 7, 3896, 0, 10, 10, 2 << 5, 0, -1, 1},
      {"two-colour bitmap a byte past it", 7, 3897, 0, 10, 10, 2 << 5, 0, -1, 0},
      {"no colour count counts three", 7, 3796, 0, 10, 10, 0, 0, -1, 1},
      {"no colour count, a byte past", 7, 3797, 0, 10, 10, 0, 0, -1, 0},
      {"four colours count three", 7, 3796, 0, 10, 10, 4 << 5, 0, -1, 1},
      {"16-bit bitmap to 8 bits", 8, 3996, 0, 10, 10, 1 << 5, 0, -1, 1},
      {"16-bit bitmap to 16 bits", 8, 3996, 0, 10, 10, 1 << 5, 0x20, -1, 0},
      {"16-bit bitmap to 16 bits, room for both bytes", 8, 3896, 0, 10, 10, 1 << 5, 0x20, -1, 1},
      {"JPEG at the size limit", 4, 100, 1000, 0, 0, 0, 0, 1000, 1},
      {"JPEG a byte over the size limit", 4, 100, 1000, 0, 0, 0, 0, 999, 0},
      {"JPEG with no size limit", 4, 100, 1000, 0, 0, 0, 0, 0, 1},
      {"another kind at the last byte", 5, 4095, 10, 0, 0, 0, 0, -1, 1},
      {"another kind past the last byte", 5, 4096, 10, 0, 0, 0, 0, -1, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Preview p(pattern(4096));
    p.set(k.format, k.offset, k.length, k.w, k.h, k.misc);
    p.c.imgdata.options.options = k.options;
    EXPECT_EQ(p.c.thumbOK(k.limit), k.ok);
  }
}

// The writer writes grey bitmaps as PGM, colour ones as PPM and JPEG XL as
// stored, and refuses the kinds it has no file form for.
TEST(Thumbnail, WriterWritesEachKindInItsFileForm) {
  const std::string path = tempPath("corvid_thumb_kinds.bin");
  const std::string ppm = "P6\n8 8\n255\n";
  const std::string pgm = "P5\n8 8\n255\n";
  const struct {
    const char* name;
    int format;
    unsigned length, misc, options;
    int rc;
    std::string head;  // the file's first bytes before the preview's own
    size_t body;       // bytes of the preview the file holds
  } cases[] = {
      {"colour bitmap", 7, 0, 3 << 5, 0, 0, ppm, 192},
      {"grey bitmap", 7, 0, 1 << 5, 0, 0, pgm, 64},
      {"JPEG XL", 11, 100, 0, 0, 0, "", 100},
      {"16-bit bitmap", 8, 0, 1 << 5, 0x20, CORVID_UNSUPPORTED_THUMBNAIL, "", 0},
      {"data of no known kind", 4, 100, 0, 0, CORVID_UNSUPPORTED_THUMBNAIL, "", 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Preview p(pattern(4096));
    p.set(k.format, 100, k.length, 8, 8, k.misc);
    p.c.imgdata.options.options = k.options;
    ASSERT_EQ(p.c.unpack_thumb(), 0);
    EXPECT_EQ(p.c.thumb_writer(path.c_str()), k.rc);
    const Bytes file = readFile(path);
    Bytes want(k.head.begin(), k.head.end());
    if (k.rc == 0) want.insert(want.end(), p.bytes.begin() + 100, p.bytes.begin() + 100 + (long)k.body);
    EXPECT_EQ(file, want);
    std::remove(path.c_str());
  }
}

TEST(Thumbnail, ListEntriesLoadOneAfterAnother) {
  Preview p(pattern(1000));
  corvid_thumbnail_list_t& list = p.c.imgdata.thumbnail_list;
  list.count = 2;
  list.items[0] = {4, 0, 0, 0, 100, 0, 200};
  list.items[1] = {4, 0, 0, 0, 80, 0, 500};
  EXPECT_EQ(p.c.unpack_thumb_ex(8), CORVID_REQUEST_FOR_NONEXISTENT_THUMBNAIL);
  EXPECT_EQ(p.c.unpack_thumb_ex(2), CORVID_REQUEST_FOR_NONEXISTENT_THUMBNAIL);
  ASSERT_EQ(p.c.unpack_thumb_ex(0), 0);
  EXPECT_EQ(p.c.imgdata.thumbnail.length, 100u);
  ASSERT_EQ(p.c.unpack_thumb_ex(1), 0);
  EXPECT_EQ(p.c.imgdata.thumbnail.length, 80u);
  EXPECT_EQ(p.data(), Bytes(p.bytes.begin() + 500, p.bytes.begin() + 580));
  EXPECT_FALSE(p.c.imgdata.progress_flags & CORVID_PROGRESS_THUMB_LOAD);
  // No index below 0 or past the list's eight places, whatever its count says.
  list.count = 9;
  EXPECT_EQ(p.c.unpack_thumb_ex(-1), CORVID_REQUEST_FOR_NONEXISTENT_THUMBNAIL);
  EXPECT_EQ(p.c.unpack_thumb_ex(8), CORVID_REQUEST_FOR_NONEXISTENT_THUMBNAIL);
  EXPECT_EQ(p.c.imgdata.thumbnail.length, 80u);
}

TEST(Thumbnail, SampledBitmapKeepsTheMiddlePixelOfEachBlock) {
  struct Case {
    int colours, step, width, height;  // the sampled size
  };
  const Case cases[] = {{3, 1, 37, 23}, {3, 2, 18, 11}, {3, 5, 7, 4}, {1, 3, 12, 7}, {3, 40, 1, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.colours << " colours, step " << k.step);
    Preview p(pattern(200 + 37 * 23 * 3));
    p.set(7, 200, 0, 37, 23, 8 | unsigned(k.colours) << 5);
    ASSERT_EQ(p.c.unpack_thumb(k.step), 0);
    const corvid_thumbnail_t& t = p.c.imgdata.thumbnail;
    ASSERT_EQ(t.width, k.width);
    ASSERT_EQ(t.height, k.height);
    EXPECT_EQ(t.colors, k.colours);
    EXPECT_EQ(t.format, CORVID_THUMBNAIL_BITMAP);
    ASSERT_EQ(t.length, unsigned(k.width * k.height * k.colours));
    const Bytes data = p.data();
    for (int y = 0; y < k.height; y++)
      for (int x = 0; x < k.width; x++) {
        const int sx = std::min(36, x * k.step + k.step / 2), sy = std::min(22, y * k.step + k.step / 2);
        for (int c = 0; c < k.colours; c++)
          ASSERT_EQ(data[size_t((y * k.width + x) * k.colours + c)],
                    p.bytes[size_t(200 + (sy * 37 + sx) * k.colours + c)])
              << x << "," << y;
      }
  }
}

// Sampling a bitmap reads only the rows it keeps, each once and whole.
TEST(Thumbnail, SampledBitmapReadsOnlyTheRowsItKeeps) {
  struct ReadLog : Corvid_buffer_datastream {
    using Corvid_buffer_datastream::Corvid_buffer_datastream;
    std::vector<std::pair<long long, size_t>> reads;
    int read(void* dest, size_t size, size_t n) override {
      reads.push_back({tell(), size * n});
      return Corvid_buffer_datastream::read(dest, size, n);
    }
  };
  const struct {
    int colours, step;
    std::vector<int> rows;
  } cases[] = {{3, 5, {2, 7, 12, 17}}, {1, 3, {1, 4, 7, 10, 13, 16, 19}}, {3, 40, {20}}, {3, 23, {11}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.colours << " colours, step " << k.step);
    const Bytes bytes = pattern(200 + 37 * 23 * 3);
    ReadLog stream(bytes.data(), bytes.size());
    Corvid c{2};
    c.internal_data.input = &stream;
    c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
    c.unpacker_data.byte_order = 0x4949;
    unpacker_data_t& U = c.unpacker_data;
    U.thumb_format = 7;
    U.thumb_offset = 200;
    U.thumb_width = 37;
    U.thumb_height = 23;
    U.thumb_misc = 8 | unsigned(k.colours) << 5;
    const int rc = c.unpack_thumb(k.step);
    c.internal_data.input = nullptr;
    ASSERT_EQ(rc, 0);
    std::vector<std::pair<long long, size_t>> want;
    for (int row : k.rows) want.push_back({200 + row * 37 * k.colours, size_t(37 * k.colours)});
    EXPECT_EQ(stream.reads, want);
  }
}

TEST(Thumbnail, SmallerPreviewOfTheSameKindThatStillCoversIsFound) {
  Preview p(pattern(1000));
  p.set(4, 100, 500, 6000, 4000);
  corvid_thumbnail_list_t& list = p.c.imgdata.thumbnail_list;
  list.count = 6;
  list.items[0] = {4, 6000, 4000, 0, 500, 0, 100};  // the current one
  list.items[1] = {4, 2000, 1333, 0, 300, 0, 200};
  list.items[2] = {4, 1024, 683, 0, 200, 0, 300};
  list.items[3] = {4, 640, 424, 0, 100, 0, 400};
  list.items[4] = {7, 900, 600, 0, 100, 0x68, 500};  // a bitmap
  list.items[5] = {4, 683, 1024, 0, 10, 0, 600};      // too short to be a JPEG
  EXPECT_EQ(p.c.smaller_thumb_index(800), 2);
  EXPECT_EQ(p.c.smaller_thumb_index(1025), 1);
  EXPECT_EQ(p.c.smaller_thumb_index(4000), -1);  // none smaller covers
  p.set(7, 100, 500, 6000, 4000, 0x68);
  EXPECT_EQ(p.c.smaller_thumb_index(800), 4);
  p.set(4, 100, 500, 0, 0);  // a current preview of unknown size stays
  EXPECT_EQ(p.c.smaller_thumb_index(800), -1);

  p.set(4, 100, 500, 6000, 4000);
  const corvid_thumbnail_item_t chosen = p.c.current_thumb();
  ASSERT_TRUE(p.c.select_thumb(2));
  EXPECT_EQ(p.c.unpacker_data.thumb_width, 1024);
  // Selecting takes over the whole record and forgets a preview loaded before.
  p.c.imgdata.progress_flags |= CORVID_PROGRESS_THUMB_LOAD;
  ASSERT_TRUE(p.c.select_thumb(4));
  const unpacker_data_t& U = p.c.unpacker_data;
  EXPECT_EQ(U.thumb_format, 7);
  EXPECT_EQ(U.thumb_width, 900);
  EXPECT_EQ(U.thumb_height, 600);
  EXPECT_EQ(U.thumb_length, 100u);
  EXPECT_EQ(U.thumb_misc, 0x68u);
  EXPECT_EQ(U.thumb_offset, 500);
  EXPECT_FALSE(p.c.imgdata.progress_flags & CORVID_PROGRESS_THUMB_LOAD);
  EXPECT_FALSE(p.c.select_thumb(-1));
  EXPECT_EQ(U.thumb_offset, 500);
  EXPECT_FALSE(p.c.select_thumb(6));
  p.c.select_thumb(chosen);
  EXPECT_EQ(p.c.unpacker_data.thumb_width, 6000);
  EXPECT_EQ(p.c.unpacker_data.thumb_offset, 100);
  EXPECT_EQ(p.c.unpacker_data.thumb_length, 500u);

  // A smaller one of another shape (bands above and below) is passed over.
  list.count = 7;
  list.items[6] = {4, 160, 120, 0, 300, 0, 700};
  EXPECT_EQ(p.c.smaller_thumb_index(150), 3);
  list.items[3] = {4, 640, 480, 0, 100, 0, 400};
  EXPECT_EQ(p.c.smaller_thumb_index(150), 2);
}

TEST(Thumbnail, PreviewHeadIsReadWithinTheFileAndTellsAJpegFromOtherData) {
  Bytes b = pattern(1000);
  const Bytes soi = {0xFF, 0xD8, 0xFF}, damaged = {0x00, 0x00, 0xFF}, words = {0, 0, 0};
  std::copy(soi.begin(), soi.end(), b.begin() + 100);
  std::copy(damaged.begin(), damaged.end(), b.begin() + 200);
  std::copy(words.begin(), words.end(), b.begin() + 300);
  Preview p(b);
  struct Case {
    const char* what;
    int format;
    long long offset;
    unsigned length;
    bool jpeg;
    long long head;  // bytes of a 64-byte head read
  };
  const Case cases[] = {
      {"start-of-image marker", 4, 100, 500, true, 64},
      {"damaged first bytes, marker third", 4, 200, 500, true, 64},
      {"16-bit pixels under a JPEG tag", 4, 300, 500, false, 64},
      {"a bitmap is not looked at", 7, 300, 500, true, 64},
      {"shorter than the head", 4, 100, 10, true, 10},
      {"cut by the end of the file", 4, 980, 500, false, 20},
      {"past the end of the file", 4, 2000, 500, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    p.set(k.format, k.offset, k.length);
    p.stream.seek(42, SEEK_SET);
    uint8_t head[64];
    const long long got = p.c.thumb_head(head, sizeof head);
    EXPECT_EQ(got, k.head);
    if (got > 0) EXPECT_EQ(Bytes(head, head + got), Bytes(b.begin() + k.offset, b.begin() + k.offset + got));
    EXPECT_EQ(p.c.thumb_looks_like_jpeg(), k.jpeg);
    EXPECT_EQ(p.stream.tell(), 42);
  }
}

TEST(Thumbnail, KodakPreviewWhoseLoaderFailsIsNoThumbnail) {
  Preview p(pattern(20000));
  p.set(1, 100, 0, 64, 64);
  // What an earlier preview left behind goes with the failed one.
  corvid_thumbnail_t& t = p.c.imgdata.thumbnail;
  t.width = 8, t.height = 6, t.colors = 3;
  EXPECT_NE(p.c.unpack_thumb(), 0);
  EXPECT_EQ(t.length, 0u);
  EXPECT_EQ(t.data, nullptr);
  EXPECT_EQ(t.width, 0);
  EXPECT_EQ(t.height, 0);
  EXPECT_EQ(t.colors, 0);
  EXPECT_FALSE(p.c.imgdata.progress_flags & CORVID_PROGRESS_THUMB_LOAD);
}

// Digests of the previews a metadata tool extracts from the sample files.
TEST(ThumbnailSamples, PreviewsMatchReferenceDigests) {
  KMO_NEED_SAMPLES();
  struct Ref {
    const char* file;
    int index;  // -1: the current preview
    const char* sha256;
  } refs[] = {
      {"dng/canon_eos_6d.dng", -1, "94308bde5ab0d00cc46ee49f6785c1219de22603fe74fcd5885766db32d4e3c2"},
      {"canon/canon-r6.cr3", 0, "bec8ccb245edde71f6e5843da273c5442192a7c342858fceec737e31b7656128"},
      {"sony/ARW.exif", 1, "cb45b2794cff5d799eaf6c97ae8899e44758359c3796ae714302602213d27271"},
  };
  for (const Ref& r : refs) {
    Corvid c(2);
    ASSERT_EQ(c.open_file(kmo::test::samplePath(r.file).c_str()), 0) << r.file;
    const int rc = r.index < 0 ? c.unpack_thumb() : c.unpack_thumb_ex(r.index);
    ASSERT_EQ(rc, 0) << r.file;
    const corvid_thumbnail_t& t = c.imgdata.thumbnail;
    EXPECT_EQ(t.format, CORVID_THUMBNAIL_JPEG) << r.file;
    const Bytes got(t.data, t.data + t.length);
    EXPECT_EQ(kmo::test::sha256Hex(got.data(), got.size()), r.sha256) << r.file;
    const std::string path = tempPath("corvid_thumb_sample.jpg");
    ASSERT_EQ(c.thumb_writer(path.c_str()), 0) << r.file;
    EXPECT_EQ(readFile(path), got) << r.file;
    std::remove(path.c_str());
    EXPECT_EQ(c.unpack_thumb_ex(8), CORVID_REQUEST_FOR_NONEXISTENT_THUMBNAIL);
  }
  // The full-size JPEG of this cut file lies past its end: the main preview
  // is the largest one that lies inside it, the 1620 x 1080 JPEG of the box
  // before the media data (its bytes as the box holds them).
  Corvid c(2);
  ASSERT_EQ(c.open_file(kmo::test::samplePath("canon/canon-r6.cr3").c_str()), 0);
  ASSERT_EQ(c.unpack_thumb(), 0);
  EXPECT_EQ(c.imgdata.thumbnail.width, 1620);
  EXPECT_EQ(c.imgdata.thumbnail.height, 1080);
  const Bytes got(c.imgdata.thumbnail.data, c.imgdata.thumbnail.data + c.imgdata.thumbnail.length);
  EXPECT_EQ(kmo::test::sha256Hex(got.data(), got.size()),
            "27e423222fe7d6d7764253e1ba851ec65b85001b37c04c6591b0e33dae34a3a1");
}

// A preview is plausible only in a file below 4 GiB: in one of
// 4294967295 bytes it is, in one a byte larger it is not.
TEST(Thumbnail, PlausibleOnlyInFilesBelow4GiB) {
  for (long long size : {4294967295LL, 4294967296LL}) {
    SCOPED_TRACE(size);
    kmo::test::SparseDatastream s(size);
    Corvid c(2);
    c.internal_data.input = &s;
    c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
    c.unpacker_data.thumb_format = 4;
    c.unpacker_data.thumb_offset = 100;
    c.unpacker_data.thumb_length = 1000;
    EXPECT_EQ(c.thumbOK(-1), size < 4294967296LL ? 1 : 0);
    c.internal_data.input = nullptr;
  }
}

}  // namespace
