// Sony loaders: the enciphered 14-bit rows of the first Sony format, ARW
// version 1 (Huffman-coded differences stored column by column), ARW 2
// (16-pixel blocks of 7-bit deltas), tiled lossless-JPEG ARW and the merged
// four-shot (pixel-shift) data.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/decoder_guards.h"
#include "rawlib/decoders/getbithuff.h"
#include "rawlib/decoders/input_copy.h"
#include "rawlib/decoders/tile_threads.h"
#include "rawlib/makernotes/byte_order_guard.h"

namespace {

// Where the first format keeps its keys.
constexpr long long kKeyArea = 200896;
constexpr long long kKeyBlock = 164600;

// The ARW 1 code table: (code length << 8) | difference length.
constexpr unsigned short kArwCodes[18] = {0xF11, 0xF10, 0xE0F, 0xD0E, 0xC0D, 0xB0C,
                                          0xA0B, 0x90A, 0x809, 0x708, 0x607, 0x506,
                                          0x405, 0x304, 0x303, 0x300, 0x202, 0x201};
constexpr int kArwTableBits = 15;
// Differences decoded after one refill: the refill leaves at least
// kArwGroupBits pending, room for two codes of the difference table's
// window with their difference bits.
constexpr int kArwGroup = 2;
constexpr int kArwGroupBits = 56;
// Columns decoded into a strip before they are copied into the image.
constexpr int kArwStripColumns = 8;

// Bytes read past a row's last ARW 2 block: its last delta reads two
// bytes from its 16th on, or, when both extremes name the same pixel and
// fifteen pixels take deltas, from its 17th on. They are zeros past the
// data.
constexpr unsigned kArw2Spare = 2;

// One decoded ARW 2 block: 16 pixels and the shift of its deltas.
struct arw2_block_t {
  unsigned pix[16];
  int shift;
};

// Decodes the 16-byte block at dp (16 + kArw2Spare readable bytes) in the mode
// of the low four option bits.
void arw2_decode(const Corvid& c, const unsigned char* dp, unsigned mode, arw2_block_t& out) {
  const unsigned v = c.sget4(dp);
  const unsigned max = v & 0x7FF, min = (v >> 11) & 0x7FF;
  const unsigned imax = (v >> 22) & 0x0F, imin = (v >> 26) & 0x0F;
  const int spread = (int)max - (int)min;  // below 0 when min is the larger
  int sh = 0;
  while (sh < 4 && (0x80 << sh) <= spread) sh++;
  out.shift = sh;
  const bool normal = mode == 0 || (mode & 8);
  int bit = 30;
  for (unsigned i = 0; i < 16; i++) {
    unsigned p;
    if (i == imax || i == imin) {
      const unsigned extreme = i == imax ? max : min;
      p = (normal || (mode & 1)) ? extreme : 0;
    } else {
      const unsigned delta = (c.sget2(dp + (bit >> 3)) >> (bit & 7)) & 0x7F;
      bit += 7;
      if (!normal && (mode & 1)) {
        p = 0;
      } else if (normal || (mode & 2)) {
        p = (delta << sh) + min;
        if (p & 0x7800) p = 0x7FF;
      } else {  // mode 4
        p = delta << sh;
        if (p & 0x3800) p = 0x7FF;
      }
    }
    out.pix[i] = p;
  }
}

// The same decode in the normal mode of a little-endian file (every ARW 2),
// without a test per pixel: the block is one little-endian 128-bit number
// whose deltas lie at fixed places from bit 30 on, 7 bits each, taken in
// turn by the pixels that are neither extreme. When both extremes name the
// same pixel, fifteen pixels take deltas and the last one's bits are the
// low seven of the byte after the block.
void arw2_decode_le(const unsigned char* dp, arw2_block_t& out) {
  const uint64_t lo = corvid_bits::load_le64(dp), hi = corvid_bits::load_le64(dp + 8);
  const unsigned max = lo & 0x7FF, min = (lo >> 11) & 0x7FF;
  const unsigned imax = (lo >> 22) & 0x0F, imin = (lo >> 26) & 0x0F;
  const int spread = (int)max - (int)min;
  const int sh = (spread >= 0x80) + (spread >= 0x100) + (spread >= 0x200) + (spread >= 0x400);
  out.shift = sh;
  // Each delta as the pixel will have it. A slot past the block's deltas
  // is read only for a pixel that is an extreme, and then replaced.
  unsigned p[16];
  auto delta = [&](int bit) {
    const uint64_t from = bit >= 64       ? hi >> (bit - 64)
                          : bit + 7 <= 64 ? lo >> bit
                                          : lo >> bit | hi << (64 - bit);
    return (unsigned)from & 0x7F;
  };
  for (int k = 0; k < 14; k++) {
    const unsigned v = (delta(30 + 7 * k) << sh) + min;
    p[k] = v & 0x7800 ? 0x7FF : v;
  }
  p[14] = imax == imin ? std::min(((dp[16] & 0x7Fu) << sh) + min, 0x7FFu) : 0;
  p[15] = 0;
  // Pixel i takes the delta after those of the pixels before it that are
  // not extremes; the extremes are put in place afterwards, the maximum
  // last.
  for (unsigned i = 0; i < 16; i++) out.pix[i] = p[i - (imax < i) - (imin < i && imin != imax)];
  out.pix[imin] = min;
  out.pix[imax] = max;
}

}  // namespace

