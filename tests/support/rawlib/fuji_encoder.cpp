/*
 * Compresses a raw mosaic into strips of 768 columns and records the frame a decoder must
 * reconstruct from them. encode runs a StripEncoder per strip, then joins header, strip sizes,
 * quantiser bases (lossy mode) and strip data. A strip is coded six rows at a time: samples are
 * sorted into lines by colour, and each is predicted from values already reconstructed, not from
 * the source image. Because of that, and because the statistics adapt after each code, the order
 * of coding is part of the format and cannot be changed freely.
 */
#include "tests/support/rawlib/fuji_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/rawlib/bit_writers.h"
#include "rawlib/decoders/bit_readers.h"

namespace kmo::test::fuji {

const uint8_t kXtrans[6][6] = {
    {1, 1, 0, 1, 1, 2}, {1, 1, 2, 1, 1, 0}, {2, 0, 1, 0, 2, 1},
    {1, 1, 2, 1, 1, 0}, {1, 1, 0, 1, 1, 2}, {0, 2, 1, 2, 0, 1},
};

namespace {

constexpr int kStrip = 768;
// The first two slots of a colour hold the last two lines of the previous six rows, the others the
// current ones. The numbering must stay consecutive, since slot - 1 and slot - 2 are used as the
// lines above.
enum { R0 = 0, R1, R2, R3, R4, G0, G1, G2, G3, G4, G5, G6, G7, B0, B1, B2, B3, B4, kSlots };


struct Table {
  std::vector<int8_t> levels;  // by difference + max
  int q = 0, total = 0, raw_bits = 0, max_grad = 0, mult = 0;
};

// Sorts differences from -max to max into nine levels, -4 to 4. total is the number of codes at a
// step of 2q + 1: for max = 16383 it is 16384 with q = 0 and 5462 with q = 1.
Table make_table(int q, int t1, int t2, int t3, int max, int max_grad, int mult) {
  Table t;
  t.q = q;
  t.max_grad = max_grad;
  t.mult = mult;
  t.levels.resize(2 * (size_t)max + 1);
  for (int v = -max; v <= max; v++) {
    int l;
    if (v <= -t3)
      l = -4;
    else if (v <= -t2)
      l = -3;
    else if (v <= -t1)
      l = -2;
    else if (v < -q)
      l = -1;
    else if (v <= q)
      l = 0;
    else if (v < t1)
      l = 1;
    else if (v < t2)
      l = 2;
    else if (v < t3)
      l = 3;
    else
      l = 4;
    t.levels[v + max] = (int8_t)l;
  }
  t.total = (max + 2 * q) / (2 * q + 1) + 1;
  t.raw_bits = std::max(1, corvid_bit_length((unsigned)(t.total - 1)));
  return t;
}

Table main_table(int q, int max) {
  // A threshold beyond max falls back to the one before it: with q = 0 and max = 255, t3 would be
  // 276 and becomes t2 = 67.
  const int t1 = (3 * q + 18 <= max && 3 * q + 18 > q) ? 3 * q + 18 : q + 1;
  const int t2 = (5 * q + 67 <= max && 5 * q + 67 >= t1) ? 5 * q + 67 : t1;
  const int t3 = (7 * q + 276 <= max && 7 * q + 276 >= t2) ? 7 * q + 276 : t2;
  return make_table(q, t1, t2, t3, max, 0, 9);
}

struct Stat {
  int sum, count;
};
// Indexed by the absolute value of level * mult + level. The main tables reach 4 * 9 + 4 = 40. The
// lossy ones serve small differences, whose levels stay within 1 while the first threshold is 18
// or more, so they reach 3 + 1 = 4.
struct GradSet {
  Stat main[41];
  Stat lossy[3][5];
};

int first_grad(int total) {
  return total < 96 ? 2 : (total + 32) >> 6;
}

// Which even positions of a slot are predicted instead of coded.
enum Mode { kCoded, kPredicted, kPredictedAt0, kPredictedAt2 };
struct Pass {
  int a, b;
  Mode ma, mb;
  bool red_green;
};
// The modes follow from kXtrans and position(). In rows 0 and 1 red falls on odd positions, so R2
// has no sample at even ones; R3 lacks position 0 of each four and R4 position 2. Changing the
// pattern means changing this table.
const Pass kXtransPasses[6] = {
    {R2, G2, kPredicted, kCoded, true},        {G3, B2, kCoded, kPredicted, false},
    {R3, G4, kPredictedAt0, kPredicted, true}, {G5, B3, kCoded, kPredictedAt2, false},
    {R4, G6, kPredictedAt2, kCoded, true},     {G7, B4, kPredicted, kPredictedAt0, false},
};
const Pass kBayerPasses[6] = {
    {R2, G2, kCoded, kCoded, true},  {G3, B2, kCoded, kCoded, false}, {R3, G4, kCoded, kCoded, true},
    {G5, B3, kCoded, kCoded, false}, {R4, G6, kCoded, kCoded, true},  {G7, B4, kCoded, kCoded, false},
};

bool predicted(Mode m, int pos) {
  return m == kPredicted || (m == kPredictedAt0 && pos % 4 == 0) || (m == kPredictedAt2 && pos % 4 == 2);
}

// Two rows share a red or blue line, while green has a line for each row. Any colour other than 0
// and 2 counts as green.
int slot_of(int colour, int r) {
  if (colour == 0) return R2 + r / 2;
  if (colour == 2) return B2 + r / 2;
  return G2 + r;
}

class StripEncoder {
 public:
  StripEncoder(const Options& o, int strip, Encoded& out)
      : o_(o),
        strip_(strip),
        out_(out),
        max_((1 << o.bits) - 1),
        lw_(o.xtrans ? kStrip * 2 / 3 : kStrip / 2),
        width_(std::min(kStrip, o.raw_width - kStrip * strip)) {
    // The two extra cells are borders: position p is kept at index p + 1, and extend fills index 0
    // and lw_ + 1.
    lines_.assign(kSlots, std::vector<int>(lw_ + 2, 0));
    max_bits_ = 4 * corvid_bit_length((unsigned)max_);
    if (o.lossless) {
      main_ = main_table(0, max_);
    } else {
      const int pts[3][3] = {{18, 67, 276}, {21, 72, 283}, {24, 77, 290}};
      for (int k = 0; k < 3; k++) {
        int p[4] = {k, pts[k][0], pts[k][1], pts[k][2]};
        for (int j = 1; j < 4; j++)
          if (p[j] > max_) p[j] = j == 1 ? k + 1 : p[j - 1];
        lossy_[k] = make_table(k, p[1], p[2], p[3], max_, 5 + k, 3);
      }
      main_.q = -1;
    }
    for (GradSet* sets : {even_, odd_})
      for (int s = 0; s < 3; s++) {
        if (o.lossless)
          for (Stat& st : sets[s].main) st = {first_grad(main_.total), 1};
        else
          for (int k = 0; k < 3; k++)
            for (Stat& st : sets[s].lossy[k]) st = {first_grad(lossy_[k].total), 1};
      }
  }

