// The lossless-JPEG codec on its own: the header segments, the scan's
// difference tables, the layouts of decoded rows and the decoding of a scan
// held in memory.
#include "rawlib/decoders/ljpeg_codec.h"

#include <algorithm>
#include <cstring>

#include "rawlib/core/errors.h"
#include "rawlib/decoders/huffman_tables.h"
#include "rawlib/decoders/jpeg_markers.h"

namespace {

inline int be16(const unsigned char* p) {
  return p[0] << 8 | p[1];
}

}  // namespace

// ---- headers ----

ljpeg_segment ljpeg_take_segment(jhead* jh, int marker, const unsigned char* body, size_t len, bool info_only,
                                 bool dng, const ljpeg_table_store& store) {
  switch (marker) {
    case corvid_jpeg::marker(corvid_jpeg::kLosslessFrame):
      jh->extra_luma = ((body[7] >> 4) * (body[7] & 15) - 1) & 3;
      // fall through
    case corvid_jpeg::marker(corvid_jpeg::kBaselineFrame):
    case corvid_jpeg::marker(corvid_jpeg::kExtendedFrame):
      jh->sof_type = marker & 0xFF;
      jh->precision = body[0];
      jh->lines = be16(body + 1);
      jh->line_width = be16(body + 3);
      jh->components = body[5] + jh->extra_luma;
      if (len == 9 && !dng) return ljpeg_segment::skip_byte;
      break;
    case corvid_jpeg::marker(corvid_jpeg::kHuffmanTables): {
      if (info_only) break;
      const unsigned char* walk = body;
      const unsigned char* end = body + len;
      while (walk < end) {
        const int id = *walk++;
        if (id & 0xEC) break;
        unsigned short* table = store.make(&walk, end, store.ctx);
        if (!table) return ljpeg_segment::fail;
        if (jh->owned_tables[id]) store.release(jh->owned_tables[id], store.ctx);
        jh->tables[id] = jh->owned_tables[id] = table;
      }
      break;
    }
    case corvid_jpeg::marker(corvid_jpeg::kStartOfScan): {
      const int n = body[0];
      jh->predictor = body[1 + 2 * n];
      jh->precision -= body[3 + 2 * n] & 15;
      return ljpeg_segment::scan;
    }
    case corvid_jpeg::marker(corvid_jpeg::kQuantTables):
      for (int i = 0; i < 64; i++) jh->quant[i] = (unsigned short)be16(body + 1 + 2 * i);
      break;
    case corvid_jpeg::marker(corvid_jpeg::kRestartInterval):
      jh->restart_interval = be16(body);
      break;
    default:
      break;
  }
  return ljpeg_segment::next;
}

bool ljpeg_header_usable(jhead* jh, bool info_only) {
  // A point transform larger than the precision leaves nothing to decode.
  if (jh->precision > 16 || jh->precision <= 0 || jh->components > 6 || !jh->lines || !jh->components ||
      !jh->line_width)
    return false;
  if (info_only) return true;
  if (!jh->tables[0]) return false;
  for (int c = 1; c < 20; c++)
    if (!jh->tables[c]) jh->tables[c] = jh->tables[c - 1];
  if (jh->extra_luma) {
    for (int c = 2; c <= 5; c++) jh->tables[c] = jh->tables[1];
    for (int c = 1; c <= jh->extra_luma; c++) jh->tables[c] = jh->tables[0];
  }
  return true;
}

namespace {

unsigned short* make_owned(const unsigned char** walk, const unsigned char* end, void* ctx) {
  ljpeg_owned_tables& set = *static_cast<ljpeg_owned_tables*>(ctx);
  const unsigned entries = corvid_huff_entries(*walk, end);
  if (!entries) return nullptr;
  // The definition: 16 code counts, then as many symbols as they add up to.
  size_t length = 16;
  for (int i = 0; i < 16; i++) length += (*walk)[i];
  if (const ljpeg_owned_tables* from = set.from)
    for (size_t k = 0; k < from->definitions.size() && k < from->tables.size(); k++) {
      const std::vector<unsigned char>& d = from->definitions[k];
      if (d.size() == length && std::memcmp(d.data(), *walk, length) == 0) {
        *walk += length;
        return const_cast<unsigned short*>(from->tables[k].data());
      }
    }
  if (set.tables.size() >= kLjpegMostTables) return nullptr;
  set.definitions.emplace_back(*walk, *walk + length);
  set.tables.emplace_back(entries, 0);
  corvid_huff_fill(walk, set.tables.back().data(), entries);
  return set.tables.back().data();
}

void release_owned(unsigned short*, void*) {
  // The tables stay with their owner until it goes.
}

}  // namespace

