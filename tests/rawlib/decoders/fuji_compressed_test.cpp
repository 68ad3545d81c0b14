// Fujifilm compressed raw data: mirror-encoder round trips (X-Trans and
// Bayer, 12/14/16 bits, lossless and lossy with per-line bases, escapes,
// a narrow last strip, strips longer than a read block; through both builds
// of the line decoder), the header's
// refusal rules, cut data, strips decoded on threads; the strip codec alone,
// with its slots where the strip lays them out or anywhere, and over bytes
// no encoder wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/fuji_compressed.h"
#include "tests/support/rawlib/fuji_encoder.h"
#include "tests/support/rawlib/fuji_harness.h"
#include "tests/support/rawlib/fuji_threaded.h"

namespace kmo::test::fuji {
namespace {

// A smooth ramp with noise of the given amplitude, and every 37th sample
// of a row thrown to a far value when `spikes` is set.
std::vector<uint16_t> image(int w, int h, int bits, int noise, bool spikes, unsigned seed) {
  std::vector<uint16_t> v((size_t)w * h);
  const int max = (1 << bits) - 1;
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) {
      seed = seed * 1664525u + 1013904223u;
      int x = (r * 7 + c * 3) % (max / 2) + max / 8 + (int)(seed >> 16) % (noise + 1);
      if (spikes && (r * w + c) % 37 == 0) x = (seed >> 8) & max;
      v[(size_t)r * w + c] = (uint16_t)std::min(std::max(x, 0), max);
    }
  return v;
}

struct RoundTrip {
  const char* name;
  bool xtrans;
  int bits;
  bool lossless;
  int width, height;
  int noise;
  bool spikes;
};

// Runs the given build of the line decoder while in scope.
struct LineSteps {
  const FujiLineSteps was = fuji_line_steps;
  explicit LineSteps(FujiLineSteps steps) { fuji_line_steps = steps; }
  ~LineSteps() { fuji_line_steps = was; }
};

Options options(const RoundTrip& t) {
  Options o;
  o.xtrans = t.xtrans;
  o.bits = t.bits;
  o.lossless = t.lossless;
  o.raw_width = t.width;
  o.raw_height = t.height;
  o.filters = 0x16161616;
  if (!t.lossless) o.q_base = [](int strip, int line) { return (uint8_t)((line + strip) % 4 * 3); };
  return o;
}

TEST(FujiCompressed, MirrorEncodedImagesDecodeToTheEncodersFrame) {
  const RoundTrip cases[] = {
      {"X-Trans lossless 14-bit, two strips", true, 14, true, 1536, 18, 40, false},
      {"X-Trans lossless 12-bit", true, 12, true, 768, 12, 20, false},
      {"X-Trans lossless 16-bit", true, 16, true, 768, 12, 300, false},
      {"Bayer lossless 12-bit", false, 12, true, 768, 12, 20, false},
      {"Bayer lossless 14-bit, two strips", false, 14, true, 1536, 12, 60, false},
      {"X-Trans lossless 14-bit, escapes", true, 14, true, 768, 18, 4000, true},
      {"Bayer lossless 12-bit, escapes", false, 12, true, 768, 12, 2000, true},
      {"narrow last strip: 8 x 768 + 96 columns", true, 14, true, 6240, 6, 30, false},
      {"X-Trans lossy, base changing per line", true, 14, false, 1536, 24, 50, false},
      {"Bayer lossy, base changing per line", false, 12, false, 768, 24, 50, false},
      // Four strips of 16 lines: the strip sizes and each strip's bases fill
      // their 16-byte rows exactly.
      {"X-Trans lossy, 16 lines, four strips", true, 14, false, 3072, 96, 50, false},
  };
  unsigned seed = 1;
  for (const RoundTrip& t : cases) {
    const Options o = options(t);
    const std::vector<uint16_t> src = image(t.width, t.height, t.bits, t.noise, t.spikes, seed++);
    const Encoded enc = encode(o, src);
    for (const FujiLineSteps steps : {FUJI_LINES_PORTABLE, FUJI_LINES_BIT_OPS}) {
      SCOPED_TRACE(testing::Message() << t.name << (steps == FUJI_LINES_PORTABLE ? ", portable" : ", bit ops"));
      const LineSteps use(steps);
      FujiRun<> run;
      ASSERT_TRUE(run.setup(enc.bytes, o));
      ASSERT_EQ(run.go(), CORVID_EXC_NONE);
      EXPECT_EQ(run.errors(), 0);
      EXPECT_TRUE(run.raw == enc.frame);
      if (t.lossless) {
        EXPECT_TRUE(run.raw == src);  // every sample of the layout is coded, none predicted
      } else {
        EXPECT_GT(enc.lossy_codes, 0);
        int worst = 0;
        for (size_t i = 0; i < src.size(); i++) worst = std::max(worst, std::abs(src[i] - run.raw[i]));
        EXPECT_LE(worst, 9);  // half a step of the largest base, 9
      }
      if (t.spikes) {
        EXPECT_GT(enc.escapes, 0);
      }
    }
  }
}

TEST(FujiCompressed, HeaderFieldsAndLoaderComeFromAValidHeader) {
  Options o;
  o.raw_width = 6240;
  o.raw_height = 12;
  const Encoded enc = encode(o, image(6240, 12, 14, 10, false, 9));
  FujiRun<> run;
  ASSERT_TRUE(run.setup(enc.bytes, o));
  const unpacker_data_t& u = run.corvid.unpacker_data;
  EXPECT_EQ(u.fuji_strip_count, 9);
  EXPECT_EQ(u.fuji_line_count, 2);
  EXPECT_EQ(u.fuji_strip_width, 768);
  EXPECT_EQ(u.fuji_sample_bits, 14);
  EXPECT_EQ(u.fuji_cfa_kind, 16);
  EXPECT_EQ(u.fuji_lossless, 1);
  EXPECT_EQ(u.data_offset, FujiRun<>::kOffset + 16);
  EXPECT_EQ(run.corvid.imgdata.sizes.raw_width, 6240);
  EXPECT_EQ(run.corvid.imgdata.sizes.raw_height, 12);
}

TEST(FujiCompressed, EachRefusedHeaderKeepsThePreviousLoader) {
  struct Bad {
    const char* name;
    int at;  // byte to change, -1: none
    int value;
    std::vector<uint8_t> header;  // used when not empty
  };
  const Bad cases[] = {
      {"signature", 1, 0x54, {}},
      {"lossless flag 2", 2, 2, {}},
      {"layout 8", 3, 8, {}},
      {"10 bits", 4, 10, {}},
      {"height not a multiple of 6", -1, 0, header(true, 16, 14, 20, 768, 768, 768, 1, 3)},
      {"height 16392", -1, 0, header(true, 16, 14, 16392, 768, 768, 768, 1, 2732)},
      {"line count not height / 6", -1, 0, header(true, 16, 14, 12, 768, 768, 768, 1, 3)},
      {"strip width 512", -1, 0, header(true, 16, 14, 12, 1536, 1536, 512, 3, 2)},
      {"strip count not rounded / 768", -1, 0, header(true, 16, 14, 12, 1536, 1536, 768, 1, 2)},
      {"width not a multiple of 24", -1, 0, header(true, 16, 14, 12, 768, 760, 768, 1, 2)},
      {"width below 768", -1, 0, header(true, 16, 14, 12, 768, 744, 768, 1, 2)},
      {"rounded width a strip wider", -1, 0, header(true, 16, 14, 12, 1536, 744 + 24, 768, 2, 2)},
      {"rounded width below the width", -1, 0, header(true, 16, 14, 12, 768, 1536, 768, 1, 2)},
      {"17 strips", -1, 0, header(true, 16, 14, 12, 13056, 13056, 768, 17, 2)},
  };
  Options o;
  const std::vector<uint8_t> good = encode(o, image(768, 6, 14, 10, false, 3)).bytes;
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.name);
    std::vector<uint8_t> data = good;
    if (b.at >= 0) data[b.at] = (uint8_t)b.value;
    if (!b.header.empty()) std::copy(b.header.begin(), b.header.end(), data.begin());
    FujiRun<> run;
    run.corvid.imgdata.sizes.raw_width = 100;
    EXPECT_FALSE(run.setup(data, o));
    EXPECT_EQ(run.corvid.loader_id(), corvid_loader_id::unpacked);
    EXPECT_EQ(run.corvid.unpacker_data.data_offset, FujiRun<>::kOffset);
    EXPECT_EQ(run.corvid.imgdata.sizes.raw_width, 100);
  }
}