  void run(const std::vector<uint16_t>& image) {
    const int line_count = o_.raw_height / 6;
    for (int line = 0; line < line_count; line++) {
      if (line == line_count - 1) out_.last_line_offsets.push_back((uint32_t)w_.bytes().size());
      if (!o_.lossless) {
        const int q = o_.q_base ? o_.q_base(strip_, line) : 0;
        if (line == 0 || q != main_.q) {
          main_ = main_table(q, max_);
          for (GradSet* sets : {even_, odd_})
            for (int s = 0; s < 3; s++)
              for (Stat& st : sets[s].main) st = {first_grad(main_.total), 1};
        }
      }
      targets(image, line);
      code_line(o_.xtrans ? kXtransPasses : kBayerPasses);
      // The last two lines of each colour become the history of the next six rows. publish must
      // read the current lines before they are cleared, and extend then gives the first line of
      // each colour its borders.
      lines_[R0] = lines_[R3], lines_[R1] = lines_[R4];
      lines_[G0] = lines_[G6], lines_[G1] = lines_[G7];
      lines_[B0] = lines_[B3], lines_[B1] = lines_[B4];
      publish(line);
      for (int s : {R2, R3, R4, G2, G3, G4, G5, G6, G7, B2, B3, B4})
        std::fill(lines_[s].begin(), lines_[s].end(), 0);
      for (int s : {R2, G2, B2}) extend(s, s);
    }
    w_.flush(false);
  }
  const std::vector<uint8_t>& bytes() const { return w_.bytes(); }

