// Fujifilm compressed raw data, X-Trans and Bayer, lossless and lossy. The
// image is cut into vertical strips of 768 samples, each coded on its own
// as lines of six sensor rows; every line is a set of colour lines
// predicted from the lines above and coded with a gradient-adaptive
// Golomb-style code. Strips are independent: the overridable strip loop
// may run them on several threads, so a strip keeps all of its state in
// its own block, allocates through the locked tracked allocator and reads
// the shared stream only between its lock and unlock. The strip codec
// itself (fuji_decode_strip_lines) knows nothing of files: it reads a
// strip's bytes through its block's bit reader and writes a bounded view,
// so it also runs over bytes in memory (fuji_decode_strip_bytes).
#include "rawlib/decoders/fuji_compressed.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/tile_threads.h"

namespace {

unsigned be16(const uint8_t* p) {
  return (unsigned)p[0] << 8 | p[1];
}
unsigned be32(const uint8_t* p) {
  return (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3];
}

// Holds the stream's exclusive lock for one seek-and-read.
class stream_lock {
 public:
  explicit stream_lock(Corvid_abstract_datastream* s) : s_(s) { s_->lock(); }
  ~stream_lock() { s_->unlock(); }
  stream_lock(const stream_lock&) = delete;
  stream_lock& operator=(const stream_lock&) = delete;

