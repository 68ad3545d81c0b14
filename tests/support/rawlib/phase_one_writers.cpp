/*
 * Encodes pixel values into several medium-format layouts by running the prediction a decoder
 * would run and writing what is left over. The bit-coded formats first collect a
 * most-significant-bit-first stream, then regroup it into 32-bit words, whose byte order depends
 * on the format. Predictors and code lengths are state shared with the reader: they must change at
 * the same points and in the same order on both sides, or the rest of the row decodes wrongly.
 */
#include "tests/support/rawlib/phase_one_writers.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "tests/support/rawlib/bit_writers.h"

namespace kmo::test {

void ByteSink::u16(uint32_t v) {
  if (little_) {
    u8((uint8_t)v);
    u8((uint8_t)(v >> 8));
  } else {
    u8((uint8_t)(v >> 8));
    u8((uint8_t)v);
  }
}

// The halves follow the same order as the bytes within them, so 0x11223344 is stored as 44 33 22
// 11 in a little-endian sink.
void ByteSink::u32(uint32_t v) {
  if (little_) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  } else {
    u16(v >> 16);
    u16(v & 0xFFFF);
  }
}

void ByteSink::f32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  u32(bits);
}

// Longer text is cut at size, and text that fills the field gets no terminating zero.
void ByteSink::text(const char* s, size_t size) {
  const size_t n = std::min(std::strlen(s), size);
  bytes.insert(bytes.end(), s, s + n);
  for (size_t i = n; i < size; i++) bytes.push_back(0);
}

// This overwrites four bytes in the sink's own order and does not grow the buffer, so they must
// have been written before.
void ByteSink::put_u32_at(size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) bytes[at + i] = (uint8_t)(little_ ? v >> (8 * i) : v >> (24 - 8 * i));
}

std::vector<uint16_t> p1_scramble(const std::vector<uint16_t>& values, int format, uint16_t key_a,
                                  uint16_t key_b) {
  std::vector<uint16_t> out = values;
  if (!format) return out;
  const uint16_t mask = format == 1 ? 0x5555 : 0x1354;
  // The two words of a pair trade the bits outside the mask, then each is combined with its key.
  // With mask 0x5555, the pair 0xFFFF and 0 becomes 0x5555 and 0xAAAA before the keys. The last
  // value of an odd count stays as it is.
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    const uint16_t w0 = values[i], w1 = values[i + 1];
    const uint16_t a = (uint16_t)((w0 & mask) | (w1 & ~mask));
    const uint16_t b = (uint16_t)((w1 & mask) | (w0 & ~mask));
    out[i] = a ^ key_a;
    out[i + 1] = b ^ key_b;
  }
  return out;
}

namespace {

// MSB-first bits as 32-bit words in the given byte order, with one spare
// word for the readers' look-ahead.
std::vector<uint8_t> words_of(MsbBitWriter& w, bool little) {
  w.flush(false);
  std::vector<uint8_t> b = w.bytes();
  // The size is rounded up to whole words and one zero word is added, so 5 bytes become 12.
  b.resize((b.size() + 3) / 4 * 4 + 4, 0);
  if (little)
    for (size_t i = 0; i < b.size(); i += 4) {
      std::swap(b[i], b[i + 3]);
      std::swap(b[i + 1], b[i + 2]);
    }
  return b;
}

// The position is what gets coded: half of it selects the number of leading zeros, its parity the
// final bit.
const int kLengths[10] = {8, 7, 6, 9, 11, 10, 5, 12, 14, 13};

// An n-bit field holds the difference plus 2^(n-1) - 1, so the range is lopsided: -15 to 16 for n
// = 5.
bool fits(int d, int n) { return d >= 1 - (1 << (n - 1)) && d <= (1 << (n - 1)); }

}  // namespace

