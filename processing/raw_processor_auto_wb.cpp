// The white balance measured from the image: gray world over the central
// part of the picture without the blocks that hold near-white values, and
// the custom white balance of a small square around a clicked point.
// oneTBB before Qt: Qt's "emit" keyword would break its headers.
#include "processing/base/slice_loops.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

#include "processing/kernels/auto_wb_jobs.h"
#include "processing/prefs_lookup.h"
#include "processing/raw_processor.h"
#include "vocab/pref_keys.h"

namespace {

// Channel sums 0 to 3 and value counts 4 to 7 of gray-world statistics.
struct wb_accumulator_t {
  float v[8] = {};
  wb_accumulator_t& operator+=(const wb_accumulator_t& o) {
    for (int k = 0; k < 8; ++k) v[k] += o.v[k];
    return *this;
  }
  friend wb_accumulator_t operator+(wb_accumulator_t a, const wb_accumulator_t& b) { return a += b; }
};

// The two-point QRect constructor counts both corners as inside, so left 0 and right 9 give a
// width of 10. The piece's right and bottom are therefore taken as the last column and row, not as
// one past them.
QRect pieceRect(const sliced_intersect_item_t& item) {
  return QRect(QPoint(item.left, item.top), QPoint(item.right, item.bottom));
}

constexpr float sqrt2 = 1.4142135f;

}  // namespace

// Tells the intersection calls whether the float bitmap needs their half-size treatment. The first
// slice stands for the whole image, and an image without slices answers false. calcAutoWB_sliced
// and setCustomWB must pass the same answer, or their rectangles would be cut at different scales.
bool KMO_RawProcessor::halfSizedFloat4Bitmap() const {
  const QVector<data_slice_t>& slices = images[0].sliced.planes[PLANE_FLOAT].slices;
  if (slices.isEmpty()) return false;
  const quint32 filters = identity.filters;
  if (filters == 9) return slices.first().size == sliceMemory.sliceSize / 2;
  if (filters >= 1000) return slices.first().type == PIXEL_FLOAT4 && fujiWidth == 0;
  return false;
}

// Writes one multiplier per channel to `out`. Without slices it returns before touching `out`, so
// the caller has to fill it with usable values first.
void KMO_RawProcessor::calcAutoWB_sliced(float* out, const QRect& rect, int margin) {
  const SubImage_sliced& sliced = images[0].sliced;
  const QVector<data_slice_t>& slices = sliced.planes[PLANE_FLOAT].slices;
  if (slices.isEmpty()) return;
  const sliced_descr_t& descr = sliced.descr;
  const QList<sliced_intersect_item_t> pieces =
      descr.intersect_list_spec(rect, descr.innerImageRects, halfSizedFloat4Bitmap());
  const int tiles = descr.tileCount();
  const float white = procData.whiteLevel;
  const quint32 filters = identity.filters;
  const int n = pieces.size();
  // Each piece is summed into its own `result` and then added to `partial`. The lambda writes to
  // nothing else that outlives the call, and this must stay so because pieces may run in parallel.
  const wb_accumulator_t total =
      kmo_sumOverSlices<wb_accumulator_t>(n, canMultitask(n), [&](int i, wb_accumulator_t& partial) {
        const sliced_intersect_item_t& piece = pieces.at(i);
        // The index is used on both `slices` and `descr.tileRects`, so it is checked against both
        // lengths.
        if (piece.index < 0 || piece.index >= tiles || piece.index >= slices.size()) return;
        const data_slice_t& slice = slices.at(piece.index);
        if (!slice.data) return;
        wb_accumulator_t result;
        const QRect r = pieceRect(piece);
        // The Fuji test comes before the slice type: a rotated sensor takes this job whatever the
        // type is. A slice matching none of the branches adds zeros.
        if (fujiWidth != 0)
          calcAutoWB_slice_job_float4_fujir(&slice, white, r, result.v, descr.tileRects.at(piece.index),
                                            fujiWidth, sizes.image_width, margin * 3 / 2);
        else if (slice.type == PIXEL_FLOAT1)
          calcAutoWB_slice_job_float1(filters, &slice, white, r, result.v);
        else if (slice.type == PIXEL_FLOAT4)
          calcAutoWB_slice_job_float4(&slice, white, r, result.v);
        partial += result;
      });
  // Count divided by sum is the reciprocal of the channel mean: 200 values that sum to 50 have a
  // mean of 0.25 and give 4.0. A channel with practically no signal gets 1.0, which avoids a
  // division by zero.
  for (int c = 0; c < 4; ++c) out[c] = total.v[c] > 0.0001f ? total.v[4 + c] / total.v[c] : 1.0f;
}