 private:
  Corvid_abstract_datastream* s_;
};

// Quantiser over every difference -max_value..max_value; points holds
// q_base, t1, t2, t3 and max_value.
void setup_qlut(int8_t* table, const int* points) {
  const int q = points[0], t1 = points[1], t2 = points[2], t3 = points[3], max = points[4];
  for (int v = -max; v <= max; v++) {
    int8_t level;
    if (v <= -t3)
      level = -4;
    else if (v <= -t2)
      level = -3;
    else if (v <= -t1)
      level = -2;
    else if (v < -q)
      level = -1;
    else if (v <= q)
      level = 0;
    else if (v < t1)
      level = 1;
    else if (v < t2)
      level = 2;
    else if (v < t3)
      level = 3;
    else
      level = 4;
    table[v + max] = level;
  }
}

void set_code_sizes(fuji_quant_table& t, int max_value) {
  const int step = 2 * t.q_base + 1;
  t.total_values = (max_value + 2 * t.q_base) / step + 1;
  t.raw_bits = std::max(1, corvid_bit_length((unsigned)(t.total_values - 1)));
}

// The main table for quantisation base q, in the table space entry 0 has.
void init_main_qtable(fuji_compressed_params* params, unsigned char q) {
  fuji_quant_table& t = params->q_tables[0];
  const int max = params->max_value;
  int points[5] = {q, 0, 0, 0, max};
  points[1] = (3 * q + 18 <= max && 3 * q + 18 > q) ? 3 * q + 18 : q + 1;
  points[2] = (5 * q + 67 <= max && 5 * q + 67 >= points[1]) ? 5 * q + 67 : points[1];
  points[3] = (7 * q + 276 <= max && 7 * q + 276 >= points[2]) ? 7 * q + 276 : points[2];
  setup_qlut(t.table, points);
  t.q_base = q;
  t.max_grad = 0;
  t.grad_mult = 9;
  set_code_sizes(t, max);
  params->max_bits = 4 * corvid_bit_length((unsigned)max);
}

int initial_grad(int total_values) {
  return total_values < 96 ? 2 : (total_values + 32) >> 6;
}

void init_main_grads(const fuji_compressed_params* params, fuji_compressed_block* info) {
  const int v = initial_grad(params->q_tables[0].total_values);
  for (int s = 0; s < 3; s++)
    for (int j = 0; j < kFujiMainGrads; j++) {
      info->even_grads[s].main[j] = {v, 1};
      info->odd_grads[s].main[j] = {v, 1};
    }
}

void init_lossy_grads(const fuji_compressed_params* params, fuji_compressed_block* info) {
  for (int k = 0; k < 3; k++) {
    const int v = initial_grad(params->q_tables[k + 1].total_values);
    for (int s = 0; s < 3; s++)
      for (int j = 0; j < kFujiLossyGrads; j++) {
        info->even_grads[s].lossy[k][j] = {v, 1};
        info->odd_grads[s].lossy[k][j] = {v, 1};
      }
  }
}

// ---- bit reader ----

// Reads the strip's next block into buf. Past the strip's data one zero
// byte stands in; false after it. A strip held in memory has no stream:
// its bytes are the first span, and only the stand-in follows.
bool read_block(fuji_compressed_block* info) {
  info->buf_file_offset += info->buf_fill;
  int got = 0;
  if (info->bytes_left && info->stream) {
    const unsigned want = std::min(info->bytes_left, kFujiBufferSize);
    stream_lock hold(info->stream);
    info->stream->seek(info->buf_file_offset, SEEK_SET);
    got = info->stream->read(info->buf, 1, want);
  }
  if (got <= 0) {
    if (info->zero_fill_left <= 0) return false;
    const int n = std::min(info->zero_fill_left, (int)kFujiBufferSize);
    memset(info->buf, 0, (size_t)n);
    info->zero_fill_left -= n;
    info->buf_fill = n;  // the stand-in bytes; nothing more is read from the file
    return true;
  }
  info->buf_fill = got;
  info->bytes_left -= (unsigned)got;
  return true;
}

bool next_strip_block(corvid_bits::byte_span& span, void* ctx) {
  fuji_compressed_block* info = static_cast<fuji_compressed_block*>(ctx);
  if (!read_block(info)) return false;
  span.p = info->buf;
  span.end = info->buf + info->buf_fill;
  return true;
}

// The strip's bit reader. A line copies it into a local, so its state
// lives in registers while the line decodes, and stores it back at the
// line's end; a line that throws ends the strip, so nothing is stored then.
using strip_bits = corvid_bits::msb_bits<corvid_bits::be_bytes>;

// The decoding ends as soon as the last bit of the stand-in byte is
// consumed (or a read reaches past it).
inline void check_end(const strip_bits& r, const fuji_compressed_block* info) {
  if (__builtin_expect(r.count <= 0 || r.passed, 0) &&
      (r.passed || (info->zero_fill_left <= 0 && r.src.p >= r.src.end)))
    corvid_fail(CORVID_EXC_END_OF_DATA, -1, "compressed RAF: strip data ends inside a line");
}

// Zero bits up to the first one bit (which is consumed). Runs from 2^24 bits
// on decode alike, so longer ones are not counted further.
inline int read_zero_run(strip_bits& r, const fuji_compressed_block* info) {
  uint32_t z = r.zeros();
  if (z == strip_bits::kNoOne)
    corvid_fail(CORVID_EXC_END_OF_DATA, -1, "compressed RAF: code past the end of the strip");
  check_end(r, info);
  if (z > (1u << 24)) z = 1u << 24;
  return (int)z;
}

inline int read_bits(strip_bits& r, const fuji_compressed_block* info, int n) {
  const int v = (int)r.get(n);
  check_end(r, info);
  return v;
}

// ---- samples ----

// The smallest k of 1..15 with count << k at least sum (15 when none is),
// 0 when count already is: from the two bit lengths, as count << k has the
// bit length of sum and is below it by less than one doubling. Without a
// loop whose length changes from sample to sample.
inline int code_length(const fuji_grad_stat& s) {
  if (s.count >= s.sum) return 0;  // every sum below 1 too: count is at least 1
  const int k = corvid_bit_length((unsigned)s.sum) - corvid_bit_length((unsigned)s.count);
  if (k >= 15) return 15;
  return (s.count << k) < s.sum ? k + 1 : k;
}

// The table a sample uses: the main one, or a lossy one for small activity
// on a lossy line.
inline int choose_table(const fuji_compressed_params* p, int activity) {
  const int q = p->q_tables[0].q_base;
  if (q > 0 && activity <= p->q_tables[1].max_grad) return 1;
  if (q > 1 && activity <= p->q_tables[2].max_grad) return 2;
  if (q > 2 && activity <= p->q_tables[3].max_grad) return 3;
  return 0;
}

inline int quant(const fuji_quant_table& t, int max_value, int diff) {
  return t.table[diff + max_value];
}

// One line being decoded: the strip's slots and statistics, a copy of the
// parameters, the strip's bit reader in a local and the codes outside their
// table. The copy is the line's own, so the compiler knows no sample store
// changes it and keeps its values at hand instead of loading them again.
struct line_state {
  fuji_compressed_block* info;
  fuji_compressed_params p;
  strip_bits r;
  int errors;
};

// The table of a sample: lines of quantisation base 0 (every lossless one)
// have the main table only.
template <bool MainOnly>
inline int table_of(const fuji_compressed_params* p, int activity) {
  return MainOnly ? 0 : choose_table(p, activity);
}

// Reads one code and reconstructs the sample from the shifted prediction.
// Kept inline in the line's loop, so the line's reader stays in registers.
__attribute__((always_inline)) inline int decode_sample(line_state& l, int which, fuji_grad_set& set, int pred, int g) {
  const fuji_compressed_params* p = &l.p;
  const fuji_quant_table& t = p->q_tables[which];
  const int index = g < 0 ? -g : g;
  fuji_grad_stat& s = which ? set.lossy[which - 1][std::min(index, kFujiLossyGrads - 1)]
                            : set.main[std::min(index, kFujiMainGrads - 1)];
  const int z = read_zero_run(l.r, l.info);
  int code;
  if (z < p->max_bits - t.raw_bits - 1) {
    const int k = code_length(s);
    code = (z << k) + (k ? read_bits(l.r, l.info, k) : 0);
  } else {
    code = read_bits(l.r, l.info, t.raw_bits) + 1;
  }
  if (code < 0 || code >= t.total_values) l.errors++;
  int e = (code & 1) ? -(code >> 1) - 1 : code >> 1;
  s.sum += e < 0 ? -e : e;
  if (s.count == p->grad_count_limit) {
    s.sum >>= 1;
    s.count >>= 1;
  }
  s.count++;
  if (g < 0) e = -e;
  const int step = 2 * t.q_base + 1;
  int value = pred + e * step;
  if (value < -t.q_base)
    value += step * t.total_values;
  else if (value > t.q_base + p->max_value)
    value -= step * t.total_values;
  return value < 0 ? 0 : std::min(value, p->max_value);
}

inline int abs_diff(int a, int b) {
  return a > b ? a - b : b - a;
}

// Prediction of an even position from the line above (b, c, d) and the line
// two above (f).
inline int even_prediction(int b, int c, int d, int f) {
  const int cb = abs_diff(c, b), db = abs_diff(d, b), fb = abs_diff(f, b);
  if (cb > db && cb > fb) return d + 2 * b + f;
  if (db > cb && db > fb) return c + 2 * b + f;
  return c + 2 * b + d;
}

// Slot index i holds position i - 1.
template <bool MainOnly>
__attribute__((always_inline)) inline void even_sample(line_state& l, int slot, int pos, fuji_grad_set& set) {
  const fuji_compressed_params* p = &l.p;
  uint16_t* line = l.info->lines[slot];
  const uint16_t* up = l.info->lines[slot - 1];
  const uint16_t* up2 = l.info->lines[slot - 2];
  const int i = pos + 1;
  const int b = up[i], c = up[i - 1], d = up[i + 1], f = up2[i];
  const int which = table_of<MainOnly>(p, abs_diff(f, b) + abs_diff(c, b));
  const fuji_quant_table& t = p->q_tables[which];
  const int g = quant(t, p->max_value, b - f) * t.grad_mult + quant(t, p->max_value, c - b);
  line[i] = (uint16_t)decode_sample(l, which, set, even_prediction(b, c, d, f) >> 2, g);
}

inline void even_interpolated(fuji_compressed_block* info, int slot, int pos) {
  uint16_t* line = info->lines[slot];
  const uint16_t* up = info->lines[slot - 1];
  const int i = pos + 1;
  line[i] = (uint16_t)(even_prediction(up[i], up[i - 1], up[i + 1], info->lines[slot - 2][i]) >> 2);
}

template <bool MainOnly>
__attribute__((always_inline)) inline void odd_sample(line_state& l, int slot, int pos, fuji_grad_set& set) {
  const fuji_compressed_params* p = &l.p;
  uint16_t* line = l.info->lines[slot];
  const uint16_t* up = l.info->lines[slot - 1];
  const int i = pos + 1;
  const int a = line[i - 1], r = line[i + 1], b = up[i], c = up[i - 1], d = up[i + 1];
  const int which = table_of<MainOnly>(p, abs_diff(b, c) + abs_diff(c, a));
  const fuji_quant_table& t = p->q_tables[which];
  const int g = quant(t, p->max_value, b - c) * t.grad_mult + quant(t, p->max_value, c - a);
  const bool peak = (c < b && d < b) || (b < c && b < d);
  const int pred = peak ? (r + a + 2 * b) >> 2 : (r + a) >> 1;
  line[i] = (uint16_t)decode_sample(l, which, set, pred, g);
}

// Which even positions of a slot take the prediction instead of a code.
enum even_mode { kDecoded, kInterpolated, kInterpolatedAt0, kInterpolatedAt2 };

inline bool interpolated(even_mode m, int pos) {
  return m == kInterpolated || (m == kInterpolatedAt0 && pos % 4 == 0) ||
         (m == kInterpolatedAt2 && pos % 4 == 2);
}

struct pass_t {
  int a, b;
  even_mode a_mode, b_mode;
  bool red_green;  // extend R and G after the pass, else G and B
};

void extend(fuji_compressed_block* info, int first, int last, int width) {
  for (int s = first; s <= last; s++) {
    info->lines[s][0] = info->lines[s - 1][1];
    info->lines[s][width + 1] = info->lines[s - 1][width];
  }
}

// Six passes over pairs of slots make one line of six rows.
template <bool MainOnly>
int decode_line(fuji_compressed_block* info, const fuji_compressed_params* p, const pass_t* passes) {
  const int width = p->line_width;
  line_state l{info, *p, info->bits, 0};
  for (int n = 0; n < 6; n++) {
    const pass_t& ps = passes[n];
    fuji_grad_set& even = info->even_grads[n % 3];
    fuji_grad_set& odd = info->odd_grads[n % 3];
    int e = 0, o = 1;
    while (e < width || o < width) {
      if (e < width) {
        if (interpolated(ps.a_mode, e))
          even_interpolated(info, ps.a, e);
        else
          even_sample<MainOnly>(l, ps.a, e, even);
        if (interpolated(ps.b_mode, e))
          even_interpolated(info, ps.b, e);
        else
          even_sample<MainOnly>(l, ps.b, e, even);
        e += 2;
      }
      if (e > 8 && o < width) {
        odd_sample<MainOnly>(l, ps.a, o, odd);
        odd_sample<MainOnly>(l, ps.b, o, odd);
        o += 2;
      }
    }
    if (ps.red_green) {
      extend(info, kFujiR2, kFujiR4, width);
      extend(info, kFujiG2, kFujiG7, width);
    } else {
      extend(info, kFujiG2, kFujiG7, width);
      extend(info, kFujiB2, kFujiB4, width);
    }
  }
  info->bits = l.r;
  return l.errors;
}

constexpr pass_t kXtransPasses[6] = {
    {kFujiR2, kFujiG2, kInterpolated, kDecoded, true},
    {kFujiG3, kFujiB2, kDecoded, kInterpolated, false},
    {kFujiR3, kFujiG4, kInterpolatedAt0, kInterpolated, true},
    {kFujiG5, kFujiB3, kDecoded, kInterpolatedAt2, false},
    {kFujiR4, kFujiG6, kInterpolatedAt2, kDecoded, true},
    {kFujiG7, kFujiB4, kInterpolated, kInterpolatedAt0, false},
};

constexpr pass_t kBayerPasses[6] = {
    {kFujiR2, kFujiG2, kDecoded, kDecoded, true}, {kFujiG3, kFujiB2, kDecoded, kDecoded, false},
    {kFujiR3, kFujiG4, kDecoded, kDecoded, true}, {kFujiG5, kFujiB3, kDecoded, kDecoded, false},
    {kFujiR4, kFujiG6, kDecoded, kDecoded, true}, {kFujiG7, kFujiB4, kDecoded, kDecoded, false},
};

// Slot of a colour in row r (0..5) of a line: red and blue rows share a
// slot by pairs, green has one per row.
inline int slot_of(int colour, int r) {
  if (colour == 0) return kFujiR2 + r / 2;
  if (colour == 2) return kFujiB2 + r / 2;
  return kFujiG2 + r;
}

}  // namespace

