// Panasonic RW2 loaders of the block-coded encodings: the 14-pixel delta
// blocks and the 16-byte groups of encoding 5, read through the rotated
// 16 KiB block reader; and the 16-byte pages of encodings 6 and 7.
//
// The delta blocks and the groups of encoding 5 decode block by block on the
// decoding threads wherever the blocks are whole and the rows hold whole
// delta groups (as cameras write them); from the first place where that
// does not hold, or where a visible value is out of range, the block reader
// goes on in order, so odd data decode and report exactly as in order.
#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/scratch.h"
#include "rawlib/decoders/input_copy.h"
#include "rawlib/decoders/tile_threads.h"

namespace {

constexpr int kPanaBlock = 0x4000;
constexpr size_t kGroupsPerBlock = kPanaBlock / 16;

// Encoding-5 groups: 16 bytes give 9 values of 14 bits or 10 of 12 bits.
template <class Byte>
void unpack_group14(const Byte* b, unsigned short* v) {
  v[0] = (unsigned short)((b[1] & 0x3F) << 8 | b[0]);
  v[1] = (unsigned short)(b[1] >> 6 | b[2] << 2 | (b[3] & 0x0F) << 10);
  v[2] = (unsigned short)(b[3] >> 4 | b[4] << 4 | (b[5] & 3) << 12);
  v[3] = (unsigned short)(((b[5] >> 2) & 0x3F) | b[6] << 6);
  v[4] = (unsigned short)((b[8] & 0x3F) << 8 | b[7]);
  v[5] = (unsigned short)(b[8] >> 6 | b[9] << 2 | (b[10] & 0x0F) << 10);
  v[6] = (unsigned short)(b[10] >> 4 | b[11] << 4 | (b[12] & 3) << 12);
  v[7] = (unsigned short)(((b[12] >> 2) & 0x3F) | b[13] << 6);
  v[8] = (unsigned short)((b[15] & 0x3F) << 8 | b[14]);
}

template <class Byte>
void unpack_group12(const Byte* b, unsigned short* v) {
  for (int k = 0; k < 4; k++) {
    v[2 * k] = (unsigned short)((b[3 * k + 1] & 0x0F) << 8 | b[3 * k]);
    v[2 * k + 1] = (unsigned short)(b[3 * k + 2] << 4 | b[3 * k + 1] >> 4);
  }
  v[8] = (unsigned short)((b[13] & 0x0F) << 8 | b[12]);
  v[9] = (unsigned short)(b[14] << 4 | b[13] >> 4);
}

// The pages of the delta blocks and of C6: each 16-byte page read from the
// top bit of its little-endian 128-bit number down.
using page_reader = corvid_bits::msb_bits<corvid_bits::page_bytes>;

// The 128 bits of one whole delta group as a page reader takes them: from
// the top bit of the little-endian 128-bit number of its 16 bytes down.
// Held in two words, so a read is a shift or two, not a refill.
class group_bits {
 public:
  explicit group_bits(const unsigned char* b)
      : hi_(corvid_bits::load_le64(b + 8)), lo_(corvid_bits::load_le64(b)) {}
  // The next n bits (1 to 8).
  uint32_t operator()(int n) {
    const uint32_t v = (uint32_t)(hi_ >> (64 - n));
    hi_ = hi_ << n | lo_ >> (64 - n);
    lo_ <<= n;
    return v;
  }

