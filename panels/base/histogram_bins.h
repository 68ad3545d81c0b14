#pragma once
// The arithmetic of the histogram panel: the raw histogram re-binned onto
// a logarithmic exposure axis (a tenth of a stop per bin), the rendered
// histogram on its 0..255 axis, and where the exposure-scale marks and
// their labels go.
#include <QString>
#include <QVector>
#include <functional>

#include "processing/histogram.h"

// Rounds half-way values away from zero.
float roundHalfAway(float x);
// ln(x) / 0.6931472 for x > 0, else -100.
float locallog2(float x);

struct histogram_bins_t {
  QVector<hist_t<4>> bins;  // lastBin + 1 records after an update
  int lastBin = 1;
  int stopCount = 0;
  float maxRoot = 1.0f;  // the largest square root of a shown counter
};

// Re-bins 256 code records whose codes stand for the raw levels `levels`
// (ascending) onto `binsPerStop` bins per stop, spanning stopCount stops
// below the smallest power of two above the range. `merge` folds the
// second green (counter 3) into counter 1 as the mean of both greens.
void rebinRawHistogram(histogram_bins_t& out, const hist_t<4>* data, int channelCount, bool merge, int nominalRange,
                       int saturation, const int* levels, int binsPerStop);
// Copies 256 records of rendered data, counters below `channelCount`.
void copyRenderedHistogram(histogram_bins_t& out, const hist_t<4>* data, int channelCount);

// "UE%1%2": the under-exposure threshold `d` stops from EV0, whole when
// within 0.16 of a whole number, else with one decimal and a plus sign
// when positive.
QString underExposureLabel(float d);

// The plot geometry in device-independent pixels.
struct histogram_plot_t {
  float left = 0;   // M
  float right = 0;  // X
  float binWidth = 0;
  int binsPerStop = 10;
  int stopCount = 0;
  float evShift = 0;
  float ueShift = 0;
};

struct histogram_label_t {
  int x;  // left edge of the text
  QString text;
};

struct histogram_marks_t {
  QVector<float> lines;  // x of each vertical mark
  QVector<histogram_label_t> labels;
};

using text_width_fn = std::function<int(const QString&)>;

// The marks of the raw exposure scale: the under-exposure mark, "EV0",
// "+2" or "+3" and, from 8 stops down, "-N"; each keeps clear of the
// under-exposure mark's computed place.
histogram_marks_t rawHistogramMarks(const histogram_plot_t& plot, const text_width_fn& width);
// The marks of the rendered 0..255 axis: a line at 117 and its label, "255"
// and "0".
histogram_marks_t renderedHistogramMarks(float left, float right, const text_width_fn& width);
