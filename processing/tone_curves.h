#pragma once
// The built-in tone curves. Each is one rational formula of four numbers:
// y = (a c0 + e c1) / (c0 + e), e = x^power, clamped to 0..1.
#include <QtGlobal>

struct tonecurve_t {
  const char* name;       // display name
  const char* shortName;  // name used in settings and presets
  float a, c0, c1, power;
  qint32 xmpValueA;  // stored with the curve when contrast goes to the sidecar
  qint32 xmpValueB;
};

constexpr int tonecurve_count = 21;
extern const tonecurve_t toneCurves[tonecurve_count];

// The curve's value at x (0..1) after the boost shift s (s > 0 lifts the
// shadows), in single precision.
float toneCurveValue(const tonecurve_t& curve, float x, float shift);