P1Compressed p1_encode_c(const std::vector<uint16_t>& values, int width, int height, bool little) {
  P1Compressed out;
  // The lengths carry over from one row to the next, while the predictors restart at 0 in each
  // row.
  int len[2] = {14, 14};
  const int full = width & -8;
  for (int row = 0; row < height; row++) {
    const uint16_t* v = &values[(size_t)row * width];
    MsbBitWriter w;
    int pred[2] = {0, 0};
    for (int col = 0; col < width; col++) {
      if (col >= full) {
        len[0] = len[1] = 14;
      } else if ((col & 7) == 0) {
        for (int i = 0; i < 2; i++) {
          int best = 14;
          // The search takes the shortest length that holds all four differences of one channel in
          // the group, and stays at 14 if none up to 13 does. It works on a copy of the predictor,
          // which must not move before the pixels are written.
          for (int n = 5; n <= 13 && best == 14; n++) {
            bool ok = true;
            int p = pred[i];
            for (int j = col + i; j < col + 8; j += 2) {
              ok = ok && fits(v[j] - p, n);
              p = v[j];
            }
            if (ok) best = n;
          }
          // A single 1 bit keeps the channel's previous length.
          if (best == len[i]) {
            w.put(1, 1);
            continue;
          }
          // Length 9 is at position 3, so it is written as two zeros, a closing 1 and the parity
          // bit 1. Five zeros are the maximum and need no closing 1: length 14, at position 8, is
          // five zeros and a 0.
          int idx = 0;
          while (kLengths[idx] != best) idx++;
          const int j = idx / 2 + 1;
          w.put(0, j);
          if (j < 5) w.put(1, 1);
          w.put((uint32_t)(idx % 2), 1);
          len[i] = best;
        }
      }
      const int n = len[col & 1];
      int& p = pred[col & 1];
      // Length 14 stands for a literal value of 16 bits. For shorter lengths the offset makes the
      // field non-negative: with n = 5, -15 is written as 0 and 16 as 31.
      if (n == 14)
        w.put(v[col], 16);
      else
        w.put((uint32_t)(v[col] - p - 1 + (1 << (n - 1))), n);
      p = v[col];
    }
    out.row_offsets.push_back((uint32_t)out.data.size());
    const std::vector<uint8_t> b = words_of(w, little);
    out.data.insert(out.data.end(), b.begin(), b.end());
  }
  return out;
}

namespace {

struct SCode {
  uint32_t bits;
  int n;
};
// Absolute S lengths 0..9 after the prefix 00.
const SCode kSAbsolute[10] = {{0b00010, 5}, {0b010, 3}, {0b11, 2},   {0b10, 2},   {0b011, 3},
                              {0b0011, 4},  {0b0010, 4}, {0b00011, 5}, {0b00001, 5}, {0b00000, 5}};

// Whether every pixel of one channel of a group codes with length l and
// shift o; pred is advanced on success.
bool s_fits(const uint16_t* g, int ch, int s, int l, int o, int& pred) {
  // A shift above the length would make the count of dropped bits negative.
  if (l < o) return false;
  int p = pred;
  // With s = 2 and l = 3 the offset is 15, so differences from -15 to 16 are in range. With o = 0
  // only two bits are stored and three dropped, which leaves just -15, -7, 1 and 9 exact.
  const int k = 65535 >> (17 - s - l);
  for (int i = ch; i < 8; i += 2) {
    const int d = g[i] - p + k;
    if (d < 0 || (d & ((1 << (l - o)) - 1)) || (d >> (l - o)) >= (1 << (s + o))) return false;
    p = g[i];
  }
  pred = p;
  return true;
}

}  // namespace

std::vector<uint8_t> p1_encode_s_row(const std::vector<uint16_t>& row, int s) {
  const int width = (int)row.size();
  MsbBitWriter w;
  int len[2] = {0, 0}, pred[2] = {0, 0};
  int col = 0;
  for (int group = 0; group < width / 8; group++, col += 8) {
    const uint16_t* g = &row[col];
    // Length 9 means raw pixels. Starting best_raw at 3, above the possible 2, lets shift 0 win at
    // first, and later shifts replace it only if fewer channels stay raw.
    int best_o = 0, best_l[2] = {9, 9}, best_raw = 3;
    for (int o = 0; o < 4; o++) {
      int l[2] = {9, 9}, raw = 0;
      for (int ch = 0; ch < 2; ch++) {
        for (int cand = 0; cand <= 8; cand++) {
          int p = pred[ch];
          if (s_fits(g, ch, s, cand, o, p)) {
            l[ch] = cand;
            break;
          }
        }
        raw += l[ch] == 9;
      }
      if (raw < best_raw) {
        best_raw = raw;
        best_o = o;
        best_l[0] = l[0];
        best_l[1] = l[1];
      }
    }
    for (int ch = 0; ch < 2; ch++) {
      // A length that is unchanged or moves by one takes two bits. Other jumps take 00 and an
      // absolute code, so going from 0 to 9 writes seven zeros.
      const int d = best_l[ch] - len[ch];
      if (d == 0)
        w.put(0b10, 2);
      else if (d == -1)
        w.put(0b01, 2);
      else if (d == 1)
        w.put(0b11, 2);
      else {
        w.put(0, 2);
        w.put(kSAbsolute[best_l[ch]].bits, kSAbsolute[best_l[ch]].n);
      }
      len[ch] = best_l[ch];
    }
    if (best_o == 0)
      w.put(1, 1);
    else {
      w.put(0, 1);
      w.put((uint32_t)(best_o - 1), 2);
    }
    for (int i = 0; i < 8; i++) {
      const int ch = i & 1;
      if (len[ch] == 9) {
        // Raw pixels still update the predictor below, because the next group may return to
        // differences.
        w.put(g[i], 14);
      } else {
        const int k = 65535 >> (17 - s - len[ch]);
        w.put((uint32_t)((g[i] - pred[ch] + k) >> (len[ch] - best_o)), s + best_o);
      }
      pred[ch] = g[i];
    }
  }
  // Columns beyond the last full group of eight are written as plain 14-bit values.
  for (; col < width; col++) w.put(row[col], 14);
  w.flush(false);
  std::vector<uint8_t> bits = w.bytes();
  // The first two bytes share a word with s, so only the rest is padded to a multiple of four: 7
  // bytes become 2 + 8.
  bits.resize(bits.size() < 2 ? 2 : 2 + (bits.size() + 1) / 4 * 4, 0);
  // The first 16 stream bits sit in the low half of the first word.
  std::vector<uint8_t> out;
  auto put_word = [&](uint32_t v) {
    for (int i = 0; i < 4; i++) out.push_back((uint8_t)(v >> (8 * i)));
  };
  put_word((uint32_t)s << 16 | (uint32_t)bits[0] << 8 | bits[1]);
  for (size_t i = 2; i + 4 <= bits.size(); i += 4)
    put_word((uint32_t)bits[i] << 24 | (uint32_t)bits[i + 1] << 16 | (uint32_t)bits[i + 2] << 8 | bits[i + 3]);
  return out;
}