void Corvid::parse_fuji_compressed_header() {
  Corvid_abstract_datastream* in = internal_data.input;
  if (!in) return;
  unpacker_data_t& U = unpacker_data;
  uint8_t h[16];
  const long long saved = in->tell();
  in->seek(U.data_offset, SEEK_SET);
  const int got = in->read(h, 1, sizeof h);
  in->seek(saved, SEEK_SET);
  if (got < (int)sizeof h) return;
  const unsigned signature = be16(h), lossless = h[2], layout = h[3], bits = h[4];
  const unsigned height = be16(h + 5), rounded = be16(h + 7), width = be16(h + 9);
  const unsigned strip = be16(h + 11), count = h[13], lines = be16(h + 14);
  const bool ok = signature == 0x4953 && lossless <= 1 && !(layout & 0xEF) &&
                  (bits == 12 || bits == 14 || bits == 16) && height >= 6 && height <= 16386 &&
                  height % 6 == 0 && width >= 768 && width <= 16896 && width % 24 == 0 && strip == 768 &&
                  rounded <= 16896 && rounded % strip == 0 &&
                  // the strips must cover the width: a narrower rounded width would
                  // make the last strip wider than its line buffers
                  rounded >= width && rounded - width < strip && count >= 1 && count <= 16 &&
                  count == rounded / strip && lines == height / 6 && lines >= 1 && lines <= 2731;
  if (!ok) return;
  U.fuji_line_count = (int)lines;
  U.fuji_strip_count = (int)count;
  U.fuji_strip_width = (int)strip;
  U.fuji_sample_bits = (int)bits;
  U.fuji_cfa_kind = (int)layout;
  U.fuji_lossless = (int)lossless;
  imgdata.sizes.raw_width = (unsigned short)width;
  imgdata.sizes.raw_height = (unsigned short)height;
  U.data_offset += 16;
  load_raw = &Corvid::fuji_compressed_load_raw;
}