 private:
  // Column c counts from the edge of the strip. As 768 is a multiple of 6, the pattern has the
  // same phase in all strips.
  int colour(int r, int c) const {
    if (o_.xtrans) return kXtrans[r][c % 6];
    return (o_.filters >> (2 * (2 * (r & 1) + (c & 1)))) & 3;
  }
  // Columns 0, 1 and 2 of the 6 x 6 pattern give positions 0, 1 and 1. The two that share a
  // position always differ in colour, so they land in different slots.
  int position(int c) const {
    if (!o_.xtrans) return c / 2;
    return c % 3 ? 2 * (c / 3) + 1 : 2 * (c / 3);
  }
  size_t at(int line, int r, int c) const {
    return (size_t)(6 * line + r) * o_.raw_width + kStrip * strip_ + c;
  }

  // The sample each coded slot position should carry (-1: none).
  void targets(const std::vector<uint16_t>& image, int line) {
    target_.assign(kSlots, std::vector<int>(lw_, -1));
    for (int r = 0; r < 6; r++)
      for (int c = 0; c < width_; c++) target_[slot_of(colour(r, c), r)][position(c)] = image[at(line, r, c)];
  }
  void publish(int line) {
    for (int r = 0; r < 6; r++)
      for (int c = 0; c < width_; c++)
        out_.frame[at(line, r, c)] = (uint16_t)lines_[slot_of(colour(r, c), r)][position(c) + 1];
  }

  // Borders come from the line above: its first value goes to the left, its last to the right.
  // Even position 0 of the next line reads the left one, and the last odd position reads the right
  // one as its neighbour.
  void extend(int first, int last) {
    for (int s = first; s <= last; s++) {
      lines_[s][0] = lines_[s - 1][1];
      lines_[s][lw_ + 1] = lines_[s - 1][lw_];
    }
  }

  const Table& table(int which) const { return which ? lossy_[which - 1] : main_; }
  // Flat surroundings get a finer step than the main table. With main q = 3 an activity of 6
  // passes the first limit of 5 and meets the second of 6, so table 2 with q = 1 is used. With q =
  // 0 the main table is always taken.
  int choose(int activity) const {
    if (main_.q > 0 && activity <= lossy_[0].max_grad) return 1;
    if (main_.q > 1 && activity <= lossy_[1].max_grad) return 2;
    if (main_.q > 2 && activity <= lossy_[2].max_grad) return 3;
    return 0;
  }
  int level(const Table& t, int diff) const { return t.levels[diff + max_]; }

  // Leaves out the neighbour farthest from b and returns four times the prediction. With b = 100,
  // c = 140, d = 102 and f = 98, c is dropped and the sum is 400, which even() shifts down to 100.
  static int even_pred(int b, int c, int d, int f) {
    const int cb = std::abs(c - b), db = std::abs(d - b), fb = std::abs(f - b);
    if (cb > db && cb > fb) return d + 2 * b + f;
    if (db > cb && db > fb) return c + 2 * b + f;
    return c + 2 * b + d;
  }

  // Values wrap round by step * total before they are clamped: with q = 0 and max 16383, a
  // prediction of 16380 and a difference of 10 give 16390, which becomes 6.
  int reconstruct(const Table& t, int pred, int e_signed) const {
    const int step = 2 * t.q + 1;
    int v = pred + e_signed * step;
    if (v < -t.q)
      v += step * t.total;
    else if (v > t.q + max_)
      v -= step * t.total;
    return v < 0 ? 0 : std::min(v, max_);
  }

