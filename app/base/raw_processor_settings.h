#pragma once
// Values the main view's raw processor is configured with at start.
#include <QString>
#include <QtGlobal>

#include <optional>

#include "processing/base/lab2rgb_data.h"

class KMO_Prefs;
class KMO_RawProcessor;

// The tone curve among `curveCount` built-in ones: "ToneCurveType" above 3
// selects the tenth curve (or the last), else its clamped value.
int toneCurveIndex(const KMO_Prefs& prefs, int curveCount);

// The range of the manual exposure correction, in EV.
struct ExposureRange {
  float min = -12.0f;
  float max = 12.0f;
};
// "a,b": two numbers at least 1 EV apart give a range that reaches at
// least -1..1 and at most -12..12; any other text gives none.
std::optional<ExposureRange> parseExposureRange(const QString& text);

// Colour-matrix choice: 1 DNG, 2 digital back, 4 other.
int colorMatrixBits(const KMO_Prefs& prefs);

// The pixel limits of decoded JPEG, PNG, TIFF and HEIC images.
struct DecodedPixelLimits {
  qint64 jpeg = 0, png = 0, tiff = 0, heic = 0;
};
DecodedPixelLimits decodedPixelLimits(const KMO_Prefs& prefs);

// The colour conversion of Lab, float and raw images by the preferences.
LAB2RGB_data_t colourConversion(const KMO_Prefs& prefs);

// Sets up the main view's raw processor from the preferences as the window
// makes it: tone curve, exposure range, colour matrices, size limits.
void configureMainRawProcessor(KMO_RawProcessor& processor, const KMO_Prefs& prefs);