// ---- the strip codec ----

bool fuji_setup_params(fuji_compressed_params* params, const fuji_strip_format& f, int strip_width,
                       int8_t* table_memory) {
  const bool fits = f.xtrans ? strip_width % 3 == 0 : (strip_width & 1) == 0;
  memset(params, 0, sizeof *params);
  const size_t table_bytes = fuji_table_bytes(f.sample_bits);
  params->table_memory = table_memory;
  params->line_width = (uint16_t)(f.xtrans ? strip_width * 2 / 3 : strip_width / 2);
  params->grad_count_limit = 64;
  params->max_value = (1 << f.sample_bits) - 1;
  params->max_bits = 4 * corvid_bit_length((unsigned)params->max_value);
  if (f.lossless) {
    params->q_tables[0].table = params->table_memory;
    init_main_qtable(params, 0);
    return fits;
  }
  static const int kPoints[3][3] = {{18, 67, 276}, {21, 72, 283}, {24, 77, 290}};
  for (int k = 0; k < 3; k++) {
    fuji_quant_table& t = params->q_tables[k + 1];
    t.table = params->table_memory + table_bytes * k;
    t.q_base = k;
    t.max_grad = 5 + k;
    t.grad_mult = 3;
    int points[5] = {k, kPoints[k][0], kPoints[k][1], kPoints[k][2], params->max_value};
    for (int j = 1; j < 4; j++)
      if (points[j] > params->max_value) points[j] = j == 1 ? k + 1 : points[j - 1];
    setup_qlut(t.table, points);
    set_code_sizes(t, params->max_value);
  }
  return fits;
}

