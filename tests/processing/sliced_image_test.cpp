#include "processing/sliced_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "processing/raw_processor.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_sliced_image_test {

namespace {

// A bitmap whose pixel (x, y) has bytes x & 255, y & 255, (x + y) & 255, 255.
struct Bitmap {
  int width, height;
  std::vector<uchar> bytes;
  Bitmap(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 4) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uchar* p = &bytes[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uchar>(x);
        p[1] = static_cast<uchar>(y);
        p[2] = static_cast<uchar>(x + y);
        p[3] = 255;
      }
  }
  int read(sliced_image_t& plane, sliced_descr_t& descr, sliced_memory_manager& m, uint flip,
           code_histogram_t& h, bool smooth = false) {
    return plane.allocateAndReadRGBAHist(descr, m, QSize(width, height), bytes.data(), 4 * width, flip, h,
                                         smooth);
  }
};

const uchar* pixel(const sliced_image_t& plane, const sliced_descr_t& d, int x, int y) {
  for (int i = 0; i < d.tileCount(); ++i)
    if (d.innerImageRects[i].contains(x, y)) {
      const QPoint at = QPoint(x, y) - d.tileRects[i].topLeft();
      return plane.slices[i].row<const uchar>(at.y()) + 4 * at.x();
    }
  return nullptr;
}

TEST(AllocateAndReadRGBAHist, EveryPixelIsCopiedAndCountedOnce) {
  sliced_memory_manager m(64);
  sliced_image_t plane;
  sliced_descr_t d;
  Bitmap bitmap(150, 97);
  code_histogram_t h;
  const int before = KMO_RawProcessor::maxParallelJobs();
  for (int maxParallel : {1, 8}) {  // serial, then parallel
    SCOPED_TRACE(maxParallel);
    KMO_RawProcessor::setMaxParallel(maxParallel);
    ASSERT_EQ(bitmap.read(plane, d, m, 0, h), 0);
    EXPECT_EQ(d.tilesX, 3);
    EXPECT_EQ(d.tilesY, 2);
    std::vector<quint32> expected(256 * 3, 0);
    for (int y = 0; y < 97; ++y)
      for (int x = 0; x < 150; ++x) {
        ++expected[(x & 255) * 3];
        ++expected[(y & 255) * 3 + 1];
        ++expected[((x + y) & 255) * 3 + 2];
        const uchar* p = pixel(plane, d, x, y);
        ASSERT_TRUE(p && p[0] == (x & 255) && p[1] == (y & 255) && p[2] == ((x + y) & 255)) << x << "," << y;
      }
    for (int b = 0; b < 256; ++b)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(h.bins[b].c[c], expected[b * 3 + c]) << b << " channel " << c;
    EXPECT_EQ(h.count, 0);
  }
  KMO_RawProcessor::setMaxParallel(before);
}

TEST(AllocateAndReadRGBAHist, TurnedOrientationsSwapTheLayoutAndMirrorAloneIsLeftToTheDisplay) {
  sliced_memory_manager m(1024);
  sliced_image_t plane;
  sliced_descr_t d;
  code_histogram_t h;
  Bitmap bitmap(300, 200);
  ASSERT_EQ(bitmap.read(plane, d, m, 6, h), 0);  // flip 6: orientation 6, a quarter turn clockwise
  EXPECT_EQ(d.width, 200.0);
  EXPECT_EQ(d.height, 300.0);
  // The bitmap's top-left corner is now the top-right one.
  const uchar* corner = pixel(plane, d, 199, 0);
  EXPECT_EQ(corner[0], 0);
  EXPECT_EQ(corner[1], 0);

  ASSERT_EQ(bitmap.read(plane, d, m, 1, h), 0);  // flip 1: orientation 2, mirror only
  EXPECT_EQ(d.width, 300.0);
  EXPECT_EQ(pixel(plane, d, 0, 0)[0], 0);
}

