// Lossless JPEG: the stream header, the row decoder with its fast form, the
// difference decoder and the plain loader with the sliced layout.
#include <algorithm>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/getbithuff.h"
#include "rawlib/decoders/lossless_jpeg.h"

namespace {

constexpr int kMaxSegments = 1025;
constexpr size_t kSegmentBuffer = 65536;
// Bytes past a segment's body that the marker handlers may look at; they are
// cleared so a short segment reads zeros, not the previous segment.
constexpr size_t kSegmentSlack = 1024;

inline int be16(const unsigned char* p) {
  return p[0] << 8 | p[1];
}

}  // namespace

void Corvid::ljpeg_end(jhead* jh) {
  for (int c = 0; c < 4; c++)
    if (jh->owned_tables[c]) {
      free(jh->owned_tables[c]);
      jh->owned_tables[c] = jh->tables[c] = nullptr;
    }
  free(jh->rows);
  jh->rows = nullptr;
}

namespace {

// Releases every table a failed header left behind.
void release_all_tables(Corvid* corvid, jhead* jh) {
  for (auto& t : jh->owned_tables)
    if (t) {
      corvid->free(t);
      t = nullptr;
    }
  std::memset(jh->tables, 0, sizeof jh->tables);
}

}  // namespace

int Corvid::ljpeg_start(jhead* jh, int info_only) {
  std::memset(jh, 0, sizeof *jh);
  jh->restart_interval = 2147483647;
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned char head[4];
  if (in->read(head, 1, 2) != 2 || head[1] != 0xD8) return 0;

  std::vector<unsigned char> buffer(kSegmentBuffer + kSegmentSlack);
  unsigned char* body = buffer.data();
  for (int segments = 0;; segments++) {
    if (in->eof() || segments >= kMaxSegments) return release_all_tables(this, jh), 0;
    if (in->read(head, 1, 4) != 4) return release_all_tables(this, jh), 0;
    const int marker = be16(head);
    if (marker < 0xFF01) return release_all_tables(this, jh), 0;
    const size_t len = (unsigned short)(be16(head + 2) - 2);
    if ((size_t)in->read(body, 1, len) != len) return release_all_tables(this, jh), 0;
    std::memset(body + len, 0, kSegmentSlack);

    switch (marker) {
      case 0xFFC3:
        jh->extra_luma = ((body[7] >> 4) * (body[7] & 15) - 1) & 3;
        // fall through
      case 0xFFC0:
      case 0xFFC1:
        jh->sof_type = marker & 0xFF;
        jh->precision = body[0];
        jh->lines = be16(body + 1);
        jh->line_width = be16(body + 3);
        jh->components = body[5] + jh->extra_luma;
        if (len == 9 && !imgdata.identity.dng_version) in->get_char();
        break;
      case 0xFFC4: {
        if (info_only) break;
        const unsigned char* walk = body;
        const unsigned char* end = body + len;
        while (walk < end) {
          const int id = *walk++;
          if (id & 0xEC) break;
          unsigned short* table = make_decoder_ref(&walk, end);
          if (!table) return release_all_tables(this, jh), 0;
          if (jh->owned_tables[id]) free(jh->owned_tables[id]);
          jh->tables[id] = jh->owned_tables[id] = table;
        }
        break;
      }
      case 0xFFDA: {
        const int n = body[0];
        jh->predictor = body[1 + 2 * n];
        jh->precision -= body[3 + 2 * n] & 15;
        break;
      }
      case 0xFFDB:
        for (int i = 0; i < 64; i++) jh->quant[i] = (unsigned short)be16(body + 1 + 2 * i);
        break;
      case 0xFFDD:
        jh->restart_interval = be16(body);
        break;
      default:
        break;
    }
    if (marker == 0xFFDA) break;
  }

  // A point transform larger than the precision leaves nothing to decode.
  if (jh->precision > 16 || jh->precision <= 0 || jh->components > 6 || !jh->lines || !jh->components ||
      !jh->line_width)
    return release_all_tables(this, jh), 0;
  if (info_only) return 1;
  if (!jh->tables[0]) return release_all_tables(this, jh), 0;
  for (int c = 1; c < 20; c++)
    if (!jh->tables[c]) jh->tables[c] = jh->tables[c - 1];
  if (jh->extra_luma) {
    for (int c = 2; c <= 5; c++) jh->tables[c] = jh->tables[1];
    for (int c = 1; c <= jh->extra_luma; c++) jh->tables[c] = jh->tables[0];
  }
  const size_t per_row = (size_t)jh->line_width * jh->components;
  jh->rows = static_cast<unsigned short*>(calloc(2 * per_row, sizeof(unsigned short)));
  unpacker_data.ff_stuffing = 1;
  return 1;
}

// ---- rows ----

