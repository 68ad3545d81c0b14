// Panasonic RW2 loaders of the block-coded encodings: the 14-pixel delta
// blocks and the 16-byte groups of encoding 5, read through the rotated
// 16 KiB block reader; and the 16-byte pages of encodings 6 and 7.
#include <cstring>
#include <new>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/decoder_guards.h"
#include "rawlib/decoders/scratch.h"

namespace {

constexpr int kPanaBlock = 0x4000;

// Encoding-5 groups: 16 bytes give 9 values of 14 bits or 10 of 12 bits.
void unpack_group14(const unsigned* b, unsigned short* v) {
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

void unpack_group12(const unsigned* b, unsigned short* v) {
  for (int k = 0; k < 4; k++) {
    v[2 * k] = (unsigned short)((b[3 * k + 1] & 0x0F) << 8 | b[3 * k]);
    v[2 * k + 1] = (unsigned short)(b[3 * k + 2] << 4 | b[3 * k + 1] >> 4);
  }
  v[8] = (unsigned short)((b[13] & 0x0F) << 8 | b[12]);
  v[9] = (unsigned short)(b[14] << 4 | b[13] >> 4);
}

// A 16-byte page as one little-endian 128-bit number.
struct page_bits_t {
  unsigned long long lo, hi;
  explicit page_bits_t(const unsigned char* p) : lo(0), hi(0) {
    for (int i = 7; i >= 0; i--) {
      lo = lo << 8 | p[i];
      hi = hi << 8 | p[8 + i];
    }
  }
  // `width` bits (at most 32) starting at bit `low`.
  unsigned field(int low, int width) const {
    unsigned long long v;
    if (low >= 64)
      v = hi >> (low - 64);
    else if (low == 0)
      v = lo;
    else
      v = lo >> low | hi << (64 - low);
    return (unsigned)(v & ((1ULL << width) - 1));
  }
};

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
    const page_bits_t p(take_page());
    int pos = 128, n = 0;
    auto next = [&](int width) { pos -= width; values[n++] = p.field(pos, width); };
    next(14);
    next(14);
    for (int g = 0; g < 3; g++) {
      next(2);
      for (int i = 0; i < 3; i++) next(10);
    }
  }
  // 12-bit layout: 2 pixels of 12 bits, 4 groups of a code and 3 x 8 bits.
  void read_page12() {
    const page_bits_t p(take_page());
    int pos = 128, n = 0;
    auto next = [&](int width) { pos -= width; values[n++] = p.field(pos, width); };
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

void Corvid::panasonic_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  unsigned short* raw = imgdata.raw.raw_image;
  if (unpacker_data.load_flags > 0x3FFF)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Panasonic: block split at %u, past the block",
                unpacker_data.load_flags);
  pana_data(0, nullptr);
  if (unpacker_data.pana_encoding == 5) {
    const unsigned bits = unpacker_data.pana_bits;
    const int step = bits == 12 ? 10 : 9;
    const size_t total = (size_t)S.raw_width * S.raw_height;
    if (bits != 12 && bits != 14) zero_raw_rows(0);  // nothing of them is stored
    unsigned bytes[16];
    unsigned short v[10];
    for (int row = 0; row < S.raw_height; row++) {
      checkCancel();
      for (int col = 0; col < S.raw_width; col += step) {
        pana_data(0, bytes);
        if (bits != 12 && bits != 14) continue;
        if (bits == 14)
          unpack_group14(bytes, v);
        else
          unpack_group12(bytes, v);
        const size_t at = (size_t)row * S.raw_width + col;
        for (int i = 0; i < step && at + i < total; i++) raw[at + i] = v[i];
      }
    }
    return;
  }
  int pred[2] = {0, 0}, nonz[2] = {0, 0}, sh = 0;
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    for (int col = 0; col < S.raw_width; col++) {
      const int i = col % 14, p = col & 1;
      if (!i) pred[0] = pred[1] = nonz[0] = nonz[1] = 0;
      if (i % 3 == 2) sh = 4 >> (3 - (int)pana_data(2, nullptr));
      if (nonz[p]) {
        const int j = (int)pana_data(8, nullptr);
        if (j) {
          int v = pred[p] - (0x80 << sh);
          if (v < 0 || sh == 4) v &= (1 << sh) - 1;
          pred[p] = v + (j << sh);
        }
      } else if ((nonz[p] = (int)pana_data(8, nullptr)) || i > 11) {
        pred[p] = nonz[p] << 4 | (int)pana_data(4, nullptr);
      }
      const unsigned short value = (unsigned short)pred[p];
      raw[(size_t)row * S.raw_width + col] = value;
      if (value > 4098 && col < S.width && row < S.height) derror("Panasonic: value above 4098");
    }
  }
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
  unsigned char* block = static_cast<unsigned char*>(malloc(row_bytes * 16));
  corvid_tracked_guard_t release{this, block};
  load_page_rows(this, block, row_bytes, pages, per_page,
                 [&](const unsigned char* p, unsigned, unsigned short* dest) {
                   if (!store) return;
                   const page_bits_t page(p);
                   for (unsigned k = 0; k < per_page; k++)
                     dest[k] = (unsigned short)page.field((int)(k * width), (int)width);
                 });
}
