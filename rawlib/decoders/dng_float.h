#pragma once
// The tile or strip layout of one DNG directory, and the conversions of
// 16- and 24-bit floating-point samples to 32-bit floats.
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/float_bits.h"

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


// One row of a Deflate floating-point tile with the byte-plane predictor of
// factor f (1, 2 or 4): undoes the byte differences in place and writes the
// width x samples floats of the row's value_bytes-wide (2, 3, 4) values.
void corvid_float_predictor_row(unsigned char* bytes, size_t width, int samples, int factor,
                                int value_bytes, float* out);
