// DNG loaders of integer samples: lossless-JPEG tiles (with the 8 x 8
// transform-coded variant), packed strips and tiles, lossy JPEG tiles through
// libjpeg, and the two compressions this build leaves to the DNG SDK path.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/decoder_guards.h"
#include "rawlib/decoders/dng_float.h"
#include "rawlib/decoders/jpeg_markers.h"
#include "rawlib/decoders/jpeg_session.h"
#include "rawlib/decoders/ljpeg_codec.h"
#include "rawlib/decoders/lossless_jpeg.h"
#include "rawlib/decoders/packed_rows.h"
#include "rawlib/decoders/tile_threads.h"

namespace {

// Data are tiled when the tile length is a real length.
inline bool dng_tiled(const unpacker_data_t& u) {
  return u.tile_length < INT_MAX;
}

// Every DNG layout steps through its tiles by the tile size; a size of 0 or
// less would never leave the first tile.
void check_dng_layout(const Corvid& c) {
  const unpacker_data_t& u = c.unpacker_data;
  if (u.tile_width <= 0 || u.tile_length <= 0)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "DNG: tile size %dx%d", u.tile_width, u.tile_length);
  if (!c.imgdata.sizes.raw_width || !c.imgdata.sizes.raw_height)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "DNG: raw size of 0");
}

// The pixel store writes at most four samples into a four-colour pixel.
void check_dng_samples(const Corvid& c) {
  const int s = c.unpacker_data.raw_samples;
  if (s < 1 || s > 4) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "DNG: %d samples a pixel", s);
}

// Packed samples are read by a bit reader of 1 to 16 bits.
void check_dng_sample_bits(const Corvid& c) {
  const int bits = c.unpacker_data.sample_bits;
  if (bits < 1 || bits > 16) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "DNG: %d bits a sample", bits);
}

// Tile walk shared by the tiled loaders: left to right, then down.
struct dng_tile_cursor_t {
  long long row = 0, col = 0;
  int index = 0;  // counted from 0, as errors name the tile
  void next(const Corvid& c) {
    index++;
    col += c.unpacker_data.tile_width;
    if (col >= c.imgdata.sizes.raw_width) {
      col = 0;
      row += c.unpacker_data.tile_length;
    }
  }
};

}  // namespace

void Corvid::adobe_copy_pixel(unsigned row, unsigned col, unsigned short** rp) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const int samples = unpacker_data.raw_samples;
  const bool second = samples == 2 && imgdata.options.shot_select;
  if (second) (*rp)++;
  if (row < S.raw_height && col < S.raw_width) {
    const unsigned short* curve = imgdata.color.curve;
    if (imgdata.raw.raw_image) {
      imgdata.raw.raw_image[(size_t)row * S.raw_width + col] = curve[**rp];
    } else if (imgdata.image) {
      unsigned short* px = imgdata.image[(size_t)row * S.raw_width + col];
      for (int c = 0; c < samples && c < 4; c++) px[c] = curve[(*rp)[c]];
    }
  }
  *rp += samples;
  if (second) (*rp)--;
}

namespace {

// The pixel store of a run of `len` pixels of one row, starting at row,
// col (either may lie outside the image: those pixels are dropped), from
// the values at rp, `samples` per pixel; the same stores as that many
// calls of Corvid::adobe_copy_pixel. Returns the values after the run.
// The tone curve maps every value to itself.
bool dng_curve_is_identity(const Corvid& c) {
  const unsigned short* curve = c.imgdata.color.curve;
  for (unsigned v = 0; v < 0x10000; v++)
    if (curve[v] != v) return false;
  return true;
}

// n 16-bit words at b in the file's byte order into out, through the curve
// unless it is null (the identity).
void dng_words_to_row(const unsigned char* b, unsigned short* out, size_t n, bool little, const unsigned short* curve) {
  if (little) {
    if (b != reinterpret_cast<const unsigned char*>(out)) std::memcpy(out, b, n * 2);
  } else {
    for (size_t k = 0; k < n; k++) {
      uint16_t w;
      std::memcpy(&w, b + 2 * k, 2);
      out[k] = __builtin_bswap16(w);
    }
  }
  if (curve)
    for (size_t k = 0; k < n; k++) out[k] = curve[out[k]];
}

// identity: the tone curve is known to map every value to itself.
unsigned short* dng_copy_run(Corvid& c, long long row, long long col, unsigned short* rp, long long len,
                             bool identity = false) {
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  const int samples = c.unpacker_data.raw_samples;
  const int first = samples == 2 && c.imgdata.options.shot_select ? 1 : 0;
  unsigned short* next = rp + len * samples;
  if (row < 0 || row >= S.raw_height || col >= S.raw_width || len <= 0) return next;
  if (col < 0) {  // never the case for tiles inside the image
    rp += -col * samples;
    len += col;
    col = 0;
  }
  const long long end = std::min<long long>(col + len, S.raw_width);
  const unsigned short* curve = c.imgdata.color.curve;
  const unsigned short* v = rp + first;
  if (c.imgdata.raw.raw_image) {
    unsigned short* out = c.imgdata.raw.raw_image + (size_t)row * S.raw_width;
    if (samples == 1 && identity) {
      std::memcpy(out + col, v, (size_t)(end - col) * sizeof *out);
    } else if (samples == 1) {
      for (long long x = col; x < end; x++, v++) out[x] = curve[*v];
    } else {
      for (long long x = col; x < end; x++, v += samples) out[x] = curve[*v];
    }
  } else if (c.imgdata.image) {
    const int n = samples < 4 ? samples : 4;
    for (long long x = col; x < end; x++, v += samples) {
      unsigned short* px = c.imgdata.image[(size_t)row * S.raw_width + x];
      for (int k = 0; k < n; k++) px[k] = curve[v[k]];
    }
  }
  return next;
}

}  // namespace

// ---- lossless JPEG tiles ----

