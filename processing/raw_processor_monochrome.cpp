// Monochrome raw data: one gray level per raw sample, no white balance,
// colour matrix or interpolation. The levels are cut into one-float slices
// with their codes; each rendering chooses the exposure, builds the 32-bit
// tone curve and either hands the levels to the GPU or renders them here.
// oneTBB before Qt: Qt's "emit" keyword would break its headers.
#include "processing/base/slice_loops.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "processing/kernels/mono_kernels.h"
#include "processing/kmo_data_generator.h"
#include "processing/prefs_lookup.h"
#include "processing/processing_scene.h"
#include "processing/raw_processor.h"
#include "processing/raw_source.h"
#include "vocab/pref_keys.h"

namespace {

// Capability bit of a shader that scales a monochrome image's white point
// itself, and the request bit of the shaders that apply an exposure.
constexpr quint32 SHADER_MONO_SCALES_WHITE = 0x1000;
constexpr quint32 SHADER_REQUEST_EXPOSURE = 0x4000;

// Maker indices of the raw library whose listed models keep their colour.
constexpr unsigned makerKodak = 29, makerNikon = 43;

// Tells whether a plane from an earlier rendering can be used again: the slice count must match
// exactly, and each slice must have memory and the asked side. One mismatch makes the caller
// allocate afresh.
bool planeFits(const sliced_image_t& plane, int n, int side) {
  if (plane.slices.size() != n) return false;
  for (const data_slice_t& s : plane.slices)
    if (!s.data || s.size != side) return false;
  return true;
}

}  // namespace

// Lays out the tiles and takes memory for two planes of full slice side: four bytes of code and
// one float of level per sample. Answers 0, or 2 when memory ran out.
int KMO_RawProcessor::allocateBWSlices() {
  SubImage_sliced& sliced = images[0].sliced;
  const int S = sliceMemory.sliceSize;
  sliced.descr = sliced_descr_t(S, sizes.width, sizes.height, static_cast<float>(sizes.pixel_aspect));
  const int n = sliced.descr.tileCount();
  // The second plane is tried even if the first one failed, so the sum counts the failures of
  // both.
  const int failed = sliced.planes[PLANE_CODES].allocate_std(sliceMemory, S, n, PIXEL_BYTE4) +
                     sliced.planes[PLANE_FLOAT].allocate_std(sliceMemory, S, n, PIXEL_FLOAT1);
  if (failed > 0) {
    qWarning() << "allocateBWSlices could not allocate memory" << failed;
    return 2;
  }
  // A plane with a different slice count is refused too, because gray2slices uses one index for
  // the tile, the levels and the codes.
  return sliced.planes[PLANE_CODES].slices.size() == n && sliced.planes[PLANE_FLOAT].slices.size() == n ? 0 : 2;
}

// Cuts the samples into the planes that allocateBWSlices laid out, so that must have run first.
// Answers 3 when there is neither a 16-bit nor a float image.
int KMO_RawProcessor::gray2slices(CorvidData_wrapper* raw) {
  if (!raw || (!raw->imgdata.raw.raw_image && !raw->imgdata.raw.float_image)) return 3;
  float black[4] = {0, 0, 0, 0};
  float scale = 1.0f;
  // Fills black and scale. The result is kept because the white level has to follow the same
  // change once the slices are done.
  const bool rescaled = tryAdjustBlack(raw, black, scale);
  // The 16-bit image wins over the float one and takes no scale.
  const float sampleScale = raw->imgdata.raw.raw_image ? 1.0f : scale;
  const raw_source_t src = kmo_rawSourceOf(raw, 0);

  SubImage_sliced& sliced = images[0].sliced;
  const sliced_descr_t& descr = sliced.descr;
  data_slice_t* levels = sliced.planes[PLANE_FLOAT].slices.data();
  data_slice_t* codes = sliced.planes[PLANE_CODES].slices.data();
  // The smallest of the three counts keeps index i inside each array.
  const int n = std::min({descr.tileCount(), static_cast<int>(sliced.planes[PLANE_FLOAT].slices.size()),
                          static_cast<int>(sliced.planes[PLANE_CODES].slices.size())});
  const quint32* grey = greyOfValue.constData();
  const code_histogram_t sum =
      kmo_sumOverSlices<code_histogram_t>(n, canMultitask(n), [&](int i, code_histogram_t& partial) {
        // The slice counts into bins of its own, which are added to the partial sum once it is
        // converted. The partial sums then make up the image's histogram.
        code_histogram_t own;
        g2slice(src, descr.tileRects.at(i), levels + i, codes + i, black[0], sampleScale,
                descr.innerRects.at(i), own.bins.data(), grey);
        partial += own;
      });
  images[0].histogram = sum;
  if (rescaled) adjustWhite(black, scale);
  // One number for both planes marks levels and codes as made together.
  const quint32 generation = KMO_DataGenerator::dataGeneration();
  sliced.planes[PLANE_CODES].generation = generation;
  sliced.planes[PLANE_FLOAT].generation = generation;
  return 0;
}

