/*
 * Paints a synthetic colour chart as a Bayer mosaic, sends it through the raw processor and
 * measures how neutral the grey patches come out. renderBayerChart sets up the processor by hand
 * instead of opening a file. Its order matters: the mosaic is converted to slices, the automatic
 * white balance is computed from them, and its multipliers and the tone curve are stored before
 * the slices are rendered. Painting and measuring share patchRect, so both agree on where a patch
 * lies. runBayerSlices is the command around it, which parses the options and prints the figures.
 */
#include "tools/kmo_probe/slices_bayer.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "processing/raw_processor.h"
#include "processing/tone_curves.h"
#include "tools/kmo_probe/slices_command.h"
#include "vocab/cpu_features.h"
#include "vocab/kmo_prefs.h"

namespace kmo_probe {
namespace {

// The chart uses the sample range between these two; a colour level of 0 maps to the black value
// and 1 to the white one.
constexpr int chartBlack = 512, chartWhite = 16383;
constexpr float cast[3] = {0.55f, 1.0f, 0.75f};  // camera response to a neutral, per colour
constexpr quint32 rggb = 0xB4B4B4B4;
constexpr int columns = 6, rows = 4;

// Patch (c, r) of the 6 x 4 grid: rows 0 and 3 grey steps, rows 1 and 2
// complementary colour pairs whose sum is a neutral, so that the chart as a
// whole is neutral.
void patchColour(int c, int r, float rgb[3]) {
  // Row 0 runs from 0.15 to 0.45 and row 3 continues from 0.51 to 0.81, both in steps of 0.06.
  if (r == 0 || r == 3) {
    const float level = 0.15f + 0.06f * static_cast<float>(c + (r == 3 ? columns : 0));
    rgb[0] = rgb[1] = rgb[2] = level;
    return;
  }
  static const float colours[columns][3] = {{0.60f, 0.15f, 0.15f}, {0.15f, 0.60f, 0.15f},
                                            {0.15f, 0.15f, 0.60f}, {0.55f, 0.45f, 0.10f},
                                            {0.10f, 0.45f, 0.55f}, {0.45f, 0.10f, 0.55f}};
  const float* a = colours[c];
  // Row 2 holds the complement of row 1: 0.60, 0.15, 0.15 becomes 0.15, 0.60, 0.60. Each pair
  // averages 0.375, the level of the frame in sceneColour. A change to one of these numbers needs
  // the other, or the chart is no longer neutral as a whole.
  for (int k = 0; k < 3; ++k) rgb[k] = r == 1 ? a[k] : 0.75f - a[k];
}

// The grid lies inside 15 %..85 % of the chart, on a neutral frame.
QRect patchRect(QSize size, int c, int r) {
  // Integer arithmetic: a 600 x 400 chart has its grid at (90, 60) with patches of 70 x 70. Pixels
  // lost to rounding fall to the frame.
  const int x0 = size.width() * 15 / 100, y0 = size.height() * 15 / 100;
  const int w = size.width() * 70 / 100 / columns, h = size.height() * 70 / 100 / rows;
  return QRect(x0 + c * w, y0 + r * h, w, h);
}

void sceneColour(QSize size, int x, int y, float rgb[3]) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (patchRect(size, c, r).contains(x, y)) {
        patchColour(c, r, rgb);
        return;
      }
  // Everything outside the patches is neutral.
  rgb[0] = rgb[1] = rgb[2] = 0.375f;
}

// Copies the inner part of every half-size RGBA slice into the image.
QImage stitchHalf(const KMO_RawProcessor& p, QSize size) {
  QImage image(size, QImage::Format_RGBA8888);
  image.fill(Qt::black);
  const sliced_descr_t& d = p.images[0].sliced.descr;
  const QVector<data_slice_t>& slices = p.images[0].sliced.planes[PLANE_RGBA].slices;
  for (int i = 0; i < d.tileCount() && i < slices.size(); ++i) {
    // Tiles at the right and bottom can reach beyond the image; the intersection limits the rows
    // and bytes copied.
    const QRect inner = d.halfInnerRects[i], at = d.halfInnerImageRects[i] & image.rect();
    for (int r = 0; r < at.height(); ++r)
      std::memcpy(image.scanLine(at.top() + r) + 4 * at.left(),
                  slices[i].row<const uchar>(inner.top() + r) + 4 * inner.left(),
                  4 * static_cast<size_t>(at.width()));
  }
  return image;
}

void measureGreys(BayerChartRun& run, QSize size) {
  // Only rows 0 and 3 are grey. The patches are stored row by row, so numbers 1 to 6 in the
  // printout are row 0 and 7 to 12 are row 3.
  for (int r : {0, 3})
    for (int c = 0; c < columns; ++c) {
      const QRect mosaic = patchRect(size, c, r);
      GreyPatch g;
      // The rendering has half the mosaic's size, so the coordinates are halved, and 4 pixels are
      // cut from each side to keep neighbouring colours out of the mean. A patch at (90, 60) of 70
      // x 70 is measured at (49, 34) over 27 x 27.
      g.area = QRect(mosaic.left() / 2, mosaic.top() / 2, mosaic.width() / 2, mosaic.height() / 2)
                   .adjusted(4, 4, -4, -4);
      double sum[3] = {};
      for (int y = g.area.top(); y <= g.area.bottom(); ++y) {
        const uchar* line = run.image.constScanLine(y);
        for (int x = g.area.left(); x <= g.area.right(); ++x)
          for (int k = 0; k < 3; ++k) sum[k] += line[4 * x + k];
      }
      const double n = static_cast<double>(g.area.width()) * g.area.height();
      for (int k = 0; k < 3; ++k) g.mean[k] = sum[k] / n;
      const double hi = std::max({g.mean[0], g.mean[1], g.mean[2]});
      const double lo = std::min({g.mean[0], g.mean[1], g.mean[2]});
      // Relative to the brightest channel: means of 200, 196 and 198 give 4 / 200 = 0.02. A fully
      // black patch counts as 0.
      g.spread = hi > 0 ? (hi - lo) / hi : 0;
      run.largestSpread = std::max(run.largestSpread, g.spread);
      run.greys.push_back(g);
    }
}

}  // namespace