namespace {

// One difference: a category symbol, then that many bits.
inline int ljpeg_diff_inline(Corvid& corvid, const unsigned short* table) {
  if (!table) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "lossless JPEG: component has no Huffman table");
  const int len = (int)corvid_getbithuff(corvid, table[0], table + 1);
  if (len == 16) {
    const unsigned dng = corvid.imgdata.identity.dng_version;
    if (!dng || dng > 0x0100FFFF) return -32768;
  }
  if (len == 0) return 0;
  // No difference needs more than 16 bits; a larger category is bad data.
  if (len > 16) {
    corvid.derror("lossless JPEG: difference category above 16");
    return 0;
  }
  const int v = (int)corvid_getbithuff(corvid, len, nullptr);
  return (v & (1 << (len - 1))) ? v : v - (1 << len) + 1;
}

}  // namespace

int Corvid::ljpeg_diff(const unsigned short* table) {
  return ljpeg_diff_inline(*this, table);
}

namespace {

// At a restart row: predictors back to mid-scale, and after the first row
// the stream moves to just past the next restart marker.
void ljpeg_restart(Corvid* corvid, int jrow, jhead* jh) {
  if (!jh->restart_interval || ((long long)jrow * jh->line_width) % jh->restart_interval) return;
  for (int& p : jh->first_pred) p = 1 << (jh->precision - 1);
  if (jrow) {
    Corvid_abstract_datastream* in = corvid->internal_data.input;
    in->seek(-2, SEEK_CUR);
    unsigned pair = 0;
    for (int c; (c = in->get_char()) >= 0;) {
      pair = ((pair << 8) | (unsigned)c) & 0xFFFF;
      if (pair >= 0xFFD0 && pair <= 0xFFDF) break;
    }
  }
  corvid->getbithuff(-1, nullptr);
}

// Sums of predictions and differences wrap: only their low 16 bits are kept,
// and a running first-column predictor may drift far on hostile data.
inline int wrap_add(int a, int b) {
  return (int)((unsigned)a + (unsigned)b);
}

inline int predict(int selection, int left, int up, int diag) {
  switch (selection) {
    case 1:
      return left;
    case 2:
      return up;
    case 3:
      return diag;
    case 4:
      return left + up - diag;
    case 5:
      return left + ((up - diag) >> 1);
    case 6:
      return up + ((left - diag) >> 1);
    case 7:
      return (left + up) >> 1;
    default:
      return 0;
  }
}

}  // namespace

unsigned short* Corvid::ljpeg_row(int jrow, jhead* jh) {
  if (!jh->extra_luma) return ljpeg_row_unrolled(jrow, jh);
  ljpeg_restart(this, jrow, jh);
  const int comps = jh->components, extra = jh->extra_luma;
  const size_t n = (size_t)jh->line_width * comps;
  unsigned short* row = jh->rows + n * (jrow & 1);
  const unsigned short* prev = jh->rows + n * ((jrow + 1) & 1);
  const bool check = !(unpacker_data.load_flags & 0x200);
  for (int k = 0; k < jh->line_width; k++)
    for (int c = 0; c < comps; c++) {
      const size_t i = (size_t)k * comps + c;
      const int d = ljpeg_diff_inline(*this, jh->tables[c]);
      int pred;
      if ((k || c) && c <= extra) {
        pred = c ? row[i - 1] : row[i - comps + extra];
      } else if (k == 0) {
        pred = jh->first_pred[c];
        jh->first_pred[c] = wrap_add(pred, d);
      } else {
        pred = row[i - comps];
      }
      if (jrow && k) pred = predict(jh->predictor, pred, prev[i], prev[i - comps]);
      row[i] = (unsigned short)wrap_add(pred, d);
      if (check && (row[i] >> jh->precision)) derror();
    }
  return row;
}

namespace {

// The fast difference tables of a frame's components, made at its first row
// and kept for the others; false when a component has no table (the careful
// reader then reports it).
bool ljpeg_diff_tables(Corvid& c, int jrow, const jhead* jh, const corvid_diff_table* out[6]) {
  corvid_decoder_scratch_t& scratch = *c.decoder_scratch;
  const unsigned dng = c.imgdata.identity.dng_version;
  const bool dng16 = !dng || dng > 0x0100FFFF;
  if (jrow == 0 || scratch.diff_frame != jh) {
    for (corvid_diff_table& t : scratch.diff_tables) t.table = nullptr;
    scratch.diff_frame = jh;
  }
  for (int k = 0; k < jh->components && k < 6; k++) {
    const unsigned short* table = jh->tables[k];
    if (!table) return false;
    corvid_diff_table& t = scratch.diff_tables[k];
    if (t.table != table || t.dng16 != dng16) {
      // Components sharing a table share its fast form.
      int same = -1;
      for (int j = 0; j < k && same < 0; j++)
        if (scratch.diff_tables[j].table == table && scratch.diff_tables[j].dng16 == dng16) same = j;
      if (same >= 0)
        t = scratch.diff_tables[same];
      else
        t.build(table, dng16);
    }
    out[k] = &t;
  }
  return true;
}

}  // namespace