// Fills table entries 0 (as shot), 1 (daylight) and 2 (measured), then lets setWBtable choose. It
// reads wbCalibAuto and wbCalibCCT, so readWbcalcData has to run before it for the same file.
void KMO_RawProcessor::calcAutoWB(const xmp_whitebalance_t& xmp) {
  float wb[4];
  // These starting values survive when calcAutoWB_sliced finds no slices, and entry 2 then equals
  // the normalized daylight multipliers.
  for (int k = 0; k < 4; ++k) wb[k] = colorData.pre_multipliers[k];
  const sliced_descr_t& descr = images[0].sliced.descr;
  if (descr.tileCount() < 1) {
    qWarning() << "calcAutoWB: no slices passed, giving up";
    return;
  }
  // For 6000 x 4000 data the rectangle runs from (600, 400) to (5399, 3599), both corners
  // included. Rotated Fuji data use the full rectangle instead, and the margin passed below keeps
  // the job away from the edges: a view width of 6000 gives 666, which becomes 999 after the
  // factor 3/2.
  const float W = static_cast<float>(descr.width), H = static_cast<float>(descr.height);
  const QRect rect =
      fujiWidth == 0 ? QRect(QPoint(static_cast<int>(0.1f * W), static_cast<int>(0.1f * H)),
                             QPoint(static_cast<int>(0.9f * W) - 1, static_cast<int>(0.9f * H) - 1))
                     : QRect(QPoint(0, 0),
                             QPoint(static_cast<int>(descr.width) - 1, static_cast<int>(descr.height) - 1));
  calcAutoWB_sliced(wb, rect, static_cast<int>(descr.viewWidth / 9.0));

  // Scales the smallest multiplier to 1, so {8, 4, 6} becomes {2, 1, 1.5}. The fourth value takes
  // part in the minimum just for four-colour data, but is divided along with the rest in either
  // case.
  float m = std::min({wb[0], wb[1], wb[2]});
  if (identity.colors == 4) m = std::min(m, wb[3]);
  if (m > 0.000001f)
    for (float& v : wb) v /= m;
  wbTable[2].multipliers = {wb[0], wb[1], wb[2], wb[3]};
  // An unusable camera balance leaves entry 0 empty. The empty vector is the mark for "not
  // available", and the loop at the end skips it by its size.
  const float* shot = colorData.camera_multipliers;
  if (shot[0] > 0.001f && shot[1] > 0.001f && shot[2] > 0.001f)
    wbTable[0].multipliers = {shot[0], shot[1], shot[2], shot[3]};
  else
    wbTable[0].multipliers.clear();
  const float* day = colorData.pre_multipliers;
  wbTable[1].multipliers = {day[0], day[1], day[2], day[3]};

  // An analog balance more than 5% away from 1 (1.06, but not 1.04) changes the choice for the new
  // file: a preference of 0 or less is raised to 1, and a sampled custom balance is not carried
  // over.
  bool analog = false;
  for (float v : wbCalibAuto) analog = analog || std::fabs(v - 1.0f) > 0.05f;
  const int nextFile = kmo_prefOption(prefs, pref_key::WBNextFile);
  const int forced = analog && nextFile <= 0 ? 1 : nextFile;
  const int nextCamera = kmo_prefOption(prefs, pref_key::WBNextCamera);
  const bool keepCustom = !analog && kmo_prefOption(prefs, pref_key::KeepSampledWB) != 0;
  setWBtable(forced, nextCamera, keepCustom, xmp);

  // Presets are given for data without white balance: divide out what the
  // camera applied. The automatic entry was measured on the data as they are.
  const int flags = colorData.as_shot_wb_applied;
  // Without a usable applied balance there is nothing to divide out. readMultishotWB returns zeros
  // in that case, which the 0.001 tests catch before they could become divisors.
  if (flags == 0 || wbCalibCCT.size() < 4 || !(wbCalibCCT[0] > 0.001f) || !(wbCalibCCT[1] > 0.001f) ||
      (flags & 0x10))
    return;
  // Runs after setWBtable so that the entries it handled are corrected too. The last entry is left
  // out, and entry 0 is corrected just when one of the bits 0x28 is set. A preset of 2.0 with an
  // applied 0.8 becomes 2.5, so that applying it to the data gives the intended total of 2.0.
  for (int i = 0; i <= wbTable.size() - 2; ++i) {
    if (i == 2 || (i == 0 && !(flags & 0x28))) continue;
    QVector<float>& m = wbTable[i].multipliers;
    if (m.size() <= 2) continue;
    for (int k = 0; k < std::min(4, m.size()); ++k) m[k] /= wbCalibCCT[k];
  }
}