quint16 bayerChartSample(QSize size, int x, int y) {
  float rgb[3];
  sceneColour(size, x, y, rgb);
  // Picks two bits of the pattern by row and column. At (0, 0) the shift is 0 and gives 0, at (1,
  // 0) it is 2 and gives 1, at (0, 1) it is 4 and gives 3, at (1, 1) it is 6 and gives 2. Colour 3
  // is the second green and shares index 1.
  const int colour = static_cast<int>((rggb >> ((((y * 2) & 14) | (x & 1)) * 2)) & 3);
  const int k = colour == 3 ? 1 : colour;
  // A red sample of the frame is 512 + 0.375 * 0.55 * 15871, which is stored as 3785.
  const float v =
      static_cast<float>(chartBlack) + rgb[k] * cast[k] * static_cast<float>(chartWhite - chartBlack);
  return static_cast<quint16>(std::min(v, static_cast<float>(chartWhite)));
}

BayerChartRun renderBayerChart(const BayerChartArgs& args) {
  kmo_detect_cpu();
  BayerChartRun run;
  const int W = args.size.width(), H = args.size.height();
  std::vector<quint16> mosaic(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) mosaic[static_cast<size_t>(y) * W + x] = bayerChartSample(args.size, x, y);

  KMO_Prefs prefs;
  KMO_RawProcessor p(&prefs);
  auto raw = std::make_unique<CorvidData_wrapper>(0, nullptr, 0, nullptr, 2.2f, nullptr);
  // The pitch is in bytes, two for each 16-bit sample.
  raw->imgdata.sizes.raw_pitch = static_cast<unsigned>(W) * 2;
  raw->imgdata.sizes.top_margin = raw->imgdata.sizes.left_margin = 0;
  // The wrapper only borrows the samples; the vector owns them and must outlive their use.
  raw->imgdata.raw.raw_image = mosaic.data();
  p.identity.filters = rggb;
  p.identity.colors = 3;
  std::strcpy(p.identity.color_desc, "RGBG");
  std::strcpy(p.identity.normalized_make, "Synthetic");
  std::strcpy(p.identity.normalized_model, "Chart");
  SubImage_sliced& sliced = p.images[0].sliced;
  const int S = p.sliceMemory.sliceSize;
  sliced.descr = sliced_descr_t(0, false, S, W, H, 1.0f);
  run.tiles = QSize(sliced.descr.tilesX, sliced.descr.tilesY);
  const int n = sliced.descr.tileCount();
  // The second plane is requested only if the first was allocated. On failure the run is returned
  // with rendered still false, which the command reports.
  const bool allocated = sliced.planes[PLANE_FLOAT].allocate_std(p.sliceMemory, S, n, PIXEL_FLOAT1) == 0 &&
                         sliced.planes[PLANE_CODES].allocate_std(p.sliceMemory, S / 2, n, PIXEL_BYTE4) == 0;
  if (allocated) {
    p.images[0].flags = SUBIMAGE_DECODED;
    float black[4] = {chartBlack, chartBlack, chartBlack, chartBlack};
    QElapsedTimer timer;
    timer.start();
    const int converted = p.bayer2slices(raw.get(), black, 1.0f);
    run.convertMs = timer.nsecsElapsed() / 1e6;
    if (converted == 0) {
      // White is counted from the black level: 16383 - 512 = 15871.
      p.procData.whiteLevel = chartWhite - chartBlack;
      timer.restart();
      p.calcAutoWB(xmp_whitebalance_t());
      run.autoWbMs = timer.nsecsElapsed() / 1e6;
      run.autoWb = p.wbTable[2].multipliers;
      // Entries missing from the table's multipliers are replaced by 1.
      for (int k = 0; k < 4; ++k) p.procData.wb[k] = run.autoWb.value(k, 1.0f);
      // Written before the timer restarts, so the curve's cost is in neither the white balance
      // time nor the render time.
      KMO_RawProcessor::tone_curve(p.procData.lut.data(), 65535, 0, args.curve);
      timer.restart();
      if (p.processSlicedData() == 0) {
        run.renderMs = timer.nsecsElapsed() / 1e6;
        run.rendered = true;
        run.image = stitchHalf(p, QSize(W / 2, H / 2));
        measureGreys(run, args.size);
      }
    }
  }
  // Takes the borrowed pointer back before the wrapper is destroyed, so its destructor does not
  // see memory that belongs to the vector.
  raw->imgdata.raw.raw_image = nullptr;
  return run;
}