void Corvid::dng_lossless_blocks(jhead& jh, long long trow, long long tcol) {
  // Every block covers every second row of a 16-row band, one value a pixel.
  if (unpacker_data.raw_samples != 1)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "DNG 8x8 blocks: %d samples a pixel", unpacker_data.raw_samples);
  const int tile_width = unpacker_data.tile_width;
  jh.first_pred[0] = 16384;
  getbithuff(-1, nullptr);
  for (int jrow = 0; jrow + 7 < jh.lines; jrow += 8) {
    // Blocks below the image are dropped; the next tile seeks to its own start.
    if (trow + 2LL * jrow >= imgdata.sizes.raw_height) break;
    checkCancel();
    for (int jcol = 0; jcol + 7 < jh.line_width; jcol += 8) {
      ljpeg_idct(&jh);
      unsigned short* rp = jh.dct_block;
      const long long row = trow + jcol / tile_width + 2LL * jrow;
      const long long col = tcol + jcol % tile_width;
      for (int i = 0; i < 16; i += 2)
        for (int j = 0; j < 8; j++) adobe_copy_pixel((unsigned)(row + i), (unsigned)(col + j), &rp);
    }
  }
}

namespace {

// The values of a decoded row that land on the image.
long long dng_row_values(const Corvid& c, const jhead& jh) {
  const int samples = c.unpacker_data.raw_samples;
  long long jwide = jh.line_width;
  if (c.imgdata.identity.filters) {
    jwide = (long long)jh.line_width * jh.components;
    if (samples == 2) jwide >>= 1;
  } else if (c.imgdata.identity.colors == 1) {
    jwide = (long long)jh.line_width * jh.components;
  }
  long long n = jwide;
  if (samples == 1 && jh.components > 1 && jh.components * jwide == c.imgdata.sizes.raw_width)
    n = jh.components * jwide;
  // Never take more samples than a decoded row holds.
  return std::min(n, (long long)jh.line_width * jh.components / samples);
}

// Places the decoded rows of a tile from its corner, in runs of pixels up
// to the tile's (or the image's) right edge, going down a row there.
struct dng_row_placer_t {
  long long trow, tcol, n, wrap;
  long long row = 0, col = 0;
  bool identity = false;  // the tone curve maps every value to itself
  long long bottom;       // the first row not placed: the image's bottom, or above it

  dng_row_placer_t(const Corvid& c, const jhead& jh, long long trow_, long long tcol_)
      : trow(trow_),
        tcol(tcol_),
        n(dng_row_values(c, jh)),
        wrap(std::min<long long>(c.unpacker_data.tile_width, c.imgdata.sizes.raw_width)),
        bottom(c.imgdata.sizes.raw_height) {}
  // Rows below the image (or the bottom set) are dropped.
  bool below(const Corvid&) const { return trow + row >= bottom; }
  // The tile rows that `lines` decoded rows reach.
  long long rows_reached(long long lines) const {
    const long long values = n * lines;
    return values <= 0 ? 0 : wrap > 0 ? (values - 1) / wrap + 1 : values;
  }
  // The pixels still to place before the bottom.
  long long pixels_left() const { return std::max(0LL, (bottom - trow - row) * wrap - col); }
  void place(Corvid& c, unsigned short* rp) {
    for (long long k = 0; k < n && !below(c);) {
      const long long len = std::min(n - k, std::max<long long>(wrap - col, 1));
      rp = dng_copy_run(c, trow + row, tcol + col, rp, len, identity);
      k += len;
      col += len;
      if (col >= wrap) {
        col = 0;
        row++;
      }
    }
  }
};

// Whether the rows of a 0xFFC3 frame at trow, tcol write every pixel of
// its rectangle (rect_rows rows from trow, tile_width columns from tcol,
// both cut by the image) and no pixel outside it.
bool dng_frame_fills(const Corvid& c, const jhead& jh, long long trow, long long tcol, long long rect_rows) {
  const dng_row_placer_t placer(c, jh, trow, tcol);
  if (placer.n <= 0 || placer.wrap <= 0 || jh.lines <= 0) return false;
  const long long on_image = std::min<long long>(rect_rows, c.imgdata.sizes.raw_height - trow);
  const long long whole_rows = placer.n * jh.lines / placer.wrap;
  return placer.rows_reached(jh.lines) <= rect_rows && whole_rows >= on_image;
}

// Whether a 0xFFC3 frame at trow, tcol writes every pixel of its rectangle
// (and maybe more).
bool dng_frame_covers(const Corvid& c, const jhead& jh, long long trow, long long tcol, long long rect_rows) {
  const dng_row_placer_t placer(c, jh, trow, tcol);
  if (placer.n <= 0 || placer.wrap <= 0 || jh.lines <= 0) return false;
  const long long on_image = std::min<long long>(rect_rows, c.imgdata.sizes.raw_height - trow);
  return placer.n * jh.lines / placer.wrap >= on_image;
}

}  // namespace

// A frame taller than its own rectangle goes on down its rectangle's
// columns into the rectangles below, where their own frames write over it
// in order. It decodes down to the top of the first rectangle below whose
// own frame covers it, or to the image's bottom: the rows a later frame
// writes over are not decoded (which many tall frames would cost many
// times over), and rectangles without a frame of their own still show it.
struct dng_frames_below_t {
  Corvid& c;
  long long rect_rows;                 // rows of each rectangle
  long long table = -1;                // tiles: the offset table's position
  const tiff_ifd_t* strips = nullptr;  // strips: their table