 private:
  uint64_t hi_, lo_;
};

// One value of a delta group after its parity's first non-zero value: j,
// the next 8 bits, scaled by the group's shift, replaces the low bits of
// the prediction (when j is not zero).
inline int delta_step(int pred, int j, int sh) {
  int v = pred - (0x80 << sh);
  if (v < 0 || sh == 4) v &= (1 << sh) - 1;
  return j ? v + (j << sh) : pred;
}

// One delta group of `pixels` (at most 14) read from `bits` (the block
// reader's reads, or a page reader's: the same bits in the same order);
// store(i, value) takes each pixel as it is decoded. A whole group takes
// 128 bits whatever its data: 14 values of 8 bits, four 2-bit shifts and,
// for each parity, one 4-bit low part (at its first non-zero value, else
// at its last pixel). So whole groups fill the 16-byte chunks of a block
// one for one.
template <class Bits, class Store>
inline void delta_group(Bits&& bits, int pixels, Store&& store) {
  int pred[2] = {0, 0}, nonz[2] = {0, 0}, sh = 0;
  for (int i = 0; i < pixels; i++) {
    const int p = i & 1;
    if (i % 3 == 2) sh = 4 >> (3 - (int)bits(2));
    if (nonz[p])
      pred[p] = delta_step(pred[p], (int)bits(8), sh);
    else if ((nonz[p] = (int)bits(8)) || i > 11)
      pred[p] = nonz[p] << 4 | (int)bits(4);
    store(i, (unsigned short)pred[p]);
  }
}

// The bits of a whole delta group at fixed places: `width` bits from bit
// `at` on, counted from the top bit of the group's little-endian 128-bit
// number down (the order the page reader takes them in).
template <int at, int width>
inline int group_field(uint64_t hi, uint64_t lo) {
  static_assert(at >= 0 && width > 0 && width <= 8 && at + width <= 128, "field inside the group");
  constexpr uint64_t mask = (1u << width) - 1;
  if constexpr (at + width <= 64)
    return (int)(hi >> (64 - at - width) & mask);
  else if constexpr (at >= 64)
    return (int)(lo >> (128 - at - width) & mask);
  else
    return (int)((hi << (at + width - 64) | lo >> (128 - at - width)) & mask);
}

// A whole delta group whose two first values are not zero, as nearly every
// group of a picture is: then every field lies at a fixed place (the two
// first values with their low parts, then a 2-bit shift before every third
// value), so the group is cut by fixed shifts, with no test per value.
// Decodes as delta_group does; returns false, writing nothing, for a group
// that does not have that form.
inline bool delta_group_fixed(const unsigned char* b, unsigned short* out) {
  const uint64_t hi = corvid_bits::load_le64(b + 8), lo = corvid_bits::load_le64(b);
  const int first0 = group_field<0, 8>(hi, lo), first1 = group_field<12, 8>(hi, lo);
  if (!first0 || !first1) return false;
  int pred0 = first0 << 4 | group_field<8, 4>(hi, lo);
  int pred1 = first1 << 4 | group_field<20, 4>(hi, lo);
  out[0] = (unsigned short)pred0;
  out[1] = (unsigned short)pred1;
  // Values 2 to 13 in four runs of three, each after its 2-bit shift code:
  // a run takes 26 bits from bit 24 + 26k on.
  auto run = [&](auto at, int i) {
    constexpr int a = decltype(at)::value;
    const int sh = 4 >> (3 - group_field<a, 2>(hi, lo));
    int* p0 = (i & 1) ? &pred1 : &pred0;
    int* p1 = (i & 1) ? &pred0 : &pred1;
    *p0 = delta_step(*p0, group_field<a + 2, 8>(hi, lo), sh);
    out[i] = (unsigned short)*p0;
    *p1 = delta_step(*p1, group_field<a + 10, 8>(hi, lo), sh);
    out[i + 1] = (unsigned short)*p1;
    *p0 = delta_step(*p0, group_field<a + 18, 8>(hi, lo), sh);
    out[i + 2] = (unsigned short)*p0;
  };
  run(std::integral_constant<int, 24>(), 2);
  run(std::integral_constant<int, 50>(), 5);
  run(std::integral_constant<int, 76>(), 8);
  run(std::integral_constant<int, 102>(), 11);
  return true;
}

// Block b of the data as the block reader holds it: its first 16384 - k
// bytes from offset k on, its last k bytes in front.
void rotate_block(const unsigned char* block, unsigned k, unsigned char* out) {
  std::memcpy(out + k, block, kPanaBlock - k);
  std::memcpy(out, block + kPanaBlock - k, k);
}

// Where the groups of a classic loader land: `per_row` groups a row of
// `step` columns each.
struct pana_groups_t {
  size_t count = 0;
  size_t per_row = 0;
  int step = 0;
  size_t row(size_t g) const { return g / per_row; }
  int col(size_t g) const { return (int)(g % per_row) * step; }
};

// Decodes the groups of the blocks the data hold whole, block by block on
// the decoding threads: group g is the 16 bytes at 16 x (g mod 1024) of
// block g / 1024 as the block reader holds it. decode(block, g0, g1) decodes
// groups g0 to g1 - 1 from the block's bytes and returns the first of them
// that the block reader in order would not decode the same way from those
// bytes alone (g1 when none). Returns the first group left to the block
// reader in order: that group, or the first group of a block the data end
// inside. The stream and the block reader then stand where the reader in
// order has them before that group.
template <class Decode>
size_t pana_blocks_threaded(Corvid& c, const pana_groups_t& groups, int position_step, Decode decode) {
  Corvid_abstract_datastream* in = c.internal_data.input;
  const unsigned k = c.unpacker_data.load_flags;
  const long long at = in->tell();
  const size_t blocks = (groups.count + kGroupsPerBlock - 1) / kGroupsPerBlock;
  long long available = 0;
  const unsigned char* data = in->bytes_in_place(at, &available);
  corvid_input_copy_t copy;
  if (!data) {
    // A stream that cannot lend its bytes reads the whole blocks at once.
    const long long left = std::max(0LL, in->size() - at);
    const size_t bytes = std::min<size_t>(blocks, (size_t)(left / kPanaBlock)) * kPanaBlock;
    copy = corvid_copy_input(in, at, bytes, corvid_tile_threads(c.imgdata.options.dng_tile_threads));
    in->seek(at, SEEK_SET);
    data = copy.block.get();
    available = data ? copy.available : 0;
  }
  const size_t whole = std::min<size_t>(blocks, (size_t)(available / kPanaBlock));
  std::vector<size_t> stop(whole);
  corvid_for_each_unit((int)whole, corvid_tile_threads(c.imgdata.options.dng_tile_threads), [&](int b) {
    c.checkCancel();
    const unsigned char* block = data + (size_t)b * kPanaBlock;
    thread_local std::vector<unsigned char> rotated;
    if (k) {
      rotated.resize(kPanaBlock);
      rotate_block(block, k, rotated.data());
      block = rotated.data();
    }
    const size_t g0 = (size_t)b * kGroupsPerBlock;
    stop[(size_t)b] = decode(block, g0, std::min(groups.count, g0 + kGroupsPerBlock));
  });
  size_t first = std::min(groups.count, whole * kGroupsPerBlock);
  for (size_t b = 0; b < whole; b++)
    if (stop[b] < std::min(groups.count, (b + 1) * kGroupsPerBlock)) {
      first = stop[b];
      break;
    }
  if (first == groups.count) {
    in->seek(at + (long long)blocks * kPanaBlock, SEEK_SET);
    return first;
  }
  // The block reader takes over at the start of group `first`.
  corvid_decoder_scratch_t& s = *c.decoder_scratch;
  const size_t b = first / kGroupsPerBlock, g = first % kGroupsPerBlock;
  if (g == 0) {
    // It reads block b next; a block cut short keeps the bytes of the one
    // before where the data end.
    if (b) rotate_block(data + (b - 1) * kPanaBlock, k, s.pana_buffer);
    s.pana_position = 0;
    in->seek(at + (long long)b * kPanaBlock, SEEK_SET);
  } else {
    rotate_block(data + b * kPanaBlock, k, s.pana_buffer);
    s.pana_position = (int)(((long long)g * position_step) & 0x1FFFF);
    in->seek(at + (long long)(b + 1) * kPanaBlock, SEEK_SET);
  }
  return first;
}

}  // namespace

