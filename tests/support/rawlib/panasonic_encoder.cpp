/*
 * Writes Panasonic raw data from known or seeded values, so that a decoder's output can be
 * compared with what went in. C8 strips pass through a bit writer, while the page and block
 * formats each fill a 128-bit number and store it as 16 bytes. For C6, one field list feeds both
 * c6_page and c6_values, which gives the packed page and its expected pixels. delta_blocks works
 * the other way round: it draws random codes and records the values they decode to. Streams in
 * buffer order need rotate_blocks to reach file order.
 */
#include "tests/support/rawlib/panasonic_encoder.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/bit_readers.h"

namespace kmo::test::pana {

namespace {

// Bits written from the least significant bit of each byte on; a field's
// most significant bit first.
class LsbFirstBits {
 public:
  // The field's top bit goes to the lowest free bit: put(6, 3) on an empty writer sets bits 0 and
  // 1, giving the byte 0x03.
  void put(uint32_t value, int nbits) {
    for (int i = nbits - 1; i >= 0; i--) {
      if (pos_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1) bytes_.back() |= (uint8_t)(1u << (pos_ % 8));
      pos_++;
    }
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
};


// A 128-bit little-endian number filled from its most significant bit down
// (or at given bit positions), stored as 16 bytes.
struct Bits128 {
  uint64_t lo = 0, hi = 0;
  // Bits are only ORed in, so fields must not overlap, and low + width must stay within 128. Bits
  // of v above width are ignored.
  void set(int low, int width, uint64_t v) {
    for (int i = 0; i < width; i++)
      if ((v >> i) & 1) {
        // Bit 70, for example, is bit 6 of hi.
        const int b = low + i;
        (b < 64 ? lo : hi) |= 1ULL << (b & 63);
      }
  }
  std::array<uint8_t, 16> bytes() const {
    std::array<uint8_t, 16> out{};
    for (int i = 0; i < 8; i++) {
      out[i] = (uint8_t)(lo >> (8 * i));
      out[8 + i] = (uint8_t)(hi >> (8 * i));
    }
    return out;
  }
};

// Two full pixels, then groups of a 2-bit code and three short pixels. The 12-bit layout fills 24
// + 4 * 26 = 128 bits; the 14-bit one takes 28 + 3 * 32 = 124 and leaves the lowest four bits
// zero.
std::vector<int> c6_widths(bool twelve) {
  std::vector<int> w = twelve ? std::vector<int>{12, 12} : std::vector<int>{14, 14};
  for (int g = 0; g < (twelve ? 4 : 3); g++) {
    w.push_back(2);
    for (int i = 0; i < 3; i++) w.push_back(twelve ? 8 : 10);
  }
  return w;
}

}  // namespace

// Each code is the previous one plus 1, shifted left when the length grows, which keeps the set
// prefix-free. The five 3-bit codes are 000 to 100, so the first 4-bit code is 101 shifted to
// 1010.
C8Codes c8_default_codes() {
  static const int kLengths[17] = {3, 3, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9};
  C8Codes c;
  unsigned code = 0;
  int len = kLengths[0];
  for (int i = 0; i < 17; i++) {
    if (i) {
      code++;
      code <<= kLengths[i] - len;
      len = kLengths[i];
    }
    c.length[i] = (uint16_t)len;
    c.value[i] = (uint16_t)code;
  }
  return c;
}

// Each strip has its own bit stream and predictors. Rows and columns are taken in pairs, so height
// and strip widths should be even, and the widths together must not exceed `width`.
C8Image encode_c8(const std::vector<uint16_t>& values, int width, int height,
                  const std::vector<int>& strip_widths, const C8Codes& codes, uint16_t max_value,
                  std::array<uint16_t, 4> initial, size_t lead) {
  C8Image out;
  out.file.assign(lead, 0);
  pana8_tags_t& t = out.tags;
  t.tag3B = max_value;
  for (int k = 0; k < 4; k++) t.initial[k] = initial[k];
  for (int i = 0; i < 17; i++) {
    t.tag40a[i] = codes.length[i];
    t.tag40b[i] = codes.value[i];
    t.tag41[i] = codes.shift[i];
  }
  t.stripe_count = (unsigned short)strip_widths.size();
  // Positions 0 and 1 are the upper row of a quad, 2 and 3 the lower, so the left column is coded
  // before the right.
  static const int kOrder[4] = {0, 2, 1, 3};
  int left = 0;
  for (size_t s = 0; s < strip_widths.size(); s++) {
    const int sw = strip_widths[s];
    LsbFirstBits bits;
    int pred[4], first[4];
    for (int k = 0; k < 4; k++) first[k] = initial[k];
    for (int p = 0; p < height / 2; p++) {
      // A row pair starts from the first quad of the pair above it, not from the last quad coded;
      // the first pair starts from `initial`.
      std::copy(first, first + 4, pred);
      for (int q = 0; q < sw / 2; q++) {
        int quad[4];
        for (int pos : kOrder) {
          const int v = values[(size_t)(2 * p + pos / 2) * width + left + 2 * q + pos % 2];
          if (v > max_value) throw std::runtime_error("C8 value above max_value");
          quad[pos] = v;
          const int diff = v - pred[pos];
          const int c = corvid_bit_length((unsigned)std::abs(diff));
          bits.put(codes.value[c], codes.length[c]);
          // A negative difference is stored with an offset that clears its top bit, which tells
          // the sign: for c = 3, +5 is written as 101 and -5 as -5 + 7 = 2, or 010. A zero
          // difference is the code alone.
          if (c) bits.put((uint32_t)(diff > 0 ? diff : diff + (1 << c) - 1), c);
        }
        std::copy(quad, quad + 4, pred);
        if (q == 0) std::copy(quad, quad + 4, first);
      }
    }
    std::vector<uint8_t>& data = bits.bytes();
    data.resize((data.size() + 7) / 8 * 8 + 16, 0);  // a full window past the last value
    t.stripe_offsets[s] = (long long)out.file.size();
    t.stripe_left[s] = (unsigned short)left;
    // This size is counted in bits, padding included.
    t.stripe_compressed_size[s] = (unsigned)(data.size() * 8);
    t.stripe_width[s] = (unsigned short)sw;
    t.stripe_height[s] = (unsigned short)height;
    out.file.insert(out.file.end(), data.begin(), data.end());
    left += sw;
  }
  return out;
}

// Fields go from bit 127 downwards; absent ones become zero.
std::array<uint8_t, 16> c6_page(bool twelve, const std::vector<unsigned>& fields) {
  const std::vector<int> widths = c6_widths(twelve);
  Bits128 b;
  int pos = 128;
  for (size_t i = 0; i < widths.size(); i++) {
    pos -= widths[i];
    b.set(pos, widths[i], i < fields.size() ? fields[i] & ((1u << widths[i]) - 1) : 0);
  }
  return b.bytes();
}

// Computes the expected pixels on its own, without unpacking the page. `fields` must be complete,
// as the reads are not bounded by its size.
std::vector<uint16_t> c6_values(bool twelve, const std::vector<unsigned>& fields) {
  const int pixels = twelve ? 14 : 11;
  const unsigned base = twelve ? 128 : 512, limit = twelve ? 2048 : 8192;
  const unsigned upper = twelve ? 16383 : 65535, above = twelve ? 4095 : 16383;
  std::vector<uint16_t> out;
  unsigned anchor[2] = {0, 0}, prev[2] = {0, 0}, scale = 0, thr = 0;
  size_t f = 0;
  for (int i = 0; i < pixels; i++) {
    if (i % 3 == 2) {
      const unsigned code = fields[f++];
      // Codes 0, 1, 2, 3 shift by 0, 1, 2, 4. Code 3 brings thr up to limit, which turns the
      // predictor term off below.
      const unsigned sh = code == 3 ? 4 : code;
      scale = 1u << sh;
      thr = base << sh;
    }
    const unsigned v = fields[f++];
    const int p = i & 1;
    unsigned value;
    // The first non-zero value of each parity is taken unscaled; until then zeros pass through and
    // the next pixel of that parity is tried.
    if (!anchor[p]) {
      anchor[p] = v;
      if (v) prev[p] = v;
      value = prev[p];
    } else {
      // In the 14-bit layout with code 0, v = 20 and prev = 1000 give 20 + (1000 - 512) = 508,
      // stored as 493 after the 15 is taken off. prev keeps the 508.
      value = v * scale + (thr < limit && prev[p] > thr ? prev[p] - thr : 0);
      prev[p] = value;
    }
    const int stored = (int)value - 15;
    out.push_back(stored < 0 ? 0 : (unsigned)stored > upper ? (uint16_t)above : (uint16_t)stored);
  }
  return out;
}

std::vector<unsigned> c6_random_fields(bool twelve, unsigned seed) {
  std::mt19937 rng(seed);
  const std::vector<int> widths = c6_widths(twelve);
  std::vector<unsigned> f;
  for (size_t i = 0; i < widths.size(); i++) {
    const unsigned mask = (1u << widths[i]) - 1;
    unsigned v = rng() & mask;
    // A zero here would make a later short pixel the unscaled start of its parity.
    if (i < 2 && !v) v = 1;
    f.push_back(v);
  }
  return f;
}

// The first value takes the lowest bits, unlike a C6 page. Nine 14-bit values use 126 bits and ten
// 12-bit values 120; the rest stay zero.
std::array<uint8_t, 16> c7_page(int bits, const std::vector<uint16_t>& values) {
  Bits128 b;
  const int n = bits == 14 ? 9 : 10;
  for (int k = 0; k < n && k < (int)values.size(); k++) b.set(k * bits, bits, values[k]);
  return b.bytes();
}

// Within each block, buffer byte k comes first in the file and the bytes before it move to the
// end. Input is padded with zeros to whole blocks, and k must not exceed 0x4000.
std::vector<uint8_t> rotate_blocks(const std::vector<uint8_t>& buffer_order, unsigned k) {
  const size_t block = 0x4000;
  std::vector<uint8_t> in = buffer_order;
  in.resize((in.size() + block - 1) / block * block, 0);
  std::vector<uint8_t> out(in.size(), 0);
  for (size_t b0 = 0; b0 < in.size(); b0 += block)
    for (size_t b = 0; b < block; b++) out[b0 + (b + block - k) % block] = in[b0 + b];
  return out;
}

std::vector<uint8_t> delta_blocks(int width, int height, unsigned seed,
                                  std::vector<uint16_t>& values) {
  if (width % 14) throw std::runtime_error("delta blocks need a width multiple of 14");
  std::mt19937 rng(seed);
  values.assign((size_t)width * height, 0);
  std::vector<uint8_t> out;
  for (int row = 0; row < height; row++)
    for (int b0 = 0; b0 < width; b0 += 14) {
      Bits128 bits;
      // Two 12-bit values, four 2-bit codes and twelve 8-bit deltas use up exactly 128 bits.
      int pos = 128;
      auto put = [&](unsigned v, int n) {
        pos -= n;
        bits.set(pos, n, v);
      };
      int pred[2] = {0, 0}, sh = 0;
      for (int i = 0; i < 14; i++) {
        const int p = i & 1;
        if (i % 3 == 2) {
          const unsigned t = rng() & 3;
          put(t, 2);
          // t = 0, 1, 2, 3 gives shifts 0, 1, 2, 4.
          sh = 4 >> (3 - t);
        }
        int v;
        if (i < 2) {
          v = 16 + (int)(rng() % 4080);
          put((unsigned)v >> 4, 8);
          put((unsigned)v & 15, 4);
        } else {
          // With pred 1000 and sh 2 the base is 1000 - 512 = 488, so j = 10 gives 528. A negative
          // base, or shift 4, keeps only the low sh bits.
          int base = pred[p] - (0x80 << sh);
          if (base < 0 || sh == 4) base &= (1 << sh) - 1;
          // Bounds j to its 8 bits and the result to 4095. j = 0 is a case of its own that repeats
          // the predictor.
          const int jmax = std::min(255, (4095 - base) >> sh);
          const int j = jmax < 1 || rng() % 8 == 0 ? 0 : 1 + (int)(rng() % (unsigned)jmax);
          put((unsigned)j, 8);
          v = j ? base + (j << sh) : pred[p];
        }
        pred[p] = v;
        values[(size_t)row * width + b0 + i] = (uint16_t)v;
      }
      const std::array<uint8_t, 16> bytes = bits.bytes();
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
  return out;
}

// Every row starts a new group: 20 values of 14 bits take three groups, 48 bytes, the last holding
// two values.
std::vector<uint8_t> encoding5_groups(const std::vector<uint16_t>& values, int width, int height,
                                      int bits) {
  const int step = bits == 12 ? 10 : 9;
  std::vector<uint8_t> out;
  for (int row = 0; row < height; row++)
    for (int col = 0; col < width; col += step) {
      Bits128 b;
      for (int i = 0; i < step; i++)
        if (col + i < width) b.set(i * bits, bits, values[(size_t)row * width + col + i]);
      const std::array<uint8_t, 16> bytes = b.bytes();
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
  return out;
}

}  // namespace kmo::test::pana