void Corvid::sony_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  require_raw_size("Sony SRF");
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned key;
  {
    corvid_byte_order_guard keep(unpacker_data.byte_order);
    in->seek(kKeyArea, SEEK_SET);
    const int b = in->get_char();
    if (b >= 0) in->seek(4LL * b - 1, SEEK_CUR);
    unpacker_data.byte_order = 0x4D4D;
    const unsigned key1 = get4();
    unsigned char head[40] = {};
    in->seek(kKeyBlock, SEEK_SET);
    in->read(head, 1, sizeof head);  // a missing key block deciphers zeros
    unsigned words[10];
    std::memcpy(words, head, sizeof head);
    sony_decrypt(words, 10, 1, (int)key1);
    std::memcpy(head, words, sizeof head);
    key = corvid_sget4_static(0x4949, head + 22);
  }
  in->seek(unpacker_data.data_offset, SEEK_SET);
  const unsigned width = S.raw_width;
  for (unsigned row = 0; row < S.raw_height; row++) {
    checkCancel();
    unsigned short* pixel = imgdata.raw.raw_image + (size_t)row * width;
    read_or_derror(pixel, 2, width);
    sony_decrypt(reinterpret_cast<unsigned*>(pixel), (int)(width / 2), row == 0, (int)key);
    corvid_swab(pixel, (size_t)width * 2);
    for (unsigned col = 0; col < width; col++)
      if (pixel[col] >> 14) derror("Sony SRF: value past 14 bits");
  }
  imgdata.color.maximum = 0x3FF0;
}