  // Where the frame of the rectangle at row, col starts; -1 for none.
  long long start_of(long long row, long long col) const {
    const corvid_image_sizes_t& S = c.imgdata.sizes;
    if (strips) {
      const long long k = row / rect_rows;
      return k < strips->strip_offsets_count ? strips->strip_offsets[k] : -1;
    }
    const long long tw = c.unpacker_data.tile_width;
    const long long across = (S.raw_width + tw - 1) / tw;
    c.internal_data.input->seek(table + 4 * ((row / rect_rows) * across + col / tw), SEEK_SET);
    return c.get4();
  }
  long long bottom(long long trow, long long tcol) const {
    Corvid_abstract_datastream* in = c.internal_data.input;
    const long long at = in->tell();
    long long stop = c.imgdata.sizes.raw_height;
    for (long long r = trow + rect_rows; r < stop; r += rect_rows) {
      const long long start = start_of(r, tcol);
      if (start < 0) continue;
      in->seek(start, SEEK_SET);
      jhead below;
      if (c.ljpeg_start(&below, 1) && below.sof_type == corvid_jpeg::kLosslessFrame &&
          dng_frame_covers(c, below, r, tcol, rect_rows))
        stop = r;
    }
    in->seek(at, SEEK_SET);
    return stop;
  }
};

// The image is not cleared before the lossless frames: a frame that fills
// its own rectangle exactly is left to write it, and the rectangle of a
// frame that places nothing is cleared. From the first frame that may
// write less or more than its rectangle on, the image not yet written is
// cleared at once and the frames from there decode over zeros, so every
// pixel ends as if the whole image had been cleared first. Rectangles
// follow the tile walk (strips: tcol 0, the strip's rows), so the image not
// yet written is the rest of the current band from tcol and every band
// below it.
struct dng_frame_cover_t {
  Corvid& c;
  long long rect_rows;        // rows of each rectangle
  bool identity = false;      // the tone curve maps every value to itself
  bool rest_cleared = false;  // the frames now decode over zeros

  bool active() const { return !rest_cleared && c.imgdata.raw.raw_image; }
  long long band_end(long long trow) const {
    return std::min<long long>(trow + rect_rows, c.imgdata.sizes.raw_height);
  }
  // Clears rows [trow, band end) from tcol to to_col (the image's right edge
  // when to_col is -1).
  void clear_band(long long trow, long long tcol, long long to_col) {
    const corvid_image_sizes_t& S = c.imgdata.sizes;
    const long long end_col = to_col < 0 ? S.raw_width : std::min<long long>(to_col, S.raw_width);
    if (trow < 0 || tcol >= end_col) return;
    for (long long r = trow; r < band_end(trow); r++)
      std::memset(c.imgdata.raw.raw_image + (size_t)r * S.raw_width + tcol, 0,
                  (size_t)(end_col - tcol) * sizeof(unsigned short));
  }
  // No frame writes the rectangle at trow, tcol.
  void nothing_at(long long trow, long long tcol) {
    if (active()) clear_band(trow, tcol, tcol + c.unpacker_data.tile_width);
  }
  // A frame of this header is about to decode at trow, tcol.
  void frame_at(const jhead& jh, long long trow, long long tcol) {
    if (!active()) return;
    if (jh.sof_type != corvid_jpeg::kLosslessFrame && jh.sof_type != corvid_jpeg::kExtendedFrame)
      return nothing_at(trow, tcol);
    if (jh.sof_type == corvid_jpeg::kLosslessFrame && dng_frame_fills(c, jh, trow, tcol, rect_rows)) return;
    clear_band(trow, tcol, -1);
    if (band_end(trow) < c.imgdata.sizes.raw_height) c.zero_raw_rows((unsigned)band_end(trow));
    rest_cleared = true;
  }
  // The rows from `row` on that no rectangle reached.
  void nothing_below(long long row) {
    if (active() && row < c.imgdata.sizes.raw_height) c.zero_raw_rows((unsigned)row);
  }
};

namespace {

// Where the bytes of the untiled strip holding stream offset `at` end, from
// the strip table or the raw data's size; -1 when no strip holds it (tile
// byte counts are not kept per tile).
long long dng_strip_end(Corvid& c, long long at) {
  const unpacker_data_t& U = c.unpacker_data;
  if (dng_tiled(U)) return -1;
  const int raw = c.find_ifd_by_offset(U.data_offset);
  if (raw >= 0) {
    const tiff_ifd_t& d = c.ifds[raw];
    if (d.strip_offsets && d.strip_byte_counts)
      for (int k = 0; k < d.strip_offsets_count && k < d.strip_byte_counts_count; k++)
        if (d.strip_offsets[k] <= at && at < d.strip_offsets[k] + d.strip_byte_counts[k])
          return d.strip_offsets[k] + d.strip_byte_counts[k];
  }
  if (U.data_size > 0 && U.data_offset <= at && at < U.data_offset + U.data_size)
    return U.data_offset + U.data_size;
  return -1;
}

}  // namespace

void Corvid::dng_lossless_rows(jhead& jh, long long trow, long long tcol, bool identity_curve, long long bottom) {
  dng_row_placer_t placer(*this, jh, trow, tcol);
  placer.identity = identity_curve;
  if (bottom >= 0) placer.bottom = std::min(placer.bottom, bottom);
  // The rows decode from memory where they can (a strip read whole from a
  // file stream), else in order from the stream; either way the decode
  // stops at the first row that would land below the image, and the last
  // row decoded stops where the image ends: a frame whose rows are wider
  // than its tile costs what lands on the image, not what it claims.
  const long long width = (long long)jh.line_width * jh.components;
  const long long samples = std::max(1, unpacker_data.raw_samples);
  if (width && width != 3984 && placer.n > 0 && placer.wrap > 0) {
    const long long rows_left = std::max<long long>(0, placer.bottom - trow);
    const long long lines =
        std::min<long long>(jh.lines, (rows_left * placer.wrap + placer.n - 1) / placer.n);
    const long long last = lines > 0 ? std::min(placer.n, rows_left * placer.wrap - (lines - 1) * placer.n) : 0;
    const long long values = lines > 0 ? (lines - 1) * width + std::min(width, last * samples) : 0;
    struct sink_t {
      Corvid& c;
      dng_row_placer_t& placer;
      static void place(void* ctx, int, const uint16_t* row) {
        sink_t& s = *static_cast<sink_t*>(ctx);
        s.c.checkCancel();
        if (!s.placer.below(s.c)) s.placer.place(s.c, const_cast<uint16_t*>(row));
      }
    } sink{*this, placer};
    if (ljpeg_rows_in_memory(jh, (int)lines, dng_strip_end(*this, internal_data.input->tell()),
                             &sink_t::place, &sink, 1, values))
      return;
    placer.row = placer.col = 0;
  }
  for (int jrow = 0; jrow < jh.lines; jrow++) {
    // Rows below the image are dropped; the next tile seeks to its own start.
    if (placer.below(*this)) break;
    checkCancel();
    const long long left = placer.pixels_left();
    placer.place(*this, left < placer.n ? ljpeg_row_part(jrow, &jh, left * samples) : ljpeg_row(jrow, &jh));
  }
}