// One C6 page at a time from a block of memory.
class pana_cs6_page_decoder {
 public:
  unsigned values[18];
  unsigned offset;
  unsigned size;
  unsigned char next_value;
  const unsigned char* data;

  pana_cs6_page_decoder(const unsigned char* block, unsigned length)
      : values(), offset(0), size(length), next_value(0), data(block) {}

  // 14-bit layout: 2 pixels of 14 bits, 3 groups of a code and 3 x 10 bits.
  void read_page() {
    page_reader p(corvid_bits::byte_span(take_page(), 16));
    int n = 0;
    auto next = [&](int width) { values[n++] = p.get(width); };
    next(14);
    next(14);
    for (int g = 0; g < 3; g++) {
      next(2);
      for (int i = 0; i < 3; i++) next(10);
    }
  }
  // 12-bit layout: 2 pixels of 12 bits, 4 groups of a code and 3 x 8 bits.
  void read_page12() {
    page_reader p(corvid_bits::byte_span(take_page(), 16));
    int n = 0;
    auto next = [&](int width) { values[n++] = p.get(width); };
    next(12);
    next(12);
    for (int g = 0; g < 4; g++) {
      next(2);
      for (int i = 0; i < 3; i++) next(8);
    }
  }
  unsigned next() { return next_value < 18 ? values[next_value++] : 0; }