int runBayerSlices(const Args& args) {
  BayerChartArgs a;
  QString out;
  bool haveSize = false, ok = true;
  for (size_t i = 0; i < args.size() && ok; ++i) {
    const bool hasValue = i + 1 < args.size();
    // A second --bayer falls through to the error branch, because haveSize is already set.
    if (args[i] == "--bayer" && hasValue && !haveSize) {
      haveSize = parseSize(args[++i], a.size) && a.size.width() >= 64 && a.size.height() >= 64;
      ok = haveSize;
    } else if (args[i] == "--curve" && hasValue) {
      a.curve = QString::fromStdString(args[++i]).toInt(&ok);
      // toInt sets ok, so text that is not a number is refused along with numbers outside the
      // curve range.
      ok = ok && a.curve >= 0 && a.curve < tonecurve_count;
    } else if (args[i] == "--out" && hasValue) {
      out = QString::fromStdString(args[++i]);
    } else {
      ok = false;
    }
  }
  if (!ok || !haveSize) {
    fprintf(stderr,
            "usage: kmo_probe slices --bayer WxH (64 to 65535 each) [--curve 0..%d] [--out OUT.png]\n",
            tonecurve_count - 1);
    return 2;
  }
  const BayerChartRun run = renderBayerChart(a);
  printf("tiles: %d x %d\n", run.tiles.width(), run.tiles.height());
  if (!run.rendered) {
    printf("rendering: failed, slice memory short\n");
    return 1;
  }
  printf("converted in: %.1f ms, automatic white balance in: %.1f ms, rendered in: %.1f ms (%s kernels)\n",
         run.convertMs, run.autoWbMs, run.renderMs, kmo_isAVX2() ? "AVX2" : "plain");
  printf("automatic multipliers: %.4f %.4f %.4f %.4f\n", run.autoWb.value(0), run.autoWb.value(1),
         run.autoWb.value(2), run.autoWb.value(3));
  for (size_t i = 0; i < run.greys.size(); ++i)
    printf("grey patch %zu: R %.1f G %.1f B %.1f (spread %.2f %%)\n", i + 1, run.greys[i].mean[0],
           run.greys[i].mean[1], run.greys[i].mean[2], 100 * run.greys[i].spread);
  // The verdict rests on the worst patch: its channels may differ by at most 2 % of the brightest.
  // It is only printed and does not affect the exit status.
  printf("largest grey spread: %.2f %% (%s)\n", 100 * run.largestSpread,
         run.largestSpread <= 0.02 ? "neutral" : "not neutral");
  return writeRendering(run.image, out);
}

}  // namespace kmo_probe