size_t ljpeg_read_header(const uint8_t* data, size_t size, bool dng, jhead* jh, ljpeg_owned_tables& tables) {
  std::memset(jh, 0, sizeof *jh);
  jh->restart_interval = 2147483647;
  if (size < 2 || data[1] != 0xD8) return 0;
  const ljpeg_table_store store{&make_owned, &release_owned, &tables};
  std::vector<unsigned char> body;
  size_t at = 2;
  for (int segments = 0; segments < 1025; segments++) {
    if (size - at < 4) return 0;
    const int marker = be16(data + at);
    if (marker < 0xFF01) return 0;
    const size_t len = (unsigned short)(be16(data + at + 2) - 2);
    at += 4;
    if (size - at < len) return 0;
    if (body.size() < len + kLjpegSegmentSlack) body.resize(len + kLjpegSegmentSlack);
    std::memcpy(body.data(), data + at, len);
    std::memset(body.data() + len, 0, kLjpegSegmentSlack);
    at += len;
    switch (ljpeg_take_segment(jh, marker, body.data(), len, false, dng, store)) {
      case ljpeg_segment::fail:
        return 0;
      case ljpeg_segment::skip_byte:
        if (at < size) at++;
        break;
      case ljpeg_segment::scan:
        return ljpeg_header_usable(jh, false) ? at : 0;
      case ljpeg_segment::next:
        break;
    }
  }
  return 0;
}

// ---- the codec ----

ljpeg_scan ljpeg_scan::of(const jhead& jh, unsigned dng_version, unsigned load_flags) {
  ljpeg_scan s;
  s.precision = jh.precision;
  s.lines = jh.lines;
  s.line_width = jh.line_width;
  s.components = jh.components;
  s.extra_luma = jh.extra_luma;
  s.predictor = jh.predictor;
  s.restart_interval = jh.restart_interval;
  for (int c = 0; c < 6; c++) s.tables[c] = jh.tables[c];
  s.dng16 = !dng_version || dng_version > 0x0100FFFF;
  s.range_check = !(load_flags & 0x200);
  return s;
}

void ljpeg_codec::start(const ljpeg_scan& scan) {
  scan_ = scan;
  shared_ = nullptr;
  tables_ok_ = scan.components > 0 && scan.components <= 6;
  for (int c = 0; c < 6; c++) {
    of_[c] = -1;
    tables_[c].table = nullptr;
  }
  for (int c = 0; c < scan.components && c < 6; c++) {
    const unsigned short* table = scan.tables[c];
    if (!table) {
      tables_ok_ = false;
      continue;
    }
    for (int j = 0; j < c && of_[c] < 0; j++)
      if (scan.tables[j] == table) of_[c] = of_[j];
    if (of_[c] < 0) {
      tables_[c].build(table, scan.dng16);
      of_[c] = c;
    }
  }
}

void ljpeg_codec::share(const ljpeg_scan& scan, const ljpeg_codec& prepared) {
  scan_ = scan;
  std::copy(prepared.of_, prepared.of_ + 6, of_);
  tables_ok_ = prepared.tables_ok_;
  shared_ = prepared.shared_ ? prepared.shared_ : &prepared;
}

const ljpeg_codec& ljpeg_codec::first_values(long long values, ljpeg_codec& cut) const {
  const int comps = scan_.components;
  if (comps <= 0 || values >= (long long)scan_.row_values()) return *this;
  ljpeg_scan narrow = scan_;
  narrow.line_width = (int)std::max(1LL, (values + comps - 1) / comps);
  cut.share(narrow, *this);
  return cut;
}

bool ljpeg_codec::fits(const ljpeg_scan& scan) const {
  if (scan.components != scan_.components || scan.dng16 != scan_.dng16) return false;
  for (int c = 0; c < scan.components && c < 6; c++)
    if (scan.tables[c] != scan_.tables[c]) return false;
  return true;
}

// ---- the layout of the decoded rows ----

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

[[noreturn]] void outside(long long row, long long col) {
  corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "lossless JPEG: slice position %u,%u outside the image",
              (unsigned)row, (unsigned)col);
}

// One decoded row of the layout of width 3984, sample by sample: a computed
// column of 0 or 1 goes to the end of the row above, every other one two
// columns to the left; the position carries on.
void place_shifted(const ljpeg_layout& layout, const uint16_t* values, long long n, int jrow, ljpeg_place& at,
                   corvid_plane_view<uint16_t> image) {
  const long long width = (long long)image.width(), height = (long long)image.height();
  const long long slice_span = height * layout.slices[1];
  for (long long jcol = 0; jcol < n; jcol++) {
    const uint16_t value = layout.curve ? layout.curve[values[jcol]] : values[jcol];
    if (layout.slices[0]) slice_position(layout.slices, slice_span, jrow * n + jcol, at.row, at.col);
    if (at.col <= 1) {
      at.row--;
      at.col += 3982;
    } else {
      at.col -= 2;
    }
    if (at.row > height || at.col >= width) outside(at.row, at.col);
    if (at.row >= 0 && at.row < height) image(at.row, at.col) = value;
    if (++at.col >= width) {
      at.col = 0;
      at.row++;
    }
  }
}

}  // namespace