 private:
  const unsigned char* take_page() {
    if (!data || offset > size || size - offset < 16)
      corvid_fail(CORVID_EXC_END_OF_DATA, -1, "Panasonic CS6: page at %u past the end of its block", offset);
    const unsigned char* page = data + offset;
    offset += 16;
    next_value = 0;
    return page;
  }
};

namespace {

// Constants of one C6 layout.
struct cs6_layout_t {
  int pixels;
  unsigned threshold_base, offset_limit, upper_bound, above_bound;
};
constexpr cs6_layout_t kCs6Layout14{11, 512, 8192, 65535, 16383};
constexpr cs6_layout_t kCs6Layout12{14, 128, 2048, 16383, 4095};

void decode_cs6_page(pana_cs6_page_decoder& page, const cs6_layout_t& L, bool twelve,
                     unsigned short* out) {
  if (twelve)
    page.read_page12();
  else
    page.read_page();
  unsigned anchor[2] = {0, 0}, previous[2] = {0, 0};
  unsigned scale = 0, threshold = 0;
  for (int i = 0; i < L.pixels; i++) {
    if (i % 3 == 2) {
      const unsigned code = page.next();
      const unsigned sh = code == 3 ? 4 : code;
      scale = 1u << sh;
      threshold = L.threshold_base << sh;
    }
    const unsigned v = page.next();
    const int p = i & 1;
    unsigned value;
    if (!anchor[p]) {
      anchor[p] = v;
      if (v) previous[p] = v;
      value = previous[p];
    } else {
      value = v * scale;
      if (threshold < L.offset_limit && previous[p] > threshold) value += previous[p] - threshold;
      previous[p] = value;
    }
    const int stored = (int)value - 15;
    out[i] = stored < 0 ? 0
                        : (unsigned)stored > L.upper_bound ? (unsigned short)L.above_bound
                                                           : (unsigned short)stored;
  }
}

// Rows in blocks of 16, each block one read of whole rows of 16-byte pages.
template <typename PageFn>
void load_page_rows(Corvid* c, unsigned char* block, size_t row_bytes, unsigned pages,
                    unsigned per_page, PageFn page_fn) {
  const corvid_image_sizes_t& S = c->imgdata.sizes;
  for (unsigned row0 = 0; row0 < S.raw_height; row0 += 16) {
    const unsigned rows = S.raw_height - row0 < 16 ? S.raw_height - row0 : 16;
    Corvid_abstract_datastream* in = c->internal_data.input;
    const long long at = in->tell();
    const int got = in->read(block, row_bytes, rows);
    if (got < (int)rows)
      corvid_fail(CORVID_EXC_END_OF_DATA, at, "Panasonic pages: rows from %u cut short", row0);
    for (unsigned r = 0; r < rows; r++) {
      unsigned short* dest = c->imgdata.raw.raw_image + (size_t)(row0 + r) * S.raw_width;
      for (unsigned k = 0; k < pages; k++)
        page_fn(block + r * row_bytes + 16 * k, (unsigned)(block + r * row_bytes + 16 * k - block),
                dest + k * per_page);
    }
  }
}

}  // namespace