void fuji_strip_begin(fuji_compressed_block* info, const fuji_compressed_params* params, bool lossless,
                      uint16_t* line_memory, strip_bits bits) {
  const size_t slot = (size_t)params->line_width + 2;
  info->line_memory = line_memory;
  for (int i = 0; i < kFujiSlotCount; i++) info->lines[i] = line_memory + slot * i;
  info->bits = bits;
  if (lossless)
    init_main_grads(params, info);
  else
    init_lossy_grads(params, info);
}

int fuji_decode_line(fuji_compressed_block* info, const fuji_compressed_params* params, bool xtrans) {
  const pass_t* passes = xtrans ? kXtransPasses : kBayerPasses;
  return params->q_tables[0].q_base == 0 ? decode_line<true>(info, params, passes)
                                         : decode_line<false>(info, params, passes);
}

namespace {

// One output row from its colour slots: column Period x q + j is sample
// Step x q of src[j].
template <int Period, int Step>
void copy_row(uint16_t* out, int width, const uint16_t* const* src) {
  int c = 0;
  for (int q = 0; c + Period <= width; c += Period, q += Step)
    for (int j = 0; j < Period; j++) out[c + j] = src[j][q];
  for (int j = 0; c + j < width; j++) out[c + j] = src[j][(c / Period) * Step];
}

}  // namespace

