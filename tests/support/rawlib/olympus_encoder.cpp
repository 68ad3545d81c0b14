/*
 * Encodes pixel values into two Olympus bit streams and wraps maker notes and raw data in a TIFF
 * file. Both encoders keep the adaptive state a decoder would have to rebuild, so each code length
 * depends on earlier values in the same row and column parity, and a change to any update rule
 * alters the rest of the row. The parameterised stream takes its rules from Params14, which apply
 * copies into the parser's metadata so that both sides can work from one set. The note from
 * olympus_note is handed to olympus_file as plain bytes.
 */
#include "tests/support/rawlib/olympus_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "rawlib/decoders/bit_readers.h"

namespace kmo::test::oly {

namespace {


int64_t median(int64_t L, int64_t U, int64_t UL, int64_t T) {
  if (UL >= std::max(L, U)) return std::min(L, U);
  if (UL <= std::min(L, U)) return std::max(L, U);
  // Reached only when UL lies strictly between L and U. With L 100, U 200 and UL 160, a threshold
  // of 32 is exceeded and gives 140, while a threshold of 64 gives the mean, 150.
  if (std::llabs(U - UL) > T || std::llabs(L - UL) > T) return L + U - UL;
  return (L + U) >> 1;
}

}  // namespace

void apply(Corvid& c, const Params14& p, unsigned valid_bits) {
  corvid_olympus_makernotes_t& O = c.imgdata.makernotes.olympus;
  O.tail_bits = p.tail_bits;
  O.flat_shift = p.flat_shift;
  O.pred_init = p.pred_init;
  O.diff_mode = p.diff_mode;
  O.diff_shift = p.diff_shift;
  O.run_reset_shift = p.run_reset_shift;
  O.run_limit = p.run_limit;
  O.k_base_long = p.k_base_long;
  O.k_sub_long = p.k_sub_long;
  O.k_base_short = p.k_base_short;
  O.k_sub_short = p.k_sub_short;
  O.k_max = p.k_max;
  O.unary_max = p.unary_max;
  O.header_bytes = p.header_bytes;
  O.valid_bits = (unsigned short)valid_bits;
}

std::vector<uint8_t> encode14(const std::vector<uint16_t>& values, int width, int height,
                              const Params14& p) {
  std::vector<uint8_t> out((size_t)std::max(p.header_bytes, 0), 0);
  if (!out.empty()) out.back() = 1;
  out.push_back(0);
  out.push_back(0);
  MsbBitWriter bits;
  const int tail = p.tail_bits;
  const int unary = p.unary_max > 0 ? p.unary_max : 1;
  const int64_t flat = 1LL << p.flat_shift, reset = 1LL << p.run_reset_shift;
  std::vector<int64_t> run(width), mag(width), val(width), carry(width);
  for (int row = 0; row < height; row++)
    for (int col = 0; col < width; col++) {
      // State comes from the same row, two columns back. The first two columns use the starting
      // values instead, so the four arrays need no clearing between rows.
      const bool chain = col >= 2;
      int64_t r = 0;
      int k = p.k_base_short;
      if (chain) {
        // Counts how long the magnitudes have stayed at or below the reset level; a larger one
        // starts it again at 0. The count then picks the short-run or long-run constants.
        r = mag[col - 2] > reset ? 0 : run[col - 2] + 1;
        const bool short_run = r < p.run_limit;
        const int sub = short_run ? p.k_sub_short : p.k_sub_long;
        // The code length follows the size of the last magnitude. With base 2 and sub 1, a
        // magnitude of bit length 5 gives t = 4 and k = 7. A magnitude of 0 gives t = -1, which
        // cancels the + 1 and leaves the base.
        const int t = std::max(corvid_bit_length((unsigned)(mag[col - 2] & 0xFFFF)) - sub, -1);
        k = (short_run ? p.k_base_short : p.k_base_long) + t + 1;
      }
      k = std::max(std::min(k, p.k_max), 0);
      const unsigned src = values[(size_t)row * width + col];
      const int64_t L = chain ? val[col - 2] : p.pred_init;
      // Prediction works on values without their tail bits, which are written as they are. Coding
      // is lossless, so the source rows can stand in for decoded ones.
      const int64_t U = row >= 2 ? values[(size_t)(row - 2) * width + col] >> tail : p.pred_init;
      const int64_t UL =
          row >= 2 && chain ? values[(size_t)(row - 2) * width + col - 2] >> tail : p.pred_init;
      const int64_t P = median(L, U, UL, flat);
      const int64_t D = (int64_t)(src >> tail) - P;
      const int64_t pd = chain ? carry[col - 2] : 0;
      int64_t x, R = 0, carried;
      // R holds the low bits of D that are sent apart, and x the rest less the carry. In mode 2
      // with D = -5 and a carry of 1, R is 3, x is -2 - 1 = -3, and the new carry before its shift
      // is -2 + 1 - 4 = -5.
      if (p.diff_mode == 0) {
        x = D;
        carried = 0;
      } else if (p.diff_mode == 1) {
        R = D & 1;
        x = (D >> 1) - pd;
        carried = (D >> 1) + pd;
      } else {
        R = D & 3;
        x = (D >> 2) - pd;
        carried = (D >> 2) + pd + ((D >> 1) & ~int64_t(1));
      }
      carried = p.diff_shift == 15 ? 0 : carried >> p.diff_shift;
      const bool negative = x < 0;
      // With the sign sent separately, -3 becomes 2 and -1 becomes 0, so zero does not take up two
      // codes.
      const int64_t m = negative ? -x - 1 : x;
      const int64_t high = m >> k, low = m & ((1LL << k) - 1);
      bits.put(negative ? 1 : 0, 1);
      if (p.diff_mode) bits.put((uint32_t)R, p.diff_mode);
      if (tail) bits.put(src & ((1u << tail) - 1), tail);
      // A small high part is that many zeros and a one. A larger one is sent after `unary` zeros
      // as a plain number in 15 - k bits: with unary 12, k 3 and high 20, 12 zeros are followed by
      // 20 in 12 bits. At k of 15 or more no bits are left for it, so it must be 0.
      if (high < unary && !(p.escape_at_k15 && k >= 15)) {
        for (int64_t i = 0; i < high; i++) bits.put(0, 1);
        bits.put(1, 1);
      } else {
        for (int i = 0; i < unary; i++) bits.put(0, 1);
        if (k < 15) {
          if (high >= (1LL << (15 - k))) throw std::runtime_error("high part too large");
          bits.put((uint32_t)high, 15 - k);
        } else if (high) {
          throw std::runtime_error("no high part at k >= 15");
        }
        bits.put(0, 1);  // the skipped bit
      }
      if (k) bits.put((uint32_t)low, k);
      mag[col] = m;
      run[col] = r;
      val[col] = P + D;
      carry[col] = carried;
    }
  bits.flush(false);
  out.insert(out.end(), bits.bytes().begin(), bits.bytes().end());
  out.resize(out.size() + 16, 0);
  return out;
}

std::vector<uint8_t> encode_classic(const std::vector<uint16_t>& v, int width, int height) {
  MsbBitWriter bits;
  for (int row = 0; row < height; row++) {
    // Each column parity has its own state, cleared at every row: the last magnitude, a damped
    // mean of the differences, and the run of magnitudes up to 16.
    int state[2][3] = {};
    for (int col = 0; col < width; col++) {
      int* s = state[col & 1];
      const int lt = s[2] < 3 ? 2 : 0;
      // With a last magnitude of 100 and a run below 3, lt is 2 and nbits grows from 4 to 5, the
      // first width at which 100 >> (nbits + 2) is 0.
      int nbits = 2 + lt;
      while ((unsigned short)s[0] >> (nbits + lt)) nbits++;
      auto at = [&](int r, int c) { return (int)v[(size_t)r * width + c]; };
      int pred;
      if (row < 2 && col < 2) {
        pred = 0;
      } else if (row < 2) {
        pred = at(row, col - 2);
      } else if (col < 2) {
        pred = at(row - 2, col);
      } else {
        const int w = at(row, col - 2), n = at(row - 2, col), nw = at(row - 2, col - 2);
        // When nw lies strictly between its neighbours, steep steps give the gradient: w 100, nw
        // 110 and n 150 predict 140. Otherwise the neighbour further from nw is taken.
        if ((w < nw && nw < n) || (n < nw && nw < w))
          pred = std::abs(w - nw) > 32 || std::abs(n - nw) > 32 ? w + n - nw : (w + n) >> 1;
        else
          pred = std::abs(w - nw) > std::abs(n - nw) ? w : n;
      }
      const int d = at(row, col) - pred;
      // On a fresh state d = -5 splits into low 3 and diff -2. The mean is 0, so last is 1, and
      // the code is 111 for sign and low bits, a 1 for the empty prefix, then 0001.
      const int low = d & 3, diff = d >> 2;
      const int t = diff - s[1];
      const int sign = t < 0 ? -1 : 0;
      const int last = t < 0 ? ~t : t;
      bits.put((uint32_t)((sign ? 4 : 0) | low), 3);
      const int high = last >> nbits;
      if (high < 12) {
        bits.put(0, high);
        bits.put(1, 1);
      } else {
        if ((high << 1) >= (1 << (16 - nbits))) throw std::runtime_error("high part too large");
        bits.put(0, 12);
        // The shift leaves a zero as the last bit of the field, so the high part itself has only
        // 15 - nbits bits.
        bits.put((uint32_t)(high << 1), 16 - nbits);
      }
      bits.put((uint32_t)(last & ((1 << nbits) - 1)), nbits);
      s[0] = last;
      s[1] = (diff * 3 + s[1]) >> 5;
      s[2] = last > 16 ? 0 : s[2] + 1;
    }
  }
  bits.flush(false);
  std::vector<uint8_t> out(7, 0x5A);
  out.insert(out.end(), bits.bytes().begin(), bits.bytes().end());
  out.resize(out.size() + 16, 0);
  return out;
}

std::vector<uint8_t> olympus_note(bool om_system, bool little, const std::vector<NoteEntry>& main,
                                  const std::vector<SubDir>& subdirs, bool inline_subdirs) {
  std::vector<uint8_t> header =
      om_system ? bytesOf(std::string("OM SYSTEM\0\0\0", 12)) : bytesOf(std::string("OLYMPUS\0", 8));
  const std::vector<uint8_t> mark = bytesOf(little ? "II" : "MM");
  header.insert(header.end(), mark.begin(), mark.end());
  header.push_back(om_system ? 4 : 3);
  header.push_back(0);
  auto main_note = [&](const std::vector<uint32_t>& offsets) {
    NoteBuilder b(little);
    b.header(header);
    for (const NoteEntry& e : main) b.entry(e);
    for (size_t i = 0; i < subdirs.size(); i++) {
      if (inline_subdirs) {
        NoteBuilder sub(little);
        for (const NoteEntry& e : subdirs[i].second) sub.entry(e);
        const std::vector<uint8_t> bytes = sub.build(0, 0);
        b.entry({subdirs[i].first, 7, (uint32_t)bytes.size(), bytes});
      } else {
        NoteEntry e{subdirs[i].first, 4, 1, {}};
        e.raw_field = true;
        e.field = offsets.empty() ? 0 : offsets[i];
        b.entry(e);
      }
    }
    return b.build(0, 0);
  };
  // The first pass is built with zero offsets just to learn the length of the main note, after
  // which the subdirectories are placed.
  std::vector<uint8_t> note = main_note({});
  if (inline_subdirs) return note;
  std::vector<uint32_t> offsets;
  std::vector<uint8_t> tail;
  for (const SubDir& d : subdirs) {
    // Each subdirectory starts at an even offset from the start of the note.
    if ((note.size() + tail.size()) & 1) tail.push_back(0);
    const uint32_t at = (uint32_t)(note.size() + tail.size());
    NoteBuilder sub(little);
    for (const NoteEntry& e : d.second) sub.entry(e);
    const std::vector<uint8_t> bytes = sub.build(at, 0);
    offsets.push_back(at);
    tail.insert(tail.end(), bytes.begin(), bytes.end());
  }
  // The passes differ only in the values of the offset fields. Anything that made their lengths
  // differ would leave the offsets pointing to the wrong places.
  note = main_note(offsets);
  note.insert(note.end(), tail.begin(), tail.end());
  return note;
}

std::vector<uint8_t> olympus_file(const std::string& make, const std::string& model, int width,
                                  int height, const std::vector<uint8_t>& raw_data,
                                  const std::vector<uint8_t>& note) {
  TiffBuilder t(true);
  TiffBuilder::Ifd exif;
  // The maker note is an entry of the EXIF directory, which must be filled before it is attached
  // under tag 34665.
  exif.addBytes(0x927C, TiffBuilder::UNDEFINED, note);
  TiffBuilder::Ifd& ifd0 = t.addIfd();
  ifd0.addText(271, make);
  ifd0.addText(272, model);
  ifd0.setImage((uint32_t)width, (uint32_t)height, 16, 1, 32803, raw_data);
  ifd0.addChildren(34665, {exif});
  return t.build();
}

}  // namespace kmo::test::oly