std::vector<uint8_t> hasselblad_encode(const std::vector<uint16_t>& samples, int width, int height,
                                       int n, int predictor, bool code_65535, unsigned start) {
  HuffmanDefinition def;
  def.counts[4] = 17;  // the lengths 0..16, five bits each
  for (int i = 0; i <= 16; i++) def.symbols.push_back((uint8_t)i);
  HuffmanWriter huff(def);

  std::vector<uint8_t> out = {0xFF, 0xD8};
  auto segment = [&](int marker, const std::vector<uint8_t>& body) {
    out.push_back(0xFF);
    out.push_back((uint8_t)marker);
    // A JPEG segment length counts its own two bytes, but not the marker.
    out.push_back((uint8_t)((body.size() + 2) >> 8));
    out.push_back((uint8_t)(body.size() + 2));
    out.insert(out.end(), body.begin(), body.end());
  };
  std::vector<uint8_t> dht = {0};
  const std::vector<uint8_t> table = def.bytes();
  dht.insert(dht.end(), table.begin(), table.end());
  segment(0xC4, dht);
  segment(0xC3, {16, (uint8_t)(height >> 8), (uint8_t)height, (uint8_t)(width >> 8), (uint8_t)width, 1, 1,
                 0x11, 0});
  out.push_back(0);  // the filler byte after a one-component frame header
  // The byte after the component's table selector is the predictor number.
  segment(0xDA, {1, 1, 0, (uint8_t)predictor, 0, 0});

  const int sh = n > 1 ? 1 : 0;
  // Pixels are coded in pairs, so an odd width writes one entry past the row, for which the span
  // leaves room. Three rows are kept in rotation, and (row + 1) % 3 is the slot of the row two
  // above.
  const size_t span = (size_t)width + 2;
  std::vector<int> back(span * 3, 0);
  MsbBitWriter w;
  std::vector<int> diff(2 * n);
  for (int row = 0; row < height; row++) {
    int* cur = &back[span * (row % 3)];
    const int* two_up = &back[span * ((row + 1) % 3)];
    for (int col = 0; col < width; col += 2) {
      for (int s = col; s < col + 2; s++) {
        int pred = col ? cur[s - 2] : (int)start;
        // Each value is halved before the subtraction, which matters for rounding: 100 and 99 give
        // 50 - 49 = 1, while half their difference would give 0.
        if (predictor == 11 && row > 1 && col > 0) pred += two_up[s] / 2 - two_up[s - 2] / 2;
        for (int c = 0; c < n; c++) {
          // With an odd width the last pixel is repeated to complete the pair.
          const int sc = s < width ? s : width - 1;
          const int target = samples[((size_t)row * width + sc) * n + c] << sh;
          diff[(s - col) * n + c] = target - pred;
          // The next component is predicted from this one, and the last component is what the row
          // keeps for later pixels.
          pred = target;
        }
        cur[s] = pred;
      }
      for (int i = 0; i < 2 * n; i += 2) {
        int lens[2];
        uint32_t codes[2];
        for (int j = 0; j < 2; j++) {
          const int d = diff[i + j];
          // Without this case -32768 would also get length 16, but with the bits 32767.
          if (code_65535 && d == -32768) {
            lens[j] = 16;
            codes[j] = 65535;
            continue;
          }
          const int a = std::abs(d);
          int l = 0;
          while ((1 << l) <= a) l++;
          if (l > 16) throw std::runtime_error("difference out of range");
          lens[j] = l;
          codes[j] = (uint32_t)(d > 0 ? d : d + (1 << l) - 1);
        }
        // Both lengths of a pair come before either one's bits, so these two loops cannot be
        // merged.
        for (int j = 0; j < 2; j++) huff.put(w, lens[j]);
        for (int j = 0; j < 2; j++)
          if (lens[j]) w.put(codes[j], lens[j]);
      }
    }
  }
  const std::vector<uint8_t> data = words_of(w, true);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace kmo::test