void fuji_copy_line(const fuji_compressed_block* info, const fuji_strip_format& f, int line,
                    corvid_plane_view<uint16_t> out) {
  const int width = (int)std::min<size_t>(out.width(), kFujiStripWidth);
  if (width <= 0) return;
  for (int r = 0; r < 6; r++) {
    const size_t row = 6u * line + r;
    if (row >= out.height()) break;
    uint16_t* dst = &out(row, 0);
    if (corvid_plane_view<uint16_t>::checked) out(row, (size_t)width - 1);
    // Where each column of the colour pattern's period starts in its slot
    // (slot index i holds position i - 1): X-Trans columns 6q + j sit at
    // positions 4q + {0, 1, 1, 2, 3, 3}, Bayer columns 2q + j at q.
    const uint16_t* src[6];
    if (f.xtrans) {
      static const int kStart[6] = {0, 1, 1, 2, 3, 3};
      for (int j = 0; j < 6; j++) src[j] = info->lines[slot_of(f.xtrans_pattern[r][j], r)] + 1 + kStart[j];
      copy_row<6, 4>(dst, width, src);
    } else {
      for (int j = 0; j < 2; j++) src[j] = info->lines[slot_of((f.filters >> (2 * (2 * (r & 1) + j))) & 3, r)] + 1;
      copy_row<2, 1>(dst, width, src);
    }
  }
}

void fuji_decode_strip_lines(fuji_compressed_block* info, const fuji_compressed_params* shared,
                             fuji_compressed_params* own, const fuji_strip_format& f,
                             const unsigned char* q_bases, corvid_plane_view<uint16_t> out,
                             fuji_line_report report) {
  const fuji_compressed_params* use = f.lossless ? shared : own;
  const int lw = use->line_width;
  const size_t slot = (size_t)lw + 2;
  for (int line = 0; line < f.line_count; line++) {
    if (!f.lossless) {
      const unsigned char q = q_bases ? q_bases[line] : 0;
      if (line == 0 || q != own->q_tables[0].q_base) {
        init_main_qtable(own, q);
        init_main_grads(own, info);
      }
    }
    if (fuji_decode_line(info, use, f.xtrans) && report.report) report.report(report.ctx);

    uint16_t** L = info->lines;
    const size_t bytes = slot * sizeof(uint16_t);
    memcpy(L[kFujiR0], L[kFujiR3], bytes);
    memcpy(L[kFujiR1], L[kFujiR4], bytes);
    memcpy(L[kFujiG0], L[kFujiG6], bytes);
    memcpy(L[kFujiG1], L[kFujiG7], bytes);
    memcpy(L[kFujiB0], L[kFujiB3], bytes);
    memcpy(L[kFujiB1], L[kFujiB4], bytes);

    fuji_copy_line(info, f, line, out);

    memset(L[kFujiR2], 0, 3 * bytes);
    memset(L[kFujiG2], 0, 6 * bytes);
    memset(L[kFujiB2], 0, 3 * bytes);
    extend(info, kFujiR2, kFujiR2, lw);
    extend(info, kFujiG2, kFujiG2, lw);
    extend(info, kFujiB2, kFujiB2, lw);
  }
}

namespace {

void count_line(void* ctx) {
  ++*static_cast<int*>(ctx);
}

}  // namespace

int fuji_decode_strip_bytes(const fuji_strip_format& f, const uint8_t* data, size_t size,
                            const unsigned char* q_bases, corvid_plane_view<uint16_t> out) {
  fuji_compressed_params shared;
  std::vector<int8_t> tables(fuji_table_bytes(f.sample_bits) * (f.lossless ? 1 : 3));
  fuji_setup_params(&shared, f, kFujiStripWidth, tables.data());
  fuji_compressed_params own = shared;
  std::vector<int8_t> main_table;
  if (!f.lossless) {
    main_table.resize(fuji_table_bytes(f.sample_bits));
    own.q_tables[0].table = main_table.data();
    own.q_tables[0].q_base = -1;
  }
  const fuji_compressed_params* use = f.lossless ? &shared : &own;
  std::vector<uint16_t> slots(kFujiSlotCount * ((size_t)use->line_width + 2));
  uint8_t stand_in[1];
  fuji_compressed_block info;
  info.buf_file_offset = 0;
  info.bytes_left = 0;
  info.buf_fill = 0;
  info.buf = stand_in;
  info.zero_fill_left = 1;
  info.stream = nullptr;
  corvid_bits::byte_span span(data, data ? size : 0);
  span.next = &next_strip_block;
  span.ctx = &info;
  fuji_strip_begin(&info, use, f.lossless, slots.data(), strip_bits(span));
  int lines = 0;
  fuji_decode_strip_lines(&info, &shared, &own, f, q_bases, out, fuji_line_report{&count_line, &lines});
  return lines;
}