  // Writes the code that brings the prediction nearest to the target and
  // returns the value the decoder reconstructs.
  int code(int which, GradSet& set, int pred, int g, int target) {
    const Table& t = table(which);
    const int index = std::abs(g);
    Stat& s = which ? set.lossy[which - 1][index] : set.main[index];
    // A position without a pixel aims at its own prediction, which keeps its code small.
    if (target < 0) target = std::min(std::max(pred, 0), max_);
    const int step = 2 * t.q + 1;
    const int d = target - pred;
    const int base = d >= 0 ? (d + t.q) / step : -((-d + t.q) / step);
    int best_code = -1, best_err = 0, best_value = 0, best_e = 0;
    // Large differences fit only after wrapping. With total = 16384, a difference of 10000 would
    // need code 20000; 10000 - 16384 = -6384 needs 12767 and reconstructs the same value. Equal
    // errors are settled by the smaller code.
    for (int wrap : {0, -t.total, t.total})
      for (int e_signed = base - 1 + wrap; e_signed <= base + 1 + wrap; e_signed++) {
        const int e = g < 0 ? -e_signed : e_signed;
        const int c = e >= 0 ? 2 * e : -2 * e - 1;
        if (c >= t.total) continue;
        const int value = reconstruct(t, pred, e_signed);
        const int err = std::abs(value - target);
        if (best_code < 0 || err < best_err || (err == best_err && c < best_code)) {
          best_code = c, best_err = err, best_value = value, best_e = e;
        }
      }
    if (best_code < 0) throw std::logic_error("no code fits");
    // Finds the smallest k, up to 15, for which count << k reaches sum: a sum of 256 with count 1
    // gives k = 8.
    int k = 0;
    if (s.count < s.sum) {
      k = 1;
      while (k < 15 && (s.count << k) < s.sum) k++;
    }
    // An escape takes limit zeros, a one and raw_bits bits, which is max_bits_ in all. It stores
    // the code less one.
    const int limit = max_bits_ - t.raw_bits - 1;
    const int z = best_code >> k;
    if (z < limit) {
      zeros(z);
      w_.put(1, 1);
      if (k) w_.put((uint32_t)(best_code & ((1 << k) - 1)), k);
    } else {
      zeros(limit);
      w_.put(1, 1);
      w_.put((uint32_t)(best_code - 1), t.raw_bits);
      out_.escapes++;
    }
    if (which) out_.lossy_codes++;
    s.sum += std::abs(best_e);
    // Halving both at 64 keeps their ratio and lets recent differences weigh more; the count goes
    // on from 33.
    if (s.count == 64) {
      s.sum >>= 1;
      s.count >>= 1;
    }
    s.count++;
    return best_value;
  }
  void zeros(int n) {
    for (; n > 16; n -= 16) w_.put(0, 16);
    if (n) w_.put(0, n);
  }

  void even(int slot, int pos, GradSet& set, bool predict) {
    std::vector<int>& line = lines_[slot];
    const std::vector<int>& up = lines_[slot - 1];
    const int i = pos + 1;
    const int b = up[i], c = up[i - 1], d = up[i + 1], f = lines_[slot - 2][i];
    const int pred = even_pred(b, c, d, f) >> 2;
    if (predict) {
      line[i] = pred;
      return;
    }
    const int which = choose(std::abs(f - b) + std::abs(c - b));
    const Table& t = table(which);
    const int g = level(t, b - f) * t.mult + level(t, c - b);
    line[i] = code(which, set, pred, g, target_[slot][pos]);
  }
  void odd(int slot, int pos, GradSet& set) {
    std::vector<int>& line = lines_[slot];
    const std::vector<int>& up = lines_[slot - 1];
    const int i = pos + 1;
    const int a = line[i - 1], r = line[i + 1], b = up[i], c = up[i - 1], d = up[i + 1];
    const int which = choose(std::abs(b - c) + std::abs(c - a));
    const Table& t = table(which);
    const int g = level(t, b - c) * t.mult + level(t, c - a);
    const bool peak = (c < b && d < b) || (b < c && b < d);
    const int pred = peak ? (r + a + 2 * b) >> 2 : (r + a) >> 1;
    line[i] = code(which, set, pred, g, target_[slot][pos]);
  }