void Corvid::sony_arw_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  require_raw_size("ARW");
  std::vector<unsigned short> huff(2 + (1u << kArwTableBits), 0);
  huff[0] = kArwTableBits;
  size_t n = 0;
  for (unsigned short code : kArwCodes)
    for (unsigned k = 32768u >> (code >> 8); k--;) huff[++n] = code;
  unpacker_data.ff_stuffing = 0;
  getbithuff(-1, nullptr);
  const int raw_width = S.raw_width, raw_height = S.raw_height;
  // The differences come from the fast form of the bit reader while the
  // data last, the rest from the byte-at-a-time reader (the same values).
  const unsigned dng = imgdata.identity.dng_version;
  corvid_diff_table table;
  table.build(huff.data(), !dng || dng > 0x0100FFFF);
  const corvid_diff_table::view hot = table.hot();
  corvid_session_loop loop(*this);
  corvid_fast_bits b = loop.begin();
  int sum = 0;
  unsigned short* const raw = imgdata.raw.raw_image;
  const int kept = std::min<int>(S.height, raw_height);
  // The even rows of a column top to bottom, then the odd ones; with an odd
  // number of rows the odd ones are not decoded.
  const int passes = raw_height & 1 ? 1 : 2;
  // The columns are decoded into a narrow strip, which stays in the
  // processor's nearest cache, and copied into the image a strip at a time:
  // a column written straight into the image touches a new cache line for
  // every sample.
  std::vector<unsigned short> strip((size_t)raw_height * kArwStripColumns);
  for (int col = raw_width - 1; col >= 0; col--) {
    checkCancel();
    const int base = col & ~(kArwStripColumns - 1);
    for (int first = 0; first < passes; first++) {
      unsigned short* out = strip.data() + (size_t)first * kArwStripColumns + (col - base);
      int row = first;
      while (row < raw_height) {
        // One refill for a group of differences, so that whether a code
        // needs one is not a guess per code.
        if (!b.ready(kArwGroupBits)) b = loop.refill(b, kArwGroupBits);
        for (int j = 0; j < kArwGroup && row < raw_height; j++, row += 2, out += 2 * kArwStripColumns) {
          int d;
          if (!(b.count >= 32 && b.diff(hot, d))) d = loop.diff(b, hot);
          sum += d;
          if (sum >> 12) b = loop.error(b, "ARW: running sum past 12 bits");
          *out = (unsigned short)sum;
        }
      }
    }
    if (col == base) {
      // Rows below the visible area are decoded but not kept.
      const int n = std::min(kArwStripColumns, raw_width - base);
      const unsigned short* from = strip.data();
      unsigned short* to = raw + base;
      if (n == kArwStripColumns)
        for (int row = 0; row < kept; row++, from += kArwStripColumns, to += raw_width)
          std::memcpy(to, from, sizeof(unsigned short) * kArwStripColumns);
      else
        for (int row = 0; row < kept; row++, from += kArwStripColumns, to += raw_width)
          std::copy(from, from + n, to);
    }
  }
  loop.finish(b);
  // What is never stored is cleared: the odd rows when the row count is
  // odd (they are not decoded) and the rows below the visible height.
  if (raw_height & 1)
    for (int row = 1; row < kept; row += 2) std::fill_n(raw + (size_t)row * raw_width, raw_width, 0);
  zero_raw_rows((unsigned)kept);
}

namespace {

// What an ARW 2 row needs besides its bytes.
struct arw2_params_t {
  const Corvid* c;
  unsigned raw_width;
  unsigned mode;  // the low four option bits
  bool map;       // the quantisation-step map
  bool le_normal;  // the normal mode of a little-endian file
  const unsigned short* curve;
  long long black;  // the black level plus the posterisation threshold
  unsigned black_level;
};

// One ARW 2 row from its raw_width bytes at data (kArw2Spare more bytes
// readable) into out. Blocks cover every column only when the width is a
// multiple of 32; otherwise the row is cleared first.
void arw2_row(const arw2_params_t& P, const unsigned char* data, unsigned short* out) {
  const unsigned raw_width = P.raw_width;
  if (raw_width % 32) std::memset(out, 0, raw_width * sizeof *out);
  if (raw_width < 31) return;
  const unsigned short* curve = P.curve;
  const unsigned char* dp = data;
  arw2_block_t b;
  for (unsigned start = 0; start < raw_width - 30; dp += 16) {
    if (P.le_normal)
      arw2_decode_le(dp, b);
    else
      arw2_decode(*P.c, dp, P.mode, b);
    if (!P.map)
      for (unsigned i = 0; i < 16; i++) out[start + 2 * i] = curve[2 * b.pix[i]];
    else
      for (unsigned i = 0; i < 16; i++) {
        // The quantisation step of the pixel's value instead of the value.
        const unsigned p = b.pix[i], u = curve[2 * p];
        const unsigned t = p < 1001 ? 2u : (unsigned)(u - curve[2 * p - 2]);
        unsigned short v = 0;
        if (P.black < (long long)u) {
          const unsigned above = u - P.black_level;
          const unsigned q = (t << b.shift) * 1000u;
          // A pixel at the black level has no room left: the largest step.
          v = (unsigned short)(above ? std::min(q / above, 10000u) : (q ? 10000u : 0u));
        }
        out[start + 2 * i] = v;
      }
    start += 32;
    start -= (start & 1) ? 1 : 31;
  }
}

}  // namespace

