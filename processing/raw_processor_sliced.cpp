// The output side of the raw image once its float planes exist: the CPU
// rendering into RGBA slices (or the hand-over to the GPU), the half-float
// copy for the GPU upload and the histogram of the rendered levels.
// oneTBB before Qt: Qt's "emit" keyword would break its headers.
#include "processing/base/slice_loops.h"

#include <QDebug>
#include <algorithm>

#include "processing/kernels/float_to_half.h"
#include "processing/kernels/sliced_kernels.h"
#include "processing/kmo_data_generator.h"
#include "processing/raw_processor.h"
#include "vocab/cpu_features.h"

namespace {

// Kinds for which rgbaSliceSide() halves the side of the RGBA slices.
constexpr quint32 halfSideKinds = KIND_BAYER3 | KIND_BAYER4 | KIND_XTRANS_HALF | KIND_OTHER_PATTERN;
constexpr quint32 rotatedKinds = KIND_ROTATED3 | KIND_ROTATED4;

// Reads the first n entries without a bounds check, so the caller must compare n with the vector's
// size first.
bool allHaveMemory(const QVector<data_slice_t>& slices, int n) {
  for (int i = 0; i < n; ++i)
    if (!slices[i].data) return false;
  return true;
}

}  // namespace

int KMO_RawProcessor::processSlicedData() {
  procData.filters = identity.filters;
  SubImage_data& raw = images[0];
  const quint32 kind = static_cast<quint32>(currentImageGPURenderCaps());
  // A kind of 0 matches no flag, so without GPU caps the CPU path below runs. The GPU path returns
  // before RGBA memory is requested.
  if (procData.flags & kind) {
    markRenderedByGPU(kind);
    return 0;
  }
  if (const int result = allocateSlicedRGBIfNeeded()) return result;

  const sliced_descr_t& descr = raw.sliced.descr;
  const QVector<data_slice_t>& source = raw.sliced.planes[PLANE_FLOAT].slices;
  sliced_image_t& rgba = raw.sliced.planes[PLANE_RGBA];
  data_slice_t* out = rgba.slices.data();  // detached once, before any job runs
  const int outCount = rgba.slices.size();
  const int n = descr.tileCount();
  const int halfSide = sliceMemory.sliceSize / 2;
  const int rotatedLayoutWidth = sizes.image_width;
  kmo_forEachSlice(n, canMultitask(n), [&](int i) {
    // A tile that has no float slice is skipped, and its RGBA slice keeps what it held.
    if (i >= source.size()) return;
    const data_slice_t& in = source.at(i);
    // Decided slice by slice from the actual side: with a sliceSize of 512, a slice of side 256
    // takes its valid area from halfTileSizes, one of side 512 from tileSizes.
    const QSize valid = in.size == halfSide ? descr.halfTileSizes.at(i) : descr.tileSizes.at(i);
    processJob_map1(procData.filters, static_cast<uint>(identity.colors), in,
                    i < outCount ? out + i : nullptr, procData.wb.data(), procData.whiteLevel,
                    procData.matrix, procData.lut.constData(), valid, descr.tileRects.at(i), fujiWidth,
                    rotatedLayoutWidth);
  });

  markRenderedByCPU();
  return 0;
}

void KMO_RawProcessor::markRenderedByGPU(quint32 kind) {
  // The GPU draws the float data: the RGBA plane is stale.
  procData.gpuCaps = kind;
  images[0].flags |= SUBIMAGE_GPU_RENDERED;
  images[0].sliced.planes[PLANE_RGBA].generation = 0;
  procData.generation = KMO_DataGenerator::dataGeneration();
}

void KMO_RawProcessor::markRenderedByCPU() {
  // Read once, so that the RGBA plane and procData carry the same number.
  const quint32 generation = KMO_DataGenerator::dataGeneration();
  images[0].sliced.planes[PLANE_RGBA].generation = generation;
  procData.generation = generation;
  procData.gpuCaps = 0;
  images[0].flags &= ~SUBIMAGE_GPU_RENDERED;
}

int KMO_RawProcessor::rgbaSliceSide() const {
  return (static_cast<quint32>(currentImageGPURenderCaps()) & halfSideKinds) ? sliceMemory.sliceSize / 2
                                                                            : sliceMemory.sliceSize;
}