// One lossless frame at the stream's position, placed at trow, tcol. False
// when no frame starts there.
bool Corvid::dng_lossless_frame(long long trow, long long tcol, dng_frame_cover_t* cover,
                                const dng_frames_below_t* below) {
  jhead jh;
  if (!ljpeg_start(&jh, 0)) {
    if (cover) cover->nothing_at(trow, tcol);
    return false;
  }
  corvid_jhead_guard_t end{this, &jh};
  if (cover) cover->frame_at(jh, trow, tcol);
  if (jh.sof_type == corvid_jpeg::kExtendedFrame) {
    dng_lossless_blocks(jh, trow, tcol);
  } else if (jh.sof_type == corvid_jpeg::kLosslessFrame) {
    const bool tall = below && dng_row_placer_t(*this, jh, trow, tcol).rows_reached(jh.lines) > below->rect_rows;
    dng_lossless_rows(jh, trow, tcol, cover && cover->identity, tall ? below->bottom(trow, tcol) : -1);
  }
  return true;
}

// Untiled data in several strips: one frame per strip, each at the offset
// the strip table gives and rows_per_strip rows below the one before.
void Corvid::dng_lossless_strips(const tiff_ifd_t& ifd, dng_frame_cover_t& cover) {
  Corvid_abstract_datastream* in = internal_data.input;
  const long long rows = ifd.rows_per_strip, height = imgdata.sizes.raw_height;
  const dng_frames_below_t below{*this, rows, -1, &ifd};
  int k = 0;
  for (; k < ifd.strip_offsets_count && k * rows < height; k++) {
    checkCancel();
    in->seek(ifd.strip_offsets[k], SEEK_SET);
    if (!dng_lossless_frame(k * rows, 0, &cover, &below))
      derrorf(ifd.strip_offsets[k], "DNG strip %d: no lossless JPEG frame", k);
  }
  // A strip table too short for the image leaves its last rows cleared.
  if (k * rows < height) {
    cover.nothing_below(k * rows);
    derrorf(-1, "DNG: %d strips end before the image", k);
  }
}

void Corvid::lossless_dng_load_raw() {
  check_dng_layout(*this);
  check_dng_samples(*this);
  corvid_dng_frame_guard_t frame(*this);
  // A frame that cannot be decoded leaves zeros, never old memory: the
  // tiles on several threads each clear their own rectangle.
  if (dng_tiled(unpacker_data) && dng_lossless_tiles_threaded()) return;
  if (!dng_tiled(unpacker_data)) {
    const int raw = find_ifd_by_offset(unpacker_data.data_offset);
    if (raw >= 0 && ifds[raw].rows_per_strip > 0 && ifds[raw].strip_offsets_count > 1 &&
        ifds[raw].strip_offsets) {
      dng_frame_cover_t cover{*this, ifds[raw].rows_per_strip, dng_curve_is_identity(*this)};
      dng_lossless_strips(ifds[raw], cover);
      return;
    }
  }
  dng_frame_cover_t cover{*this, unpacker_data.tile_length, dng_curve_is_identity(*this)};
  dng_lossless_tiles_from(internal_data.input->tell(), 0, &cover);
}

void Corvid::dng_lossless_tiles_from(long long table, int first, dng_frame_cover_t* cover) {
  Corvid_abstract_datastream* in = internal_data.input;
  dng_tile_cursor_t tile;
  while (tile.index < first) tile.next(*this);
  in->seek(table + 4LL * first, SEEK_SET);
  const dng_frames_below_t below{*this, unpacker_data.tile_length, table};
  while (tile.row < imgdata.sizes.raw_height) {
    checkCancel();
    const long long save = in->tell();
    long long start = save;  // untiled data start where the stream stands
    if (dng_tiled(unpacker_data)) in->seek(start = get4(), SEEK_SET);
    // A frame that does not start counts a data error; the other tiles decode.
    if (!dng_lossless_frame(tile.row, tile.col, cover, dng_tiled(unpacker_data) ? &below : nullptr))
      derrorf(start, "DNG tile %d: no lossless JPEG frame", tile.index);
    in->seek(save + 4, SEEK_SET);
    tile.next(*this);
  }
}

// ---- lossless JPEG tiles on several threads ----