TEST(FujiCompressed, CutDataEndsWithEndOfData) {
  Options o;
  o.raw_width = 1536;
  o.raw_height = 18;
  const Encoded enc = encode(o, image(1536, 18, 14, 40, false, 5));
  {  // the last strip ends inside its last line: one zero byte, then the end
    FujiRun<> run;
    ASSERT_TRUE(run.setup(enc.bytes, o));
    run.file.resize(FujiRun<>::kOffset + enc.last_line_offsets[1] + 20);
    EXPECT_EQ(run.go(), CORVID_EXC_END_OF_DATA);
  }
  {  // the strip-size table is cut
    FujiRun<> run;
    ASSERT_TRUE(run.setup(enc.bytes, o));
    run.file.resize(FujiRun<>::kOffset + 16 + 6);
    EXPECT_EQ(run.go(), CORVID_EXC_END_OF_DATA);
  }
  {  // a strip that stops a few bytes short within a whole file
    FujiRun<> run;
    std::vector<uint8_t> data = enc.bytes;
    const uint32_t size = enc.strip_sizes[0] - 40;
    data[16] = (uint8_t)(size >> 24), data[17] = (uint8_t)(size >> 16);
    data[18] = (uint8_t)(size >> 8), data[19] = (uint8_t)size;
    ASSERT_TRUE(run.setup(data, o));
    EXPECT_EQ(run.go(), CORVID_EXC_END_OF_DATA);
  }
}

