// Nikon compressed NEF data (Huffman-coded differences with two running
// predictors per row pair, mapped through the linearisation curve of the
// maker note), packed 12-bit YCbCr pairs and film-scanner rows.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/getbithuff.h"
#include "rawlib/decoders/input_copy.h"
#include "rawlib/decoders/nikon_parallel.h"
#include "rawlib/decoders/nikon_tables.h"
#include "rawlib/decoders/tile_threads.h"

namespace {

constexpr long long kSplitRowAt = 562;   // split row inside the block
constexpr long long kLongHeader = 2110;  // extra header of versions 'I' and 'X'

// The version bytes at the start of the linearisation block.
struct nikon_curve_version_t {
  int ver0, ver1;
  bool lossless() const { return ver0 == 0x46; }
  bool long_header() const { return ver0 == 0x49 || ver1 == 0x58; }
  // Lossy data whose block carries a split row (and, for the curve, points
  // spread over the whole range).
  bool spread() const { return ver0 == 0x44 && (ver1 == 0x20 || ver1 == 0x40); }
};

// Seeks to the block, reads the version bytes and skips the long header.
nikon_curve_version_t nikon_curve_header(Corvid& c) {
  Corvid_abstract_datastream* in = c.internal_data.input;
  in->seek(c.unpacker_data.meta_offset, SEEK_SET);
  nikon_curve_version_t v;
  v.ver0 = in->get_char();
  v.ver1 = in->get_char();
  if (v.long_header()) in->seek(kLongHeader, SEEK_CUR);
  return v;
}

// 2^bits kept to 15 bits (16-bit and wider samples give 0).
unsigned nikon_value_range(int bits) { return bits >= 0 && bits < 15 ? 1u << bits : 0u; }

inline int nikon_difference(Corvid& c, unsigned symbol) {
  const int len = (int)(symbol & 15), shl = (int)(symbol >> 4);
  return nikon_difference_of(len > shl ? (int)corvid_getbithuff(c, len - shl, nullptr) : 0, len, shl);
}

// The tracked look-up table of one tree, released on every exit, and the
// table that reads a code and its difference in one step.
struct nikon_table_holder_t {
  explicit nikon_table_holder_t(Corvid* c) : corvid(c) {}
  Corvid* corvid;
  corvid_block<unsigned short> block;
  unsigned short* table = nullptr;
  corvid_pair_table pairs;
  void build(int tree) {
    table = nullptr;
    block.reset();
    block = corvid_block<unsigned short>::adopt(*corvid, corvid->make_decoder(nikon_tree[tree]));
    table = block.get();
    nikon_build_pairs(table, pairs);
  }
};

// A divisor from an as-shot multiplier; tiny, negative or NaN ones give 1.
float nikon_divisor(float multiplier) { return multiplier > 0.001f ? multiplier : 1.f; }

// Truncates a non-negative float into 0..65535.
unsigned short nikon_clamp16(float v) {
  if (!(v > 0.f)) return 0;
  if (v >= 65535.f) return 65535;
  return (unsigned short)v;
}

}  // namespace

void Corvid::nikon_read_curve() {
  const nikon_curve_version_t v = nikon_curve_header(*this);
  unsigned short predictors[4];
  for (unsigned short& p : predictors) p = get2();
  unsigned max = nikon_value_range(unpacker_data.sample_bits);
  const unsigned n = get2();
  unsigned step = n >= 2 ? max / (n - 1) : max;
  if (v.lossless()) return;
  unsigned short* curve = imgdata.color.curve;
  if (v.ver0 == 0x44 && ((v.ver1 == 0x20 && step > 0) || (v.ver1 == 0x40 && step > 3))) {
    if (v.ver1 == 0x40) {
      step /= 4;
      max /= 4;
    }
    // Points every `step` entries (never past max), linear in between.
    for (unsigned i = 0; i < n; i++) curve[i * step] = get2();
    for (unsigned i = 0; i < max; i++) {
      const unsigned r = i % step;
      curve[i] = (unsigned short)(((step - r) * curve[i - r] + r * curve[i - r + step]) / step);
    }
    return;
  }
  if (n <= 16385) read_shorts(curve, n);
}