// Finds D, the level to be drawn as full white, starting from the data's own white W. A smaller D
// gives a brighter picture. The tone curve is then built from D or, if the shader scales, from W.
// Answers 0, or 2 without slices or memory.
int KMO_RawProcessor::reprocessFile_internal_BW() {
  SubImage_data& raw = images[0];
  const sliced_descr_t& descr = raw.sliced.descr;
  if (descr.tileCount() <= 0) {
    qWarning() << "reprocessFile_internal_BW: no sliced data passed, giving up";
    return 2;
  }
  const float sensitivity = kmo_prefFloat(prefs, pref_key::AutoExposureSensitivity);
  const float W = procData.whiteLevel;
  // A positive exposure lowers the white level: with W = 16383, one stop gives floor(8191.5) =
  // 8191.
  const auto levelOf = [W](double ev) { return std::floor(static_cast<double>(W) / std::exp2(ev)); };
  double D = std::floor(W);

  if (exposureCorrection) {
    const int mode = kmo_prefInt(prefs, pref_key::AEMode);
    // A manual exposure wins over the automatic modes; values below the minimum mean that none is
    // set.
    if (manualExposure >= EC_MINIMAL_MANUAL) {
      D = levelOf(manualExposure);
    } else if (mode <= 0) {
      exposureShift = kmo_prefFloat(prefs, pref_key::AEFixedShift);
      if (useBaselineExposure) {
        const float ble = getFullBLE();
        // A baseline exposure outside this range is ignored.
        if (ble > -10.0f && ble < 10.0f) exposureShift += ble;
      }
      D = levelOf(exposureShift);
    } else if (mode == 1) {
      // The number of samples that may lie above the white point. Sensitivity is a percentage: 0.5
      // on 4000 x 3000 samples allows 60000.
      const double N = std::floor(static_cast<double>(sensitivity) / 100.0 * descr.width * descr.height);
      const int colours = std::clamp(identity.colors, 1, 4);
      double total = 0;
      int found = -1;
      // Adds up the counts from the brightest code down and stops at the first code where they
      // exceed N. Code 0 is not looked at, so an entirely black picture leaves found at -1 and D
      // at the full white.
      for (int b = 255; b >= 1 && found < 0; --b) {
        for (int k = 0; k < colours; ++k) total += raw.histogram.bins.at(b).c[k];
        if (total > N) found = b;
      }
      if (found >= 0) {
        // With no sample allowed to clip, the next higher code is taken: if 200 is the brightest
        // code in use, the index is 201. Code 255 has no successor and stays.
        const int index = (N == 0 && found <= 254) ? found + 1 : found;
        // value() gives 0 for an index outside the table; the test of D below then keeps the
        // division from running.
        D = valueOfCode.value(index);
      }
      // The natural logarithm divided by ln 2 gives stops: W = 16000 and D = 4000 make a shift of
      // 2.
      if (D > 0) exposureShift = static_cast<float>(std::log(W / D) / 0.6931472);
      // Only a brightening is limited, and D is then worked out again from the limited shift. A
      // shift of zero or less keeps the D found in the histogram.
      if (exposureShift > 0) {
        exposureShift = limitETTRExposure(exposureShift);
        D = levelOf(exposureShift);
      }
    }
  } else if (useBaselineExposure) {
    const float ble = getFullBLE();
    if (ble > -10.0f && ble < 10.0f) D = levelOf(ble);
  }

  const float t = toneShift;
  // A tone shift below -90 is a marker, not an amount. With the reset switched on it drops the
  // exposure chosen above.
  if (t < -90 && linearExposureReset) D = std::floor(W);
  if (t > -90 && t < -0.01f && kmo_prefInt(prefs, pref_key::BoostHighlightsUseDarken) > 0) {
    const float c = std::clamp(kmo_prefFloat(prefs, pref_key::BoostHighlightsDarkenCoeff), 0.0f, 1.0f);
    // Raises the white level by up to one stop to darken the picture before the curve lifts it: D
    // = 4000 and c = 0.5 give 5656. The lower bound of 1 keeps the level above zero.
    D = std::max(1.0, std::floor(D * std::exp2(static_cast<double>(c))));
  }
  // The marker must not reach the curve as a real shift, so it becomes 0. It still selects curve 2
  // on the next line.
  const float shift = t < -90 ? 0.0f : t;
  const int curve = t < -0.01f ? 2 : toneCurve;

  const quint32 caps = static_cast<quint32>(currentImageGPURenderCaps());
  const bool gpuRenders = (procData.flags & caps) != 0;
  const KMO_RawShaderInfo* shader =
      procData.scene ? procData.scene->getShaderForFlags(caps, SHADER_REQUEST_EXPOSURE) : nullptr;
  // The curve's white level; levels above 65535 only flatten the curve.
  const auto curveLength = [](double level) { return static_cast<int>(std::min(level, 1073741824.0)); };
  // If the shader scales the white point, the curve covers the whole range up to W and the shader
  // gets the factor: W = 16000 and D = 4000 give 4. D must lie below W and above W / 256,
  // otherwise the curve takes over the exposure.
  if (shader && (shader->capabilities & SHADER_MONO_SCALES_WHITE) && gpuRenders && W > D &&
      D > W * 0.00390625) {
    tone_curve32Alpha(procData.lutRGBA.data(), curveLength(std::floor(W)), shift, curve);
    procData.exposureScale = static_cast<float>(W / D);
  } else {
    // A scale of -1 stands for no scaling in the shader; the exposure is in the curve, which is
    // built for D.
    procData.exposureScale = -1.0f;
    tone_curve32Alpha(procData.lutRGBA.data(), curveLength(D), shift, curve);
  }

  if (gpuRenders) {
    // The GPU works from the level slices and the curve, so no RGBA plane is needed on this path.
    markRenderedByGPU(caps);
    return 0;
  }
  const int n = descr.tileCount();
  const int S = sliceMemory.sliceSize;
  sliced_image_t& rgba = raw.sliced.planes[PLANE_RGBA];
  // Memory is taken only if the plane left by an earlier rendering does not fit, so repeated
  // renderings reuse it.
  if (!planeFits(rgba, n, S) && rgba.allocate_std(sliceMemory, S, n, PIXEL_BYTE4) > 0) {
    qWarning() << "Could not allocate RGB data for processing, giving up";
    return 2;
  }
  reprocessFile_internal_BW_sliced();
  markRenderedByCPU();
  return 0;
}