// ---- the library's members ----

namespace {

// The format of the strips of the file being decoded.
fuji_strip_format fuji_format(const Corvid& c) {
  const unpacker_data_t& U = c.unpacker_data;
  fuji_strip_format f;
  f.line_count = U.fuji_line_count;
  f.sample_bits = U.fuji_sample_bits;
  f.xtrans = U.fuji_cfa_kind == 16;
  f.lossless = U.fuji_lossless != 0;
  f.filters = c.imgdata.identity.filters;
  memcpy(f.xtrans_pattern, c.imgdata.identity.xtrans_absolute, sizeof f.xtrans_pattern);
  return f;
}

// The raw image's columns of a strip `width` samples wide (none when it has
// no column left).
corvid_plane_view<uint16_t> fuji_strip_view(Corvid& c, int strip, int width) {
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  if (width <= 0 || !c.imgdata.raw.raw_image) return corvid_plane_view<uint16_t>();
  const corvid_plane_view<uint16_t> image(c.imgdata.raw.raw_image, S.raw_width, S.raw_height);
  return image.sub(0, (size_t)kFujiStripWidth * strip, S.raw_height, (size_t)width);
}

void report_line_errors(void* ctx) {
  static_cast<Corvid*>(ctx)->fuji_report_line_errors();
}

}  // namespace

void Corvid::init_fuji_compr(fuji_compressed_params* params) {
  const fuji_strip_format f = fuji_format(*this);
  const int strip_width = unpacker_data.fuji_strip_width;
  if ((f.xtrans && strip_width % 3) || (!f.xtrans && (strip_width & 1)))
    derror("compressed RAF: strip width does not fit the colour pattern");
  // The params own the tables from here; the loader releases them.
  int8_t* tables = corvid_block<int8_t>(*this, fuji_table_bytes(f.sample_bits) * (f.lossless ? 1 : 3),
                                                corvid_uncleared)
                       .release();
  fuji_setup_params(params, f, strip_width, tables);
}

void Corvid::init_fuji_block(fuji_compressed_block* info, const fuji_compressed_params* params,
                             long long offset, unsigned size) {
  const size_t slot = (size_t)params->line_width + 2;
  // The strip's block owns its line memory and buffer once it is set up;
  // its decoder releases them. Until then they are freed on every exit.
  corvid_block<uint16_t> line_memory(*this, kFujiSlotCount * slot);
  corvid_block<uint8_t> buf(*this, kFujiBufferSize, corvid_uncleared);
  info->line_memory = line_memory.get();
  info->stream = internal_data.input;
  const long long available = std::max(0LL, info->stream->size() - offset);
  info->bytes_left = (unsigned)std::min<long long>(size, available);
  info->zero_fill_left = 1;
  info->buf = buf.get();
  info->buf_file_offset = offset;
  info->buf_fill = 0;
  corvid_bits::byte_span span;
  span.next = &next_strip_block;
  span.ctx = info;
  fuji_strip_begin(info, params, unpacker_data.fuji_lossless, line_memory.get(), strip_bits(span));
  line_memory.release();
  buf.release();
}

void Corvid::fuji_report_line_errors() {
  stream_lock hold(internal_data.input);  // derror asks the shared stream where it stands
  derror("compressed RAF: strip data ends before its lines");
}

void Corvid::xtrans_decode_block(fuji_compressed_block* info, const fuji_compressed_params* params, int) {
  if (fuji_decode_line(info, params, true)) fuji_report_line_errors();
}

void Corvid::fuji_bayer_decode_block(fuji_compressed_block* info, const fuji_compressed_params* params, int) {
  if (fuji_decode_line(info, params, false)) fuji_report_line_errors();
}

void Corvid::copy_line_to_xtrans(fuji_compressed_block* info, int line, int strip, int width) {
  fuji_strip_format f = fuji_format(*this);
  f.xtrans = true;
  fuji_copy_line(info, f, line, fuji_strip_view(*this, strip, width));
}

void Corvid::copy_line_to_bayer(fuji_compressed_block* info, int line, int strip, int width) {
  fuji_strip_format f = fuji_format(*this);
  f.xtrans = false;
  fuji_copy_line(info, f, line, fuji_strip_view(*this, strip, width));
}