// Every flip code: its EXIF orientation is undone where it turns the image
// (the sides swap for a quarter turn), and the bitmap's top-left pixel lands
// where that orientation puts it; a mirror alone is left to the display.
TEST(AllocateAndReadRGBAHist, EveryFlipCodeTurnsTheImageByItsOrientation) {
  sliced_memory_manager m(1024);
  sliced_image_t plane;
  sliced_descr_t d;
  code_histogram_t h;
  const int W = 30, H = 20;
  Bitmap bitmap(W, H);
  const struct {
    uint flip;
    int width, height;
    QPoint corner;  // where the bitmap's pixel (0, 0) is shown
  } cases[] = {
      {0, W, H, {0, 0}},          {1, W, H, {0, 0}},          {3, W, H, {W - 1, H - 1}},
      {2, W, H, {0, H - 1}},      {6, H, W, {H - 1, 0}},      {5, H, W, {0, W - 1}},
      {4, H, W, {0, 0}},          {7, H, W, {H - 1, W - 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flip);
    ASSERT_EQ(bitmap.read(plane, d, m, c.flip, h), 0);
    EXPECT_EQ(d.width, double(c.width));
    EXPECT_EQ(d.height, double(c.height));
    const uchar* p = pixel(plane, d, c.corner.x(), c.corner.y());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
  }
}

TEST(AllocateAndReadRGBAHist, SlicesArePaddedWithTheLastColumnAndRow) {
  sliced_memory_manager m(1024);
  sliced_image_t plane;
  ASSERT_EQ(plane.allocate_std(m, 1024, 1, PIXEL_BYTE4), 0);
  std::memset(plane.slices[0].data, 0x77, 1024 * 1024 * 4);
  const Bitmap bitmap(1008, 20);
  code_histogram_t h;
  read_rgba_map1(QRect(0, 0, 1008, 20), &plane.slices[0], bitmap.bytes.data(), 4 * 1008,
                 QRect(0, 0, 1008, 20), h);
  const auto word = [&](int x, int y) {
    quint32 w;
    std::memcpy(&w, plane.slices[0].row<const uchar>(y) + 4 * x, 4);
    return w;
  };
  for (int y : {0, 19, 20, 23})
    for (int x = 1008; x <= 1011; ++x) EXPECT_EQ(word(x, y), word(1007, std::min(y, 19))) << x << "," << y;
  EXPECT_EQ(word(1012, 0), 0x77777777u);
  EXPECT_EQ(word(0, 22), word(0, 19));
  EXPECT_EQ(word(0, 24), 0x77777777u);
}

TEST(AllocateAndReadRGBAHist, SmoothingAveragesFiveBinsAndAFailureLeavesTheHistogram) {
  sliced_memory_manager m(64);
  sliced_image_t plane;
  sliced_descr_t d;
  Bitmap bitmap(256, 1);
  for (int x = 0; x < 256; ++x) bitmap.bytes[4 * x] = x < 128 ? 10 : 13;  // 128 pixels in bins 10 and 13
  code_histogram_t h;
  h.bins[50].c[3] = 99;  // the fourth channel is kept
  ASSERT_EQ(bitmap.read(plane, d, m, 0, h, true), 0);
  EXPECT_EQ(h.bins[8].c[0], 25u);   // (128) / 5
  EXPECT_EQ(h.bins[11].c[0], 51u);  // (128 + 128) / 5
  EXPECT_EQ(h.bins[16].c[0], 0u);
  EXPECT_EQ(h.bins[50].c[3], 99u);

  m.allocateBlock = [](std::size_t) -> void* { return nullptr; };
  sliced_image_t fresh;
  const code_histogram_t before = h;
  EXPECT_EQ(Bitmap(200, 70).read(fresh, d, m, 0, h), 8);
  EXPECT_TRUE(h == before);
  EXPECT_EQ(d.tileCount(), 8);
}

// The bytes a tile's slice holds: the tile and its padding, clipped to the slice.
std::vector<uchar> written(const sliced_image_t& plane, const sliced_descr_t& d, int i) {
  const data_slice_t& slice = plane.slices[i];
  const int w = std::min(d.tileRects[i].width() + 4, slice.size),
            h = std::min(d.tileRects[i].height() + 4, slice.size);
  std::vector<uchar> bytes;
  for (int y = 0; y < h; ++y)
    bytes.insert(bytes.end(), slice.row<const uchar>(y), slice.row<const uchar>(y) + 4 * w);
  return bytes;
}

TEST(SlicedRgbaRows, CuttingAsRowsArriveGivesTheWholeCut) {
  struct Case {
    int width, height;
    int step;       // rows made final at a time; 0: none before finish
    int stripRows;  // rows of a strip
  } cases[] = {{150, 97, 1, 64}, {150, 97, 7, 5},    {150, 97, 0, 5},   {49, 113, 1, 1},
               {49, 113, 5, 13}, {1, 1, 1, 5},       {64, 64, 1, 64},   {300, 61, 3, 7},
               {61, 300, 1, 10}, {61, 300, 1000, 3}, {61, 300, 11, 100}};
  const int before = KMO_RawProcessor::maxParallelJobs();
  for (const Case& c : cases)
    for (bool parallel : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " step " << c.step << " strips of "
                                      << c.stripRows << " parallel " << parallel);
      KMO_RawProcessor::setMaxParallel(parallel ? 8 : 1);
      sliced_memory_manager m(64);
      const Bitmap source(c.width, c.height);
      // The rows live in a wider bitmap that holds 0xEE until each is written:
      // a tile cut before its rows are final would hold 0xEE bytes.
      const uint pitch = 4 * uint(c.width) + 12;
      std::vector<uchar> arriving(size_t(pitch) * c.height, 0xEE);
      sliced_image_t plane;
      sliced_descr_t d;
      code_histogram_t h;
      {
        sliced_rgba_rows_t rows(plane, d, m, QSize(c.width, c.height), arriving.data(), pitch, parallel,
                                c.stripRows);
        ASSERT_EQ(rows.missing(), 0);
        for (int y = 0; y < c.height; ++y) {
          std::memcpy(&arriving[size_t(y) * pitch], &source.bytes[size_t(y) * c.width * 4],
                      size_t(c.width) * 4);
          if (c.step && ((y + 1) % c.step == 0)) rows.rowsFinal(y + 1);
        }
        ASSERT_EQ(rows.finish(h, false), 0);
      }
      sliced_image_t wholePlane;
      sliced_descr_t whole;
      code_histogram_t wholeCounts;
      ASSERT_EQ(Bitmap(source).read(wholePlane, whole, m, 0, wholeCounts), 0);
      ASSERT_EQ(d.tileCount(), whole.tileCount());
      EXPECT_EQ(d.tileRects, whole.tileRects);
      EXPECT_EQ(d.vertices, whole.vertices);
      for (int i = 0; i < d.tileCount(); ++i)
        ASSERT_EQ(written(plane, d, i), written(wholePlane, whole, i)) << i;
      EXPECT_TRUE(h == wholeCounts);
    }
  KMO_RawProcessor::setMaxParallel(before);
}