void Corvid::sony_arw2_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  require_raw_size("ARW2");
  const unsigned raw_width = S.raw_width;
  const arw2_params_t P{this,
                        raw_width,
                        imgdata.options.specials & 0x0F,
                        (imgdata.options.specials & 8) != 0,
                        unpacker_data.byte_order == 0x4949 &&
                            ((imgdata.options.specials & 0x0F) == 0 || (imgdata.options.specials & 8)),
                        imgdata.color.curve,
                        (long long)imgdata.color.black + imgdata.options.sony_arw2_posterization_threshold,
                        imgdata.color.black};
  // Rows past the visible height are not stored.
  zero_raw_rows(S.height);
  const unsigned rows = std::min<unsigned>(S.height, S.raw_height);
  Corvid_abstract_datastream* in = internal_data.input;
  // The rows the data hold whole decode on the decoding threads, straight
  // from the stream's memory when it lends it, else from one read of them
  // all (a row whose spare bytes lie past the data from a copy); the rest
  // in order below.
  unsigned row = 0;
  const long long at = in->tell();
  long long available = 0;
  const unsigned char* lent = in->bytes_in_place(at, &available);
  corvid_input_copy_t copy;
  if (!lent && rows) {
    const long long left = std::max(0LL, in->size() - at);
    const size_t bytes = (size_t)std::min<long long>((long long)rows * raw_width, left);
    copy = corvid_copy_input(in, at, bytes, corvid_tile_threads(imgdata.options.dng_tile_threads));
    in->seek(at, SEEK_SET);
    lent = copy.block.get();
    available = lent ? copy.available : 0;
  }
  if (lent && rows) {
    const unsigned whole = (unsigned)std::min<long long>(rows, available / raw_width);
    corvid_for_each_unit((int)whole, corvid_tile_threads(imgdata.options.dng_tile_threads), [&](int r) {
      checkCancel();
      const unsigned char* data = lent + (size_t)r * raw_width;
      thread_local std::vector<unsigned char> spare;
      if ((long long)(r + 1) * raw_width + kArw2Spare > available) {
        spare.assign(data, data + raw_width);
        spare.resize(raw_width + kArw2Spare, 0);
        data = spare.data();
      }
      arw2_row(P, data, imgdata.raw.raw_image + (size_t)r * raw_width);
    });
    row = whole;
    in->seek(at + (long long)whole * raw_width, SEEK_SET);
    if (whole) decoder_scratch->threaded_decodes++;
  }
  corvid_block<unsigned char> row_block(*this, raw_width + kArw2Spare, corvid_uncleared);
  unsigned char* data = row_block.get();
  std::memset(data, 0, raw_width + kArw2Spare);
  for (; row < rows; row++) {
    checkCancel();
    // A row cut short by the end of the data decodes as zeros and counts.
    const int got = in->read(data, 1, raw_width);
    if (got < (int)raw_width) {
      const unsigned have = got > 0 ? (unsigned)got : 0;
      std::memset(data + have, 0, raw_width - have);
      derror("ARW2: row cut short by the end of the file");
    }
    arw2_row(P, data, imgdata.raw.raw_image + (size_t)row * raw_width);
  }
  if (P.map) imgdata.color.maximum = 10000;
}

