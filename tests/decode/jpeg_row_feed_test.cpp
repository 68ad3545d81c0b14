// The row feed hands a caller the rows of a started decompressor in order,
// libjpeg's rows byte for byte, whether they come from threads or, for a
// stream the parallel decoder declines or a single thread, from libjpeg.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "decode/jpeg_row_feed.h"
#include "tests/support/decode/jpeg_encoder.h"

namespace jpeg_row_feed_test {

using Bytes = std::vector<uint8_t>;

// The rows as libjpeg decodes them alone; empty when it cannot.
Bytes libjpegRows(const Bytes& data) {
  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(data.data(), data.size())) return {};
  jpeg.cinfo.out_color_space = JCS_EXT_RGBA;
  if (!jpeg.start()) return {};
  const size_t rowBytes = size_t(jpeg.cinfo.output_width) * 4;
  Bytes rows(rowBytes * jpeg.cinfo.output_height);
  for (size_t y = 0; y < jpeg.cinfo.output_height; ++y)
    if (!jpeg.readRow(&rows[y * rowBytes])) return {};
  return rows;
}

// Rows skipped are decoded and dropped: the next row read is libjpeg's row
// at the point skipped to, and a point already passed skips nothing.
TEST(JpegDecompressor, SkippedRowsLeaveTheNextRowInPlace) {
  const Bytes data = kmo::test::encodeJpeg({64, 40, 3, 2, 2, 90, 0, false}, 3);
  const Bytes expected = libjpegRows(data);
  ASSERT_FALSE(expected.empty());
  const size_t rowBytes = 64 * 4;
  KMO_JpegDecompressor jpeg;
  ASSERT_TRUE(jpeg.readHeader(data.data(), data.size()));
  jpeg.cinfo.out_color_space = JCS_EXT_RGBA;
  ASSERT_TRUE(jpeg.start());
  Bytes row(rowBytes);
  ASSERT_TRUE(jpeg.skipRowsUntil(17));
  EXPECT_EQ(jpeg.cinfo.output_scanline, 17u);
  ASSERT_TRUE(jpeg.readRow(row.data()));
  EXPECT_EQ(std::memcmp(row.data(), &expected[17 * rowBytes], rowBytes), 0);
  EXPECT_TRUE(jpeg.skipRowsUntil(3));
  EXPECT_EQ(jpeg.cinfo.output_scanline, 18u);
  ASSERT_TRUE(jpeg.skipRowsUntil(40));
  EXPECT_EQ(jpeg.cinfo.output_scanline, 40u);
}

// A decompressor let go early answers false to every step after, and its
// destructor does not release it twice.
TEST(JpegDecompressor, AfterDestroyEveryStepAnswersFalse) {
  const Bytes data = kmo::test::encodeJpeg({16, 8, 3, 1, 1, 90, 0, false}, 1);
  KMO_JpegDecompressor jpeg;
  ASSERT_TRUE(jpeg.created());
  ASSERT_TRUE(jpeg.readHeader(data.data(), data.size()));
  jpeg.destroy();
  EXPECT_FALSE(jpeg.created());
  EXPECT_FALSE(jpeg.readHeader(data.data(), data.size()));
  EXPECT_FALSE(jpeg.saveMarkers(JPEG_APP0 + 1, 0xFFFF));
  EXPECT_FALSE(jpeg.start());
  Bytes row(16 * 4);
  EXPECT_FALSE(jpeg.readRow(row.data()));
  EXPECT_FALSE(jpeg.finish());
  jpeg.destroy();
  EXPECT_FALSE(jpeg.created());
}

TEST(JpegRowFeed, HandsOverLibjpegsRowsInOrder) {
  const Bytes whole = kmo::test::encodeJpeg({640, 479, 3, 2, 2, 90, 0, false}, 6);
  const struct {
    const char* what;
    Bytes data;
    int threads;
    bool threaded;
  } cases[] = {
      {"on threads", whole, 4, true},
      {"with restart intervals", kmo::test::encodeJpeg({500, 333, 3, 2, 1, 85, 32, true}, 7), 3, true},
      {"one thread", whole, 1, false},
      {"cut: libjpeg's to make up", Bytes(whole.begin(), whole.begin() + long(whole.size() / 2)), 4, false},
  };
  KMO_JpegParallelDecoder decoder;  // kept from case to case, as its owners keep it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes expected = libjpegRows(c.data);
    ASSERT_FALSE(expected.empty());
    KMO_JpegDecompressor jpeg;
    ASSERT_TRUE(jpeg.readHeader(c.data.data(), c.data.size()));
    jpeg.cinfo.out_color_space = JCS_EXT_RGBA;
    ASSERT_TRUE(jpeg.start());
    const int width = int(jpeg.cinfo.output_width), height = int(jpeg.cinfo.output_height);
    // Rows wider than the image, as the processor's bitmap has them.
    const ptrdiff_t stride = ptrdiff_t(width) * 4 + 64;
    Bytes bitmap(size_t(stride) * size_t(height), 0x5A);
    kmo_jpeg_rows_t out;
    out.data = bitmap.data();
    out.stride = stride;
    out.width = width;
    out.height = height;
    KMO_JpegRowFeed feed(jpeg, c.data.data(), c.data.size(), out, &decoder, c.threads);
    for (int y = 0; y < height; ++y) {
      ASSERT_TRUE(feed.row(y)) << "row " << y;
      ASSERT_EQ(
          memcmp(bitmap.data() + y * stride, &expected[size_t(y) * size_t(width) * 4], size_t(width) * 4), 0)
          << "row " << y;
    }
    EXPECT_FALSE(feed.row(height));
    EXPECT_EQ(feed.threaded(), c.threaded);
    if (!c.threaded) continue;
    // The feed leaves the cutting into stretches and bands to the decoder's
    // own choice for its threads.
    const KMO_JpegParallelDecoder::Stats fed = decoder.stats();
    KMO_JpegParallelDecoder alone;
    KMO_JpegDecompressor header;
    ASSERT_TRUE(header.readHeader(c.data.data(), c.data.size()));
    header.cinfo.out_color_space = JCS_EXT_RGBA;
    ASSERT_TRUE(alone.prepare(header.cinfo, c.data.data(), c.data.size()));
    Bytes again(size_t(stride) * size_t(height));
    out.data = again.data();
    KMO_JpegParallelDecoder::Options options;
    options.threads = c.threads;
    ASSERT_EQ(alone.decode(out, options, nullptr, {}), KMO_JpegParallelDecoder::Result::Decoded);
    EXPECT_GT(fed.bands, 1);
    EXPECT_EQ(fed.pieces, alone.stats().pieces);
    EXPECT_EQ(fed.bands, alone.stats().bands);
    EXPECT_EQ(fed.segments, alone.stats().segments);
  }
}

}  // namespace jpeg_row_feed_test