unsigned Corvid::pana_data(int nbits, unsigned* bytes) {
  corvid_decoder_scratch_t& s = *decoder_scratch;
  if (!nbits && !bytes) {
    s.pana_position = 0;
    return 0;
  }
  if (!s.pana_position) {
    const unsigned k = unpacker_data.load_flags;
    if (k > 0x3FFF)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Panasonic: block split at %u, past the block", k);
    Corvid_abstract_datastream* in = internal_data.input;
    // A block cut by the end of the data keeps its old bytes; the short
    // read is reported.
    const int first = in->read(s.pana_buffer + k, 1, kPanaBlock - k);
    const int second = k ? in->read(s.pana_buffer, 1, k) : 0;
    if (first < (int)(kPanaBlock - k) || second < (int)k) derror("Panasonic: block cut short");
  }
  if (unpacker_data.pana_encoding == 5 && bytes) {
    for (int i = 0; i < 16; i++) bytes[i] = s.pana_buffer[(s.pana_position + i) & 0x3FFF];
    s.pana_position = (s.pana_position + 16) & 0x3FFF;
    return 0;
  }
  s.pana_position = (s.pana_position - nbits) & 0x1FFFF;
  const int byte = (s.pana_position >> 3) ^ 0x3FF0;
  const unsigned word = s.pana_buffer[byte] | s.pana_buffer[byte + 1] << 8;
  return (word >> (s.pana_position & 7)) & ~((~0u) << nbits);
}

namespace {

// The delta blocks in order through the block reader, from the group at
// row0, col0 on (a group starts every 14 columns of a row, the last of a
// row may be cut). Each visible value above 4098 is a data error.
void delta_rows(Corvid& c, int row0, int col0) {
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  unsigned short* raw = c.imgdata.raw.raw_image;
  auto bits = [&c](int n) { return c.pana_data(n, nullptr); };
  for (int row = row0; row < S.raw_height; row++) {
    c.checkCancel();
    unsigned short* out = raw + (size_t)row * S.raw_width;
    for (int col = row == row0 ? col0 : 0; col < S.raw_width; col += 14)
      delta_group(bits, std::min(14, S.raw_width - col), [&](int i, unsigned short value) {
        out[col + i] = value;
        if (value > 4098 && col + i < S.width && row < S.height) c.derror("Panasonic: value above 4098");
      });
  }
}

// The groups of encoding 5 in order through the block reader, from the
// group at row0, col0 on. A group at the end of a row may run into the next
// row's first columns, which that row then writes again.
void groups5_rows(Corvid& c, int row0, int col0) {
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  unsigned short* raw = c.imgdata.raw.raw_image;
  const unsigned bits = c.unpacker_data.pana_bits;
  const int step = bits == 12 ? 10 : 9;
  const size_t total = (size_t)S.raw_width * S.raw_height;
  unsigned bytes[16];
  unsigned short v[10];
  for (int row = row0; row < S.raw_height; row++) {
    c.checkCancel();
    for (int col = row == row0 ? col0 : 0; col < S.raw_width; col += step) {
      c.pana_data(0, bytes);
      if (bits != 12 && bits != 14) continue;
      if (bits == 14)
        unpack_group14(bytes, v);
      else
        unpack_group12(bytes, v);
      const size_t at = (size_t)row * S.raw_width + col;
      for (int i = 0; i < step && at + i < total; i++) raw[at + i] = v[i];
    }
  }
}

}  // namespace