void ljpeg_place_row(const ljpeg_layout& layout, const uint16_t* values, long long n, int jrow,
                     ljpeg_place& at, corvid_plane_view<uint16_t> image) {
  const long long width = (long long)image.width(), height = (long long)image.height();
  const long long slice_span = height * layout.slices[1];
  if (layout.slices[0] && !slice_span) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "lossless JPEG: slices of no size");
  if (layout.interlaced) at.row = (jrow & 1) ? layout.height - 1 - jrow / 2 : jrow / 2;
  if (width == 3984) return place_shifted(layout, values, n, jrow, at, image);
  // Runs of samples that land on consecutive columns of one image row; rows
  // outside the image drop theirs.
  for (long long jcol = 0; jcol < n;) {
    long long len = n - jcol;
    if (layout.slices[0])
      len = std::min(len, slice_position(layout.slices, slice_span, jrow * n + jcol, at.row, at.col));
    if (at.row > height || at.col >= width) outside(at.row, at.col);
    len = std::min(len, width - at.col);
    if (at.row >= 0 && at.row < height) {
      uint16_t* out = &image(at.row, at.col);
      const uint16_t* v = values + jcol;
      if (layout.curve)
        for (long long k = 0; k < len; k++) out[k] = layout.curve[v[k]];
      else
        std::memcpy(out, v, (size_t)len * sizeof *out);
    }
    jcol += len;
    at.col += len;
    if (at.col >= width) {
      at.col = 0;
      at.row++;
    }
  }
}

// ---- a scan in memory ----

namespace {

using scan_bits = corvid_bits::msb_bits<corvid_bits::jpeg_bytes>;

// The differences of a scan in memory, read with the family's reader; the
// data errors are counted, a read past the end of the data once for each
// stretch between restarts (a look past it that reads nothing is none).
// The tables' hot parts are copied in, so the row loop keeps them at hand.
struct memory_diffs {
  scan_bits r;
  corvid_diff_table::view t[6];
  int errors = 0;
  // The next 0xFF byte at or after the reader's position (or the end of
  // the data), and the first position whose eight bytes reach it: below
  // that, every eight bytes hold plain data.
  const uint8_t* ff = nullptr;
  const uint8_t* plain_end = nullptr;

  memory_diffs(const ljpeg_codec& codec, scan_bits reader) : r(reader) {
    for (int c = 0; c < codec.scan().components && c < 6; c++)
      if (const corvid_diff_table* d = codec.diff_table(c)) t[c] = d->hot();
  }
  int total() const { return errors + (r.over_read() ? 1 : 0); }

