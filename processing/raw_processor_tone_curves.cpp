// Tone tables: every data level of the display range mapped to an 8-bit
// level (or an opaque grey RGBA word) through one of the built-in curves.
// oneTBB before Qt: Qt's "emit" keyword would break its headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

#include "processing/raw_processor.h"
#include "processing/tone_curves.h"

namespace {

// An index outside the table takes the nearest row, so -1 from toneCurveIndex() means row 0 here.
const tonecurve_t& curveRow(int curve) {
  return toneCurves[std::clamp(curve, 0, tonecurve_count - 1)];
}

}  // namespace

float toneCurveValue(const tonecurve_t& c, float x, float shift) {
  // A shift of 0 leaves x as it is and a shift of 1 takes its square root; -1 would divide by
  // zero.
  const float b = std::pow(x, 1.0f / (1.0f + shift));
  const float e = std::pow(b, c.power);
  const float y = (c.a * c.c0 + e * c.c1) / (c.c0 + e);
  return std::clamp(y, 0.0f, 1.0f);
}

// The table must hold 65536 entries whatever len is, because the entries above len are filled too.
// With len 0 each entry gets the level of x = 1.
void KMO_RawProcessor::tone_curve(uchar* lut, int len, float shift, int curve) {
  if (!lut || len < 0) return;
  const tonecurve_t& row = curveRow(curve);
  const int last = std::min(len, 65535);
  tbb::parallel_for(tbb::blocked_range<int>(0, last + 1, 32), [&](const tbb::blocked_range<int>& r) {
    for (int i = r.begin(); i != r.end(); ++i) {
      const float x = len > 0 ? static_cast<float>(i) / static_cast<float>(len) : 1.0f;
      // Adding 0.49 before truncation rounds exact halves down: 0.5 gives 127.99 and so 127, while
      // 1.0 gives 255.
      const int h = static_cast<int>(toneCurveValue(row, x, shift) * 255.0f + 0.49f);
      lut[i] = static_cast<uchar>(h <= 0 ? 0 : h >= 256 ? 255 : h);
    }
  });
  // Must follow the parallel loop, which writes lut[len].
  if (len <= 65535) std::fill(lut + len + 1, lut + 65536, lut[len]);
}

void KMO_RawProcessor::tone_curve32Alpha(quint32* lut, int len, float shift, int curve) {
  if (!lut || len < 0) return;
  const tonecurve_t& row = curveRow(curve);
  for (int i = 0; i < 65536; ++i) {
    if (i > len) {
      // Relies on the loop running upwards: lut[len] is already written.
      lut[i] = lut[len];
      continue;
    }
    const float x = len > 0 ? static_cast<float>(i) / static_cast<float>(len) : 1.0f;
    const double level = static_cast<double>(toneCurveValue(row, x, shift)) * 255.0 + 0.49;
    int h = static_cast<int>(static_cast<float>(level));
    h = h >= 256 ? 255 : h < 0 ? 0 : h;
    // Opaque alpha over three equal bytes: level 127 becomes 0xFF7F7F7F.
    lut[i] = 0xFF000000u | static_cast<quint32>(h) * 0x010101u;
  }
}

QString KMO_RawProcessor::toneCurveName() const {
  return QString::fromLatin1(curveRow(toneCurve).shortName);
}

int KMO_RawProcessor::toneCurveIndex(const QString& name) {
  if (name.isEmpty()) return -1;
  for (int i = 0; i < tonecurve_count; ++i)
    if (name == QLatin1String(toneCurves[i].shortName)) return i;
  return -1;
}
