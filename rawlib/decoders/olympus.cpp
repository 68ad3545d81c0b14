// Olympus ORF loaders: the 14-bit adaptive Golomb-style decoder whose
// parameters come from the maker note, and the classic adaptive decoder
// that option bit 25 selects.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/getbithuff.h"

namespace {

// Both decoders predict a pixel from samples two columns and two rows away, which belong to the
// same colour of a Bayer mosaic, so the first two rows and columns have start rules of their own.
// olympus_load_raw tests this bit and hands over to olympus14_load_raw when it is clear; the two
// share no tables, bit reader or adaptive state.
constexpr unsigned kClassicOlympusOption = 0x2000000;

// Bits of a value: 0 for 0, 1 for 1, 2 for 2 and 3, ..., 16 for 32768..65535.
const std::array<uint8_t, 65536>& bit_length_table() {
  static const std::array<uint8_t, 65536> table = [] {
    std::array<uint8_t, 65536> t{};
    // Halving drops one bit and v >> 1 is already filled in, so ascending order matters: t[5] =
    // t[2] + 1 = 3.
    for (unsigned v = 1; v < 65536; v++) t[v] = (uint8_t)(t[v >> 1] + 1);
    return t;
  }();
  return table;
}

// The stream's bytes in chunks of 64 KiB, for the family's MSB-first
// reader. A read past the end of the input is a data error (reported by the
// reader) that ends the decoding (checked once per pixel).
struct olympus_chunks_t {
  Corvid* corvid;
  std::vector<unsigned char> buffer = std::vector<unsigned char>(65536);

  // Each refill overwrites the one buffer, so pointers into the previous span are no longer good
  // for its bytes afterwards.
  static bool next(corvid_bits::byte_span& span, void* ctx) {
    olympus_chunks_t& self = *static_cast<olympus_chunks_t*>(ctx);
    const int got = self.corvid->internal_data.input->read(self.buffer.data(), 1, self.buffer.size());
    if (got <= 0) return false;
    span.p = self.buffer.data();
    span.end = span.p + got;
    return true;
  }
  // The context here is the Corvid object itself, while next gets the chunk structure; the two ctx
  // pointers are not interchangeable.
  static void report(void* ctx) { static_cast<Corvid*>(ctx)->derror("ORF: bit data end early"); }
};

// Turns the stream's own buffering off for the loader's call.
struct buffering_guard_t {
  Corvid_abstract_datastream* in;
  bool was_on;
  explicit buffering_guard_t(Corvid_abstract_datastream* s) : in(s), was_on(s->is_buffered()) {
    in->buffering_off();
  }
  // Runs on every way out of the scope, an exception included, and leaves a stream that came
  // unbuffered as it was.
  ~buffering_guard_t() {
    if (was_on) in->buffering_on();
  }
};

// The header: header_bytes bytes reading 1 as a big-endian number, then
// two zero bytes.
bool olympus14_header_ok(Corvid_abstract_datastream* in, int header_bytes) {
  if (header_bytes <= 0) return false;
  bool ok = true;
  for (int i = 0; i < header_bytes; i++) {
    const int b = in->get_char();
    ok = ok && b == (i == header_bytes - 1 ? 1 : 0);
  }
  return ok && in->get_char() == 0 && in->get_char() == 0;
}

// L, U and UL are the left, upper and upper-left neighbours. A UL outside their range picks the
// neighbour farther from it. Otherwise a step above T gives the gradient and a flat area the mean:
// L 100, U 120, UL 104 gives 116 with T = 8, but 110 with T = 32.
int64_t median_prediction(int64_t L, int64_t U, int64_t UL, int64_t T) {
  if (UL >= std::max(L, U)) return std::min(L, U);
  if (UL <= std::min(L, U)) return std::max(L, U);
  if (std::llabs(U - UL) > T || std::llabs(L - UL) > T) return L + U - UL;
  return (L + U) >> 1;
}

// The classic decoder's table for the high part: a 12-bit peek, entry =
// code length << 8 | symbol (the count of leading zeros, 12 consuming 12).
const std::array<unsigned short, 4096>& olympus_high_table() {
  static const std::array<unsigned short, 4096> table = [] {
    std::array<unsigned short, 4096> t{};
    // Twelve zero bits have no leading one to find, so the search for the top bit below would not
    // end properly on entry 0.
    t[0] = 12 << 8 | 12;
    for (unsigned i = 1; i < 4096; i++) {
      int p = 11;
      while (!(i >> p)) p--;
      // The code is the zeros and the one that ends them: i = 0x100 has its top bit at p = 8,
      // giving length 4 and symbol 3.
      t[i] = (unsigned short)((12 - p) << 8 | (11 - p));
    }
    return t;
  }();
  return table;
}

}  // namespace

