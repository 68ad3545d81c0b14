/*
 * Turns preferences into the values a raw processor works with. configureMainRawProcessor calls
 * the small converters before it and copies their results into the processor it is given, while
 * colourConversion stands apart and hands its result to the caller. The exposure limits go into
 * static members of the processor class, so they hold for every processor, not just the configured
 * one.
 */
#include "app/base/raw_processor_settings.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "processing/raw_processor.h"
#include "processing/tone_curves.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// This is 2 to the power 20, so a limit of 100 gives 104857600 pixels. The 64-bit type keeps
// products from overflowing an int, which would happen from 2048 up.
constexpr qint64 kMega = 1048576;
constexpr int kDefaultCurveAbove3 = 9;
constexpr float kOuterLimit = 12.0f;
constexpr float kInnerLimit = 1.0f;

}  // namespace

int toneCurveIndex(const KMO_Prefs& prefs, int curveCount) {
  const int wanted = prefInt(prefs, pref_key::ToneCurveType) > 3 ? kDefaultCurveAbove3 : prefClamped(prefs, pref_key::ToneCurveType);
  // The lower bound is applied last, so a count of 0 gives index 0 and not -1. With 5 curves a
  // wanted 9 becomes 4.
  return std::max(0, std::min(curveCount - 1, wanted));
}

std::optional<ExposureRange> parseExposureRange(const QString& text) {
  if (text.size() <= 2) return std::nullopt;
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 2) return std::nullopt;
  bool okA = false, okB = false;
  const float a = parts[0].trimmed().toFloat(&okA);
  const float b = parts[1].trimmed().toFloat(&okB);
  // The negated comparison also refuses a difference that is not a number, as "inf,inf" gives.
  if (!okA || !okB || !(std::fabs(b - a) >= 1.0f)) return std::nullopt;
  ExposureRange range;
  // The order of the two numbers does not matter: "3,0.5" gives -1..3, and "-20,2" gives -12..2.
  range.min = std::max(std::min(std::min(a, b), -kInnerLimit), -kOuterLimit);
  range.max = std::min(std::max(std::max(a, b), kInnerLimit), kOuterLimit);
  return range;
}

int colorMatrixBits(const KMO_Prefs& prefs) {
  int bits = 0;
  if (prefInt(prefs, pref_key::UseDNGColorMatrix) > 0) bits |= 1;
  if (prefInt(prefs, pref_key::UseDigiBackColorMatrix) > 0) bits |= 2;
  if (prefInt(prefs, pref_key::UseOtherColorMatrix) > 0) bits |= 4;
  return bits;
}

DecodedPixelLimits decodedPixelLimits(const KMO_Prefs& prefs) {
  return {prefClamped(prefs, pref_key::MaxJPEGMpix) * kMega, prefClamped(prefs, pref_key::MaxPNGMpix) * kMega,
          prefClamped(prefs, pref_key::MaxTIFFMpix) * kMega, prefClamped(prefs, pref_key::MaxHEICMpix) * kMega};
}

LAB2RGB_data_t colourConversion(const KMO_Prefs& prefs) {
  return LAB2RGB_data_t::getLabAndFloatConversionData(prefClamped(prefs, pref_key::RAWInternalProfile),
                                                      prefInt(prefs, pref_key::ColorManagement) > 0, false);
}

void configureMainRawProcessor(KMO_RawProcessor& processor, const KMO_Prefs& prefs) {
  processor.toneCurve = toneCurveIndex(prefs, tonecurve_count);
  processor.aeMaxIso = prefClamped(prefs, pref_key::AutoExposureMaxEffectiveISO);
  const DecodedPixelLimits limits = decodedPixelLimits(prefs);
  processor.maxJpegPixels = limits.jpeg;
  processor.maxPngPixels = limits.png;
  processor.maxTiffPixels = limits.tiff;
  processor.maxHeicPixels = limits.heic;
  processor.altMatrixMask = colorMatrixBits(prefs);
  processor.useBaselineExposure = prefInt(prefs, pref_key::UseAdobeBLE) > 0;
  processor.linearExposureReset = prefInt(prefs, pref_key::LinearModeExposureReset) > 0;
  // Text that gives no range leaves the shared limits as they were.
  if (const std::optional<ExposureRange> range =
          parseExposureRange(prefText(prefs, pref_key::ExposureAdjustmentRange))) {
    KMO_RawProcessor::kmo_min_exposure_shift = range->min;
    KMO_RawProcessor::kmo_max_exposure_shift = range->max;
  }
}
