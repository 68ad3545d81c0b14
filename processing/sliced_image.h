#pragma once
// One plane of an image: one slice per tile of its layout, in tile order
// (index = tile row x tilesX + tile column), and the generation of the data
// now in the slices (0: no valid data).
#include <QRect>
#include <QSize>
#include <QVector>
#include <QtGlobal>

#include <memory>
#include <vector>

#include "processing/data_slice.h"
#include "processing/histogram.h"
#include "processing/sliced_descr.h"
#include "processing/sliced_memory_manager.h"

struct sliced_image_t {
  QVector<data_slice_t> slices;
  quint32 generation = 0;

  // Gives the plane exactly `count` slices of side `size` and type `type`,
  // reusing the slices it holds when their byte width and side fit. Returns
  // the number of slices left without memory (0 on success).
  int allocate_std(sliced_memory_manager& manager, int size, int count, KMO_PixelType type);

  // Returns every slice to the manager and empties the plane; generation 0.
  void release(sliced_memory_manager& manager);

  // Cuts a 32-bit bitmap into slices under the orientation of the raw
  // library's flip code: `descr` becomes the bitmap's layout, the plane
  // holds its pixels and `histogram` the counts of bytes 0 to 2 of every
  // pixel (smoothed over five bins with `smooth`, channels 0 to 2 only).
  // Returns 0, or the number of slices left without memory (the histogram
  // is then untouched).
  int allocateAndReadRGBAHist(sliced_descr_t& descr, sliced_memory_manager& manager, const QSize& size,
                              uchar* data, uint bytesPerLine, uint flip, code_histogram_t& histogram,
                              bool smooth);
};

// Copies one tile of a 32-bit bitmap into a slice, pads it by four pixels to
// the right and four rows below with the tile's last column and row, and
// counts the tile's inner pixels in the histogram's bins.
void read_rgba_map1(const QRect& tileRect, data_slice_t* slice, const uchar* data, uint bytesPerLine,
                    const QRect& innerRect, code_histogram_t& histogram);

// True when allocateAndReadRGBAHist keeps the bitmap upright under the flip
// code (no turn; a mirror alone is left to the display), so that
// sliced_rgba_rows_t gives the same plane.
bool kmo_rgbaFlipKeepsUpright(uint flip);

// Cuts an upright 32-bit bitmap into a plane while its rows are still being
// written from the top down (an image as it decodes): the rows of each tile
// row are cut in strips on oneTBB workers as soon as they are final, beside
// the writer instead of after it, so that little is left to cut after the
// last row. The layout, the slices and the histogram are those
// allocateAndReadRGBAHist gives with flip 0.
class sliced_rgba_rows_t {
 public:
  static constexpr int kStripRows = 64;

  // Lays the plane out for a bitmap of `size` at `data` and takes its
  // slices; missing() tells how many were left without memory (nothing is
  // cut then). With `parallel` the strips are cut on workers, else in the
  // caller's thread inside rowsFinal(). A strip holds `stripRows` rows of
  // a tile row (fewer at its end).
  sliced_rgba_rows_t(sliced_image_t& plane, sliced_descr_t& descr, sliced_memory_manager& manager,
                     const QSize& size, const uchar* data, uint bytesPerLine, bool parallel,
                     int stripRows = kStripRows);
  // Waits for every strip still being cut.
  ~sliced_rgba_rows_t();
  sliced_rgba_rows_t(const sliced_rgba_rows_t&) = delete;
  sliced_rgba_rows_t& operator=(const sliced_rgba_rows_t&) = delete;

  int missing() const { return missing_; }
  // Rows 0 to rows - 1 of the bitmap are written and stay as they are:
  // every full strip within them is given out to be cut. Cheap when no new
  // strip is complete.
  void rowsFinal(int rows) {
    if (rows >= nextStripEnd_) cutWithin(rows);
  }
  // Every row is final: cuts what is left, waits for all strips and puts
  // the histogram in place as allocateAndReadRGBAHist does. Returns
  // missing().
  int finish(code_histogram_t& histogram, bool smooth);

 private:
  struct Workers;
  struct Band {
    int top = 0, end = 0;  // bitmap rows of the tile row: [top, end)
    int cutTo = 0;         // rows before this are given out
  };
  void cutWithin(int rows);
  void cutStrip(int band, int from, int to);
  void updateNextStripEnd();

  sliced_image_t& plane_;
  sliced_descr_t& descr_;
  const uchar* data_;
  uint bytesPerLine_;
  int stripRows_;
  int missing_ = 0;
  int firstOpenBand_ = 0;  // tile rows before it are all given out
  int nextStripEnd_ = 0;   // rows that complete the next strip
  std::vector<Band> bands_;
  std::vector<code_histogram_t> stripCounts_;  // one per strip given out; never grows past its reserve
  std::unique_ptr<Workers> workers_;           // null when cutting in the caller's thread
};