void Corvid::olympus14_load_raw() {
  const corvid_olympus_makernotes_t& O = imgdata.makernotes.olympus;
  const corvid_image_sizes_t& S = imgdata.sizes;
  // Fields wider than the 16-bit reader serves are refused before any pixel.
  if (O.tail_bits > 16 || O.diff_mode > 16 || O.k_max > 16 || O.tail_bits < 0 || O.diff_mode < 0 ||
      O.k_max < 0)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "ORF: coding fields %d, %d, %d outside 0 to 16", O.tail_bits,
                O.diff_mode, O.k_max);
  Corvid_abstract_datastream* in = internal_data.input;
  buffering_guard_t buffering(in);
  const long long header_at = in->tell();
  if (!olympus14_header_ok(in, O.header_bytes))
    corvid_fail(CORVID_EXC_CORRUPT_DATA, header_at, "ORF: data header of %d bytes not valid", O.header_bytes);

  const std::array<uint8_t, 65536>& bit_length = bit_length_table();
  olympus_chunks_t chunks{this};
  corvid_bits::byte_span span;
  span.next = &olympus_chunks_t::next;
  span.ctx = &chunks;
  corvid_bits::end_of_data end{&olympus_chunks_t::report, this};
  corvid_bits::msb_bits<corvid_bits::be_bytes> bits(span, corvid_bits::be_bytes(), &end);
  const int tail = O.tail_bits;
  // The clamp keeps the shift defined and the result positive in 64 bits.
  const int64_t flat = 1LL << std::clamp(O.flat_shift, 0, 62);
  const int64_t run_reset = 1LL << std::clamp(O.run_reset_shift, 0, 62);
  const int unary = O.unary_max > 0 ? O.unary_max : 1;
  const int diff_shift = std::clamp(O.diff_shift, 0, 63);
  const unsigned limit = (unsigned)((1ULL << std::min<unsigned>(O.valid_bits, 63)) & 0xFFFF);
  const int64_t pred_init = O.pred_init;
  const unsigned W = S.raw_width;
  // One entry a column, but only col - 2 of the same row is read back, so nothing carries over
  // from the row above; the upper neighbours come from the raw image.
  std::vector<int64_t> run(W), mag(W), val(W), carry(W);
  unsigned short* raw = imgdata.raw.raw_image;

  for (unsigned row = 0; row < S.raw_height; row++) {
    checkCancel();
    unsigned short* line = raw + (size_t)row * W;
    const unsigned short* up = row >= 2 ? line - 2 * (size_t)W : nullptr;
    for (unsigned col = 0; col < W; col++) {
      const bool chain = col >= 2;
      int64_t r = 0;
      int k = O.k_base_short;
      if (chain) {
        // Counts the magnitudes in a row, two columns apart, that stay within run_reset; its
        // length chooses between the short and long parameters.
        r = mag[col - 2] > run_reset ? 0 : run[col - 2] + 1;
        const bool short_run = r < O.run_limit;
        const int base = short_run ? O.k_base_short : O.k_base_long;
        const int sub = short_run ? O.k_sub_short : O.k_sub_long;
        const int t = std::max((int)bit_length[mag[col - 2] & 0xFFFF] - sub, -1);
        // The floor of -1 makes base the smallest result. With a sub of 3, a last magnitude of 20
        // (5 bits) gives t = 2 and k = base + 3.
        k = base + t + 1;
      }
      // With k_max checked at the top, k stays within the 16 bits one read may ask for.
      k = std::max(std::min(k, O.k_max), 0);
      // The fields are read in stream order: sign, low difference bits, tail bits, unary part,
      // then the k low bits of the magnitude.
      const unsigned sign = bits.get(1);
      const int64_t R = bits.get(O.diff_mode);
      const unsigned V = bits.get(tail);
      int zeros = 0;
      int64_t high;
      // A full run of zeros is an escape: the high part follows as 15 - k plain bits and one more
      // bit is dropped. For k = 3 that is 12 bits, so m reaches at most 32767.
      if (bits.zeros_upto(unary, zeros)) {
        high = k < 15 ? bits.get(15 - k) : 0;
        bits.get(1);
      } else {
        high = zeros;
      }
      const int64_t m = high << k | bits.get(k);
      // A set sign maps m to -m - 1, so zero has one code only: m = 5 stands for 5 or -6.
      const int64_t x = sign ? -m - 1 : m;
      const int64_t pd = chain ? carry[col - 2] : 0;
      int64_t D, carried;
      if (O.diff_mode == 0) {
        D = x;
        carried = 0;
      } else if (O.diff_mode == 1) {
        D = R + 2 * (x + pd);
        carried = (D >> 1) + pd;
      } else {
        D = R + 4 * (x + pd);
        // With R = 3, x = 2 and pd = 1, D is 15 and carried is 3 + 1 + 6 = 10, before the shift
        // below.
        carried = (D >> 2) + pd + ((D >> 1) & ~int64_t(1));
      }
      carried = O.diff_shift == 15 ? 0 : carried >> diff_shift;
      const int64_t L = chain ? val[col - 2] : pred_init;
      // Stored samples include the tail bits, while val does not, so the upper neighbours are
      // shifted back to the scale of the prediction.
      const int64_t U = up ? up[col] >> tail : pred_init;
      const int64_t UL = up && chain ? up[col - 2] >> tail : pred_init;
      const int64_t value = median_prediction(L, U, UL, flat) + D;
      // The tail bits are added unpredicted: value 500 with tail 2 and V 3 is stored as 2003. The
      // unsigned cast keeps the shift of a negative value defined.
      const unsigned short stored = (unsigned short)(((uint64_t)value << tail) + V);
      if (bits.past_end()) corvid_fail(CORVID_EXC_END_OF_DATA, in->tell(), "ORF row %u: data end early", row);
      line[col] = stored;
      if (stored > limit && col >= S.width) derror("ORF: value above the limit");
      // The carried chains stay 32-bit values (wrapping), so hostile data
      // cannot make them grow without bound.
      mag[col] = m;
      run[col] = r;
      val[col] = (int32_t)(uint32_t)value;
      carry[col] = (int32_t)(uint32_t)carried;
    }
  }
}

