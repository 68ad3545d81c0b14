#pragma once
// The Bayer road of `kmo_probe slices`: a synthetic 14-bit RGGB chart of
// grey and colour patches, seen through a colour cast and above a black
// level, converted to slices, balanced by the automatic white balance and
// rendered through a tone curve.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QVector>
#include <vector>

#include "tools/kmo_probe/probe_commands.h"

namespace kmo_probe {

struct BayerChartArgs {
  QSize size;     // of the mosaic
  int curve = 9;  // tone curve index
};

struct GreyPatch {
  QRect area;           // in the rendered (half-size) image
  double mean[3] = {};  // channel means there
  double spread = 0;    // (largest - smallest) / largest
};

struct BayerChartRun {
  bool rendered = false;
  QSize tiles;
  double convertMs = 0, autoWbMs = 0, renderMs = 0;
  QVector<float> autoWb;  // the automatic multipliers
  QImage image;           // half the mosaic's size, RGBA8888
  std::vector<GreyPatch> greys;
  double largestSpread = 0;  // over the grey patches
};

// The chart's camera sample at mosaic (x, y): black 512, white 16383, red
// and blue seen at 0.55 and 0.75 of green.
quint16 bayerChartSample(QSize size, int x, int y);

BayerChartRun renderBayerChart(const BayerChartArgs& args);

// `kmo_probe slices --bayer WxH [--curve N] [--out OUT.png]`.
int runBayerSlices(const Args& args);

}  // namespace kmo_probe
