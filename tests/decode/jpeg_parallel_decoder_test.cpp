// The parallel JPEG decoder against libjpeg decoding the same stream on
// one thread with the image reader's settings (R, G, B, A out): the same
// rows, byte for byte, for every stream it decodes, however the data are
// cut into stretches and the rows into bands; damaged streams it either
// declines before writing a row or decodes to libjpeg's rows.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "decode/jpeg_decompressor.h"
#include "decode/jpeg_parallel_decoder.h"
#include "tests/decode/libjpeg_reference.h"
#include "tests/support/decode/jpeg_encoder.h"
#include "tests/support/samples.h"

namespace jpeg_parallel_decoder_test {

using Bytes = std::vector<uint8_t>;
using kmo::test::JpegLayout;
using Options = KMO_JpegParallelDecoder::Options;
using Result = KMO_JpegParallelDecoder::Result;

using Decoded = kmo::test::DecodedJpeg;

// libjpeg on one thread, row by row, as the image reader decodes.
Decoded sequential(const Bytes& data) {
  return kmo::test::libjpegDecode(data, JCS_EXT_RGBA);
}

enum class Outcome { NotPrepared, Decoded, Declined, Cancelled };

struct Attempt {
  Outcome outcome = Outcome::NotPrepared;
  Decoded image;
  std::vector<int> published;
  KMO_JpegParallelDecoder::Stats stats;
  int rowsDone = 0;
};

// The parallel decoder on the same header, taken from a decompressor that
// has started as the image reader's has, the rows' bytes set beforehand to
// a value libjpeg does not write everywhere.
Attempt parallel(const Bytes& data, const Options& options, std::atomic<int>* run = nullptr,
                 const std::function<void(int)>& also = nullptr) {
  Attempt r;
  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(data.data(), data.size())) return r;
  jpeg.cinfo.out_color_space = JCS_EXT_RGBA;
  if (!jpeg.start()) return r;
  KMO_JpegParallelDecoder decoder;
  if (!decoder.prepare(jpeg.cinfo, data.data(), data.size())) return r;
  Decoded& d = r.image;
  d.width = decoder.width();
  d.height = decoder.height();
  d.pixels.assign(size_t(d.width) * size_t(d.height) * 4, 0x5A);
  kmo_jpeg_rows_t out;
  out.data = d.pixels.data();
  out.stride = ptrdiff_t(d.width) * 4;
  out.width = d.width;
  out.height = d.height;
  const Result result = decoder.decode(out, options, run, [&](int rows) {
    r.published.push_back(rows);
    if (also) also(rows);
  });
  r.outcome = result == Result::Decoded    ? Outcome::Decoded
              : result == Result::Declined ? Outcome::Declined
                                           : Outcome::Cancelled;
  d.ok = result == Result::Decoded;
  r.stats = decoder.stats();
  r.rowsDone = decoder.rowsDone();
  return r;
}

// The first differing byte as text, or empty; only the first `rows` rows
// when given.
std::string firstDifference(const Decoded& a, const Decoded& b, int rows = -1) {
  if (a.width != b.width || a.height != b.height)
    return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
           std::to_string(b.width) + "x" + std::to_string(b.height);
  const size_t bytes = rows < 0 ? a.pixels.size() : size_t(rows) * size_t(a.width) * 4;
  for (size_t i = 0; i < bytes; ++i)
    if (a.pixels[i] != b.pixels[i]) {
      const size_t pixel = i / 4;
      return "pixel (" + std::to_string(pixel % size_t(a.width)) + ", " +
             std::to_string(pixel / size_t(a.width)) + ") byte " + std::to_string(i % 4) + ": " +
             std::to_string(a.pixels[i]) + " against " + std::to_string(b.pixels[i]);
    }
  return std::string();
}

// Decodes with both; what the parallel decoder decodes must be libjpeg's
// rows, and what it declines it declines before publishing a row.
Outcome expectSameAsLibjpeg(const Bytes& data, const Options& options, Attempt* kept = nullptr) {
  Attempt own;
  Attempt& r = kept ? *kept : own;
  r = parallel(data, options);
  if (r.outcome == Outcome::Decoded) {
    const Decoded reference = sequential(data);
    EXPECT_TRUE(reference.ok) << "decoded what libjpeg does not";
    EXPECT_EQ(firstDifference(r.image, reference), "");
  } else if (r.outcome == Outcome::Declined) {
    EXPECT_TRUE(r.published.empty()) << "rows published before declining";
  }
  return r.outcome;
}

