/*
 * Renders a synthetic float image through the raw processor's tiles and measures whether the tile
 * borders leave a step in the result. runSlices parses the options, renderSlices fills, processes
 * and stitches the tiles, and borderStepExcess compares the image with the same points rendered
 * without tiles. Both roads take their input from patternSample, which depends only on the
 * arguments and the image position. They must also share linearLut, white balance, matrix and
 * white level, since a setting given to one road alone would look like a border fault.
 */
#include "tools/kmo_probe/slices_command.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "processing/kernels/sliced_kernels.h"
#include "processing/raw_processor.h"
#include "tools/kmo_probe/probe_commands.h"
#include "tools/kmo_probe/slices_bayer.h"
#include "vocab/cpu_features.h"
#include "vocab/kmo_prefs.h"

namespace kmo_probe {
namespace {

// The display table of the probe: levels to 8 bits, linearly.
const std::vector<uchar>& linearLut() {
  static const std::vector<uchar> lut = [] {
    std::vector<uchar> t(65536);
    // Dividing by 257 makes the ends meet exactly: 65535 gives 255, while 256 still gives 0 and
    // 257 gives 1.
    for (int i = 0; i < 65536; ++i) t[i] = static_cast<uchar>(i / 257);
    return t;
  }();
  return lut;
}

// Scrambles the bits of v. Each step can be undone modulo 2^64, so different inputs never give the
// same result.
quint64 mix(quint64 v) {
  v += 0x9E3779B97F4A7C15ull;
  v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
  v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
  return v ^ (v >> 31);
}

// Fills plane 2 of the processor's raw image from the pattern.
void fillPlane(KMO_RawProcessor& p, const SlicesArgs& args) {
  const sliced_descr_t& d = p.images[0].sliced.descr;
  const QVector<data_slice_t>& slices = p.images[0].sliced.planes[PLANE_FLOAT].slices;
  for (int i = 0; i < d.tileCount(); ++i) {
    // The rectangle is in image coordinates, so a pixel held by two tiles gets the same sample in
    // both.
    const QRect tile = d.tileRects[i];
    for (int y = 0; y < tile.height(); ++y) {
      float* row = slices[i].row<float>(y);
      for (int x = 0; x < tile.width(); ++x)
        patternSample(args, tile.left() + x, tile.top() + y, row + 4 * x);
    }
  }
}

// Copies the inner part of every RGBA slice into the image.
QImage stitch(const KMO_RawProcessor& p, QSize size) {
  // QImage leaves new pixels uninitialised, so the inner rectangles together have to cover the
  // whole image.
  QImage image(size, QImage::Format_RGBA8888);
  const sliced_descr_t& d = p.images[0].sliced.descr;
  const QVector<data_slice_t>& slices = p.images[0].sliced.planes[PLANE_RGBA].slices;
  for (int i = 0; i < d.tileCount(); ++i) {
    // The first rectangle is in the slice's own coordinates, the second in the image's. The copy
    // takes its extent from the first, so both must have the same size.
    const QRect inner = d.innerRects[i], at = d.innerImageRects[i];
    for (int r = 0; r < inner.height(); ++r)
      std::memcpy(image.scanLine(at.top() + r) + 4 * at.left(),
                  slices[i].row<const uchar>(inner.top() + r) + 4 * inner.left(),
                  4 * static_cast<size_t>(inner.width()));
  }
  return image;
}

// Renders image points in one piece, 4096 at a time, with the kernels the
// sliced rendering uses.
class PointRenderer {
 public:
  // The slices point into the two vectors, which must therefore keep their size while the renderer
  // lives. args is held by reference and has to outlive it.
  explicit PointRenderer(const SlicesArgs& args) : args_(args) {
    in_.size = out_.size = side;
    in_.type = PIXEL_FLOAT4;
    out_.type = PIXEL_BYTE4;
    in_.data = inData_.data();
    out_.data = outData_.data();
  }

  // Returns one value per point in the order given, so callers can match them by index.
  std::vector<quint32> render(const std::vector<QPoint>& points) {
    std::vector<quint32> rgba(points.size());
    for (size_t start = 0; start < points.size(); start += side * side) {
      const size_t n = std::min(points.size() - start, static_cast<size_t>(side * side));
      // Clears what an earlier batch left, because the last row rendered may reach past the n
      // points.
      std::fill(inData_.begin(), inData_.end(), 0.0f);
      for (size_t k = 0; k < n; ++k)
        patternSample(args_, points[start + k].x(), points[start + k].y(), inData_.data() + 4 * k);
      // Renders only the rows in use, rounded up: of 5000 points the second batch holds 904, which
      // take (904 + 63) / 64 = 15 rows, or 960 pixels. The 56 extra ones are never copied out.
      processJob_map1(0, 3, in_, &out_, args_.wb.data(), args_.whiteLevel, args_.matrix, linearLut().data(),
                      QSize(side, static_cast<int>((n + side - 1) / side)), QRect(), 0, 0);
      std::memcpy(rgba.data() + start, outData_.data(), 4 * n);
    }
    return rgba;
  }