// Unpacking reuses the raw block of an earlier file without clearing it
// first: every sample the strips reach is written, rows past the strips'
// lines read 0, and so do the spare rows below the frame.
TEST(FujiCompressed, UnpackingOverAKeptBlockShowsNothingOfAnEarlierFile) {
  Options o;
  o.raw_width = 1536;
  o.raw_height = 18;
  const Encoded enc = encode(o, image(1536, 18, 14, 40, false, 9));
  struct Case {
    const char* name;
    int extra_rows;  // raw rows below the strips' lines
  } cases[] = {{"strips cover the frame", 0}, {"rows below the strips' lines", 6}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FujiRun<> run;
    ASSERT_TRUE(run.setup(enc.bytes, o));
    Corvid& c = run.corvid;
    c.imgdata.sizes.raw_height = (unsigned short)(o.raw_height + k.extra_rows);
    c.imgdata.identity.raw_count = 1;
    const auto unpack = [&] {
      run.bind();
      c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
      return c.unpack();
    };
    // The first unpack leaves the block kept; the second finds it full of
    // an earlier file's values.
    ASSERT_EQ(unpack(), CORVID_SUCCESS);
    ASSERT_NE(c.kept_raw.block, nullptr);
    ASSERT_TRUE(c.kept_raw.in_use);
    std::fill_n(static_cast<uint16_t*>(c.kept_raw.block), c.kept_raw.bytes / 2, uint16_t(0xA5A5));
    const int result = unpack();
    const size_t frame = (size_t)o.raw_width * o.raw_height;
    const auto* block = static_cast<const uint16_t*>(c.kept_raw.block);
    const std::vector<uint16_t> all(block, block + c.kept_raw.bytes / 2);
    ASSERT_EQ(result, CORVID_SUCCESS);
    ASSERT_EQ(c.imgdata.raw.raw_image, block);
    EXPECT_TRUE(std::equal(enc.frame.begin(), enc.frame.end(), all.begin()));
    EXPECT_EQ(std::count(all.begin() + (long)frame, all.end(), 0), (long)(all.size() - frame));
  }
}