std::string describe(const JpegLayout& l) {
  return std::to_string(l.width) + "x" + std::to_string(l.height) + " comps " + std::to_string(l.components) +
         " " + std::to_string(l.h) + "x" + std::to_string(l.v) + " q" + std::to_string(l.quality) +
         " restart " + std::to_string(l.restart) + (l.optimise ? " optimised" : "");
}

// One thread in one stretch and one band; several threads with the data in
// many stretches and the rows in bands of one and of three MCU rows.
const Options kWays[] = {{1, 0, 0}, {4, 9, 1}, {3, 31, 3}, {8, 0, 0}};

std::string describe(const Options& o) {
  return "threads " + std::to_string(o.threads) + " pieces " + std::to_string(o.pieces) + " bands of " +
         std::to_string(o.bandRows);
}

// A decoder that was never given a stream has no size and declines every
// stage without writing a row.
TEST(JpegParallelDecoder, ADecoderWithoutAPreparedStreamHasNoSizeAndDeclines) {
  KMO_JpegParallelDecoder decoder;
  EXPECT_EQ(decoder.width(), 0);
  EXPECT_EQ(decoder.height(), 0);
  EXPECT_EQ(decoder.rowsDone(), 0);
  std::vector<uint8_t> pixels(16 * 16 * 4, 0xEE);
  kmo_jpeg_rows_t out;
  out.data = pixels.data();
  out.stride = 16 * 4;
  out.width = 16;
  out.height = 16;
  int published = 0;
  const auto count = [&](int rows) { published = rows; };
  EXPECT_EQ(decoder.scan({}, nullptr), KMO_JpegParallelDecoder::Result::Declined);
  EXPECT_EQ(decoder.decodeRows(out, {}, nullptr, count), KMO_JpegParallelDecoder::Result::Declined);
  EXPECT_EQ(decoder.decode(out, {}, nullptr, count), KMO_JpegParallelDecoder::Result::Declined);
  EXPECT_EQ(published, 0);
  EXPECT_EQ(decoder.rowsDone(), 0);
  EXPECT_EQ(pixels, std::vector<uint8_t>(16 * 16 * 4, 0xEE));
}

TEST(JpegParallelDecoder, GivesLibjpegsRowsForEveryHandledLayout) {
  const JpegLayout layouts[] = {
      // Sizes that are and are not whole MCUs, each sampling, grey.
      {64, 48, 3, 2, 2, 90, 0, false},
      {67, 45, 3, 2, 2, 90, 0, false},
      {1, 1, 3, 2, 2, 75, 0, false},
      {5, 3, 3, 2, 2, 75, 0, false},
      {17, 9, 3, 2, 1, 85, 0, false},
      {200, 133, 3, 2, 1, 92, 0, true},
      {31, 23, 3, 1, 1, 95, 0, false},
      {203, 101, 3, 1, 1, 60, 0, true},
      {45, 77, 1, 1, 1, 80, 0, false},
      {320, 9, 1, 1, 1, 100, 0, true},
      {3, 200, 3, 2, 2, 90, 0, false},
      // Low and high quality, standard and optimised tables.
      {300, 200, 3, 2, 2, 20, 0, false},
      {300, 200, 3, 2, 2, 50, 0, true},
      {300, 200, 3, 2, 2, 100, 0, false},
      {300, 200, 3, 2, 2, 100, 0, true},
      {250, 170, 3, 2, 1, 100, 0, true},
      {250, 170, 1, 1, 1, 30, 0, false},
      // Restart intervals: every MCU, a few, one MCU row (130 wide: 9 MCUs
      // of 2x2), two rows, more than a row but not whole rows, one beyond
      // the image.
      {130, 70, 3, 2, 2, 90, 1, false},
      {130, 70, 3, 2, 1, 90, 3, true},
      {130, 70, 3, 2, 2, 90, 9, false},
      {130, 70, 3, 2, 2, 90, 18, true},
      {130, 70, 3, 1, 1, 90, 11, false},
      {130, 70, 1, 1, 1, 90, 7, true},
      {130, 70, 3, 2, 1, 90, 13, false},
      {130, 70, 3, 2, 2, 90, 1000, false},
  };
  for (const JpegLayout& l : layouts) {
    const Bytes data = kmo::test::encodeJpeg(l);
    for (const Options& o : kWays) {
      SCOPED_TRACE(describe(l) + ", " + describe(o));
      EXPECT_EQ(expectSameAsLibjpeg(data, o), Outcome::Decoded);
    }
  }
}

