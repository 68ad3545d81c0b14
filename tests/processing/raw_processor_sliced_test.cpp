/*
 * Exercises three parts of KMO_RawProcessor without a decoder: rendering slices to RGBA, copying
 * the float plane to half floats, and counting the histogram. load() plays the decoder's role by
 * setting up image 0 with a layout and random float slices, and each test then calls the processor
 * and inspects the planes of that same image. Slice memory is requested through failingBlock, so a
 * test can cut off new memory between two calls. A test therefore loads first and sets the failure
 * flag afterwards, because load() needs memory too.
 */
#include "processing/raw_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "processing/base/half_float.h"
#include "processing/kernels/sliced_kernels.h"
#include "processing/kmo_data_generator.h"
#include "tests/support/log_capture.h"
#include "tests/support/processing/slice_fixtures.h"
#include "vocab/kmo_prefs.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_sliced_test {

namespace {

using kmo::test::Avx2Switch;

// Read by failingBlock at each request, so it takes effect in the middle of a test. SetUp and
// TearDown both clear it, since a test left early by an ASSERT would otherwise pass it on to the
// next one.
bool failing = false;
void* failingBlock(std::size_t bytes) {
  return failing ? nullptr : sliced_memory_manager::scalableBlock(bytes);
}

// A processor whose raw image is a W x H grid with plane 2 filled at random.
class SlicedRenderingTest : public testing::Test {
 protected:
  void SetUp() override {
    // The limit is static and outlives p; the histogram test changes it, so the old value is kept
    // for TearDown.
    parallelBefore = KMO_RawProcessor::maxParallelJobs();
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    p->sliceMemory.allocateBlock = failingBlock;
    failing = false;
  }
  void TearDown() override {
    failing = false;
    KMO_RawProcessor::setMaxParallel(parallelBefore);
  }

