#pragma once
// An exponentially smoothed read time, in milliseconds, with the value to
// assume until enough samples exist.
#include <QtGlobal>

struct running_average_t {
  float value = 0;
  float defaultValue = 0;
  float smoothing = 0.05f;
  qint64 count = 0;

  explicit running_average_t(float defaultMs = 0) : defaultValue(defaultMs) {}

  // The smoothed value once more than 0.3 / (smoothing + 0.01) samples
  // exist (more than 5 with the usual smoothing), the default before.
  float estimate() const { return count > 0.3f / (smoothing + 0.01f) ? value : defaultValue; }

  // The first two samples are taken as they are; later ones are blended in.
  void addSample(float sample) {
    value = count >= 2 ? sample * smoothing + (1 - smoothing) * value : sample;
    ++count;
  }
};