TEST(FujiCompressed, LossyLinesWithBaseZeroNeverUseTheLossyTables) {
  Options o;
  o.lossless = false;
  o.raw_width = 768;
  o.raw_height = 12;
  o.q_base = [](int, int) { return (uint8_t)0; };
  const std::vector<uint16_t> src = image(768, 12, 14, 10, false, 8);
  const Encoded enc = encode(o, src);
  EXPECT_EQ(enc.lossy_codes, 0);
  FujiRun<> run;
  ASSERT_TRUE(run.setup(enc.bytes, o));
  EXPECT_EQ(run.go(), CORVID_EXC_NONE);
  EXPECT_TRUE(run.raw == src);
  // A file that ends inside the bases ends the load cleanly.
  FujiRun<> cut;
  ASSERT_TRUE(cut.setup(std::vector<uint8_t>(enc.bytes.begin(), enc.bytes.begin() + 36), o));
  EXPECT_EQ(cut.go(), CORVID_EXC_END_OF_DATA);
}

// The codec alone: one strip's bytes (from the encoder's file) decode into
// a window of an image, with no file and no library object; cut bytes end
// with the end of the data, past the one zero byte that stands in for them.
TEST(FujiStripCodec, AStripsBytesDecodeIntoItsWindowOfTheFrame) {
  const RoundTrip cases[] = {
      {"X-Trans lossless 14-bit, narrow last strip", true, 14, true, 768 + 96, 12, 40, false},
      {"Bayer lossy 12-bit", false, 12, false, 1536, 12, 50, false},
  };
  for (const RoundTrip& t : cases) {
    SCOPED_TRACE(t.name);
    const Options o = options(t);
    const Encoded enc = encode(o, image(t.width, t.height, t.bits, t.noise, t.spikes, 4));
    fuji_strip_format f;
    f.line_count = t.height / 6;
    f.sample_bits = t.bits;
    f.xtrans = t.xtrans;
    f.lossless = t.lossless;
    f.filters = o.filters;
    std::memcpy(f.xtrans_pattern, kXtrans, sizeof f.xtrans_pattern);
    std::vector<uint16_t> out((size_t)t.width * t.height, 0xABCD);
    const corvid_plane_view<uint16_t> frame(out.data(), t.width, t.height);
    const size_t strips = enc.strip_sizes.size();
    for (size_t s = 0; s < strips; s++) {
      std::vector<uint8_t> bases;
      for (int line = 0; !t.lossless && line < f.line_count; line++) bases.push_back(o.q_base((int)s, line));
      const size_t left = 768 * s, width = std::min<size_t>(768, t.width - left);
      EXPECT_EQ(fuji_decode_strip_bytes(f, enc.bytes.data() + enc.strip_offsets[s], enc.strip_sizes[s],
                                        bases.empty() ? nullptr : bases.data(),
                                        frame.sub(0, left, t.height, width)),
                0);
    }
    EXPECT_TRUE(out == enc.frame);
    const size_t last = strips - 1;
    const size_t cut = enc.last_line_offsets[last] - enc.strip_offsets[last] + 20;
    std::vector<uint8_t> bases(f.line_count, 0);
    EXPECT_THROW(fuji_decode_strip_bytes(f, enc.bytes.data() + enc.strip_offsets[last], cut,
                                         t.lossless ? nullptr : bases.data(), frame.sub(0, 0, t.height, 768)),
                 Corvid_exceptions);
  }
}

