// Fujifilm compressed raw data, X-Trans and Bayer, lossless and lossy. The
// image is cut into vertical strips of 768 samples, each coded on its own
// as lines of six sensor rows; every line is a set of colour lines
// predicted from the lines above and coded with a gradient-adaptive
// Golomb-style code. Strips are independent: the overridable strip loop
// may run them on several threads, so a strip keeps all of its state in
// its own block, allocates through the locked tracked allocator and reads
// the shared stream only between its lock and unlock.
#include "rawlib/decoders/fuji_compressed.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/bit_readers.h"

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

// Frees tracked blocks on every exit of a strip or of the loader.
class tracked_blocks {
 public:
  explicit tracked_blocks(Corvid& c) : c_(c) {}
  ~tracked_blocks() {
    for (void* b : blocks_)
      if (b) c_.free(b);
  }
  void* keep(void* b) {
    blocks_[n_++] = b;
    return b;
  }
  tracked_blocks(const tracked_blocks&) = delete;
  tracked_blocks& operator=(const tracked_blocks&) = delete;

 private:
  Corvid& c_;
  void* blocks_[4] = {nullptr, nullptr, nullptr, nullptr};
  int n_ = 0;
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
// byte stands in; false after it.
bool read_block(fuji_compressed_block* info) {
  info->buf_file_offset += info->buf_fill;
  int got = 0;
  if (info->bytes_left) {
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

using strip_bits = corvid_bits::msb_bits<corvid_bits::be_bytes>;

// The decoding ends as soon as the last bit of the stand-in byte is
// consumed (or a read reaches past it).
inline void check_end(const fuji_compressed_block* info) {
  const strip_bits& r = info->bits;
  if (__builtin_expect(r.count <= 0 || r.passed, 0) &&
      (r.passed || (info->zero_fill_left <= 0 && r.src.p >= r.src.end)))
    corvid_fail(CORVID_EXC_END_OF_DATA, -1, "compressed RAF: strip data ends inside a line");
}

// Zero bits up to the first one bit (which is consumed). Runs from 2^24 bits
// on decode alike, so longer ones are not counted further.
inline int read_zero_run(fuji_compressed_block* info) {
  uint32_t z = info->bits.zeros();
  if (z == strip_bits::kNoOne) corvid_fail(CORVID_EXC_END_OF_DATA, -1, "compressed RAF: code past the end of the strip");
  check_end(info);
  if (z > (1u << 24)) z = 1u << 24;
  return (int)z;
}

inline int read_bits(fuji_compressed_block* info, int n) {
  const int v = (int)info->bits.get(n);
  check_end(info);
  return v;
}

// ---- samples ----

inline int code_length(const fuji_grad_stat& s) {
  if (s.count >= s.sum) return 0;
  int k = 1;
  while (k < 15 && (s.count << k) < s.sum) k++;
  return k;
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

// Reads one code and reconstructs the sample from the shifted prediction.
inline int decode_sample(fuji_compressed_block* info, const fuji_compressed_params* p, int which,
                         fuji_grad_set& set, int pred, int g, int& errors) {
  const fuji_quant_table& t = p->q_tables[which];
  const int index = g < 0 ? -g : g;
  fuji_grad_stat& s = which ? set.lossy[which - 1][std::min(index, kFujiLossyGrads - 1)]
                            : set.main[std::min(index, kFujiMainGrads - 1)];
  const int z = read_zero_run(info);
  int code;
  if (z < p->max_bits - t.raw_bits - 1) {
    const int k = code_length(s);
    code = (z << k) + (k ? read_bits(info, k) : 0);
  } else {
    code = read_bits(info, t.raw_bits) + 1;
  }
  if (code < 0 || code >= t.total_values) errors++;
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
inline void even_sample(fuji_compressed_block* info, const fuji_compressed_params* p, int slot, int pos,
                        fuji_grad_set& set, int& errors) {
  uint16_t* line = info->lines[slot];
  const uint16_t* up = info->lines[slot - 1];
  const uint16_t* up2 = info->lines[slot - 2];
  const int i = pos + 1;
  const int b = up[i], c = up[i - 1], d = up[i + 1], f = up2[i];
  const int which = choose_table(p, abs_diff(f, b) + abs_diff(c, b));
  const fuji_quant_table& t = p->q_tables[which];
  const int g = quant(t, p->max_value, b - f) * t.grad_mult + quant(t, p->max_value, c - b);
  line[i] = (uint16_t)decode_sample(info, p, which, set, even_prediction(b, c, d, f) >> 2, g, errors);
}

inline void even_interpolated(fuji_compressed_block* info, int slot, int pos) {
  uint16_t* line = info->lines[slot];
  const uint16_t* up = info->lines[slot - 1];
  const int i = pos + 1;
  line[i] = (uint16_t)(even_prediction(up[i], up[i - 1], up[i + 1], info->lines[slot - 2][i]) >> 2);
}

inline void odd_sample(fuji_compressed_block* info, const fuji_compressed_params* p, int slot, int pos,
                       fuji_grad_set& set, int& errors) {
  uint16_t* line = info->lines[slot];
  const uint16_t* up = info->lines[slot - 1];
  const int i = pos + 1;
  const int a = line[i - 1], r = line[i + 1], b = up[i], c = up[i - 1], d = up[i + 1];
  const int which = choose_table(p, abs_diff(b, c) + abs_diff(c, a));
  const fuji_quant_table& t = p->q_tables[which];
  const int g = quant(t, p->max_value, b - c) * t.grad_mult + quant(t, p->max_value, c - a);
  const bool peak = (c < b && d < b) || (b < c && b < d);
  const int pred = peak ? (r + a + 2 * b) >> 2 : (r + a) >> 1;
  line[i] = (uint16_t)decode_sample(info, p, which, set, pred, g, errors);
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
int decode_line(fuji_compressed_block* info, const fuji_compressed_params* p, const pass_t* passes) {
  const int width = p->line_width;
  int errors = 0;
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
          even_sample(info, p, ps.a, e, even, errors);
        if (interpolated(ps.b_mode, e))
          even_interpolated(info, ps.b, e);
        else
          even_sample(info, p, ps.b, e, even, errors);
        e += 2;
      }
      if (e > 8 && o < width) {
        odd_sample(info, p, ps.a, o, odd, errors);
        odd_sample(info, p, ps.b, o, odd, errors);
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
  return errors;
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

void Corvid::init_fuji_compr(fuji_compressed_params* params) {
  const unpacker_data_t& U = unpacker_data;
  const bool xtrans = U.fuji_cfa_kind == 16;
  if ((xtrans && U.fuji_strip_width % 3) || (!xtrans && (U.fuji_strip_width & 1)))
    derror("compressed RAF: strip width does not fit the colour pattern");
  memset(params, 0, sizeof *params);
  const size_t table_bytes = (size_t)2 << U.fuji_sample_bits;
  params->table_memory = (int8_t*)malloc(table_bytes * (U.fuji_lossless ? 1 : 3));
  params->line_width = (uint16_t)(xtrans ? U.fuji_strip_width * 2 / 3 : U.fuji_strip_width / 2);
  params->grad_count_limit = 64;
  params->max_value = (1 << U.fuji_sample_bits) - 1;
  params->max_bits = 4 * corvid_bit_length((unsigned)params->max_value);
  if (U.fuji_lossless) {
    params->q_tables[0].table = params->table_memory;
    init_main_qtable(params, 0);
    return;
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
}

void Corvid::init_fuji_block(fuji_compressed_block* info, const fuji_compressed_params* params,
                             long long offset, unsigned size) {
  const size_t slot = (size_t)params->line_width + 2;
  info->line_memory = (uint16_t*)calloc(kFujiSlotCount * slot, sizeof(uint16_t));
  for (int i = 0; i < kFujiSlotCount; i++) info->lines[i] = info->line_memory + slot * i;
  info->stream = internal_data.input;
  const long long available = std::max(0LL, info->stream->size() - offset);
  info->bytes_left = (unsigned)std::min<long long>(size, available);
  info->zero_fill_left = 1;
  info->buf = (uint8_t*)malloc(kFujiBufferSize);
  info->buf_file_offset = offset;
  info->buf_fill = 0;
  corvid_bits::byte_span span;
  span.next = &next_strip_block;
  span.ctx = info;
  info->bits = strip_bits(span);
  if (unpacker_data.fuji_lossless)
    init_main_grads(params, info);
  else
    init_lossy_grads(params, info);
}

void Corvid::fuji_report_line_errors() {
  stream_lock hold(internal_data.input);  // derror asks the shared stream where it stands
  derror("compressed RAF: strip data ends before its lines");
}

void Corvid::xtrans_decode_block(fuji_compressed_block* info, const fuji_compressed_params* params, int) {
  if (decode_line(info, params, kXtransPasses)) fuji_report_line_errors();
}

void Corvid::fuji_bayer_decode_block(fuji_compressed_block* info, const fuji_compressed_params* params, int) {
  if (decode_line(info, params, kBayerPasses)) fuji_report_line_errors();
}

void Corvid::copy_line_to_xtrans(fuji_compressed_block* info, int line, int strip, int width) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  for (int r = 0; r < 6; r++) {
    const unsigned row = 6u * line + r;
    if (row >= S.raw_height) break;
    unsigned short* out = imgdata.raw.raw_image + (size_t)row * S.raw_width + kFujiStripWidth * strip;
    for (int c = 0; c < width; c++) {
      const int colour = imgdata.identity.xtrans_absolute[r][c % 6];
      const int pos = c % 3 ? 2 * (c / 3) + 1 : 2 * (c / 3);
      out[c] = info->lines[slot_of(colour, r)][pos + 1];
    }
  }
}

void Corvid::copy_line_to_bayer(fuji_compressed_block* info, int line, int strip, int width) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned filters = imgdata.identity.filters;
  for (int r = 0; r < 6; r++) {
    const unsigned row = 6u * line + r;
    if (row >= S.raw_height) break;
    unsigned short* out = imgdata.raw.raw_image + (size_t)row * S.raw_width + kFujiStripWidth * strip;
    for (int c = 0; c < width; c++) {
      const int colour = (filters >> (2 * (2 * (r & 1) + (c & 1)))) & 3;
      out[c] = info->lines[slot_of(colour, r)][c / 2 + 1];
    }
  }
}

void Corvid::fuji_decode_strip(fuji_compressed_params* params, int strip, long long offset, unsigned size,
                               unsigned char* q_bases) {
  const unpacker_data_t& U = unpacker_data;
  tracked_blocks blocks(*this);
  const fuji_compressed_params* use = params;
  fuji_compressed_params local;
  if (!U.fuji_lossless) {  // lossy strips quantise with their own main table
    local = *params;
    local.q_tables[0].table = (int8_t*)blocks.keep(malloc((size_t)2 << U.fuji_sample_bits));
    local.q_tables[0].q_base = -1;
    use = &local;
  }
  fuji_compressed_block info;
  info.line_memory = nullptr;
  info.buf = nullptr;
  try {
    init_fuji_block(&info, use, offset, size);
  } catch (...) {
    blocks.keep(info.line_memory);
    blocks.keep(info.buf);
    throw;
  }
  blocks.keep(info.line_memory);
  blocks.keep(info.buf);

  const int width = std::min(kFujiStripWidth, (int)imgdata.sizes.raw_width - kFujiStripWidth * strip);
  const int lw = use->line_width;
  const size_t slot = (size_t)lw + 2;
  const bool xtrans = U.fuji_cfa_kind == 16;
  for (int line = 0; line < U.fuji_line_count; line++) {
    if (!U.fuji_lossless) {
      const unsigned char q = q_bases ? q_bases[line] : 0;
      if (line == 0 || q != local.q_tables[0].q_base) {
        init_main_qtable(&local, q);
        init_main_grads(&local, &info);
      }
    }
    if (xtrans)
      xtrans_decode_block(&info, use, line);
    else
      fuji_bayer_decode_block(&info, use, line);

    uint16_t** L = info.lines;
    const size_t bytes = slot * sizeof(uint16_t);
    memcpy(L[kFujiR0], L[kFujiR3], bytes);
    memcpy(L[kFujiR1], L[kFujiR4], bytes);
    memcpy(L[kFujiG0], L[kFujiG6], bytes);
    memcpy(L[kFujiG1], L[kFujiG7], bytes);
    memcpy(L[kFujiB0], L[kFujiB3], bytes);
    memcpy(L[kFujiB1], L[kFujiB4], bytes);

    if (width > 0) {
      if (xtrans)
        copy_line_to_xtrans(&info, line, strip, width);
      else
        copy_line_to_bayer(&info, line, strip, width);
    }

    memset(L[kFujiR2], 0, 3 * bytes);
    memset(L[kFujiG2], 0, 6 * bytes);
    memset(L[kFujiB2], 0, 3 * bytes);
    extend(&info, kFujiR2, kFujiR2, lw);
    extend(&info, kFujiG2, kFujiG2, lw);
    extend(&info, kFujiB2, kFujiB2, lw);
  }
}

void Corvid::fuji_decode_loop(fuji_compressed_params* params, int count, long long* offsets, unsigned* sizes,
                              unsigned char* q_bases) {
  const size_t stride = (size_t)(unpacker_data.fuji_line_count + 15) & ~(size_t)15;
  for (int i = 0; i < count; i++)
    fuji_decode_strip(params, i, offsets[i], sizes[i], q_bases ? q_bases + stride * i : nullptr);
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
  tracked_blocks blocks(*this);
  blocks.keep(params.table_memory);
  const int count = U.fuji_strip_count;
  unsigned* sizes = (unsigned*)blocks.keep(malloc(sizeof(unsigned) * count));
  long long* offsets = (long long*)blocks.keep(malloc(sizeof(long long) * count));

  Corvid_abstract_datastream* in = internal_data.input;
  uint8_t table[16 * 4];
  in->seek(U.data_offset, SEEK_SET);
  if (in->read(table, 1, 4 * (size_t)count) < 4 * count)
    corvid_fail(CORVID_EXC_END_OF_DATA, U.data_offset, "compressed RAF: strip size table past the end of the file");
  long long header = (4LL * count + 15) & ~15LL;

  unsigned char* q_bases = nullptr;
  if (!U.fuji_lossless) {
    const size_t stride = (size_t)(U.fuji_line_count + 15) & ~(size_t)15;
    const size_t total = stride * count;
    // Bases the file does not hold stay 0 instead of undefined.
    q_bases = (unsigned char*)blocks.keep(calloc(total, 1));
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