void Corvid::sony_ljpeg_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const long long tile_width = unpacker_data.tile_width, tile_length = unpacker_data.tile_length;
  require_raw_size("Sony lossless JPEG");
  if (tile_width <= 0 || tile_length <= 0)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Sony lossless JPEG: tile size %lldx%lld", tile_width,
                tile_length);
  const bool tiled = tile_length < INT_MAX;
  const long long raw_width = S.raw_width, raw_height = S.raw_height;
  // A frame fills its tile from the tile's corner in blocks of 2 x 2. One
  // larger than its tile, or wider than the image, describes no tile of the
  // image: its rows below the image would be left out, but every column of
  // the rows above them decoded, so that it would cost what its header
  // claims rather than what the image holds.
  const long long frame_columns = std::min(tile_width, raw_width + (raw_width & 1));
  const long long frame_rows = tile_length;
  // A tile that cannot be read leaves the rest of the image cleared.
  zero_raw_rows(0);
  unsigned short* raw = imgdata.raw.raw_image;
  Corvid_abstract_datastream* in = internal_data.input;
  long long row = 0, col = 0;
  bool first = true;
  while (row < raw_height) {
    checkCancel();
    const long long tile_entry = in->tell();
    long long at = tile_entry;
    if (tiled) in->seek(at = get4(), SEEK_SET);
    jhead jh;
    if (!ljpeg_start(&jh, 0)) {
      if (first)
        corvid_fail(in->eof() ? CORVID_EXC_END_OF_DATA : CORVID_EXC_CORRUPT_DATA, at,
                    "Sony lossless JPEG: first tile has no frame");
      derror("Sony lossless JPEG: tile has no frame", at);  // the remaining tiles stay cleared
      return;
    }
    corvid_jhead_guard_t end{this, &jh};
    if (jh.components != 4)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, at, "Sony lossless JPEG: tile of %d components, not 4",
                  jh.components);
    if (2LL * jh.line_width > frame_columns || 2LL * jh.lines > frame_rows) {
      const char* why = "Sony lossless JPEG: frame of %dx%d blocks larger than its tile";
      if (first) corvid_fail(CORVID_EXC_CORRUPT_DATA, at, why, jh.line_width, jh.lines);
      derrorf(at, why, jh.line_width, jh.lines);  // the remaining tiles stay cleared
      return;
    }
    first = false;
    for (int jrow = 0; jrow < jh.lines; jrow++) {
      const long long r = row + 2LL * jrow;
      // Rows below the image are dropped; the next tile seeks to its own start.
      if (r >= raw_height) break;
      checkCancel();
      const unsigned short* rp = ljpeg_row(jrow, &jh);
      for (int j = 0; j < jh.line_width; j++, rp += 4) {
        const long long c = col + 2LL * j;
        for (int k = 0; k < 4; k++) {
          const long long rr = r + (k >> 1), cc = c + (k & 1);
          if (rr < raw_height && cc < raw_width) raw[rr * raw_width + cc] = rp[k];
        }
      }
    }
    in->seek(tile_entry + 4, SEEK_SET);
    col += tile_width;
    if (col >= raw_width) {
      col = 0;
      row += tile_length;
    }
  }
}

void Corvid::sony_arq_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  if (imgdata.identity.filters || imgdata.identity.colors < 3)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Sony ARQ: not a full-colour image");
  require_raw_size("Sony ARQ");
  unsigned short(*pixel)[4] = reinterpret_cast<unsigned short(*)[4]>(imgdata.raw.raw_image);
  const size_t count = (size_t)S.raw_height * S.raw_width;
  read_shorts_cleared(pixel[0], (unsigned)(count * 4));
  internal_data.input->seek(-2, SEEK_CUR);
  if (imgdata.options.options & 4) return;
  const unsigned maximum = imgdata.color.maximum;
  for (int row = 0; row < S.raw_height; row++) {
    unsigned short(*p)[4] = pixel + (size_t)row * S.raw_width;
    for (int col = 0; col < S.raw_width; col++) {
      std::swap(p[col][2], p[col][3]);
      const unsigned top = std::max(std::max(p[col][0], p[col][1]), std::max(p[col][2], p[col][3]));
      if (top > maximum && is_visible(row, col)) derror("Sony ARQ: value above the maximum");
    }
  }
}