int KMO_RawProcessor::allocateSlicedRGBIfNeeded() {
  SubImage_sliced& raw = images[0].sliced;
  const int n = raw.descr.tileCount();
  if (n <= 0) return 2;
  const int side = rgbaSliceSide();
  const QVector<data_slice_t>& slices = raw.planes[PLANE_RGBA].slices;
  // The order of the tests matters: n is positive here, so the size test guarantees that first()
  // and the n entries read by allHaveMemory() exist. Surplus slices of an earlier, larger image
  // are kept and reused.
  if (slices.size() >= n && slices.first().size == side && allHaveMemory(slices, n)) return 0;
  if (raw.planes[PLANE_RGBA].allocate_std(sliceMemory, side, n, PIXEL_BYTE4) > 0) {
    qWarning() << "allocateSlicedRGBIfNeeded could not allocate slices for RGB render";
    return 2;
  }
  return 0;
}

// Rebuilds PLANE_HALF from PLANE_RAW for the rotated kinds and from PLANE_FLOAT for the others.
// Each early return releases the plane first, so an older copy does not stay behind.
void KMO_RawProcessor::allocateAndCopyHalfFloatData(SubImage_sliced& sliced, float maxValue) {
  const quint32 kind = static_cast<quint32>(currentImageGPURenderCaps());
  const sliced_image_t& source = sliced.planes[(kind & rotatedKinds) ? PLANE_RAW : PLANE_FLOAT];
  sliced_image_t& half = sliced.planes[PLANE_HALF];
  const int count = source.slices.size();
  const int S = sliceMemory.sliceSize;
  // Plane 4 holds a complete copy of the current float data or nothing: the
  // scene uploads plane 4 whenever it has slices.
  if (count == 0 || !kmo_isFC16()) {
    half.release(sliceMemory);
    return;
  }
  const data_slice_t& first = source.slices.first();
  // Stays -1 when no branch below allocates, so an unsupported layout ends in the same release as
  // a failed allocation. Full-side slices may hold one or four floats per pixel, half-side slices
  // only four.
  int failed = -1;
  if (first.size == S && first.type == PIXEL_FLOAT1)
    failed = half.allocate_std(sliceMemory, S, count, PIXEL_HALF1);
  else if (first.size == S && first.type == PIXEL_FLOAT4)
    failed = half.allocate_std(sliceMemory, S, count, PIXEL_HALF4);
  else if (first.size == S / 2 && first.type == PIXEL_FLOAT4)
    failed = half.allocate_std(sliceMemory, S / 2, count, PIXEL_HALF4);
  else if (first.size == S / 2)
    qWarning() << "Half-float alloc: Request for unexpected size/item combo";
  if (failed != 0 || half.slices.size() != count) {
    half.release(sliceMemory);
    return;
  }

  const float scale = maxValue > 40000 ? 0.98f : 0.1f;
  // Number of floats in one slice: side 256 with four floats per pixel gives 256 * 256 * 4 =
  // 262144. It is taken from the first slice and used for all of them, so the slices of the source
  // plane must share one size and type.
  const uint values =
      static_cast<uint>(first.size) * static_cast<uint>(first.size) * (first.type == PIXEL_FLOAT4 ? 4 : 1);
  const data_slice_t* from = source.slices.constData();
  // constData() does not detach the vector. The jobs write through each slice's data pointer and
  // leave the vector's entries alone.
  const data_slice_t* to = half.slices.constData();
  kmo_forEachSlice(count, canMultitask(count), [&](int i) {
    if (from[i].data && to[i].data)
      convertFloat2Half_128aligned(static_cast<float*>(to[i].data), static_cast<float*>(from[i].data), values,
                                   scale);
  });
  // The number comes from the float plane even when the values were copied from PLANE_RAW.
  half.generation = images[0].sliced.planes[PLANE_FLOAT].generation;
}

// Replaces the histogram with the sum of one partial histogram per tile and returns its count.
// Unlike the rendering, it measures the inner rectangles, and it picks full or half side once,
// from the first slice.
uint KMO_RawProcessor::calcHistSliced(level_histogram_t& histogram) {
  const SubImage_sliced& raw = images[0].sliced;
  const sliced_descr_t& descr = raw.descr;
  const QVector<data_slice_t>& slices = raw.planes[PLANE_FLOAT].slices;
  const int n = descr.tileCount();
  const bool halfSide = !slices.isEmpty() && slices.first().size == sliceMemory.sliceSize / 2;
  const int rotatedLayoutWidth = sizes.image_width;
  histogram =
      kmo_sumOverSlices<level_histogram_t>(n, canMultitask(n), [&](int i, level_histogram_t& partial) {
        // A tile without a float slice adds nothing to the sum.
        if (i < slices.size())
          partial += calcHist_map1(static_cast<uint>(identity.colors), identity.filters, slices.at(i),
                                   procData.wb.data(), procData.whiteLevel, procData.matrix,
                                   halfSide ? descr.halfInnerRects.at(i) : descr.innerRects.at(i),
                                   descr.tileRects.at(i), fujiWidth, rotatedLayoutWidth);
      });
  return static_cast<uint>(histogram.count);
}