namespace {

// What became of a tile decoded on its own: placed cleanly, placed with
// data errors (decoded again in order, so that its errors are met where
// the stream stands), or left to the tiles in order from there on.
enum class dng_tile_outcome { clean, again, in_order };

// Clears the part of a tile's rectangle that lies on the raw image.
void clear_tile(Corvid& c, long long trow, long long tcol) {
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  unsigned short* raw = c.imgdata.raw.raw_image;
  if (!raw || tcol >= S.raw_width) return;
  const long long rows = std::min<long long>(c.unpacker_data.tile_length, S.raw_height - trow);
  const long long cols = std::min<long long>(c.unpacker_data.tile_width, S.raw_width - tcol);
  for (long long r = 0; r < rows; r++)
    std::memset(raw + (size_t)(trow + r) * S.raw_width + tcol, 0, (size_t)cols * sizeof(unsigned short));
}

// Decodes the lossless frame of one tile from the bytes at data and places
// it in the tile's own rectangle. A frame that would reach past that
// rectangle, that does not start or fails, or that only the stream's reader
// decodes (8 x 8 blocks, rows of the shifted 3984-value layout) is left to
// the tiles in order. The rectangle is cleared first unless the frame
// fills it exactly.
// The tables of the first frame, made once and lent to every frame that
// defines the same (the frames of one image nearly always do).
struct dng_shared_tables_t {
  ljpeg_owned_tables tables;
  ljpeg_codec codec;
  bool identity = false;  // the tone curve maps every value to itself
};

dng_tile_outcome decode_tile_alone(Corvid& c, const unsigned char* data, size_t size, long long trow,
                                   long long tcol, const dng_shared_tables_t& shared) {
  jhead jh;
  ljpeg_owned_tables tables;
  tables.from = &shared.tables;
  const size_t at = data ? ljpeg_read_header(data, size, true, &jh, tables) : 0;
  const auto cleared = [&](dng_tile_outcome outcome) {
    clear_tile(c, trow, tcol);
    return outcome;
  };
  if (!at || jh.sof_type == corvid_jpeg::kExtendedFrame) return cleared(dng_tile_outcome::in_order);
  if (jh.sof_type != corvid_jpeg::kLosslessFrame)
    return cleared(dng_tile_outcome::clean);  // other frames place nothing
  const ljpeg_scan scan = ljpeg_scan::of(jh, c.imgdata.identity.dng_version, c.unpacker_data.load_flags);
  dng_row_placer_t placer(c, jh, trow, tcol);
  const size_t width = scan.row_values();
  if (placer.rows_reached(jh.lines) > c.unpacker_data.tile_length || width == 3984 || !width)
    return cleared(dng_tile_outcome::in_order);
  if (!dng_frame_fills(c, jh, trow, tcol, c.unpacker_data.tile_length)) clear_tile(c, trow, tcol);
  placer.identity = shared.identity;
  // Rows go to the image as they are decoded, those below it dropped.
  struct sink_t {
    Corvid& c;
    dng_row_placer_t& placer;
    static void place(void* ctx, int, const uint16_t* row) {
      sink_t& s = *static_cast<sink_t*>(ctx);
      if (!s.placer.below(s.c)) s.placer.place(s.c, const_cast<uint16_t*>(row));
    }
  } sink{c, placer};
  int errors = 0;
  try {
    errors = ljpeg_decode_rows(scan, data + at, size - at, &sink_t::place, &sink, &shared.codec);
  } catch (Corvid_exceptions) {
    return cleared(dng_tile_outcome::in_order);
  }
  return errors ? dng_tile_outcome::again : dng_tile_outcome::clean;
}

}  // namespace

bool Corvid::dng_lossless_tiles_threaded() {
  const int threads = corvid_tile_threads(imgdata.options.dng_tile_threads);
  const int raw = find_ifd_by_offset(unpacker_data.data_offset);
  if (threads < 2 || raw < 0) return false;
  Corvid_abstract_datastream* in = internal_data.input;
  const long long table = in->tell();
  tile_stripe_data_t t;
  try {
    t.init(&ifds[raw], imgdata.sizes, unpacker_data, unpacker_data.byte_order, in);
  } catch (Corvid_exceptions) {
    corvid_clear_failure();  // the tiles in order say what is wrong
    t.tile_count = 0;
  }
  in->seek(table, SEEK_SET);
  if (t.tile_count < 2 || t.tile_width != (unsigned)unpacker_data.tile_width) return false;

  // The tiles' bytes: lent by a stream in memory (to its end, as the
  // stream's reader would go on), else read by their byte counts.
  const size_t count = (size_t)t.tile_count;
  std::vector<const unsigned char*> data(count);
  std::vector<size_t> sizes(count);
  std::vector<std::vector<unsigned char>> copies(count);
  const long long file_size = in->size();
  for (size_t i = 0; i < count; i++) {
    checkCancel();
    const long long at = t.tile_offsets[i];
    long long available = 0;
    if (const unsigned char* lent = in->bytes_in_place(at, &available)) {
      data[i] = lent;
      sizes[i] = (size_t)std::max(available, 0LL);
    } else if (at >= 0 && at < file_size) {
      std::vector<unsigned char>& copy = copies[i];
      copy.resize((size_t)std::min(t.tile_bytes[i], file_size - at));
      in->seek(at, SEEK_SET);
      copy.resize((size_t)std::max(in->read(copy.data(), 1, copy.size()), 0));
      data[i] = copy.data();
      sizes[i] = copy.size();
    }
  }

  std::vector<dng_tile_cursor_t> corners(count);
  dng_tile_cursor_t cursor;
  for (size_t i = 0; i < count; i++, cursor.next(*this)) corners[i] = cursor;
  dng_shared_tables_t shared;
  shared.identity = dng_curve_is_identity(*this);
  for (size_t i = 0; i < count; i++) {
    if (!data[i]) continue;
    jhead jh;
    if (ljpeg_read_header(data[i], sizes[i], true, &jh, shared.tables))
      shared.codec.start(ljpeg_scan::of(jh, imgdata.identity.dng_version, unpacker_data.load_flags));
    break;
  }
  std::vector<dng_tile_outcome> outcomes(count, dng_tile_outcome::clean);
  try {
    corvid_for_each_unit(t.tile_count, threads, [&](int i) {
      checkCancel();
      outcomes[(size_t)i] = decode_tile_alone(*this, data[(size_t)i], sizes[(size_t)i], corners[(size_t)i].row,
                                              corners[(size_t)i].col, shared);
    });
  } catch (...) {
    zero_raw_rows(0);  // tiles not yet reached hold old memory
    throw;
  }

  // Tiles with errors decode again in tile order, as the loop in order meets
  // them; from the first tile left to that loop on, the loop decodes the
  // rest, so that frames reaching into later tiles end as they would.
  for (size_t i = 0; i < count; i++) {
    if (outcomes[i] == dng_tile_outcome::in_order) {
      dng_lossless_tiles_from(table, (int)i);
      return true;
    }
    if (outcomes[i] == dng_tile_outcome::again) {
      checkCancel();
      in->seek(t.tile_offsets[i], SEEK_SET);
      if (!dng_lossless_frame(corners[i].row, corners[i].col))
        derrorf(t.tile_offsets[i], "DNG tile %d: no lossless JPEG frame", (int)i);
    }
  }
  in->seek(table + 4LL * t.tile_count, SEEK_SET);
  return true;
}