// Adds one piece to the eight sums and counts in `acc`. False means an index out of range; a slice
// without data returns true with `acc` unchanged, and setCustomWB then rejects the zeros by its
// own test.
bool KMO_RawProcessor::calcAutoWB_sliced_point(float* acc, const sliced_intersect_item_t& piece) {
  const QVector<data_slice_t>& slices = images[0].sliced.planes[PLANE_FLOAT].slices;
  if (piece.index < 0 || piece.index >= images[0].sliced.descr.tileCount() || piece.index >= slices.size())
    return false;
  const data_slice_t& slice = slices.at(piece.index);
  if (slice.data) calcAutoWB_slice_microjob(identity.filters, &slice, pieceRect(piece), acc);
  return true;
}

// Takes a point in view coordinates and stores the result in table entry 4. Failures up to the
// measurement keep the previous custom balance, while a measurement without a usable result leaves
// the entry empty. The caller has to look at the return value before selecting the entry.
bool KMO_RawProcessor::setCustomWB(QPointF point, int radius) {
  if (identity.colors == 1) return false;
  const sliced_descr_t& descr = images[0].sliced.descr;
  if (descr.tileCount() == 0) {
    qWarning() << "setCustomWB: no slices passed, giving up";
    return false;
  }
  float x = static_cast<float>(point.x()), y = static_cast<float>(point.y());
  // Turns the view point by 45 degrees into the rotated sensor's coordinates. With fujiWidth 1001,
  // the view's (0, 0) becomes (0, 1000) and (1414.2, 0) becomes about (1000, 0).
  if (fujiWidth >= 2) {
    const float D = fujiWidth;
    const float nx = y / sqrt2 + x / sqrt2;
    const float ny = (D - 1.0f) - x / sqrt2 + y / sqrt2;
    x = nx;
    y = ny;
  } else if (descr.aspect < 0.99f) {
    // The opposite case, where the data are stretched vertically in the view: with an aspect of
    // 0.5 a shown y of 1000 is row 500.
    y *= descr.aspect;
  } else if (descr.aspect > 1.01f) {
    // The view shows the data `aspect` times wider (width x aspect, as the
    // layout's view rectangle): a shown x is x / aspect in the data.
    x /= descr.aspect;
  }
  const QVector<data_slice_t>& slices = images[0].sliced.planes[PLANE_FLOAT].slices;
  // Slices with one value per pixel get twice the radius, so that each colour of the mosaic still
  // has enough samples. A radius of 4 becomes 8 and gives a square of 17 x 17, both edges
  // included.
  const int r = (!slices.isEmpty() && slices.first().type == PIXEL_FLOAT1) ? 2 * radius : radius;
  // Clamping moves the square instead of shrinking it, because its far corner is computed from the
  // clamped one. A click at x = 3 with r = 8 covers columns 0 to 16.
  const int left = std::max(0, static_cast<int>(x - static_cast<float>(r)));
  const int top = std::max(0, static_cast<int>(y - static_cast<float>(r)));
  const QRect square(QPoint(left, top), QPoint(left + 2 * r, top + 2 * r));
  // One piece is measured even when the square straddles several tiles; the parts in the other
  // tiles are ignored.
  const sliced_intersect_item_t piece =
      descr.largest_intersect_spec(square, descr.tileRects, halfSizedFloat4Bitmap());
  float acc[8] = {};
  if (piece.index < 0 || !calcAutoWB_sliced_point(acc, piece)) return false;

  QVector<float>& custom = wbTable[4].multipliers;
  custom.clear();
  float m[4];
  // An empty channel yields 0 here, not 1 as in calcAutoWB_sliced. The zero pulls the minimum down
  // and makes the check below refuse the sample. An empty fourth channel is accepted unless the
  // data have four colours.
  for (int c = 0; c < 4; ++c) m[c] = acc[c] > 0.0001f ? acc[4 + c] / acc[c] : 0.0f;
  float n = std::min({m[0], m[1], m[2]});
  if (identity.colors == 4) n = std::min(n, m[3]);
  if (!(n > 0.000001f)) return false;
  custom = {m[0] / n, m[1] / n, m[2] / n, m[3] / n};
  return true;
}