  void code_line(const Pass* passes) {
    for (int n = 0; n < 6; n++) {
      const Pass& p = passes[n];
      int e = 0, o = 1;
      while (e < lw_ || o < lw_) {
        if (e < lw_) {
          even(p.a, e, even_[n % 3], predicted(p.ma, e));
          even(p.b, e, even_[n % 3], predicted(p.mb, e));
          e += 2;
        }
        // An odd position needs the even one to its right. Even positions 0 to 8 are coded before
        // odd position 1, then the two alternate, and the remaining odd ones finish the line.
        if (e > 8 && o < lw_) {
          odd(p.a, o, odd_[n % 3]);
          odd(p.b, o, odd_[n % 3]);
          o += 2;
        }
      }
      if (p.red_green) {
        extend(R2, R4);
        extend(G2, G7);
      } else {
        extend(G2, G7);
        extend(B2, B4);
      }
    }
  }

  const Options& o_;
  int strip_;
  Encoded& out_;
  int max_, lw_, width_, max_bits_ = 0;
  Table main_, lossy_[3];
  GradSet even_[3], odd_[3];
  std::vector<std::vector<int>> lines_, target_;
  MsbBitWriter w_;
};

void put16(std::vector<uint8_t>& b, unsigned v) {
  b.push_back((uint8_t)(v >> 8));
  b.push_back((uint8_t)v);
}

}  // namespace

std::vector<uint8_t> header(bool lossless, int layout, int bits, int raw_height, int rounded_width,
                            int raw_width, int strip_width, int strip_count, int line_count) {
  std::vector<uint8_t> h = {0x49, 0x53, (uint8_t)(lossless ? 1 : 0), (uint8_t)layout, (uint8_t)bits};
  put16(h, (unsigned)raw_height);
  put16(h, (unsigned)rounded_width);
  put16(h, (unsigned)raw_width);
  put16(h, (unsigned)strip_width);
  h.push_back((uint8_t)strip_count);
  put16(h, (unsigned)line_count);
  return h;
}

Encoded encode(const Options& o, const std::vector<uint16_t>& image) {
  if (o.raw_width % 24 || o.raw_height % 6 || image.size() != (size_t)o.raw_width * o.raw_height)
    throw std::invalid_argument("geometry");
  Encoded out;
  out.frame.assign(image.size(), 0);
  const int strips = (o.raw_width + kStrip - 1) / kStrip, lines = o.raw_height / 6;
  std::vector<std::vector<uint8_t>> data;
  for (int s = 0; s < strips; s++) {
    StripEncoder enc(o, s, out);
    enc.run(image);
    data.push_back(enc.bytes());
  }
  out.bytes = header(o.lossless, o.xtrans ? 16 : 0, o.bits, o.raw_height, strips * kStrip, o.raw_width,
                     kStrip, strips, lines);
  for (const auto& d : data) {
    out.strip_sizes.push_back((uint32_t)d.size());
    put16(out.bytes, (unsigned)(d.size() >> 16));
    put16(out.bytes, (unsigned)(d.size() & 0xFFFF));
  }
  // The header has 16 bytes and the size table is padded to a multiple of 16: five strips need 20
  // bytes, get 32, and the next part starts at 48.
  out.bytes.resize(16 + ((4 * strips + 15) & ~15), 0);
  if (!o.lossless) {
    const int stride = (lines + 15) & ~15;
    for (int s = 0; s < strips; s++)
      for (int l = 0; l < stride; l++) out.bytes.push_back(l < lines && o.q_base ? o.q_base(s, l) : 0);
  }
  for (int s = 0; s < strips; s++) {
    out.strip_offsets.push_back((uint32_t)out.bytes.size());
    // The encoder noted this offset from the start of its strip; adding the strip's place makes it
    // count from the start of the whole stream.
    out.last_line_offsets[s] += (uint32_t)out.bytes.size();
    out.bytes.insert(out.bytes.end(), data[s].begin(), data[s].end());
  }
  return out;
}

}  // namespace kmo::test::fuji