// ---- packed strips and tiles ----

// Every row starts on a byte. A row the stream holds whole is cut from its
// bytes (in place when the stream lends them); a row the data end inside
// goes through the bit reader, which gives zeros and a data error there.
void Corvid::dng_packed_values(unsigned short* out, size_t count) {
  const int bits = unpacker_data.sample_bits;
  if (bits == 16) {
    read_shorts_cleared(out, (unsigned)count);
    return;
  }
  getbithuff(-1, nullptr);
  Corvid_abstract_datastream* in = internal_data.input;
  const long long bytes = (long long)corvid_packed_row_bytes(count, bits);
  const long long at = in->tell();
  if (at >= 0 && at + bytes <= in->size()) {
    long long available = 0;
    const unsigned char* data = in->bytes_in_place(at, &available);
    if (data && available >= bytes + 8) {
      corvid_unpack_msb_row(data, out, (unsigned)count, bits);
      in->seek(at + bytes, SEEK_SET);
      return;
    }
    thread_local std::vector<unsigned char> row;
    row.assign((size_t)bytes + 8, 0);
    if (in->read(row.data(), 1, (size_t)bytes) == bytes) {
      corvid_unpack_msb_row(row.data(), out, (unsigned)count, bits);
      return;
    }
    in->seek(at, SEEK_SET);
  }
  for (size_t i = 0; i < count; i++) out[i] = (unsigned short)getbithuff(bits, nullptr);
}

void Corvid::packed_dng_load_raw() {
  if (dng_tiled(unpacker_data)) {
    packed_tiled_dng_load_raw();
    return;
  }
  const corvid_image_sizes_t& S = imgdata.sizes;
  check_dng_samples(*this);
  check_dng_sample_bits(*this);
  corvid_dng_frame_guard_t frame(*this);
  if (unpacker_data.sample_bits != 16) unpacker_data.ff_stuffing = 0;  // packed samples are plain bits
  if (unpacker_data.raw_samples == 1 && imgdata.raw.raw_image) {
    dng_rows_in_place();
    return;
  }
  unpacker_data.ff_stuffing = 0;
  const size_t n = (size_t)S.raw_width * unpacker_data.raw_samples;
  corvid_block<unsigned short> row(*this, n);
  unsigned short* pixel = row.get();
  for (unsigned row = 0; row < S.raw_height; row++) {
    checkCancel();
    dng_packed_values(pixel, n);
    dng_copy_run(*this, row, 0, pixel, S.raw_width);
  }
}

// One sample a pixel: each row is unpacked straight into its place in the
// raw buffer (16-bit samples put in host byte order there) and mapped
// through the curve in place, unless the curve maps every value to itself.
void Corvid::dng_rows_in_place() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned short* curve = imgdata.color.curve;
  const bool identity = dng_curve_is_identity(*this);
  // 16-bit rows that all sit in the stream's memory are copied straight
  // from there, in bands of rows on the DNG tile threads. From a stream
  // that reads them, they are read whole into the raw buffer in one go and
  // put in host order and through the curve there.
  const int threads = corvid_tile_threads(imgdata.options.dng_tile_threads);
  Corvid_abstract_datastream* in = internal_data.input;
  const long long at = in->tell();
  const size_t row_bytes = (size_t)S.raw_width * 2;
  const unsigned long long all_rows = (unsigned long long)row_bytes * S.raw_height;
  long long available = 0;
  const unsigned char* data = unpacker_data.sample_bits == 16 ? in->bytes_in_place(at, &available) : nullptr;
  if (!data && unpacker_data.sample_bits == 16 && at >= 0 && all_rows <= (unsigned long long)INT_MAX &&
      in->size() - at >= (long long)all_rows) {
    unsigned char* buffer = reinterpret_cast<unsigned char*>(imgdata.raw.raw_image);
    available = in->read(buffer, 1, all_rows);
    if ((unsigned long long)available == all_rows)
      data = buffer;
    else
      in->seek(at, SEEK_SET);
  }
  if (data && (unsigned long long)available >= all_rows) {
    const bool little = unpacker_data.byte_order == 0x4949;
    const int bands = (int)std::min<unsigned>(S.raw_height, 64);
    corvid_for_each_unit(bands, threads, [&](int band) {
      checkCancel();
      const size_t first = (size_t)S.raw_height * band / bands,
                   end = (size_t)S.raw_height * (band + 1) / bands;
      if (little && identity) {
        // The band's rows lie back to back on both sides: one copy, none
        // when they were read into the raw buffer itself.
        const unsigned char* from = data + first * row_bytes;
        unsigned char* to = reinterpret_cast<unsigned char*>(imgdata.raw.raw_image) + first * row_bytes;
        if (from != to) std::memcpy(to, from, (end - first) * row_bytes);
        return;
      }
      for (size_t row = first; row < end; row++) {
        unsigned short* out = imgdata.raw.raw_image + row * S.raw_width;
        dng_words_to_row(data + row * row_bytes, out, S.raw_width, little, identity ? nullptr : curve);
      }
    });
    in->seek(at + (long long)(row_bytes * S.raw_height), SEEK_SET);
    return;
  }
  for (unsigned row = 0; row < S.raw_height; row++) {
    checkCancel();
    unsigned short* out = imgdata.raw.raw_image + (size_t)row * S.raw_width;
    dng_packed_values(out, S.raw_width);
    if (!identity)
      for (unsigned col = 0; col < S.raw_width; col++) out[col] = curve[out[col]];
  }
}

