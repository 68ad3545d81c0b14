#pragma once
// The tile or strip layout of one DNG directory; the rows of floating-point
// data are in dng_float_rows.h.
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/dng_float_rows.h"

struct tile_stripe_data_t {
  bool tiled = false;    // the directory gives a tile width and length
  bool striped = false;  // rows per strip below the raw height, with byte counts
  int tile_count = 0;    // tiles (or strips), left to right, top to bottom
  unsigned tile_width = 0;
  int tile_height = 0;
  int tiles_across = 0;
  unsigned tiles_down = 0;
  long long max_bytes_in_tile = 0;
  std::vector<long long> tile_offsets;
  std::vector<long long> tile_bytes;

  // Fills the record; tiled data read their offset table at the stream's
  // position and their byte counts at the directory's byte-count position.
  // Throws CORVID_EXC_BAD_RAW_DATA for no tiles, more than a million, or a
  // tile size of 0.
  void init(tiff_ifd_t* ifd, const corvid_image_sizes_t& sizes, const unpacker_data_t& data,
            short byte_order, Corvid_abstract_datastream* stream);
};