namespace {

// The slow side of a row's decoding: the session's own refill, the codes
// only the careful reader takes, the end of the data and data errors. The
// row's hot state goes in and out by value, so it stays in registers.
struct ljpeg_row_reader {
  Corvid& corvid;
  jhead* jh;
  const corvid_diff_table* const* fast;
  corvid_bit_session& session;
  bool fast_on;

  // A hot state that always asks for the slow side.
  static corvid_fast_bits stopped() { return corvid_fast_bits(); }

  __attribute__((noinline)) corvid_fast_bits next(corvid_fast_bits b, int c, int& d) {
    if (fast_on) {
      session.give(b);
      if (session.ready(32)) {
        if (session.diff(*fast[c], d)) return session.take();
        // A code for the careful reader: it reads this one, then the
        // session resumes.
        session.close();
        d = ljpeg_diff_careful(c);
        fast_on = session.open();
        return fast_on ? session.take() : stopped();
      }
      session.close();
      fast_on = false;
    }
    d = ljpeg_diff_careful(c);
    return stopped();
  }
  __attribute__((noinline)) corvid_fast_bits error(corvid_fast_bits b) {
    if (fast_on) {
      session.give(b);
      session.close();
    }
    corvid.derror("lossless JPEG: scan data ends early");
    if (fast_on) fast_on = session.open();
    return fast_on ? session.take() : stopped();
  }
  void finish(const corvid_fast_bits& b) {
    if (fast_on) session.give(b);
  }
  int ljpeg_diff_careful(int c) { return corvid.ljpeg_diff(jh->tables[c]); }
};

}  // namespace

unsigned short* Corvid::ljpeg_row_unrolled(int jrow, jhead* jh) {
  ljpeg_restart(this, jrow, jh);
  const int comps = jh->components, width = jh->line_width, precision = jh->precision;
  const size_t n = (size_t)width * comps;
  unsigned short* row = jh->rows + n * (jrow & 1);
  const unsigned short* prev = jh->rows + n * ((jrow + 1) & 1);
  // The differences come from the fast session while the data last; the
  // rest of a row (the end of the data, a marker, an odd code) from the
  // byte-at-a-time reader, which gives the same values.
  const corvid_diff_table* fast[6] = {};
  corvid_bit_session session(*this);
  const bool tables = comps <= 6 && ljpeg_diff_tables(*this, jrow, jh, fast);
  ljpeg_row_reader slow{*this, jh, fast, session, tables && session.open()};
  corvid_fast_bits b = slow.fast_on ? session.take() : ljpeg_row_reader::stopped();
  auto diff = [&](int c) {
    int d;
    if (!(b.ready(32) && b.diff(*fast[c], d))) b = slow.next(b, c, d);
    return d;
  };
  auto store = [&](size_t i, int value) {
    row[i] = (unsigned short)value;
    if (row[i] >> precision) b = slow.error(b);
  };
  for (int c = 0; c < comps; c++) {
    jh->first_pred[c] = wrap_add(jh->first_pred[c], diff(c));
    store(c, jh->first_pred[c]);  // first group: running first-column value
  }
  if (jrow == 0 || jh->predictor == 1) {
    if (comps == 1) {
      for (size_t i = 1; i < n; i++) store(i, wrap_add(row[i - 1], diff(0)));
    } else if (comps == 2) {
      for (size_t i = 2; i < n; i += 2) {
        store(i, wrap_add(row[i - 2], diff(0)));
        store(i + 1, wrap_add(row[i - 1], diff(1)));
      }
    } else {
      for (size_t i = comps; i < n; i += comps)
        for (int c = 0; c < comps; c++) store(i + c, wrap_add(row[i + c - comps], diff(c)));
    }
  } else {
    const int sel = jh->predictor;
    for (size_t i = comps; i < n; i += comps)
      for (int c = 0; c < comps; c++) {
        const size_t at = i + c;
        const int pred = predict(sel, row[at - comps], prev[at], prev[at - comps]);
        store(at, wrap_add(pred, diff(c)));
      }
  }
  slow.finish(b);
  return row;
}

// ---- the loader ----

namespace {

struct ljpeg_release_t {
  Corvid* corvid;
  jhead* jh;
  ~ljpeg_release_t() { corvid->ljpeg_end(jh); }
};

}  // namespace

void Corvid::ljpeg_start_or_throw(jhead* jh) {
  if (ljpeg_start(jh, 0)) return;
  throw internal_data.input->eof() ? CORVID_EXC_END_OF_DATA : CORVID_EXC_CORRUPT_DATA;
}