bool Corvid::nikon_rows_on_threads(const nikon_tree_t& first, int next_tree, const unsigned short vpred[2][2],
                                   unsigned max, unsigned split) {
  const int threads = corvid_tile_threads(imgdata.options.dng_tile_threads);
  const corvid_image_sizes_t& S = imgdata.sizes;
  // Stuffed data, and a stream too small to be worth the threads, are the
  // row decoder's.
  if (threads < 2 || unpacker_data.ff_stuffing || (size_t)S.raw_width * S.height < (size_t)1 << 20) return false;
  Corvid_abstract_datastream* in = internal_data.input;
  const long long start = unpacker_data.data_offset;
  // The raw data's own bytes where their size is known: a stream that
  // needs more is the row decoder's.
  const long long most = unpacker_data.data_size > 0 ? unpacker_data.data_size : (long long)INT_MAX;
  long long available = 0;
  const unsigned char* data = in->bytes_in_place(start, &available);
  corvid_input_copy_t held;
  if (!data) {
    const long long want = std::min(in->size() - start, most);
    if (start < 0 || want <= 0) return false;
    held = corvid_copy_input(in, start, (size_t)want, threads);
    if (!held.block) return false;
    available = held.available;
    data = held.block.get();
  }
  const long long size = std::min(available, most);
  // The second tree's table only for the rows on threads; the row decoder
  // builds its own at the split row.
  nikon_table_holder_t next{this};
  if (split && split < S.height) next.build(next_tree);
  const nikon_tree_t trees[2] = {first, {next.table, &next.pairs}};
  nikon_rows_t rows;
  rows.width = S.raw_width;
  rows.height = S.height;
  std::memcpy(rows.vpred, vpred, sizeof rows.vpred);
  rows.max = max;
  rows.split = split;
  rows.curve = imgdata.color.curve;
  rows.out = imgdata.raw.raw_image;
  rows.pitch = S.raw_width;
  checkCancel();
  if (!nikon_decode_parallel(data, (size_t)size, trees, rows, threads)) return false;
  decoder_scratch->threaded_decodes++;
  return true;
}

void Corvid::nikon_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  if (!S.raw_width || !S.height) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "NEF: raw size of 0");
  const nikon_curve_version_t v = nikon_curve_header(*this);
  const int tree = 2 * v.lossless() + 3 * (unpacker_data.sample_bits == 14);
  unsigned short vpred[2][2], hpred[2];
  read_shorts(&vpred[0][0], 4);
  unsigned max = nikon_value_range(unpacker_data.sample_bits);
  unsigned split = 0, min = 0;
  Corvid_abstract_datastream* in = internal_data.input;
  if (v.spread()) {
    if (v.ver1 == 0x40) max /= 4;
    in->seek(unpacker_data.meta_offset + kSplitRowAt, SEEK_SET);
    split = get2();
  }
  const unsigned short* curve = imgdata.color.curve;
  while (max > 2 && curve[max - 2] == curve[max - 1]) max--;

  nikon_table_holder_t huff{this};
  huff.build(tree);
  if (nikon_rows_on_threads({huff.table, &huff.pairs}, tree + 1, vpred, max, split)) {
    zero_raw_rows(S.height);
    return;
  }
  in->seek(unpacker_data.data_offset, SEEK_SET);
  getbithuff(-1, nullptr);
  // The codes come from the fast form of the bit reader while the data
  // last, the rest from the byte-at-a-time reader (the same values).
  corvid_session_loop loop(*this);
  corvid_fast_bits b = loop.begin();
  for (unsigned row = 0; row < S.height; row++) {
    checkCancel();
    if (split && row == split) {
      huff.build(tree + 1);
      max += 32;
      min = 16;
    }
    const unsigned short* t = huff.table;
    const corvid_pair_table::view pairs = huff.pairs.hot();
    unsigned short* out = imgdata.raw.raw_image + (size_t)row * S.raw_width;
    for (unsigned col = 0; col < S.raw_width; col++) {
      if (!b.ready(32)) b = loop.refill(b, 32);
      unsigned symbol;
      uint32_t pair;
      int d;
      if (b.count >= 32 && b.pair(pairs, pair)) {
        d = corvid_pair_table::value(pair);
      } else if (b.count >= 32 && b.symbol(t, symbol)) {
        const int len = (int)(symbol & 15), shl = (int)(symbol >> 4);
        d = nikon_difference_of(len > shl ? (int)b.bits(len - shl) : 0, len, shl);
      } else {
        loop.hand_over(b);
        d = nikon_difference(*this, corvid_getbithuff(*this, t[0], t + 1));
        b = loop.resume();
      }
      unsigned short& h = hpred[col & 1];
      if (col < 2)
        h = vpred[row & 1][col] = (unsigned short)(vpred[row & 1][col] + d);
      else
        h = (unsigned short)(h + d);
      if ((unsigned short)(h + min) >= max) b = loop.error(b, "NEF: value outside the curve");
      const int value = std::min(std::max((int)(short)h, 0), 0x3FFF);
      out[col] = curve[value];
    }
  }
  loop.finish(b);
  // Rows below the image are not coded.
  zero_raw_rows(S.height);
}