// A strip far longer than the block the loader reads at a time: its codes
// run across the blocks' edges and decode whole; cut at or near an edge, it
// fails with the end of the data and keeps the lines before the cut.
TEST(FujiCompressed, StripsLongerThanOneReadBlockDecodeWhole) {
  const RoundTrip t{"X-Trans lossless 16-bit, escapes", true, 16, true, 768, 360, 9000, true};
  const Options o = options(t);
  const Encoded enc = encode(o, image(t.width, t.height, t.bits, t.noise, t.spikes, 31));
  ASSERT_GT(enc.strip_sizes[0], 3 * kFujiBufferSize);
  {
    FujiRun<> run;
    ASSERT_TRUE(run.setup(enc.bytes, o));
    ASSERT_EQ(run.go(), CORVID_EXC_NONE);
    EXPECT_TRUE(run.raw == enc.frame);
  }
  {
    // Two such strips: the second starts where the table's size of the
    // first (every one of its four bytes) says.
    RoundTrip two = t;
    two.width = 2 * t.width;
    const Options o2 = options(two);
    const Encoded enc2 = encode(o2, image(two.width, two.height, two.bits, two.noise, two.spikes, 32));
    ASSERT_EQ(enc2.strip_sizes.size(), 2u);
    ASSERT_GT(enc2.strip_sizes[0], 0x30000u);
    FujiRun<> run;
    ASSERT_TRUE(run.setup(enc2.bytes, o2));
    ASSERT_EQ(run.go(), CORVID_EXC_NONE);
    EXPECT_TRUE(run.raw == enc2.frame);
  }
  for (const long long edge : {1LL, 2LL}) {
    // The noise is even, so the lines' codes are about as long: lines a few
    // short of the cut's share of the strip end before it.
    const int lines_before = (int)(t.height / 6 * edge * kFujiBufferSize / enc.strip_sizes[0]) - 3;
    ASSERT_GT(lines_before, 0);
    const size_t first_rows = (size_t)t.width * 6 * lines_before;
    for (const long long delta : {-9LL, -1LL, 0LL, 1LL, 7LL}) {
      SCOPED_TRACE(testing::Message() << "block " << edge << " + " << delta);
      FujiRun<> run;
      ASSERT_TRUE(run.setup(enc.bytes, o));
      run.file.resize((size_t)(FujiRun<>::kOffset + enc.strip_offsets[0] + edge * kFujiBufferSize + delta));
      EXPECT_EQ(run.go(), CORVID_EXC_END_OF_DATA);
      EXPECT_TRUE(std::equal(enc.frame.begin(), enc.frame.begin() + first_rows, run.raw.begin()));
    }
  }
}