void KMO_RawProcessor::reprocessFile_internal_BW_sliced() {
  SubImage_sliced& sliced = images[0].sliced;
  const QVector<QRect>& rects = sliced.descr.tileRects;
  const data_slice_t* levels = sliced.planes[PLANE_FLOAT].slices.constData();
  data_slice_t* out = sliced.planes[PLANE_RGBA].slices.data();  // detached before any job runs
  const int n = std::min({static_cast<int>(rects.size()), static_cast<int>(sliced.planes[PLANE_FLOAT].slices.size()),
                          static_cast<int>(sliced.planes[PLANE_RGBA].slices.size())});
  // The jobs share this table and only read it; constData() avoids a copy.
  const quint32* curve = procData.lutRGBA.constData();
  kmo_forEachSlice(n, canMultitask(n), [&](int i) { g2bwprocess_map1(rects.at(i), levels + i, out + i, curve); });
}

// Tells whether a colour raw file can be shown as monochrome: the multipliers in entry 2 of the
// white-balance table must be nearly equal. The table has to be filled before the call; an empty
// one answers false.
bool KMO_RawProcessor::canSwitchToMonochrome() const {
  if (colorData.as_shot_wb_applied != 0) return false;
  const QString model = QString::fromLatin1(identity.normalized_model);
  const auto isModel = [&](std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (model.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  if (identity.maker_index == makerKodak && isModel({"DC40", "DC50"})) return false;
  if (identity.maker_index == makerNikon && isModel({"D1", "E5000", "E5700"})) return false;
  if (fujiWidth != 0) return false;
  // Passes code 9 and mosaic codes from 1000 up. Data without a mosaic, code 0, is refused.
  if (identity.filters != 9 && identity.filters < 1000) return false;
  if (identity.colors != 3 && identity.colors != 4) return false;
  if (wbTable.size() <= 2) return false;
  QVector<float> m = wbTable.at(2).multipliers;
  if (m.size() != 3 && m.size() != 4) return false;
  // A three-colour camera has no fourth colour, so its multiplier takes the second one's value and
  // cannot distort the comparison.
  if (m.size() == 4 && identity.colors == 3) m[3] = m[1];
  std::sort(m.begin(), m.end());
  // The second smallest multiplier is the reference; its lower bound prevents a division by zero.
  const float r = std::max(m[1], 0.0001f);
  float smallest = 1.0f, largest = 1.0f;
  for (float v : m) {
    smallest = std::min(smallest, v / r);
    largest = std::max(largest, v / r);
  }
  // Multipliers 1.0, 1.05 and 1.1 give ratios of 0.95 to 1.05 and pass; 1.0, 1.5 and 2.0 give 0.67
  // to 1.33 and do not.
  return smallest > 0.85f && largest < 1.15f;
}