unsigned short* Corvid::dng_frame_in_input() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unpacker_data_t& U = unpacker_data;
  if (dng_tiled(U) || U.sample_bits != 16 || U.raw_samples != 1 || U.byte_order != 0x4949 ||
      !dng_curve_is_identity(*this))
    return nullptr;
  const unsigned long long bytes = (unsigned long long)S.raw_width * S.raw_height * 2;
  long long available = 0;
  const unsigned char* data = internal_data.input->bytes_in_place(U.data_offset, &available);
  if (!data || available < 0 || (unsigned long long)available < bytes ||
      !in_shared_input(data, (size_t)bytes) || reinterpret_cast<uintptr_t>(data) % alignof(unsigned short))
    return nullptr;
  // The stream stands after the rows, as after reading them.
  internal_data.input->seek(U.data_offset + (long long)bytes, SEEK_SET);
  return reinterpret_cast<unsigned short*>(const_cast<unsigned char*>(data));
}

void Corvid::packed_tiled_dng_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  corvid_dng_frame_guard_t frame(*this);
  check_dng_layout(*this);
  check_dng_samples(*this);
  check_dng_sample_bits(*this);
  const long long tile_width = unpacker_data.tile_width, tile_length = unpacker_data.tile_length;
  const long long span = (S.raw_width / tile_width + 1) * tile_width;
  if (span > 2LL * S.raw_width)
    corvid_fail(CORVID_EXC_OUT_OF_MEMORY, -1, "DNG: tile width %lld over twice the raw width", tile_width);
  corvid_block<unsigned short> row(*this, (size_t)span * unpacker_data.raw_samples);
  unsigned short* pixel = row.get();
  unpacker_data.ff_stuffing = 0;
  Corvid_abstract_datastream* in = internal_data.input;
  if (dng_packed_tiles_threaded()) return;
  const size_t values = (size_t)tile_width * unpacker_data.raw_samples;
  dng_tile_cursor_t tile;
  while (tile.row < S.raw_height) {
    checkCancel();
    const long long save = in->tell();
    if (dng_tiled(unpacker_data)) in->seek(get4(), SEEK_SET);
    for (long long t = 0; t < tile_length && tile.row + t < S.raw_height; t++) {
      dng_packed_values(pixel, values);
      dng_copy_run(*this, tile.row + t, tile.col, pixel, tile_width);
    }
    in->seek(save + 4, SEEK_SET);
    tile.next(*this);
  }
}

// Tiles of a stream in memory that holds every row they place: each tile
// unpacks its rows on its own into its own rectangle, as the loop in order
// would, on the DNG tile threads (or in order on one). False (nothing done)
// for anything else.
bool Corvid::dng_packed_tiles_threaded() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const int threads = corvid_tile_threads(imgdata.options.dng_tile_threads);
  Corvid_abstract_datastream* in = internal_data.input;
  const long long table = in->tell();
  const int bits = unpacker_data.sample_bits;
  const size_t values = (size_t)unpacker_data.tile_width * unpacker_data.raw_samples;
  const size_t row_bytes = bits == 16 ? values * 2 : corvid_packed_row_bytes(values, bits);
  struct tile_rows_t {
    dng_tile_cursor_t corner;
    const unsigned char* data;
  };
  std::vector<tile_rows_t> tiles;
  bool whole = true;
  for (dng_tile_cursor_t tile; tile.row < S.raw_height && whole; tile.next(*this)) {
    const long long at = get4();
    const long long rows = std::min<long long>(unpacker_data.tile_length, S.raw_height - tile.row);
    long long available = 0;
    const unsigned char* data = in->bytes_in_place(at, &available);
    whole = data && available >= rows * (long long)row_bytes;
    tiles.push_back({tile, data});
  }
  in->seek(table, SEEK_SET);
  if (!whole || tiles.size() < 2) return false;
  const bool little = unpacker_data.byte_order == 0x4949;
  const bool identity = dng_curve_is_identity(*this);
  // 16-bit samples, one a pixel, go straight from the tile's bytes into the
  // image (the part of a tile row inside it).
  const bool direct = bits == 16 && unpacker_data.raw_samples == 1 && imgdata.raw.raw_image;
  corvid_for_each_unit((int)tiles.size(), threads, [&](int i) {
    checkCancel();
    const tile_rows_t& t = tiles[(size_t)i];
    thread_local std::vector<unsigned short> row;
    thread_local std::vector<unsigned char> bytes;
    row.resize(values);
    bytes.resize(row_bytes + 8);
    for (long long r = 0; r < unpacker_data.tile_length && t.corner.row + r < S.raw_height; r++) {
      const unsigned char* b = t.data + (size_t)r * row_bytes;
      if (direct) {
        if (t.corner.col < S.raw_width) {
          const size_t n = (size_t)std::min<long long>(unpacker_data.tile_width, S.raw_width - t.corner.col);
          dng_words_to_row(b, imgdata.raw.raw_image + (size_t)(t.corner.row + r) * S.raw_width + t.corner.col, n,
                           little, identity ? nullptr : imgdata.color.curve);
        }
        continue;
      }
      if (bits == 16) {
        for (size_t k = 0; k < values; k++, b += 2)
          row[k] = little ? (unsigned short)(b[0] | b[1] << 8) : (unsigned short)(b[0] << 8 | b[1]);
      } else {
        // The unpacker reads a little past the row: it works on a copy.
        std::memcpy(bytes.data(), b, row_bytes);
        corvid_unpack_msb_row(bytes.data(), row.data(), (unsigned)values, bits);
      }
      dng_copy_run(*this, t.corner.row + r, t.corner.col, row.data(), unpacker_data.tile_width, identity);
    }
  });
  in->seek(table + 4LL * (long long)tiles.size(), SEEK_SET);
  return true;
}

// ---- lossy JPEG tiles ----

namespace {

// A polynomial value scaled to 16 bits; out-of-range sums are clamped.
unsigned short polynomial_level(const double* coef, int degree, double x) {
  double sum = 0, power = 1;
  for (int k = 0; k <= degree; k++, power *= x) sum += coef[k] * power;
  const double v = 65535.0 * sum;
  if (!(v > 0)) return 0;
  return v >= 65535.0 ? 65535 : (unsigned short)v;
}

}  // namespace