TEST(SlicedRgbaRows, WithoutMemoryNothingIsCutAndTheHistogramStays) {
  sliced_memory_manager m(64);
  m.allocateBlock = [](std::size_t) -> void* { return nullptr; };
  const Bitmap bitmap(200, 70);
  sliced_image_t plane;
  sliced_descr_t d;
  code_histogram_t h;
  h.bins[3].c[0] = 7;
  const code_histogram_t before = h;
  sliced_rgba_rows_t rows(plane, d, m, QSize(200, 70), bitmap.bytes.data(), 800, true);
  EXPECT_EQ(rows.missing(), 8);
  rows.rowsFinal(70);
  EXPECT_EQ(rows.finish(h, false), 8);
  EXPECT_TRUE(h == before);
}

// Without workers every strip is cut inside rowsFinal(), in the caller's
// thread: rows written over after it has returned are not seen.
TEST(SlicedRgbaRows, WithoutWorkersTheStripsAreCutBeforeRowsFinalReturns) {
  const int before = KMO_RawProcessor::maxParallelJobs();
  KMO_RawProcessor::setMaxParallel(8);
  sliced_memory_manager m(64);
  Bitmap source(150, 97);
  sliced_image_t plane;
  sliced_descr_t d;
  code_histogram_t h;
  sliced_image_t wholePlane;
  sliced_descr_t whole;
  code_histogram_t wholeCounts;
  ASSERT_EQ(source.read(wholePlane, whole, m, 0, wholeCounts), 0);
  {
    sliced_rgba_rows_t rows(plane, d, m, QSize(150, 97), source.bytes.data(), 4 * 150, false, 5);
    ASSERT_EQ(rows.missing(), 0);
    rows.rowsFinal(97);
    std::fill(source.bytes.begin(), source.bytes.end(), uchar(0xEE));
    ASSERT_EQ(rows.finish(h, false), 0);
  }
  for (int i = 0; i < d.tileCount(); ++i) ASSERT_EQ(written(plane, d, i), written(wholePlane, whole, i)) << i;
  EXPECT_TRUE(h == wholeCounts);
  KMO_RawProcessor::setMaxParallel(before);
}

}  // namespace
}  // namespace processing_sliced_image_test

// The number of parallel jobs is the process's own, set up on first use: a
// lower CPU count asked for before anything sliced ran still holds after.
// The check runs in a fresh process, where nothing has set the count yet.
TEST(ParallelJobs, ALowerCpuCountAskedOnFirstUseHolds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        KMO_RawProcessor::adjustCPUCount(1);
        const bool first = KMO_RawProcessor::maxParallelJobs() == 1;
        KMO_RawProcessor::adjustCPUCount(4);
        std::_Exit(first && KMO_RawProcessor::maxParallelJobs() == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