void Corvid::olympus_load_raw() {
  if (!(imgdata.options.options & kClassicOlympusOption)) return olympus14_load_raw();
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned short* huff = olympus_high_table().data();
  unsigned short* raw = imgdata.raw.raw_image;
  const unsigned W = S.raw_width;
  // Columns past the visible width and rows past its height are not stored.
  if (S.width < S.raw_width || S.height < S.raw_height) zero_raw_rows(0);
  internal_data.input->seek(7, SEEK_CUR);
  corvid_getbithuff(*this, -1, nullptr);
  for (unsigned row = 0; row < S.height && row < S.raw_height; row++) {
    checkCancel();
    // Each row starts afresh, with one set for even and one for odd columns: the last magnitude, a
    // running bias of the differences, and the count of successive magnitudes up to 16.
    int state[2][3] = {};
    unsigned short* line = raw + (size_t)row * W;
    const unsigned short* up = row >= 2 ? line - 2 * (size_t)W : nullptr;
    for (unsigned col = 0; col < W; col++) {
      int* s = state[col & 1];
      const int lt = s[2] < 3 ? 2 : 0;
      // A last magnitude of 200 has just reset the count, so lt = 2 and nbits grows from 4 to 6,
      // where 200 >> 8 is 0. The 16-bit cast in the loop holds nbits to 14 at most.
      int nbits = 2 + lt;
      while ((unsigned short)s[0] >> (nbits + lt)) nbits++;
      const int b = (int)corvid_getbithuff(*this, 3, nullptr);
      const int sign = b & 4 ? -1 : 0;
      const int low = b & 3;
      int high = (int)corvid_getbithuff(*this, 12, huff);
      // Symbol 12 is the escape: with nbits = 4 it reads 12 bits and drops the lowest, leaving 11
      // high bits above the 4 low ones.
      if (high == 12) high = (int)(corvid_getbithuff(*this, 16 - nbits, nullptr) >> 1);
      s[0] = (int)((unsigned)high << nbits | corvid_getbithuff(*this, nbits, nullptr));
      const int diff = (s[0] ^ sign) + s[1];
      // The bias follows the differences slowly: diff 40 with a bias of 8 gives 128 >> 5 = 4.
      s[1] = (diff * 3 + s[1]) >> 5;
      s[2] = s[0] > 16 ? 0 : s[2] + 1;
      // Skipped only after its bits are read and the state updated, since the next row's codes
      // follow directly in the stream.
      if (col >= S.width) continue;
      int pred;
      if (row < 2 && col < 2) {
        pred = 0;
      } else if (row < 2) {
        pred = line[col - 2];
      } else if (col < 2) {
        pred = up[col];
      } else {
        const int w = line[col - 2], n = up[col], nw = up[col - 2];
        // When nw lies strictly between w and n, a step above 32 takes the gradient (w 100, nw
        // 120, n 180 gives 160) and smaller steps the mean. Otherwise the neighbour farther from
        // nw is taken, n on a tie.
        if ((w < nw && nw < n) || (n < nw && nw < w)) {
          if (std::abs(w - nw) > 32 || std::abs(n - nw) > 32)
            pred = w + n - nw;
          else
            pred = (w + n) >> 1;
        } else {
          pred = std::abs(w - nw) > std::abs(n - nw) ? w : n;
        }
      }
      // The two low bits are stored plainly, so the difference counts in steps of 4.
      const int value = pred + diff * 4 + low;
      line[col] = (unsigned short)value;
      if (value & 0xF000) derror("ORF: value past 12 bits");
    }
  }
}