 private:
  static constexpr int side = 64;
  const SlicesArgs& args_;
  std::vector<float> inData_ = std::vector<float>(side * side * 4);
  std::vector<quint32> outData_ = std::vector<quint32>(side * side);
  data_slice_t in_, out_;
};

// p must lie inside the image; there is no range check.
quint32 pixelAt(const QImage& image, QPoint p) {
  quint32 v;
  std::memcpy(&v, image.constScanLine(p.y()) + 4 * p.x(), 4);
  return v;
}

// Counts bytes from the lowest: channel 1 of 0xFF804020 is 0x40, or 64. On a little-endian machine
// 0, 1 and 2 are red, green and blue.
int channel(quint32 rgba, int c) {
  return static_cast<int>((rgba >> (8 * c)) & 0xFF);
}

}  // namespace

void patternSample(const SlicesArgs& args, int x, int y, float out[4]) {
  const int W = args.size.width(), H = args.size.height();
  switch (args.pattern) {
    case SlicePattern::Ramp:
      // The last column reaches exactly 65535; max keeps an image one pixel wide from dividing by
      // zero.
      out[0] = 65535.0f * static_cast<float>(x) / static_cast<float>(std::max(W - 1, 1));
      out[1] = 65535.0f * static_cast<float>(y) / static_cast<float>(std::max(H - 1, 1));
      out[2] = 65535.0f * static_cast<float>(x + y) / static_cast<float>(std::max(W + H - 2, 1));
      break;
    case SlicePattern::Checker: {
      // At (64, 0) the sum is 1, giving 52428; at (64, 64) it is 2, giving 13107.
      const float v = ((x / 64 + y / 64) & 1) ? 0.8f * 65535.0f : 0.2f * 65535.0f;
      out[0] = out[1] = out[2] = v;
      break;
    }
    case SlicePattern::Random: {
      // y fills the high half and x the low half, so no two positions share a hash input under one
      // seed.
      const quint64 h = mix(mix(args.seed) ^
                            (static_cast<quint64>(static_cast<quint32>(y)) << 32 | static_cast<quint32>(x)));
      for (int c = 0; c < 3; ++c) out[c] = static_cast<float>((h >> (16 * c)) & 0xFFFF);
      break;
    }
  }
  out[3] = 0;
}

SlicesRun renderSlices(const SlicesArgs& args) {
  kmo_detect_cpu();
  SlicesRun run;
  KMO_Prefs prefs;
  KMO_RawProcessor p(&prefs);
  p.identity.colors = 3;
  p.identity.filters = 0;  // linear three-colour data
  SubImage_sliced& raw = p.images[0].sliced;
  raw.descr = sliced_descr_t(0, false, p.sliceMemory.sliceSize, args.size.width(), args.size.height(), 1.0f);
  // Set before the allocation, so a failed run still reports its grid.
  run.tiles = QSize(raw.descr.tilesX, raw.descr.tilesY);
  if (raw.planes[PLANE_FLOAT].allocate_std(p.sliceMemory, p.sliceMemory.sliceSize, raw.descr.tileCount(),
                                           PIXEL_FLOAT4) != 0)
    return run;
  fillPlane(p, args);
  p.procData.wb = args.wb;
  p.procData.whiteLevel = args.whiteLevel;
  std::memcpy(p.procData.matrix, args.matrix, sizeof args.matrix);
  std::memcpy(p.procData.lut.data(), linearLut().data(), 65536);

  QElapsedTimer timer;
  timer.start();
  // Only the processing is timed. On failure the run keeps rendered false and borderExcess at -1.
  if (p.processSlicedData() != 0) return run;
  run.milliseconds = timer.nsecsElapsed() / 1e6;
  run.rendered = true;
  run.image = stitch(p, args.size);
  run.borderExcess = borderStepExcess(args, raw.descr, run.image);
  return run;
}

int borderStepExcess(const SlicesArgs& args, const sliced_descr_t& layout, const QImage& image) {
  // Pairs of neighbours across every tile border, vertical and horizontal.
  std::vector<QPoint> points;
  for (int i = 0; i < layout.tileCount(); ++i) {
    const QRect r = layout.innerImageRects[i];
    // Each tile adds only its left and top borders; its right and bottom ones come from the
    // neighbours there. A single tile gives no pairs and a result of 0.
    if (r.left() > 0)
      for (int y = r.top(); y <= r.bottom(); ++y)
        points.insert(points.end(), {QPoint(r.left() - 1, y), QPoint(r.left(), y)});
    if (r.top() > 0)
      for (int x = r.left(); x <= r.right(); ++x)
        points.insert(points.end(), {QPoint(x, r.top() - 1), QPoint(x, r.top())});
  }
  const std::vector<quint32> expected = PointRenderer(args).render(points);
  int excess = 0;
  for (size_t k = 0; k + 1 < points.size(); k += 2) {
    const quint32 a = pixelAt(image, points[k]), b = pixelAt(image, points[k + 1]);
    for (int c = 0; c < 3; ++c) {
      const int step = channel(b, c) - channel(a, c);
      // Comparing steps lets real edges in the pattern cancel out: 51 to 204 in both renderings
      // counts 0, but 100 to 104 against an expected step of 3 counts 1.
      const int own = channel(expected[k + 1], c) - channel(expected[k], c);
      excess = std::max(excess, std::abs(step - own));
    }
  }
  return excess;
}

bool parseSize(const std::string& text, QSize& size) {
  const QStringList parts = QString::fromStdString(text).split(QLatin1Char('x'));
  bool okW = false, okH = false;
  if (parts.size() != 2) return false;
  // size is overwritten before the range check, so callers must not use it after false.
  size = QSize(parts[0].toInt(&okW), parts[1].toInt(&okH));
  return okW && okH && size.width() > 0 && size.height() > 0 && size.width() <= 65535 &&
         size.height() <= 65535;
}

int writeRendering(const QImage& image, const QString& out) {
  if (out.isEmpty()) return 0;
  if (!image.save(out, "PNG")) {
    fprintf(stderr, "cannot write %s\n", qPrintable(out));
    return 1;
  }
  printf("written: %s\n", qPrintable(out));
  return 0;
}

namespace {

// Needs exactly count numbers; an empty field fails. out may be partly written when this returns
// false.
bool parseFloats(const std::string& text, float* out, int count) {
  const QStringList parts = QString::fromStdString(text).split(QLatin1Char(','));
  if (parts.size() != count) return false;
  for (int i = 0; i < count; ++i) {
    bool ok = false;
    out[i] = parts[i].toFloat(&ok);
    if (!ok) return false;
  }
  return true;
}

bool parseArgs(const Args& args, SlicesArgs& a, QString& out) {
  bool havePattern = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    // A second pattern option fails this test and ends in the usage error.
    if ((arg == "--ramp" || arg == "--checker" || arg == "--random") && hasValue && !havePattern) {
      a.pattern = arg == "--ramp"      ? SlicePattern::Ramp
                  : arg == "--checker" ? SlicePattern::Checker
                                       : SlicePattern::Random;
      if (!parseSize(args[++i], a.size)) return false;
      havePattern = true;
    } else if (arg == "--out" && hasValue) {
      out = QString::fromStdString(args[++i]);
    } else if (arg == "--wb" && hasValue) {
      if (!parseFloats(args[++i], a.wb.data(), 4)) return false;
      // Written as a negation so that NaN is refused too.
      for (float w : a.wb)
        if (!(w > 0)) return false;
    } else if (arg == "--matrix" && hasValue) {
      // Fills the matrix row by row: the sixth number lands in row 1, column 1.
      if (!parseFloats(args[++i], &a.matrix[0][0], 12)) return false;
    } else if (arg == "--white" && hasValue) {
      if (!parseFloats(args[++i], &a.whiteLevel, 1) || !(a.whiteLevel > 0)) return false;
    } else if (arg == "--seed" && hasValue) {
      a.seed = QString::fromStdString(args[++i]).toUInt();
    } else {
      return false;
    }
  }
  return havePattern;
}

}  // namespace

int runSlices(const Args& args) {
  // Checked first, wherever it stands, because parseArgs would reject it.
  if (std::find(args.begin(), args.end(), "--bayer") != args.end()) return runBayerSlices(args);
  SlicesArgs a;
  QString out;
  if (!parseArgs(args, a, out)) {
    fprintf(stderr,
            "usage: kmo_probe slices --ramp|--checker|--random WxH [--out OUT.png] [--wb R,G,B,G2] "
            "[--matrix M00,...,M23] [--white LEVEL] [--seed N]\n"
            "       kmo_probe slices --bayer WxH [--curve N] [--out OUT.png]\n");
    return 2;
  }
  const SlicesRun run = renderSlices(a);
  printf("tiles: %d x %d\n", run.tiles.width(), run.tiles.height());
  if (!run.rendered) {
    printf("rendering: failed, slice memory short\n");
    return 1;
  }
  printf("rendered in: %.1f ms (%s kernels)\n", run.milliseconds, kmo_isAVX2() ? "AVX2" : "plain");
  // The figure is only printed; the exit code does not depend on it.
  printf("largest step across tile borders beyond the data's own: %d\n", run.borderExcess);
  return writeRendering(run.image, out);
}

}  // namespace kmo_probe