  __attribute__((always_inline)) int diff(int c) {
    refill();
    return topped_diff(c);
  }
  // A top-up leaves at least 56 bits pending (made-up zeros past the end of
  // the data). A difference resolved by the window takes at most 28 of
  // them (a code of up to 12 bits and up to 16 extra bits), so two fit; the
  // slow path tops up again after its own reads.
  __attribute__((always_inline)) void top_up() { refill(); }
  __attribute__((always_inline)) int topped_diff(int c) {
    const corvid_diff_table::view& v = t[c];
    if (v.K == 0) return v.full ? 0 : no_table();
    const unsigned e = v.entries[(size_t)(r.cache >> (64 - v.K))];
    if (e & corvid_diff_table::kSlow) {
      const int d = slow(*v.full);
      refill();
      return d;
    }
    const int d = corvid_diff_table::value_of_cache(e, r.cache);
    r.skip(corvid_diff_table::used(e));
    return d;
  }
  // Among plain data, the cache is topped up without a test of its count:
  // eight bytes are ORed in below the pending bits and the position moves
  // by the whole bytes that fit. The bits of the byte only partly taken lie
  // beyond the count; the next top-up ORs the same bits in the same place.
  // The load's address is known one top-up ahead, so only the shift and
  // the OR wait for the count. Near a 0xFF (stuffing, a marker) and at the
  // end of the data, the careful refill.
  __attribute__((always_inline)) void refill() {
    if (r.src.p < plain_end && r.count < 64) {
      corvid_bits::fill8(r.cache, r.count, r.src.p);
      return;
    }
    careful_refill();
  }
  __attribute__((noinline)) void careful_refill() {
    if (r.src.p > ff && !r.fmt.marker) {
      const size_t left = r.src.left();
      const void* at = std::memchr(r.src.p, 0xFF, left);
      ff = at ? static_cast<const uint8_t*>(at) : r.src.end;
      plain_end = ff - r.src.p >= 8 ? ff - 7 : r.src.p;
      if (r.src.p < plain_end && r.count < 64) return refill();
    }
    // The plain bytes before a near 0xFF go in whole, with nothing of the
    // 0xFF beyond them (it may be a marker, after which the reader makes up
    // zeros); the reader's own refill takes the 0xFF and what follows.
    if (r.src.p < ff && r.count < 56 && r.src.left() >= 8) {
      const int take = std::min((63 - r.count) >> 3, (int)(ff - r.src.p));
      const int bits = r.count + 8 * take;
      r.cache |= (corvid_bits::load_be64(r.src.p) >> r.count) & ~(~0ULL >> bits);
      r.src.p += take;
      r.count = bits;
    }
    if (r.count < 56) r.need(56);
  }
  [[noreturn]] __attribute__((noinline)) static int no_table() {
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "lossless JPEG: component has no Huffman table");
  }
  // A code longer than the window, or a category the window leaves out.
  __attribute__((noinline)) int slow(const corvid_diff_table& t) {
    const unsigned entry = t.table[1 + r.peek(t.L)];
    const int len = (int)(entry >> 8), sym = (int)(entry & 0xFF);
    r.skip(std::min(len, 32));
    if (sym == 16 && t.dng16) return -32768;
    if (sym > 16) {
      errors++;
      return 0;
    }
    return sym ? corvid_diff_table::extend(r.get(sym), sym) : 0;
  }
  void range_error() { errors++; }
};

// Moves the reader past the next restart marker: the one that stopped it,
// or the first one from two bytes before its position.
void restart(memory_diffs& src, const uint8_t* data, size_t size) {
  scan_bits& r = src.r;
  if (r.over_read()) src.errors++;
  const size_t taken = (size_t)(r.src.p - data);
  size_t at = taken >= 2 ? taken - 2 : 0;
  if (r.fmt.marker) at = taken >= (size_t)r.fmt.marker_bytes + 2 ? taken - r.fmt.marker_bytes - 2 : 0;
  size_t resume = size;
  for (size_t i = at; i + 1 < size; i++)
    if (data[i] == 0xFF && data[i + 1] >= 0xD0 && data[i + 1] <= 0xDF) {
      resume = i + 2;
      break;
    }
  r = scan_bits(corvid_bits::byte_span(data + resume, size - resume));
  src.ff = src.plain_end = nullptr;
}

}  // namespace

int ljpeg_decode_rows(const ljpeg_scan& scan, const uint8_t* data, size_t size, ljpeg_row_sink sink, void* ctx,
                      const ljpeg_codec* prepared, unsigned long long most_values) {
  ljpeg_codec codec;
  if (prepared && prepared->fits(scan))
    codec.share(scan, *prepared);
  else
    codec.start(scan);
  memory_diffs src(codec, scan_bits(corvid_bits::byte_span(data, size)));
  const size_t n = scan.row_values();
  // A scan cut within its first row needs room for what it decodes of it
  // only (whole groups), and no row before it.
  const bool first_only = most_values < n;
  const size_t half = first_only ? 0 : n;
  std::vector<uint16_t> rows(first_only ? (size_t)most_values + (size_t)scan.components : 2 * n);
  int first_pred[6] = {};
  unsigned long long left = most_values;
  for (int jrow = 0; jrow < scan.lines && left; jrow++) {
    if (scan.restarts_at(jrow)) {
      for (int& p : first_pred) p = 1 << (scan.precision - 1);
      if (jrow) restart(src, data, size);
    }
    uint16_t* row = rows.data() + half * (jrow & 1);
    ljpeg_codec cut;
    const ljpeg_codec& c = left < n ? codec.first_values((long long)left, cut) : codec;
    src = c.decode_row(jrow, first_pred, row, rows.data() + half * ((jrow + 1) & 1), src);
    left -= std::min<unsigned long long>(left, n);
    sink(ctx, jrow, row);
  }
  return src.total();
}

int ljpeg_decode_scan(const ljpeg_scan& scan, const ljpeg_layout& layout, const uint8_t* data, size_t size,
                      corvid_plane_view<uint16_t> image, const ljpeg_codec* prepared) {
  ljpeg_layout_sink sink{layout, (long long)scan.row_values(), ljpeg_place(), image};
  return ljpeg_decode_rows(scan, data, size, &ljpeg_layout_sink::place, &sink, prepared);
}