// The strip codec reaches a full strip's colour line slots at fixed offsets
// from the first; slots placed anywhere else are reached through their own
// pointers. Both decode every layout to the encoder's frame.
TEST(FujiStripCodec, SlotsKeptApartDecodeAsTheStripsOwnLayout) {
  const RoundTrip cases[] = {
      {"X-Trans lossless 14-bit", true, 14, true, 768, 18, 300, true},
      {"X-Trans lossy 14-bit", true, 14, false, 768, 24, 60, false},
      {"Bayer lossless 16-bit", false, 16, true, 768, 12, 3000, true},
      {"Bayer lossy 12-bit", false, 12, false, 768, 24, 50, false},
  };
  unsigned seed = 90;
  for (const RoundTrip& t : cases) {
    SCOPED_TRACE(t.name);
    const Options o = options(t);
    const Encoded enc = encode(o, image(t.width, t.height, t.bits, t.noise, t.spikes, seed++));
    fuji_strip_format f;
    f.line_count = t.height / 6;
    f.sample_bits = t.bits;
    f.xtrans = t.xtrans;
    f.lossless = t.lossless;
    f.filters = o.filters;
    std::memcpy(f.xtrans_pattern, kXtrans, sizeof f.xtrans_pattern);
    std::vector<uint8_t> bases;
    for (int line = 0; !t.lossless && line < f.line_count; line++) bases.push_back(o.q_base(0, line));

    std::vector<uint16_t> together((size_t)t.width * t.height, 0xABCD);
    EXPECT_EQ(fuji_decode_strip_bytes(f, enc.bytes.data() + enc.strip_offsets[0], enc.strip_sizes[0],
                                      bases.empty() ? nullptr : bases.data(),
                                      corvid_plane_view<uint16_t>(together.data(), t.width, t.height)),
              0);
    EXPECT_TRUE(together == enc.frame);

    // The same strip with every slot in a block of its own, in reverse order;
    // its bytes end with the one zero byte that stands in past them.
    fuji_compressed_params shared;
    std::vector<int8_t> tables(fuji_table_bytes(t.bits) * (t.lossless ? 1 : 3));
    fuji_setup_params(&shared, f, kFujiStripWidth, tables.data());
    fuji_compressed_params own = shared;
    std::vector<int8_t> main_table(fuji_table_bytes(t.bits));
    own.q_tables[0].table = main_table.data();
    own.q_tables[0].q_base = -1;
    const fuji_compressed_params* use = t.lossless ? &shared : &own;
    const size_t slot = (size_t)use->line_width + 2;
    std::vector<uint16_t> laid_out(kFujiSlotCount * slot);
    std::vector<uint8_t> bytes(enc.bytes.begin() + enc.strip_offsets[0],
                               enc.bytes.begin() + enc.strip_offsets[0] + enc.strip_sizes[0]);
    bytes.push_back(0);
    fuji_compressed_block info{};
    info.zero_fill_left = 0;
    fuji_strip_begin(&info, use, t.lossless, laid_out.data(),
                     corvid_bits::msb_bits<corvid_bits::be_bytes>(corvid_bits::byte_span(bytes.data(), bytes.size())));
    std::vector<std::vector<uint16_t>> apart(kFujiSlotCount, std::vector<uint16_t>(slot + 32));
    for (int i = 0; i < kFujiSlotCount; i++) info.lines[i] = apart[kFujiSlotCount - 1 - i].data() + 16;
    std::vector<uint16_t> separate((size_t)t.width * t.height, 0xABCD);
    fuji_decode_strip_lines(&info, &shared, &own, f, bases.empty() ? nullptr : bases.data(),
                            corvid_plane_view<uint16_t>(separate.data(), t.width, t.height), fuji_line_report{});
    EXPECT_TRUE(separate == enc.frame);
  }
}

// Bytes no encoder wrote, down to none at all: each strip either decodes or
// ends with the end of the data, even when its first codes already need the
// byte-at-a-time reads of the data's last bytes.
TEST(FujiStripCodec, BytesOfNoStripEndCleanly) {
  fuji_strip_format f;
  f.line_count = 2;
  std::memcpy(f.xtrans_pattern, kXtrans, sizeof f.xtrans_pattern);
  std::vector<uint16_t> out((size_t)768 * 12);
  const corvid_plane_view<uint16_t> view(out.data(), 768, 12);
  unsigned seed = 5;
  for (const int fill : {0x00, 0xFF, 0x55, -1}) {
    for (const size_t size : {0, 1, 7, 8, 9, 40, 5000}) {
      SCOPED_TRACE(testing::Message() << "fill " << fill << ", " << size << " bytes");
      std::vector<uint8_t> bytes(size);
      for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = (uint8_t)(fill >= 0 ? fill : (int)(seed >> 24));
      }
      for (const bool lossless : {true, false}) {
        f.lossless = lossless;
        const unsigned char bases[2] = {3, 1};
        // Both builds of the line decoder end alike and leave the same samples.
        int ended[2] = {-1, -1};
        std::vector<uint16_t> left[2];
        for (const FujiLineSteps steps : {FUJI_LINES_PORTABLE, FUJI_LINES_BIT_OPS}) {
          const LineSteps use(steps);
          std::fill(out.begin(), out.end(), 0xABCD);
          try {
            ended[steps] = fuji_decode_strip_bytes(f, bytes.data(), bytes.size(), lossless ? nullptr : bases, view);
          } catch (Corvid_exceptions e) {
            EXPECT_EQ(e, CORVID_EXC_END_OF_DATA);
            ended[steps] = -2;
          }
          left[steps] = out;
        }
        EXPECT_EQ(ended[0], ended[1]);
        EXPECT_TRUE(left[0] == left[1]);
      }
    }
  }
}

