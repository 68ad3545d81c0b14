#pragma once
// A reduced-scale JPEG decoder for large previews that must only become
// thumbnails, at the scales 1/8 and 3/8 the caller sets in the header
// (scale_num over a scale_denom of 8). At 1/8 a block of the luma plane
// becomes one pixel whose value is its DC coefficient alone; at 3/8 nine
// pixels from the coefficients of its first three rows and columns, which
// lie within the first thirteen in coding order. The AC codes past the
// ones the transform reads only need to be walked, not turned into
// values; this decoder walks them several codes at a time. Its pixels are
// the ones libjpeg gives at that scale in B, G, R, A order, byte for byte.
//
// It handles the common layout: baseline sequential Huffman data, 8-bit
// samples, one interleaved scan, grey or YCbCr with luma sampled 1x1, 2x1
// or 2x2 (2x2 only at 1/8) and chroma 1x1, with or without restart
// intervals. A scan whose data ends early decodes as libjpeg decodes it:
// the MCU that runs out reads zero bits, the ones after it are grey.
// Everything else, and every stream that is irregular in another way (a
// code that is no code, a wrong or missing restart marker, data that ends
// before a restart marker), is declined: the caller then decodes with
// libjpeg, which gives what it always gave for such streams.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "decode/jpeg_huffman_table.h"

class KMO_JpegEighthDecoder {
 public:
  enum class Result { Decoded, Declined, Cancelled };

  // Takes the layout and the scale from a header libjpeg has read from a
  // memory source over data[0, size), which must outlive decode(); false
  // when the image or the scale is outside the handled ones (nothing has
  // then been decoded).
  bool prepare(const jpeg_decompress_struct& cinfo, const uint8_t* data, size_t size);
  // The size at the scale, as libjpeg computes it.
  int width() const { return outWidth_; }
  int height() const { return outHeight_; }
  // Writes height() rows of width() B, G, R, 255 pixels, `stride` bytes
  // apart. Declined when the data turns out irregular (the rows
  // are then partly written and must be decoded again); Cancelled when
  // `run` (checked between rows of blocks, may be null) drops to zero.
  Result decode(uint8_t* out, ptrdiff_t stride, const std::atomic<int>* run);

  // One Huffman table made ready for this decoder.
  using Table = kmo_jpeg::HuffmanTable;

 private:
  struct Component {
    int h = 1, v = 1;
    int16_t quant[64];
    const Table* dc = nullptr;
    const Table* ac = nullptr;
  };

  std::vector<Table> tables_;  // DC tables then AC tables, as the scan uses them
  Component comps_[3];
  int numComps_ = 0;
  int eighths_ = 1;  // the scale, 1/8 or 3/8
  int width_ = 0, height_ = 0;
  int outWidth_ = 0, outHeight_ = 0;
  int mcusX_ = 0, mcusY_ = 0;
  unsigned restartInterval_ = 0;
  // The scan's entropy-coded data, up to the end of the caller's data.
  const uint8_t* scan_ = nullptr;
  const uint8_t* end_ = nullptr;
};