namespace {

// Where sample i of the sliced layout lands (slices: count, width, width of
// the last); returns the samples left in its slice row.
long long slice_position(const unsigned short* slices, long long slice_span, long long i, long long& row,
                         long long& col) {
  long long s = i / slice_span, w = slices[1];
  if (s >= slices[0]) {
    s = slices[0];
    w = slices[2];
  }
  if (!w) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "lossless JPEG: slice of width 0");
  const long long r = i - s * slice_span;
  row = r / w;
  col = s * slices[1] + r % w;
  return w - r % w;
}

// One decoded row of the layout of raw width 3984, sample by sample: a
// computed column of 0 or 1 goes to the end of the row above, every other
// one two columns to the left; row and col carry the position on.
void lossless_jpeg_shifted_row(Corvid& c, const unsigned short* rp, int jrow, long long n, long long& row,
                               long long& col) {
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  const unsigned short* slices = c.unpacker_data.ljpeg_slices;
  const int raw_width = S.raw_width, raw_height = S.raw_height;
  const long long slice_span = (long long)raw_height * slices[1];
  unsigned short* raw = c.imgdata.raw.raw_image;
  for (long long jcol = 0; jcol < n; jcol++) {
    const unsigned short value = c.imgdata.color.curve[rp[jcol]];
    if (slices[0]) slice_position(slices, slice_span, jrow * n + jcol, row, col);
    if (col <= 1) {
      row--;
      col += 3982;
    } else {
      col -= 2;
    }
    if (row > raw_height || col >= raw_width)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "lossless JPEG: slice position %u,%u outside the image", (unsigned)row,
                  (unsigned)col);
    if (row >= 0 && row < raw_height) raw[row * raw_width + col] = value;
    if (++col >= raw_width) {
      col = 0;
      row++;
    }
  }
}

}  // namespace

void Corvid::lossless_jpeg_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  if (!S.raw_width || !S.raw_height) throw CORVID_EXC_CORRUPT_DATA;
  jhead jh;
  ljpeg_start_or_throw(&jh);
  ljpeg_release_t release{this, &jh};
  const unsigned short* slices = unpacker_data.ljpeg_slices;
  if (jh.line_width <= 0 || jh.lines <= 0 || jh.components <= 0 || jh.precision <= 0 ||
      (slices[0] && !slices[1]))
    corvid_fail(CORVID_EXC_CORRUPT_DATA, unpacker_data.data_offset, "lossless JPEG: frame header not valid");
  // The plain layout fills the raw image from its start, so what it did not
  // reach is cleared afterwards; the others may leave gaps anywhere.
  const bool plain = !slices[0] && !(unpacker_data.load_flags & 1) && S.raw_width != 3984;
  if (!plain) zero_raw_rows(0);

  const int raw_width = S.raw_width, raw_height = S.raw_height;
  const long long slice_span = (long long)raw_height * slices[1];
  const long long n = (long long)jh.line_width * jh.components;
  const unsigned short* curve = imgdata.color.curve;
  unsigned short* raw = imgdata.raw.raw_image;
  long long row = 0, col = 0;
  // Stores a run of samples of one raw row; rows outside the image drop it.
  auto put = [&](long long r, long long c, const unsigned short* v, long long len) {
    if (r < 0 || r >= raw_height) return;
    unsigned short* out = raw + r * raw_width + c;
    for (long long k = 0; k < len; k++) out[k] = curve[v[k]];
  };
  for (int jrow = 0; jrow < jh.lines; jrow++) {
    checkCancel();
    const unsigned short* rp = ljpeg_row(jrow, &jh);
    if (unpacker_data.load_flags & 1) row = (jrow & 1) ? S.height - 1 - jrow / 2 : jrow / 2;
    if (raw_width == 3984) {
      lossless_jpeg_shifted_row(*this, rp, jrow, n, row, col);
      continue;
    }
    // Runs of samples that land on consecutive columns of one raw row.
    for (long long jcol = 0; jcol < n;) {
      long long len = n - jcol;
      if (slices[0]) len = std::min(len, slice_position(slices, slice_span, jrow * n + jcol, row, col));
      if (row > raw_height || col >= raw_width)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "lossless JPEG: slice position %u,%u outside the image", (unsigned)row,
                  (unsigned)col);
      len = std::min(len, raw_width - col);
      put(row, col, rp + jcol, len);
      jcol += len;
      col += len;
      if (col >= raw_width) {
        col = 0;
        row++;
      }
    }
  }
  if (plain && row < raw_height) {
    std::fill(raw + row * raw_width + col, raw + (row + 1) * raw_width, 0);
    zero_raw_rows((unsigned)row + 1);
  }
}