  // An ASSERT that fails in here returns from load() only, and the calling test goes on. A test
  // may load again on the same processor to switch to another sensor layout.
  void load(int colours, quint32 filters, int W, int H, int side, KMO_PixelType type, bool trim = false) {
    p->identity.colors = colours;
    p->identity.filters = filters;
    SubImage_data& raw = p->images[0];
    raw.flags = 0x67;
    raw.sliced.descr = sliced_descr_t(0, trim, 1024, W, H, 1.0f);
    sliced_image_t& plane = raw.sliced.planes[PLANE_FLOAT];
    ASSERT_EQ(plane.allocate_std(p->sliceMemory, side, raw.sliced.descr.tileCount(), type), 0);
    std::mt19937 rng(5);
    // The whole square slice is filled, also beyond the image's edge. The count is in floats: a
    // 1024 slice of PIXEL_FLOAT4 takes 1024 * 1024 * 16 / 4 = 4194304 of them.
    for (const data_slice_t& s : plane.slices)
      kmo::test::fillRandom(static_cast<float*>(s.data),
                            static_cast<size_t>(s.size) * s.size * kmo_bytesPerPixel(type) / 4, rng, 3000);
    plane.generation = KMO_DataGenerator::dataGeneration();
    p->procData.whiteLevel = 3000;
    p->procData.wb = {2.0f, 1.0f, 1.5f, 1.0f};
    // Dividing by 257 spreads 16 bits evenly over 8: 256 gives 0, 257 gives 1 and 65535 gives
    // exactly 255.
    for (int i = 0; i < 65536; ++i) p->procData.lut[i] = static_cast<uchar>(i / 257);
  }
  SubImage_sliced& raw() { return p->images[0].sliced; }

  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p;
  int parallelBefore = 0;
};

TEST_F(SlicedRenderingTest, WithoutGpuFlagsTheImageIsRenderedOnTheProcessor) {
  const Avx2Switch cpu;
  load(3, 0xB4B4B4B4, 2100, 1100, 1024, PIXEL_FLOAT1);  // a three-colour Bayer mosaic: kind 0x002
  // Traces of an earlier GPU rendering are planted, so the checks below show that the call clears
  // them and not merely that they start out clear.
  p->images[0].flags |= SUBIMAGE_GPU_RENDERED;
  p->procData.gpuCaps = 2;
  ASSERT_EQ(p->processSlicedData(), 0);
  const sliced_image_t& rgba = raw().planes[PLANE_RGBA];
  ASSERT_EQ(rgba.slices.size(), 6);
  // Each 2 x 2 mosaic cell becomes one pixel, which halves the side from 1024 to 512.
  EXPECT_EQ(rgba.slices[0].size, 512);
  EXPECT_NE(rgba.generation, 0u);
  EXPECT_EQ(rgba.generation, p->procData.generation);
  EXPECT_EQ(p->procData.gpuCaps, 0u);
  EXPECT_EQ(p->procData.filters, 0xB4B4B4B4u);
  EXPECT_FALSE(p->images[0].flags & SUBIMAGE_GPU_RENDERED);

  // Slice 5 is the last one: the kernel saw its own valid size.
  kmo::test::OwnedSlice expected(512, PIXEL_BYTE4);
  // Starting from a copy of the rendered slice makes bytes outside the tile's valid size equal, so
  // memcmp judges only what the kernel writes.
  std::memcpy(expected->data, rgba.slices[5].data, expected.bytes());
  const sliced_descr_t& d = raw().descr;
  processJob_map1(0xB4B4B4B4, 3, raw().planes[PLANE_FLOAT].slices[5], &*expected, p->procData.wb.data(), 3000,
                  p->procData.matrix, p->procData.lut.constData(), d.tileSizes[5], d.tileRects[5], 0, 0);
  EXPECT_EQ(std::memcmp(expected->data, rgba.slices[5].data, expected.bytes()), 0);

  // The same grid again allocates nothing.
  const void* first = rgba.slices[0].data;
  const int pooled = p->sliceMemory.pools[1].size();
  ASSERT_EQ(p->processSlicedData(), 0);
  EXPECT_EQ(raw().planes[PLANE_RGBA].slices[0].data, first);
  EXPECT_EQ(p->sliceMemory.pools[1].size(), pooled);
}

TEST_F(SlicedRenderingTest, LinearDataIsRenderedIntoFullSlices) {
  const Avx2Switch cpu;
  load(3, 0, 1500, 900, 1024, PIXEL_FLOAT4);  // kind 0x008
  ASSERT_EQ(p->processSlicedData(), 0);
  // Linear data has all colours in each pixel, so nothing is combined and the side stays 1024.
  EXPECT_EQ(raw().planes[PLANE_RGBA].slices[0].size, 1024);
}

TEST_F(SlicedRenderingTest, WithItsKindBitTheGpuDrawsAndEveryCallStampsANewGeneration) {
  load(3, 0xB4B4B4B4, 2100, 1100, 1024, PIXEL_FLOAT1);
  ASSERT_EQ(raw().planes[PLANE_RGBA].allocate_std(p->sliceMemory, 512, 6, PIXEL_BYTE4), 0);
  // A marker pattern and a non-zero generation: the pattern must survive, as the CPU may not draw
  // here, while the generation must be reset to 0.
  std::memset(raw().planes[PLANE_RGBA].slices[0].data, 0x3C, 512 * 512 * 4);
  raw().planes[PLANE_RGBA].generation = 77;
  p->procData.flags = KIND_BAYER3 | PROC_FLAG_HALF_FLOAT;
  ASSERT_EQ(p->processSlicedData(), 0);
  // Copied by value, because the next call overwrites the field.
  const quint32 first = p->procData.generation;
  ASSERT_EQ(p->processSlicedData(), 0);
  EXPECT_NE(p->procData.generation, first);
  EXPECT_NE(first, 0u);
  EXPECT_EQ(raw().planes[PLANE_RGBA].generation, 0u);
  EXPECT_EQ(static_cast<const uchar*>(raw().planes[PLANE_RGBA].slices[0].data)[12345], 0x3C);
  // Only the kind bit is taken over; PROC_FLAG_HALF_FLOAT does not appear in gpuCaps.
  EXPECT_EQ(p->procData.gpuCaps, static_cast<quint32>(KIND_BAYER3));
  EXPECT_TRUE(p->images[0].flags & SUBIMAGE_GPU_RENDERED);
}

TEST_F(SlicedRenderingTest, AnRgbaPlaneThatCannotBeAllocatedFailsTheRendering) {
  LogCapture log;
  load(3, 0, 1500, 900, 1024, PIXEL_FLOAT4);
  // A recognisable stamp, to show that a failed rendering leaves the generation as it was.
  p->procData.generation = 41;
  failing = true;
  EXPECT_EQ(p->processSlicedData(), 2);
  EXPECT_TRUE(log.contains("allocateSlicedRGBIfNeeded could not allocate slices for RGB render"));
  EXPECT_EQ(p->procData.generation, 41u);
  failing = false;
  EXPECT_EQ(p->processSlicedData(), 0);  // the slices kept without memory are filled in
  // Memory is available again here, so this 2 comes from the empty layout.
  raw().descr = sliced_descr_t();
  EXPECT_EQ(p->allocateSlicedRGBIfNeeded(), 2);
}

TEST_F(SlicedRenderingTest, HalfFloatCopiesFollowTheFloatPlane) {
  // The comma operator runs the detection first; the condition itself is the result of
  // kmo_isFC16().
  if (!(kmo_detect_cpu(), kmo_isFC16()))
    GTEST_SKIP() << "no half-float conversion instructions on this processor";
  load(4, 0, 1500, 900, 1024, PIXEL_FLOAT4);
  // 65535 lies above 65504, the largest finite half float. With a limit just over 40000 the copy
  // must bring it into range, while the later call at exactly 40000 converts samples unchanged.
  static_cast<float*>(raw().planes[PLANE_FLOAT].slices[1].data)[6] = 65535;
  p->allocateAndCopyHalfFloatData(raw(), 40000.5f);
  const sliced_image_t& half = raw().planes[PLANE_HALF];
  ASSERT_EQ(half.slices.size(), 2);
  EXPECT_EQ(half.slices[0].type, PIXEL_HALF4);
  EXPECT_EQ(half.generation, raw().planes[PLANE_FLOAT].generation);
  EXPECT_EQ(halfToFloat(static_cast<const quint16*>(half.slices[1].data)[6]), 64224.0f);

  p->allocateAndCopyHalfFloatData(raw(), 40000);  // converted unchanged
  const float* src = static_cast<const float*>(raw().planes[PLANE_FLOAT].slices[0].data);
  const quint16* dst = static_cast<const quint16*>(half.slices[0].data);
  for (int i = 0; i < 1000; ++i) {
    if (std::isfinite(src[i]) && std::abs(src[i]) < 60000) {
      // The tolerance covers half-float rounding: near 3000 the steps are 2, so the error is at
      // most 1 against an allowance of about 2.9. The constant term serves values close to zero.
      ASSERT_NEAR(halfToFloat(dst[i]), src[i], std::abs(src[i]) / 1024 + 1e-4) << i;
    }
  }

  // A mosaic at full side gives one half float a sample.
  load(3, 0xB4B4B4B4, 2100, 1100, 1024, PIXEL_FLOAT1);
  p->allocateAndCopyHalfFloatData(raw(), 1000);
  EXPECT_EQ(raw().planes[PLANE_HALF].slices.size(), 6);
  EXPECT_EQ(raw().planes[PLANE_HALF].slices[0].type, PIXEL_HALF1);

  // Once the float plane holds nothing, plane four drops its old copy.
  raw().planes[PLANE_FLOAT].release(p->sliceMemory);
  p->allocateAndCopyHalfFloatData(raw(), 1000);
  EXPECT_TRUE(raw().planes[PLANE_HALF].slices.isEmpty());
}

TEST_F(SlicedRenderingTest, AFailedHalfFloatCopyLeavesPlaneFourEmpty) {
  if (!(kmo_detect_cpu(), kmo_isFC16()))
    GTEST_SKIP() << "no half-float conversion instructions on this processor";
  LogCapture log;
  load(4, 0, 1500, 900, 1024, PIXEL_FLOAT4);
  // A good copy is made first, so the empty plane further down is the work of the failed call.
  p->allocateAndCopyHalfFloatData(raw(), 1000);
  ASSERT_EQ(raw().planes[PLANE_HALF].slices.size(), 2);

  // Half floats of a mosaic need new memory, which is not there.
  raw().planes[PLANE_FLOAT].release(p->sliceMemory);
  ASSERT_EQ(raw().planes[PLANE_FLOAT].allocate_std(p->sliceMemory, 1024, 4, PIXEL_FLOAT1), 0);
  failing = true;
  p->allocateAndCopyHalfFloatData(raw(), 1000);
  EXPECT_TRUE(raw().planes[PLANE_HALF].slices.isEmpty());
  EXPECT_EQ(raw().planes[PLANE_HALF].generation, 0u);
  // Blocks must go back to the pool as free; one still marked as used would be lost to later
  // allocations.
  for (const data_slice_t& r : p->sliceMemory.pools[4]) EXPECT_EQ(r.state, SLICE_FREE);

  // An unexpected source: a warning, and still nothing in plane 4.
  failing = false;
  raw().planes[PLANE_FLOAT].release(p->sliceMemory);
  ASSERT_EQ(raw().planes[PLANE_FLOAT].allocate_std(p->sliceMemory, 512, 4, PIXEL_FLOAT1), 0);
  p->allocateAndCopyHalfFloatData(raw(), 1000);
  EXPECT_TRUE(log.contains("Half-float alloc: Request for unexpected size/item combo"));
  EXPECT_TRUE(raw().planes[PLANE_HALF].slices.isEmpty());
}

TEST_F(SlicedRenderingTest, HistogramsCountInnerPixelsOnceSeriallyAndInParallel) {
  const Avx2Switch cpu;
  load(4, 0, 700, 500, 1024, PIXEL_FLOAT4);  // one tile
  level_histogram_t h;
  // The slice is 1024 wide and filled throughout, yet only the 350000 pixels of the image may
  // count.
  EXPECT_EQ(p->calcHistSliced(h), 700u * 500u);

  load(3, 0xB4B4B4B4, 3100, 2100, 1024, PIXEL_FLOAT1, true);  // 4 x 3 tiles of mosaic cells
  KMO_RawProcessor::setMaxParallel(1);
  level_histogram_t serial, parallel;
  const uint cells = p->calcHistSliced(serial);
  // Counted in cells, not samples: 3100 x 2100 halves to 1550 x 1050. A cell counted by two
  // neighbouring tiles would raise the sum.
  EXPECT_EQ(cells, 1550u * 1050u);
  KMO_RawProcessor::setMaxParallel(8);
  EXPECT_EQ(p->calcHistSliced(parallel), cells);
  EXPECT_TRUE(parallel == serial);

  // The float slices are still there; the empty layout alone must bring the count to 0.
  raw().descr = sliced_descr_t();
  EXPECT_EQ(p->calcHistSliced(h), 0u);
}

}  // namespace
}  // namespace processing_raw_processor_sliced_test