// Data without restart markers cut into few and many stretches, each read
// from an arbitrary bit: all of them come into step with the scan's codes.
TEST(JpegParallelDecoder, StretchesCutAnywhereComeIntoStep) {
  const JpegLayout layouts[] = {{1200, 800, 3, 2, 2, 92, 0, false},
                                {901, 613, 3, 2, 1, 75, 0, true},
                                {777, 555, 3, 1, 1, 98, 0, false},
                                {1000, 700, 1, 1, 1, 85, 0, true}};
  for (const JpegLayout& l : layouts) {
    const Bytes data = kmo::test::encodeJpeg(l, 3);
    for (int pieces : {2, 3, 7, 16, 61, 200}) {
      for (int threads : {1, 6}) {
        SCOPED_TRACE(describe(l) + ", " + std::to_string(pieces) + " stretches on " +
                     std::to_string(threads));
        Attempt r;
        EXPECT_EQ(expectSameAsLibjpeg(data, {threads, pieces, 0}, &r), Outcome::Decoded);
        EXPECT_EQ(r.stats.pieces, pieces);
      }
    }
  }
}

// Progressive, arithmetic-coded, several scans, other samplings, CMYK and
// a reduced scale are libjpeg's alone.
TEST(JpegParallelDecoder, OtherLayoutsAreNotTaken) {
  const auto notPrepared = [](const Bytes& data, void (*set)(jpeg_decompress_struct&)) {
    KMO_JpegDecompressor jpeg;
    if (!jpeg.readHeader(data.data(), data.size())) return false;
    jpeg.cinfo.out_color_space = JCS_EXT_RGBA;
    if (set) set(jpeg.cinfo);
    KMO_JpegParallelDecoder decoder;
    return !decoder.prepare(jpeg.cinfo, data.data(), data.size());
  };
  const auto custom = [](int components, J_COLOR_SPACE space, void (*set)(jpeg_compress_struct&)) {
    kmo::test::MemoryCompressor compressor(48, 40, components, space);
    jpeg_compress_struct& cinfo = compressor.cinfo;
    set(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const Bytes rows = kmo::test::photoPicture(48, 40, components, 2);
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = const_cast<JSAMPROW>(&rows[size_t(cinfo.next_scanline) * 48 * size_t(components)]);
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    return compressor.finish();
  };
  const struct {
    const char* what;
    Bytes data;
    void (*set)(jpeg_decompress_struct&);
  } cases[] = {
      {"progressive", kmo::test::encodeJpeg({64, 48, 3, 2, 2, 80, 0, false, true}), nullptr},
      {"1x2 sampling", kmo::test::encodeJpeg({64, 48, 3, 1, 2, 80, 0, false}), nullptr},
      {"4x1 sampling", kmo::test::encodeJpeg({64, 48, 3, 4, 1, 80, 0, false}), nullptr},
      {"arithmetic coding", custom(3, JCS_RGB, [](jpeg_compress_struct& c) { c.arith_code = TRUE; }),
       nullptr},
      {"CMYK", custom(4, JCS_CMYK, [](jpeg_compress_struct&) {}), nullptr},
      {"RGB without transform",
       custom(3, JCS_RGB, [](jpeg_compress_struct& c) { jpeg_set_colorspace(&c, JCS_RGB); }), nullptr},
      {"one scan a component",
       custom(3, JCS_RGB,
              [](jpeg_compress_struct& c) {
                static jpeg_scan_info scans[3];
                for (int i = 0; i < 3; ++i) scans[i] = {1, {i, 0, 0, 0}, 0, 63, 0, 0};
                c.scan_info = scans;
                c.num_scans = 3;
              }),
       nullptr},
      {"a reduced scale", kmo::test::encodeJpeg({64, 48, 3, 2, 2, 80, 0, false}),
       [](jpeg_decompress_struct& c) {
         c.scale_num = 4;
         c.scale_denom = 8;
       }},
      {"another colour space out", kmo::test::encodeJpeg({64, 48, 3, 2, 2, 80, 0, false}),
       [](jpeg_decompress_struct& c) { c.out_color_space = JCS_EXT_BGRA; }},
      {"the fast transform", kmo::test::encodeJpeg({64, 48, 3, 2, 2, 80, 0, false}),
       [](jpeg_decompress_struct& c) { c.dct_method = JDCT_IFAST; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(notPrepared(c.data, c.set));
  }
}

// Where the scan's data start, after the SOS segment.
size_t scanStart(const Bytes& data) {
  for (size_t i = 2; i + 3 < data.size(); i += 2 + size_t((data[i + 2] << 8) | data[i + 3]))
    if (data[i + 1] == 0xDA) return i + 2 + size_t((data[i + 2] << 8) | data[i + 3]);
  return 0;
}

// Cut, bit-flipped and random streams, in one stretch and in many: what
// the decoder decodes is libjpeg's image; the rest is declined.
TEST(JpegParallelDecoder, DamagedStreamsAreDeclinedOrGiveLibjpegsRows) {
  const JpegLayout layouts[] = {{160, 120, 3, 2, 2, 85, 0, false},
                                {160, 120, 3, 2, 1, 95, 4, true},
                                {160, 120, 1, 1, 1, 70, 0, false},
                                {160, 120, 3, 1, 1, 100, 20, false}};
  std::mt19937 random(7);
  int declined = 0, decoded = 0;
  for (const JpegLayout& l : layouts) {
    const Bytes good = kmo::test::encodeJpeg(l, 5);
    const size_t scan = scanStart(good);
    ASSERT_GT(scan, 0u);
    const size_t dataEnd = good.size() - 2;
    for (const Options& o : {Options{1, 0, 0}, Options{4, 12, 2}}) {
      SCOPED_TRACE(describe(l) + ", " + describe(o));
      // Data cut short are libjpeg's to make up: declined. Without the end
      // marker alone the image decodes.
      for (size_t cut : {scan, scan + 1, (scan + dataEnd) / 2, dataEnd - 3}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        EXPECT_EQ(expectSameAsLibjpeg(Bytes(good.begin(), good.begin() + long(cut)), o), Outcome::Declined);
      }
      EXPECT_EQ(expectSameAsLibjpeg(Bytes(good.begin(), good.begin() + long(dataEnd)), o), Outcome::Decoded);
      for (int trial = 0; trial < 150; ++trial) {
        Bytes bad = good;
        const int flips = 1 + int(random() % 4);
        for (int f = 0; f < flips; ++f)
          bad[scan + random() % (dataEnd - scan)] ^= uint8_t(1u << (random() % 8));
        SCOPED_TRACE("trial " + std::to_string(trial));
        const Outcome outcome = expectSameAsLibjpeg(bad, o);
        declined += outcome == Outcome::Declined;
        decoded += outcome == Outcome::Decoded;
      }
      // Random data after the header.
      for (int trial = 0; trial < 20; ++trial) {
        Bytes bad(good.begin(), good.begin() + long(scan));
        for (size_t i = scan; i < good.size(); ++i) bad.push_back(uint8_t(random()));
        expectSameAsLibjpeg(bad, o);
      }
    }
  }
  // Both roads are taken: many flips are caught, some give valid data.
  EXPECT_GT(declined, 0);
  EXPECT_GT(decoded, 0);
}

// Edits around a restart marker: a wrong, missing or doubled marker is
// libjpeg's to resolve; fill bytes before it, and data bytes after an
// interval's codes, change nothing libjpeg reads.
TEST(JpegParallelDecoder, IrregularRestartMarkersAreDeclinedOrGiveLibjpegsRows) {
  const Bytes good = kmo::test::encodeJpeg({96, 64, 3, 2, 1, 90, 2, false}, 9);
  const size_t rst = kmo::test::restartMarkerFrom(good, good.size() / 3);
  ASSERT_GT(rst, 0u);
  const auto edited = [&](size_t from, size_t to, const Bytes& insert) {
    return kmo::test::splicedBytes(good, from, to, insert);
  };
  const uint8_t number = good[rst + 1];
  const uint8_t after = uint8_t(0xD0 | ((number + 1) & 7));
  const struct {
    const char* what;
    Bytes bytes;
    Outcome expected;
  } cases[] = {
      {"data bytes before the marker", edited(rst, rst, {0x12, 0x34, 0xFF, 0x00}), Outcome::Decoded},
      {"fill bytes before the marker", edited(rst, rst, {0xFF, 0xFF}), Outcome::Decoded},
      {"the next marker's number", edited(rst, rst + 2, {0xFF, after}), Outcome::Declined},
      {"no marker", edited(rst, rst + 2, {}), Outcome::Declined},
      {"the marker twice", edited(rst, rst, {0xFF, number}), Outcome::Declined},
      {"the end of the image instead", edited(rst, rst + 2, {0xFF, 0xD9}), Outcome::Declined},
      {"fill bytes and a zero", edited(rst, rst, {0xFF, 0xFF, 0x00}), Outcome::Declined},
      // More markers than intervals after the last one's data: its interval
      // ends at the first of them, and libjpeg reads no data after it.
      {"restart markers after the last interval",
       edited(good.size() - 2, good.size() - 2,
              {0xFF, 0xD0, 0xFF, 0xD1, 0xFF, 0xD2, 0xFF, 0xD3, 0xFF, 0xD4, 0xFF, 0xD5, 0xFF, 0xD6, 0xFF, 0xD7, 0xFF,
               0xD0, 0xFF, 0xD1, 0xFF, 0xD2, 0xFF, 0xD3, 0xFF, 0xD4, 0xFF, 0xD5, 0xFF, 0xD6, 0xFF, 0xD7}),
       Outcome::Decoded},
  };
  for (const auto& c : cases) {
    for (const Options& o : {Options{1, 0, 0}, Options{3, 5, 1}}) {
      SCOPED_TRACE(std::string(c.what) + ", " + describe(o));
      EXPECT_EQ(expectSameAsLibjpeg(c.bytes, o), c.expected);
    }
  }
}

// A large image decodes on threads as it decodes on one: its rows reach
// the caller in order, the last count being the height.
TEST(JpegParallelDecoder, RowsArePublishedInOrderAndTheRunFlagStopsBetweenBands) {
  const Bytes data = kmo::test::encodeJpeg({700, 530, 3, 2, 2, 90, 0, false}, 4);
  const Decoded reference = sequential(data);
  ASSERT_TRUE(reference.ok);
  for (int threads : {1, 5}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const Attempt whole = parallel(data, {threads, 0, 2});
    ASSERT_EQ(whole.outcome, Outcome::Decoded);
    EXPECT_EQ(firstDifference(whole.image, reference), "");
    ASSERT_FALSE(whole.published.empty());
    for (size_t i = 1; i < whole.published.size(); ++i) EXPECT_GT(whole.published[i], whole.published[i - 1]);
    EXPECT_EQ(whole.published.back(), reference.height);
    EXPECT_EQ(whole.rowsDone, reference.height);

    // Stopped once the first rows are out: the rows published are final,
    // no more are published after the bands running end.
    std::atomic<int> run{1};
    const Attempt stopped = parallel(data, {threads, 0, 2}, &run, [&](int) { run = 0; });
    ASSERT_FALSE(stopped.published.empty());
    // On threads, the bands already running when the flag drops may be
    // all that was left (a busy machine held the first band's thread
    // back while the others finished): then they end the whole image,
    // which must be the sequential decoder's.
    if (threads > 1 && stopped.outcome == Outcome::Decoded) {
      EXPECT_EQ(stopped.published.back(), reference.height);
      EXPECT_EQ(stopped.rowsDone, reference.height);
      EXPECT_EQ(firstDifference(stopped.image, reference), "");
      continue;
    }
    EXPECT_EQ(stopped.outcome, Outcome::Cancelled);
    EXPECT_LT(stopped.rowsDone, reference.height);
    EXPECT_EQ(stopped.published.back(), stopped.rowsDone);
    EXPECT_EQ(firstDifference(stopped.image, reference, stopped.rowsDone), "");
  }
  std::atomic<int> stopped{0};
  EXPECT_EQ(parallel(data, {4, 0, 0}, &stopped).outcome, Outcome::Cancelled);
}

// Every JPEG in the sample files, in one stretch and in many.
TEST(JpegParallelDecoder, SampleJpegsGiveLibjpegsRows) {
  KMO_NEED_SAMPLES();
  int decoded = 0, large = 0, restarts = 0;
  kmo::test::forEachSampleJpeg([&](const std::string& where, const Bytes& jpeg) {
    for (const Options& o : {Options{1, 0, 0}, Options{4, 10, 0}}) {
      SCOPED_TRACE(where + ", " + describe(o));
      Attempt r;
      if (expectSameAsLibjpeg(jpeg, o, &r) != Outcome::Decoded || o.threads == 1) continue;
      ++decoded;
      large += r.image.width >= 1600;
      restarts += r.stats.segments > 1;
    }
  });
  EXPECT_GT(decoded, 10);
  EXPECT_GT(large, 1);
  EXPECT_GT(restarts, 1);
}

}  // namespace jpeg_parallel_decoder_test