void Corvid::fuji_decode_strip(fuji_compressed_params* params, int strip, long long offset, unsigned size,
                               unsigned char* q_bases) {
  const fuji_strip_format f = fuji_format(*this);
  fuji_compressed_params own = *params;
  corvid_block<int8_t> main_table;
  if (!f.lossless) {  // lossy strips quantise with their own main table
    main_table = corvid_block<int8_t>(*this, fuji_table_bytes(f.sample_bits), corvid_uncleared);
    own.q_tables[0].table = main_table.get();
    own.q_tables[0].q_base = -1;
  }
  fuji_compressed_block info;
  init_fuji_block(&info, f.lossless ? params : &own, offset, size);
  const auto line_memory = corvid_block<uint16_t>::adopt(*this, info.line_memory);
  const auto buf = corvid_block<uint8_t>::adopt(*this, info.buf);
  const int width = std::min(kFujiStripWidth, (int)imgdata.sizes.raw_width - kFujiStripWidth * strip);
  fuji_decode_strip_lines(&info, params, &own, f, q_bases, fuji_strip_view(*this, strip, width),
                          fuji_line_report{&report_line_errors, this});
}

void Corvid::fuji_decode_loop(fuji_compressed_params* params, int count, long long* offsets, unsigned* sizes,
                              unsigned char* q_bases) {
  const size_t stride = (size_t)(unpacker_data.fuji_line_count + 15) & ~(size_t)15;
  // Strips side by side on the threads the object allows, in order on one.
  corvid_for_each_unit(count, corvid_tile_threads(imgdata.options.dng_tile_threads), [&](int i) {
    fuji_decode_strip(params, i, offsets[i], sizes[i], q_bases ? q_bases + stride * i : nullptr);
  });
}

void Corvid::fuji_compressed_load_raw() {
  const unpacker_data_t& U = unpacker_data;
  const corvid_image_sizes_t& S = imgdata.sizes;
  // The geometry comes from a validated header; anything else cannot be
  // decoded.
  if (!imgdata.raw.raw_image || U.fuji_strip_count < 1 || U.fuji_strip_count > 16 || U.fuji_line_count < 1 ||
      U.fuji_line_count > 2731 || U.fuji_strip_width != kFujiStripWidth ||
      (U.fuji_sample_bits != 12 && U.fuji_sample_bits != 14 && U.fuji_sample_bits != 16) ||
      (U.fuji_cfa_kind != 0 && U.fuji_cfa_kind != 16))
    corvid_fail(CORVID_EXC_CORRUPT_DATA, U.data_offset, "compressed RAF: strip geometry not valid");
  // Rows or columns that no strip reaches are cleared, not left unset.
  if (S.raw_height > 6 * U.fuji_line_count || S.raw_width > kFujiStripWidth * U.fuji_strip_count)
    zero_raw_rows(0);

  fuji_compressed_params params;
  init_fuji_compr(&params);
  const auto tables = corvid_block<int8_t>::adopt(*this, params.table_memory);
  const int count = U.fuji_strip_count;
  std::vector<unsigned> size_table((size_t)count);
  std::vector<long long> offset_table((size_t)count);
  unsigned* sizes = size_table.data();
  long long* offsets = offset_table.data();

  Corvid_abstract_datastream* in = internal_data.input;
  uint8_t table[16 * 4];
  in->seek(U.data_offset, SEEK_SET);
  if (in->read(table, 1, 4 * (size_t)count) < 4 * count)
    corvid_fail(CORVID_EXC_END_OF_DATA, U.data_offset,
                "compressed RAF: strip size table past the end of the file");
  long long header = (4LL * count + 15) & ~15LL;

  corvid_block<unsigned char> q_base_block;
  unsigned char* q_bases = nullptr;
  if (!U.fuji_lossless) {
    const size_t stride = (size_t)(U.fuji_line_count + 15) & ~(size_t)15;
    const size_t total = stride * count;
    // Bases the file does not hold stay 0 instead of undefined.
    q_base_block = corvid_block<unsigned char>(*this, total);
    q_bases = q_base_block.get();
    in->seek(U.data_offset + header, SEEK_SET);
    in->read(q_bases, 1, total);
    header += (long long)total;
  }
  for (int i = 0; i < count; i++) {
    sizes[i] = be32(table + 4 * i);
    offsets[i] = i ? offsets[i - 1] + sizes[i - 1] : U.data_offset + header;
  }
  fuji_decode_loop(&params, count, offsets, sizes, q_bases);
}
