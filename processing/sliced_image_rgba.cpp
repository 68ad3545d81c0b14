// Cutting a 32-bit bitmap (a decoded JPEG, PNG, TIFF or HEIF image, or an
// embedded preview) into slices with its histogram.
// oneTBB before Qt: Qt's "emit" keyword would break its headers.
#include "processing/base/slice_loops.h"

#include <QImage>
#include <algorithm>
#include <climits>
#include <cstring>

#include "processing/raw_processor.h"
#include "processing/sliced_image.h"
#include "render/base/orientation_transform.h"
#include "vocab/flip_orientation.h"

namespace {

// Rotation of each orientation 0..9: only turned images are transformed
// here; a mirror alone is left to the display.
constexpr int orientationAngle[10] = {0, 0, 0, 180, 180, 90, 90, 270, 270, 0};

quint32 pixelAt(const uchar* row, int x) {
  quint32 p;
  std::memcpy(&p, row + 4 * x, 4);
  return p;
}

// Bins 2..253 of channels 0 to 2 become the truncated mean of the five bins
// around them; the outer two bins at each end are kept.
void smoothInto(const QVector<hist_t<4>>& bins, code_histogram_t& histogram) {
  if (histogram.bins.size() < 256) histogram.bins.resize(256);
  for (int c = 0; c < 3; ++c) {
    for (int b : {0, 1, 254, 255}) histogram.bins[b].c[c] = bins[b].c[c];
    for (int b = 2; b <= 253; ++b) {
      quint64 sum = 0;
      for (int k = b - 2; k <= b + 2; ++k) sum += bins[k].c[c];
      histogram.bins[b].c[c] = static_cast<quint32>(sum / 5);
    }
  }
}

// The histogram of the counted bins: smoothed, or as counted.
void finishHistogram(const code_histogram_t& counted, bool smooth, code_histogram_t& histogram) {
  if (smooth) {
    smoothInto(counted.bins, histogram);
  } else {
    histogram.count = 0;
    histogram.bins = counted.bins;
  }
}

// Rows [from, to) of one tile (tile coordinates) into its slice: each row
// copied, padded by four pixels with its last one and, inside the inner
// rectangle, counted; the strip that ends the tile pads the four rows below
// it with its last row.
void readRgbaRows(const QRect& tileRect, data_slice_t* slice, const uchar* data, uint bytesPerLine,
                  const QRect& innerRect, int from, int to, code_histogram_t& histogram) {
  const int w = tileRect.width(), h = tileRect.height(), S = slice ? slice->size : 0;
  if (!slice || !slice->data || !data || w <= 0 || h <= 0 || w > S || h > S) return;
  hist_t<4>* bins = histogram.bins.data();
  for (int r = from; r < to; ++r) {
    const uchar* src = data + static_cast<qptrdiff>(tileRect.top() + r) * bytesPerLine + 4 * tileRect.left();
    uchar* dst = slice->row<uchar>(r);
    std::memcpy(dst, src, 4 * static_cast<size_t>(w));
    if (r >= innerRect.top() && r <= innerRect.bottom()) {
      for (int x = innerRect.left(); x <= innerRect.right(); ++x) {
        const uchar* p = dst + 4 * x;
        ++bins[p[0]].c[0];
        ++bins[p[1]].c[1];
        ++bins[p[2]].c[2];
      }
    }
    const quint32 last = pixelAt(dst, w - 1);
    for (int x = w; x < std::min(w + 4, S); ++x) std::memcpy(dst + 4 * x, &last, 4);
  }
  if (to < h) return;
  const size_t padBytes = 4 * static_cast<size_t>(std::min(w + 4, S));
  for (int r = h; r < std::min(h + 4, S); ++r)
    std::memcpy(slice->row<uchar>(r), slice->row<uchar>(h - 1), padBytes);
}

}  // namespace

void read_rgba_map1(const QRect& tileRect, data_slice_t* slice, const uchar* data, uint bytesPerLine,
                    const QRect& innerRect, code_histogram_t& histogram) {
  readRgbaRows(tileRect, slice, data, bytesPerLine, innerRect, 0, tileRect.height(), histogram);
}

int sliced_image_t::allocateAndReadRGBAHist(sliced_descr_t& descr, sliced_memory_manager& manager,
                                            const QSize& size, uchar* data, uint bytesPerLine, uint flip,
                                            code_histogram_t& histogram, bool smooth) {
  const int orientation = kmo_flip2orientation(static_cast<int>(flip));
  QImage turned;
  const uchar* pixels = data;
  uint pitch = bytesPerLine;
  QSize shown = size;
  if (orientationAngle[std::clamp(orientation, 0, 9)] != 0) {
    const QImage source(data, size.width(), size.height(), static_cast<int>(bytesPerLine),
                        QImage::Format_ARGB32);
    turned = source.transformed(kmo_orientation2transform(orientation, 0), Qt::FastTransformation);
    pixels = turned.constBits();
    pitch = static_cast<uint>(turned.bytesPerLine());
    shown = turned.size();
  }

  descr = sliced_descr_t(manager.sliceSize, shown.width(), shown.height(), 1.0f);
  const int failed = allocate_std(manager, manager.sliceSize, descr.tileCount(), PIXEL_BYTE4);
  if (failed) return failed;

  const int n = std::min(descr.tileCount(), static_cast<int>(slices.size()));
  data_slice_t* planeSlices = slices.data();  // detached once, before any job runs
  const code_histogram_t counted = kmo_sumOverSlices<code_histogram_t>(
      n, KMO_RawProcessor::canMultitask(static_cast<int>(slices.size())),
      [&](int i, code_histogram_t& partial) {
        read_rgba_map1(descr.tileRects[i], &planeSlices[i], pixels, pitch, descr.innerRects[i], partial);
      });

  finishHistogram(counted, smooth, histogram);
  return 0;
}

