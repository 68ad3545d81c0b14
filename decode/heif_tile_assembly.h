#pragma once
// Decoded H.265 tiles to one interleaved RGB or RGBA bitmap of 8 or 16 bits
// a channel, converted with the image's matrix coefficients and range.
#include <atomic>

#include "decode/heif/heif_types.h"
#include "decode/heif_rgbimage_view.h"

struct heif_colorprofile_t;
struct kmo_de265_request_t;
struct kmo_h265_picture;
struct unaligned_data_t;

// Decode flags.
enum : int {
  HEIF_DECODE_16BIT = 0x40,          // 16 bits a channel for sources deeper than 8 bits
  HEIF_DECODE_RGBA = 0x80,           // four channels (else three)
  HEIF_DECODE_PARALLEL_TILES = 0x100,
  HEIF_DECODE_PARALLEL_ROWS = 0x200,  // with 0x100: the rows of each tile too
};

heif_rgbimage_view_t de265array_to_rgbimage(const kmo_de265_request_t* request, const std::atomic<int>& cancelFlag,
                                            const HEIF::Grid& grid, unaligned_data_t& bitmap,
                                            const heif_colorprofile_t& profile, int decodeFlags, int threads);

// One tile into the bitmap at (x, y): 1 when every row was written, 0 when
// the tile cannot be converted (monochrome, mixed depths, coefficients that
// cannot be computed) or the cancel flag dropped.
int convert_tile(const kmo_h265_picture& picture, const std::atomic<int>& cancelFlag, unaligned_data_t& bitmap,
                 int x, int y, const heif_colorprofile_t& profile, int decodeFlags);
