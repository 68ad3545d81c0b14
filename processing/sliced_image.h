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
// written from the top down (an image as it decodes): each tile row is cut
// on oneTBB workers as soon as every bitmap row it covers is final, beside
// the writer instead of after it. The layout, the slices and the histogram
// are those allocateAndReadRGBAHist gives with flip 0.
class sliced_rgba_rows_t {
 public:
  // Lays the plane out for a bitmap of `size` at `data` and takes its
  // slices; missing() tells how many were left without memory (nothing is
  // cut then). With `parallel` the tiles are cut on workers, else in the
  // caller's thread inside rowsFinal().
  sliced_rgba_rows_t(sliced_image_t& plane, sliced_descr_t& descr, sliced_memory_manager& manager,
                     const QSize& size, const uchar* data, uint bytesPerLine, bool parallel);
  // Waits for every tile still being cut.
  ~sliced_rgba_rows_t();
  sliced_rgba_rows_t(const sliced_rgba_rows_t&) = delete;
  sliced_rgba_rows_t& operator=(const sliced_rgba_rows_t&) = delete;

  int missing() const { return missing_; }
  // Rows 0 to rows - 1 of the bitmap are written and stay as they are:
  // every tile row that lies within them is given out to be cut. Cheap when
  // no new tile row is complete.
  void rowsFinal(int rows) {
    if (nextBand_ < bandCount_ && rows >= bandEnds_[size_t(nextBand_)]) cutBandsWithin(rows);
  }
  // Every row is final: cuts what is left, waits for all tiles and puts the
  // histogram in place as allocateAndReadRGBAHist does. Returns missing().
  int finish(code_histogram_t& histogram, bool smooth);

 private:
  struct Workers;
  void cutBandsWithin(int rows);
  void cutBand(int band);

  sliced_image_t& plane_;
  sliced_descr_t& descr_;
  const uchar* data_;
  uint bytesPerLine_;
  int missing_ = 0;
  int bandCount_ = 0;
  int nextBand_ = 0;
  std::vector<int> bandEnds_;                  // rows a tile row needs
  std::vector<code_histogram_t> bandCounts_;   // one histogram per tile row
  std::unique_ptr<Workers> workers_;           // null when cutting in the caller's thread
};