bool kmo_rgbaFlipKeepsUpright(uint flip) {
  return orientationAngle[std::clamp(kmo_flip2orientation(static_cast<int>(flip)), 0, 9)] == 0;
}

struct sliced_rgba_rows_t::Workers {
  tbb::task_group group;
  kmo_SliceLoopHandOver handOver;
};

sliced_rgba_rows_t::sliced_rgba_rows_t(sliced_image_t& plane, sliced_descr_t& descr,
                                       sliced_memory_manager& manager, const QSize& size, const uchar* data,
                                       uint bytesPerLine, bool parallel, int stripRows)
    : plane_(plane),
      descr_(descr),
      data_(data),
      bytesPerLine_(bytesPerLine),
      stripRows_(std::max(stripRows, 1)) {
  descr = sliced_descr_t(manager.sliceSize, size.width(), size.height(), 1.0f);
  missing_ = plane.allocate_std(manager, manager.sliceSize, descr.tileCount(), PIXEL_BYTE4);
  if (missing_ || plane.slices.size() < descr.tileCount() || descr.tileCount() <= 0) {
    missing_ = std::max(missing_, 1);
    nextStripEnd_ = INT_MAX;
    return;
  }
  plane.generation = 0;   // the slices no longer hold the data they held
  plane.slices.detach();  // before any job runs
  bands_.resize(size_t(descr.tilesY));
  size_t strips = 0;
  for (int b = 0; b < descr.tilesY; ++b) {
    const QRect& r = descr.tileRects[b * descr.tilesX];
    bands_[size_t(b)] = Band{r.top(), r.bottom() + 1, r.top()};
    strips += size_t(r.height() / stripRows_ + 1);
  }
  stripCounts_.reserve(strips);
  if (parallel) workers_ = std::make_unique<Workers>();
  updateNextStripEnd();
}

sliced_rgba_rows_t::~sliced_rgba_rows_t() {
  if (workers_) workers_->group.wait();
}

void sliced_rgba_rows_t::updateNextStripEnd() {
  nextStripEnd_ = INT_MAX;
  if (firstOpenBand_ >= int(bands_.size())) return;
  const Band& band = bands_[size_t(firstOpenBand_)];
  nextStripEnd_ = std::min(band.cutTo + stripRows_, band.end);
}

void sliced_rgba_rows_t::cutWithin(int rows) {
  // Tile rows overlap: a row may belong to the open tile row and to those
  // below it, whose strips are given out as their rows arrive too.
  for (int b = firstOpenBand_; b < int(bands_.size()) && bands_[size_t(b)].top < rows; ++b) {
    Band& band = bands_[size_t(b)];
    while (band.cutTo < band.end) {
      const int to = std::min(band.cutTo + stripRows_, band.end);
      if (to > rows) break;
      cutStrip(b, band.cutTo, to);
      band.cutTo = to;
    }
  }
  while (firstOpenBand_ < int(bands_.size()) &&
         bands_[size_t(firstOpenBand_)].cutTo >= bands_[size_t(firstOpenBand_)].end)
    ++firstOpenBand_;
  updateNextStripEnd();
}

void sliced_rgba_rows_t::cutStrip(int band, int from, int to) {
  stripCounts_.emplace_back();
  code_histogram_t* counts = &stripCounts_.back();
  const int top = bands_[size_t(band)].top;
  const auto cut = [this, band, from, to, top, counts] {
    const int first = band * descr_.tilesX;
    data_slice_t* slices = plane_.slices.data();
    // One worker cuts a strip's tiles in turn: a strip comes about every
    // millisecond of decoding, so one worker at a time keeps up with the
    // decode while the others sleep.
    *counts =
        kmo_sumOverSlices<code_histogram_t>(descr_.tilesX, false, [&](int k, code_histogram_t& partial) {
          const int i = first + k;
          readRgbaRows(descr_.tileRects[i], &slices[i], data_, bytesPerLine_, descr_.innerRects[i],
                       from - top, to - top, partial);
        });
  };
  if (!workers_) {
    cut();
    return;
  }
  Workers& w = *workers_;
  w.handOver.release(w.handOver.start);
  w.group.run([&w, cut] {
    w.handOver.acquire(w.handOver.start);
    cut();
    w.handOver.release(w.handOver.done);
  });
}

int sliced_rgba_rows_t::finish(code_histogram_t& histogram, bool smooth) {
  if (missing_) return missing_;
  cutWithin(INT_MAX);
  if (workers_) {
    workers_->group.wait();
    workers_->handOver.acquire(workers_->handOver.done);
  }
  code_histogram_t counted;
  for (const code_histogram_t& strip : stripCounts_) counted += strip;
  finishHistogram(counted, smooth, histogram);
  return 0;
}
