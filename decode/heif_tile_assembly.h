#pragma once
// Decoded H.265 tiles to one interleaved RGB or RGBA bitmap of 8 or 16 bits
// a channel, converted with the image's matrix coefficients and range.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "decode/heif/heif_types.h"
#include "decode/heif_colorprofile.h"
#include "decode/heif_rgbimage_view.h"
#include "decode/kmo_de265_request.h"

struct unaligned_data_t;

// Decode flags.
enum : int {
  HEIF_DECODE_16BIT = 0x40,          // 16 bits a channel for sources deeper than 8 bits
  HEIF_DECODE_RGBA = 0x80,           // four channels (else three)
  HEIF_DECODE_PARALLEL_TILES = 0x100,
  HEIF_DECODE_PARALLEL_ROWS = 0x200,  // with 0x100: the rows of each tile too
  HEIF_DECODE_PLAIN_ROWS = 0x400,     // every row one column at a time (no vector code)
};

heif_rgbimage_view_t de265array_to_rgbimage(const kmo_de265_request_t* request, const std::atomic<int>& cancelFlag,
                                            const HEIF::Grid& grid, unaligned_data_t& bitmap,
                                            const heif_colorprofile_t& profile, int decodeFlags, int threads);

// A view of a held picture's planes, valid while the picture lives.
kmo_h265_picture_view h265_view_of(const kmo_h265_picture& picture);

// One tile into the bitmap at (x, y): 1 when every row was written, 0 when
// the tile cannot be converted (monochrome, mixed depths, coefficients that
// cannot be computed) or the cancel flag dropped.
int convert_tile(const kmo_h265_picture& picture, const std::atomic<int>& cancelFlag, unaligned_data_t& bitmap,
                 int x, int y, const heif_colorprofile_t& profile, int decodeFlags);
int convert_tile(const kmo_h265_picture_view& picture, const std::atomic<int>& cancelFlag, unaligned_data_t& bitmap,
                 int x, int y, const heif_colorprofile_t& profile, int decodeFlags);

// The bitmap of a grid's output size (row pitch, channels, depth of
// `depth`-bit samples), its memory made; false when the size cannot be.
bool prepare_grid_bitmap(const HEIF::Grid& grid, int depth, int decodeFlags, unaligned_data_t& bitmap);

// Makes the pixels right of `coveredWidth` and below `coveredHeight` (those
// no tile reaches: the image items say a larger size than their coded
// pictures) black, so that no earlier content of the bitmap's memory shows.
void clear_uncovered(unaligned_data_t& bitmap, int coveredWidth, int coveredHeight, int decodeFlags);

// Converts the tiles of a grid into its prepared bitmap as the decoders hand
// them over, each at its cell, when every tile has the size given (the
// size of the grid's tile items): the bitmap de265array_to_rgbimage makes
// from the same pictures. A tile of another size is refused and marks the
// grid mismatched (it must be assembled from copies), as are a second
// tile for one cell and a tile that cannot be converted. The caller closes
// the sink before it lets go of the bitmap or the cancel flag: from then on
// no tile touches them.
class heif_tile_sink_t : public kmo_h265_picture_sink {
 public:
  heif_tile_sink_t(const HEIF::Grid& grid, int tileWidth, int tileHeight, unaligned_data_t& bitmap,
                   const heif_colorprofile_t& profile, int decodeFlags, const std::atomic<int>& run);
  bool take(const kmo_h265_picture_view& picture) override;
  // Refuses every later tile and waits for the tiles being converted.
  void close();
  int converted() const;
  bool mismatched() const { return mismatched_.load(); }

 private:
  int place(const kmo_h265_picture_view& picture);

  const int columns_, cells_, tileWidth_, tileHeight_;
  unaligned_data_t& bitmap_;
  const heif_colorprofile_t profile_;
  const int flags_;
  const std::atomic<int>& run_;
  std::unique_ptr<std::atomic<bool>[]> taken_;
  std::atomic<bool> mismatched_{false};
  mutable std::mutex lock_;
  std::condition_variable idle_;
  bool closed_ = false;
  int active_ = 0;
  int converted_ = 0;
};