void Corvid::nikon_yuv_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  if (!imgdata.image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "NEF: no output buffer");
  if (!S.raw_width || !S.raw_height) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "NEF: raw size of 0");
  float divisor[3];
  for (int c = 0; c < 3; c++) divisor[c] = nikon_divisor(imgdata.color.camera_multipliers[c]);
  const unsigned short* curve = imgdata.color.curve;
  // Six bytes for each pair of pixels, the last pair of an odd row included.
  std::vector<unsigned char> row_bytes((size_t)(S.raw_width + 1) / 2 * 6);
  for (unsigned row = 0; row < S.raw_height; row++) {
    checkCancel();
    read_or_derror(row_bytes.data(), 1, row_bytes.size());
    int yc[2] = {0, 0}, cb = 0, cr = 0;
    for (unsigned col = 0; col < S.raw_width; col++) {
      if (!(col & 1)) {
        unsigned long long bits = 0;
        const unsigned char* b = row_bytes.data() + (size_t)col * 3;
        for (int k = 5; k >= 0; k--) bits = bits << 8 | b[k];
        yc[0] = (int)(bits & 0xFFF);
        yc[1] = (int)(bits >> 12 & 0xFFF);
        cb = (int)(bits >> 24 & 0xFFF) - 2048;
        cr = (int)(bits >> 36 & 0xFFF) - 2048;
      }
      const float y = (float)yc[col & 1];
      const int rgb[3] = {(int)(y + 1.370705f * cr), (int)(y - 0.337633f * cb - 0.698001f * cr),
                          (int)(y + 1.732446f * cb)};
      unsigned short* pixel = imgdata.image[(size_t)row * S.width + col];
      for (int c = 0; c < 3; c++)
        pixel[c] = nikon_clamp16(curve[std::min(std::max(rgb[c], 0), 4095)] / divisor[c]);
    }
  }
}

void Corvid::nikon_coolscan_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const bool three = imgdata.identity.colors == 3;
  if (three ? !imgdata.image : !imgdata.raw.raw_image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "NEF: no output buffer");
  if (!S.width || !S.raw_height) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "NEF: raw size of 0");
  const int samples = three ? 3 : 1;
  const bool bytes = unpacker_data.sample_bits <= 8;
  const size_t count = (size_t)S.width * samples;
  std::vector<unsigned char> byte_row(bytes ? count : 0);
  std::vector<unsigned short> word_row(bytes ? 0 : count);
  // A gamma that is not a positive number would give no curve: linear then.
  const float gamma = imgdata.options.coolscan_nef_gamma;
  const double power = std::isfinite(gamma) && gamma > 0.f ? 1.0 / gamma : 1.0;
  gamma_curve(power, 0, 1, bytes ? 255 : 65535);
  const unsigned short* curve = imgdata.color.curve;
  const bool scale_8bit = unpacker_data.coolscan_mode == 2;
  internal_data.input->seek(unpacker_data.data_offset, SEEK_SET);
  for (unsigned row = 0; row < S.raw_height; row++) {
    if (bytes)
      read_or_derror(byte_row.data(), 1, count);
    else
      read_shorts_cleared(word_row.data(), (unsigned)count);
    auto value = [&](size_t i) -> unsigned short {
      const unsigned short v = curve[bytes ? byte_row[i] : word_row[i]];
      return scale_8bit ? (unsigned short)(v / 255.f) : v;
    };
    if (three) {
      for (unsigned col = 0; col < S.width; col++) {
        unsigned short* pixel = imgdata.image[(size_t)row * S.width + col];
        for (int c = 0; c < 3; c++) pixel[c] = value((size_t)col * 3 + c);
        pixel[3] = 0;
      }
    } else {
      unsigned short* out = imgdata.raw.raw_image + (size_t)row * S.raw_width;
      for (unsigned col = 0; col < S.width; col++) out[col] = value(col);
      if (S.raw_width > S.width) std::fill(out + S.width, out + S.raw_width, 0);
    }
  }
}
