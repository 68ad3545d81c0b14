#pragma once
// The road of `kmo_probe slices`: a synthetic float plane cut into the raw
// processor's slices, rendered on the CPU slice by slice and stitched back
// into one RGBA image, with a check that no tile border shows.
#include <QImage>
#include <QSize>
#include <QString>
#include <array>

struct sliced_descr_t;

namespace kmo_probe {

enum class SlicePattern { Ramp, Checker, Random };

struct SlicesArgs {
  SlicePattern pattern = SlicePattern::Ramp;
  QSize size;
  std::array<float, 4> wb = {1, 1, 1, 1};
  float matrix[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  float whiteLevel = 65535;  // data value shown as full scale
  unsigned seed = 1;         // of the random pattern
};

struct SlicesRun {
  bool rendered = false;  // false when slice memory was short
  QSize tiles;            // columns and rows of the slice grid
  double milliseconds = 0;
  QImage image;           // the stitched rendering (RGBA8888)
  int borderExcess = -1;  // largest step across a tile border beyond the data's own
};

// The pattern's three-colour linear sample at (x, y), levels 0..65535:
// ramps of red across, green down and blue along the diagonal; squares of
// 64 pixels at 20 and 80 per cent; or a hash of the seed and the position.
void patternSample(const SlicesArgs& args, int x, int y, float out[4]);

// Builds the plane, renders it with the processor's sliced rendering and
// stitches the inner parts of the RGBA slices.
SlicesRun renderSlices(const SlicesArgs& args);

// For every pair of pixels on the two sides of a tile border: how far the
// step between them in `image` departs from the step the pattern gives when
// the pair is rendered in one piece. The largest departure; 0 means that no
// border can be seen.
int borderStepExcess(const SlicesArgs& args, const sliced_descr_t& layout, const QImage& image);

// "WxH" with both sides 1..65535.
bool parseSize(const std::string& text, QSize& size);

// Writes a rendering as PNG to `out` (nothing when `out` is empty) and says
// so: 0, or 1 when the file cannot be written.
int writeRendering(const QImage& image, const QString& out);

}  // namespace kmo_probe