TEST(FujiCompressedThreaded, StripsOnThreadsGiveTheSerialOutput) {
  const RoundTrip cases[] = {
      {"X-Trans lossless, 9 strips", true, 14, true, 6240, 12, 60, true},
      {"Bayer lossy, 3 strips", false, 14, false, 2304, 12, 60, false},
  };
  unsigned seed = 70;
  for (const RoundTrip& t : cases) {
    SCOPED_TRACE(t.name);
    const Options o = options(t);
    const Encoded enc = encode(o, image(t.width, t.height, t.bits, t.noise, t.spikes, seed++));
    FujiRun<> serial;
    FujiRun<StripThreadsCorvid> threaded;
    FujiRun<> own;  // the library's own loop on four threads
    own.corvid.imgdata.options.dng_tile_threads = 4;
    ASSERT_TRUE(serial.setup(enc.bytes, o));
    ASSERT_TRUE(threaded.setup(enc.bytes, o));
    ASSERT_TRUE(own.setup(enc.bytes, o));
    ASSERT_EQ(serial.go(), CORVID_EXC_NONE);
    ASSERT_EQ(threaded.go(), CORVID_EXC_NONE);
    ASSERT_EQ(own.go(), CORVID_EXC_NONE);
    EXPECT_TRUE(serial.raw == threaded.raw);
    EXPECT_TRUE(serial.raw == own.raw);
    EXPECT_TRUE(threaded.raw == enc.frame);
  }
  // A cut strip, first or last, fails the threaded loops as it fails the
  // serial one; a strip whose size runs past the file's end too.
  Options o;
  o.raw_width = 2304;
  o.raw_height = 12;
  const Encoded enc = encode(o, image(2304, 12, 14, 30, false, 77));
  for (int strip : {0, 2}) {
    SCOPED_TRACE(strip);
    std::vector<uint8_t> data = enc.bytes;
    const uint32_t size = enc.strip_sizes[(size_t)strip] - 40;
    data[16 + 4 * strip] = (uint8_t)(size >> 24), data[17 + 4 * strip] = (uint8_t)(size >> 16);
    data[18 + 4 * strip] = (uint8_t)(size >> 8), data[19 + 4 * strip] = (uint8_t)size;
    FujiRun<StripThreadsCorvid> threaded;
    FujiRun<> own;
    own.corvid.imgdata.options.dng_tile_threads = 4;
    ASSERT_TRUE(threaded.setup(data, o));
    ASSERT_TRUE(own.setup(data, o));
    EXPECT_EQ(threaded.go(), CORVID_EXC_END_OF_DATA);
    EXPECT_EQ(own.go(), CORVID_EXC_END_OF_DATA);
  }
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    FujiRun<> own;
    own.corvid.imgdata.options.dng_tile_threads = threads;
    ASSERT_TRUE(own.setup(enc.bytes, o));
    own.file.resize(FujiRun<>::kOffset + enc.last_line_offsets[2] + 8);
    EXPECT_EQ(own.go(), CORVID_EXC_END_OF_DATA);
  }
}


// Lossy samples of a dark image: a reconstruction that falls below black
// is held at 0, as the encoder's own frame has it.
TEST(FujiCompressed, LossyDarkSamplesAreHeldAtBlack) {
  for (bool xtrans : {false, true}) {
    SCOPED_TRACE(xtrans ? "X-Trans" : "Bayer");
    const RoundTrip t{"dark", xtrans, 14, false, 768, 24, 0, false};
    const Options o = options(t);
    std::vector<uint16_t> src((size_t)t.width * t.height);
    for (size_t i = 0; i < src.size(); i++) src[i] = (uint16_t)((i * 2654435761u >> 13) % 4);
    const Encoded enc = encode(o, src);
    FujiRun<> run;
    ASSERT_TRUE(run.setup(enc.bytes, o));
    ASSERT_EQ(run.go(), CORVID_EXC_NONE);
    EXPECT_GT(enc.lossy_codes, 0);
    EXPECT_GT(std::count(enc.frame.begin(), enc.frame.end(), 0), 0);
    EXPECT_TRUE(run.raw == enc.frame);
  }
}

}  // namespace
}  // namespace kmo::test::fuji