// The tone tables come from the raw directory's OpcodeList2, whose position
// identification keeps (maker notes may use meta_offset for their own data).
void Corvid::dng_lossy_tone_tables(unsigned short (*table)[256]) {
  // Planes the opcode list does not name map linearly onto the full range.
  for (int c = 0; c < 4; c++)
    for (int i = 0; i < 256; i++) table[c][i] = (unsigned short)(i * 65535 / 255);
  const long long opcodes = unpacker_data.opcode2_offset;
  if (opcodes <= 0) {
    gamma_curve(1 / 2.4, 12.92, 1, 255);
    for (int c = 0; c < 4; c++) std::memcpy(table[c], imgdata.color.curve, 256 * sizeof(unsigned short));
    return;
  }
  Corvid_abstract_datastream* in = internal_data.input;
  struct order_guard_t {
    short& order;
    short saved;
    ~order_guard_t() { order = saved; }
  } order{unpacker_data.byte_order, unpacker_data.byte_order};
  unpacker_data.byte_order = 0x4D4D;
  in->seek(opcodes, SEEK_SET);
  for (unsigned count = get4(); count-- && !in->eof();) {
    const unsigned id = get4();
    get4();  // version
    get4();  // flags
    if (id != 8) {
      in->seek(get4(), SEEK_CUR);
      continue;
    }
    in->seek(20, SEEK_CUR);  // byte count and the area
    const unsigned plane = get4();
    if (plane > 3) break;
    in->seek(12, SEEK_CUR);  // planes, row pitch, column pitch
    const unsigned degree = get4();
    if (degree > 8) break;
    double coef[9];
    for (unsigned k = 0; k <= degree; k++) coef[k] = getreal(12);
    for (int i = 0; i < 256; i++) table[plane][i] = polynomial_level(coef, (int)degree, i / 255.0);
  }
}

void Corvid::lossy_dng_load_raw() {
  if (!imgdata.image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "DNG lossy: no output buffer");
  check_dng_layout(*this);
  const corvid_image_sizes_t& S = imgdata.sizes;
  const int colors = imgdata.identity.colors;
  if (colors < 1 || colors > 4) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "DNG lossy: %d colours", colors);
  unsigned short table[4][256];
  dng_lossy_tone_tables(table);

  corvid_jpeg_session j;
  if (!j.created()) corvid_fail(CORVID_EXC_OUT_OF_MEMORY, -1, "DNG lossy: no JPEG decoder");
  std::vector<unsigned char> line;
  const unsigned long long limit = (unsigned long long)imgdata.options.max_raw_memory_mb << 20;
  Corvid_abstract_datastream* in = internal_data.input;
  long long entry = unpacker_data.data_offset;
  dng_tile_cursor_t tile;
  while (tile.row < S.raw_height) {
    in->seek(entry, SEEK_SET);
    entry += 4;
    if (dng_tiled(unpacker_data)) in->seek(get4(), SEEK_SET);
    const long long at = in->tell();
    const int n = tile.index;
    if (in->eof()) derrorf(at, "DNG tile %d: no data", n);
    if (!j.attach(in)) corvid_fail(CORVID_EXC_BAD_JPEG_DATA, at, "DNG tile %d: JPEG data cannot be read", n);
    if (!j.header()) corvid_fail(CORVID_EXC_BAD_JPEG_DATA, at, "DNG tile %d: JPEG header not valid", n);
    // libjpeg may hold a whole tile in memory; a tile above the raw memory
    // limit is refused before it is decoded.
    if ((unsigned long long)j.cinfo.image_width * j.cinfo.image_height * j.cinfo.num_components > limit)
      corvid_fail(CORVID_EXC_TOO_BIG, at, "DNG tile %d: JPEG of %ux%u above the memory limit", n,
                  (unsigned)j.cinfo.image_width, (unsigned)j.cinfo.image_height);
    if (!j.start()) corvid_fail(CORVID_EXC_BAD_JPEG_DATA, at, "DNG tile %d: JPEG decoding does not start", n);
    if (j.cinfo.output_components != colors)
      corvid_fail(CORVID_EXC_BAD_JPEG_DATA, at, "DNG tile %d: JPEG of %d components for %d colours", n,
                  (int)j.cinfo.output_components, colors);
    const size_t need = (size_t)j.cinfo.output_width * j.cinfo.output_components;
    if (line.size() < need) line.resize(need, 0);
    while (j.cinfo.output_scanline < j.cinfo.output_height) {
      const long long row = tile.row + j.cinfo.output_scanline;
      if (row >= S.height) break;
      checkCancel();
      unsigned got = 0;
      if (!j.line(line.data(), &got))
        corvid_fail(CORVID_EXC_BAD_JPEG_DATA, at, "DNG tile %d: JPEG row %lld cannot be decoded", n,
                    row - tile.row);
      if (!got) break;
      for (long long col = 0; col < j.cinfo.output_width && tile.col + col < S.width; col++) {
        unsigned short* px = imgdata.image[row * S.width + tile.col + col];
        for (int c = 0; c < colors; c++) px[c] = table[c][line[col * colors + c]];
      }
    }
    if (!j.abort()) corvid_fail(CORVID_EXC_BAD_JPEG_DATA, at, "DNG tile %d: JPEG does not end cleanly", n);
    if (j.warnings) {
      j.warnings = 0;
      derrorf(at, "DNG tile %d: JPEG data corrupt", n);
    }
    tile.next(*this);
  }
  imgdata.color.maximum = 65535;
}

// ---- compressions decoded only by the DNG SDK path ----

void Corvid::vc5_dng_load_raw_placeholder() {
  corvid_fail(CORVID_EXC_UNSUPPORTED, unpacker_data.data_offset, "DNG: VC-5 data not decoded by this loader");
}
void Corvid::jxl_dng_load_raw_placeholder() {
  corvid_fail(CORVID_EXC_UNSUPPORTED, unpacker_data.data_offset,
              "DNG: JPEG XL data not decoded by this loader");
}