void Corvid::panasonic_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  unsigned short* raw = imgdata.raw.raw_image;
  if (unpacker_data.load_flags > 0x3FFF)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Panasonic: block split at %u, past the block",
                unpacker_data.load_flags);
  pana_data(0, nullptr);
  const int raw_width = S.raw_width;
  if (unpacker_data.pana_encoding == 5) {
    const unsigned bits = unpacker_data.pana_bits;
    const bool twelve = bits == 12;
    pana_groups_t groups;
    groups.step = twelve ? 10 : 9;
    groups.per_row = ((size_t)raw_width + groups.step - 1) / groups.step;
    groups.count = groups.per_row * S.raw_height;
    if (bits != 12 && bits != 14) {
      zero_raw_rows(0);  // nothing of them is stored
      groups5_rows(*this, 0, 0);
      return;
    }
    size_t first = 0;
    if (groups.count)
      first = pana_blocks_threaded(*this, groups, 16, [&](const unsigned char* block, size_t g0, size_t g1) {
        // Each group writes its own row only: what runs into the next row
        // is written there again anyway.
        unsigned short v[10];
        for (size_t g = g0; g < g1; g++) {
          const unsigned char* b = block + 16 * (g - g0);
          if (twelve)
            unpack_group12(b, v);
          else
            unpack_group14(b, v);
          const int col = groups.col(g);
          std::memcpy(raw + groups.row(g) * raw_width + col, v,
                      (size_t)std::min(groups.step, raw_width - col) * sizeof *v);
        }
        return g1;
      });
    if (first < groups.count) groups5_rows(*this, (int)groups.row(first), groups.col(first));
    return;
  }
  // Delta blocks: with rows of whole groups, group g is chunk g of the
  // data.
  size_t first = 0;
  pana_groups_t groups;
  groups.step = 14;
  groups.per_row = (size_t)raw_width / 14;
  groups.count = groups.per_row * S.raw_height;
  if (raw_width % 14 == 0 && groups.count) {
    first = pana_blocks_threaded(*this, groups, -128, [&](const unsigned char* block, size_t g0, size_t g1) {
      size_t row = groups.row(g0);
      int col = groups.col(g0);
      for (size_t g = g0; g < g1; g++) {
        // Visible values above 4098 are left to the block reader in order,
        // which reports them.
        const int visible = row < S.height ? std::max(0, std::min(14, S.width - col)) : 0;
        unsigned short* out = raw + row * raw_width + col;
        bool high = false;
        if (delta_group_fixed(block + 16 * (g - g0), out)) {
          for (int i = 0; i < visible; i++) high |= out[i] > 4098;
        } else {
          group_bits bits(block + 16 * (g - g0));
          delta_group(bits, 14, [&](int i, unsigned short value) {
            out[i] = value;
            high |= value > 4098 && i < visible;
          });
        }
        if (high) return g;
        if ((col += 14) == raw_width) {
          col = 0;
          row++;
        }
      }
      return g1;
    });
  }
  if (raw_width % 14)
    delta_rows(*this, 0, 0);
  else if (first < groups.count)
    delta_rows(*this, (int)groups.row(first), groups.col(first));
}

void Corvid::panasonicC6_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const bool twelve = unpacker_data.pana_bits == 12;
  const cs6_layout_t& L = twelve ? kCs6Layout12 : kCs6Layout14;
  const unsigned pages = S.raw_width / L.pixels;
  // Columns past the last whole page are not coded: they are cleared.
  if (S.raw_width % L.pixels) zero_raw_rows(0);
  if (!pages) return;
  const size_t row_bytes = 16 * (size_t)pages;
  std::vector<unsigned char> block;
  try {
    block.resize(row_bytes * 16);
  } catch (const std::bad_alloc&) {
    corvid_fail(CORVID_EXC_OUT_OF_MEMORY, -1, "Panasonic CS6: no memory for %zu bytes of pages",
                row_bytes * 16);
  }
  pana_cs6_page_decoder page(block.data(), (unsigned)block.size());
  load_page_rows(this, block.data(), row_bytes, pages, L.pixels,
                 [&](const unsigned char*, unsigned at, unsigned short* dest) {
                   page.offset = at;
                   decode_cs6_page(page, L, twelve, dest);
                 });
}

void Corvid::panasonicC7_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned bits = unpacker_data.pana_bits;
  const unsigned per_page = bits == 14 ? 9 : 10;
  const unsigned width = bits == 14 ? 14 : 12;
  const unsigned pages = S.raw_width / per_page;
  const bool store = bits == 12 || bits == 14;
  // Columns past the last whole page, and every column of a depth that is
  // not stored, are cleared.
  if (S.raw_width % per_page || !store) zero_raw_rows(0);
  if (!pages) return;
  const size_t row_bytes = 16 * (size_t)pages;
  corvid_block<unsigned char> block(*this, row_bytes * 16, corvid_uncleared);
  load_page_rows(this, block.get(), row_bytes, pages, per_page,
                 [&](const unsigned char* p, unsigned, unsigned short* dest) {
                   if (!store) return;
                   // The values from the page's lowest bit up.
                   corvid_bits::lsb_bits<corvid_bits::units> page(corvid_bits::byte_span(p, 16));
                   for (unsigned k = 0; k < per_page; k++) dest[k] = (unsigned short)page.get((int)width);
                 });
}
