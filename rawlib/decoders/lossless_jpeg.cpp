// Lossless JPEG in the library: the stream header read from the file, the
// rows decoded by the codec (rawlib/decoders/ljpeg_codec.h) with
// differences from the JPEG-style bit reader, the difference decoder and
// the plain loader, which places the rows by the codec's layouts.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/decoder_guards.h"
#include "rawlib/decoders/getbithuff.h"
#include "rawlib/decoders/ljpeg_codec.h"
#include "rawlib/decoders/lossless_jpeg.h"
#include "rawlib/decoders/input_copy.h"
#include "rawlib/decoders/tile_threads.h"

namespace {

constexpr int kMaxSegments = 1025;

inline int be16(const unsigned char* p) {
  return p[0] << 8 | p[1];
}

}  // namespace

void Corvid::ljpeg_end(jhead* jh) {
  for (int c = 0; c < 4; c++)
    if (jh->owned_tables[c]) {
      corvid_drop(*this, jh->owned_tables[c]);
      jh->tables[c] = nullptr;
    }
  corvid_drop(*this, jh->rows);
}

namespace {

// Releases every table a failed header left behind.
void release_all_tables(Corvid* corvid, jhead* jh) {
  for (auto& t : jh->owned_tables) corvid_drop(*corvid, t);
  std::memset(jh->tables, 0, sizeof jh->tables);
}

}  // namespace

namespace {

unsigned short* make_tracked(const unsigned char** walk, const unsigned char* end, void* ctx) {
  return static_cast<Corvid*>(ctx)->make_decoder_ref(walk, end);
}

void release_tracked(unsigned short* table, void* ctx) {
  corvid_drop(*static_cast<Corvid*>(ctx), table);
}

// Reads the header segments from the stream up to the scan; null when the
// header can be used, else what stops it (the tables read are then still
// held by jh).
const char* ljpeg_read_segments(Corvid& c, jhead* jh, int info_only) {
  Corvid_abstract_datastream* in = c.internal_data.input;
  unsigned char head[4];
  if (in->read(head, 1, 2) != 2 || head[1] != 0xD8) return "lossless JPEG: no start-of-image marker";
  const ljpeg_table_store store{&make_tracked, &release_tracked, &c};
  const bool dng = c.imgdata.identity.dng_version != 0;
  // Grown to the largest segment read, so a header of small segments
  // clears no 64 KiB.
  std::vector<unsigned char> buffer;
  for (int segments = 0;; segments++) {
    if (segments >= kMaxSegments) return "lossless JPEG: too many header segments";
    if (in->eof() || in->read(head, 1, 4) != 4) return "lossless JPEG: header ends before its scan";
    const int marker = be16(head);
    if (marker < 0xFF01) return "lossless JPEG: header segment without a marker";
    const size_t len = (unsigned short)(be16(head + 2) - 2);
    if (buffer.size() < len + kLjpegSegmentSlack) buffer.resize(len + kLjpegSegmentSlack);
    unsigned char* body = buffer.data();
    if ((size_t)in->read(body, 1, len) != len) return "lossless JPEG: header segment cut short";
    std::memset(body + len, 0, kLjpegSegmentSlack);
    const ljpeg_segment next = ljpeg_take_segment(jh, marker, body, len, info_only, dng, store);
    if (next == ljpeg_segment::fail) return "lossless JPEG: header segment not valid";
    if (next == ljpeg_segment::skip_byte) in->get_char();
    if (next == ljpeg_segment::scan) break;
  }
  if (!ljpeg_header_usable(jh, info_only)) return "lossless JPEG: header describes no decodable scan";
  return nullptr;
}

}  // namespace

int Corvid::ljpeg_start(jhead* jh, int info_only) {
  return ljpeg_open(jh, info_only) == nullptr;
}

const char* Corvid::ljpeg_open(jhead* jh, int info_only) {
  std::memset(jh, 0, sizeof *jh);
  jh->restart_interval = 2147483647;
  if (const char* why = ljpeg_read_segments(*this, jh, info_only)) {
    release_all_tables(this, jh);
    return why;
  }
  if (info_only) return nullptr;
  const size_t per_row = (size_t)jh->line_width * jh->components;
  jh->rows = corvid_block<unsigned short>(*this, 2 * per_row).release();  // until ljpeg_end
  unpacker_data.ff_stuffing = 1;
  // The scan's difference tables, made once for all its rows.
  decoder_scratch->ljpeg.start(ljpeg_scan::of(*jh, imgdata.identity.dng_version, unpacker_data.load_flags));
  decoder_scratch->ljpeg_frame = jh;
  return nullptr;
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
void ljpeg_restart(Corvid* corvid, int jrow, jhead* jh, const ljpeg_scan& scan) {
  if (!scan.restarts_at(jrow)) return;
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

// The codec of the frame record's scan: the one made when its header was
// read, its tables made again only when the record's tables changed.
const ljpeg_codec& ljpeg_codec_of(Corvid& c, jhead* jh) {
  corvid_decoder_scratch_t& scratch = *c.decoder_scratch;
  const ljpeg_scan scan = ljpeg_scan::of(*jh, c.imgdata.identity.dng_version, c.unpacker_data.load_flags);
  if (scratch.ljpeg_frame == jh) {
    scratch.ljpeg.take(scan);
  } else {
    scratch.ljpeg.start(scan);
    scratch.ljpeg_frame = jh;
  }
  return scratch.ljpeg;
}

constexpr const char* kRangeReason = "lossless JPEG: value wider than the precision";

// Differences from the byte-at-a-time reader alone. Values wider than the
// precision are data errors.
struct careful_diffs {
  Corvid* corvid;
  const jhead* jh;

  int diff(int c) { return ljpeg_diff_inline(*corvid, jh->tables[c]); }
  void top_up() {}
  int topped_diff(int c) { return diff(c); }
  void range_error() { corvid->derror(kRangeReason); }
};

// Differences from the fast session while the data last; the rest (the end
// of the data, a marker, an odd code) from the byte-at-a-time reader, which
// gives the same values. The tables' hot parts are copied in, so the row
// loop keeps them in locals.
struct session_diffs {
  corvid_session_loop* loop;
  corvid_fast_bits b;
  corvid_diff_table::view t[6];

  session_diffs(const ljpeg_codec& codec, corvid_session_loop& l) : loop(&l), b(l.begin()) {
    for (int c = 0; c < codec.scan().components && c < 6; c++) t[c] = codec.diff_table(c)->hot();
  }
  int diff(int c) { return loop->diff(b, t[c]); }
  void top_up() {}
  int topped_diff(int c) { return diff(c); }
  void range_error() { b = loop->error(b, kRangeReason); }
};

// Row jrow from the stream, its first `values` values decoded (all of
// them when the row holds no more), in the fast form or the careful one.
unsigned short* ljpeg_stream_row(Corvid& c, int jrow, jhead* jh, long long values, bool fast) {
  const ljpeg_codec& whole = ljpeg_codec_of(c, jh);
  ljpeg_restart(&c, jrow, jh, whole.scan());
  const size_t n = whole.scan().row_values();
  ljpeg_codec cut;
  const ljpeg_codec& codec = whole.first_values(values, cut);
  c.decoder_scratch->ljpeg_values += codec.scan().row_values();
  unsigned short* row = jh->rows + n * (jrow & 1);
  const unsigned short* prev = jh->rows + n * ((jrow + 1) & 1);
  if (!fast || !codec.has_tables()) {
    codec.decode_row(jrow, jh->first_pred, row, prev, careful_diffs{&c, jh});
    return row;
  }
  corvid_session_loop loop(c);
  session_diffs src(codec, loop);
  src = codec.decode_row(jrow, jh->first_pred, row, prev, src);
  loop.finish(src.b);
  return row;
}

}  // namespace

unsigned short* Corvid::ljpeg_row(int jrow, jhead* jh) { return ljpeg_row_part(jrow, jh, LLONG_MAX); }

unsigned short* Corvid::ljpeg_row_unrolled(int jrow, jhead* jh) {
  return ljpeg_stream_row(*this, jrow, jh, LLONG_MAX, true);
}

unsigned short* Corvid::ljpeg_row_part(int jrow, jhead* jh, long long values) {
  return ljpeg_stream_row(*this, jrow, jh, values, !jh->extra_luma);
}

// ---- the loader ----

namespace {

// Whether the sliced layout puts `samples` decoded values on every pixel of
// a width x height image exactly once: its slices span the width, the
// values fill the image, and no row is interlaced or shifted.
bool ljpeg_slices_fill(const ljpeg_layout& layout, long long samples, long long width, long long height) {
  const unsigned short* s = layout.slices;
  return s[0] && s[1] && !layout.interlaced && width != 3984 && (long long)s[0] * s[1] + s[2] == width &&
         samples == width * height;
}

struct ljpeg_release_t {
  Corvid* corvid;
  jhead* jh;
  ~ljpeg_release_t() { corvid->ljpeg_end(jh); }
};

}  // namespace

bool Corvid::ljpeg_rows_in_memory(const jhead& jh, int lines, long long end,
                                  void (*sink)(void*, int, const uint16_t*), void* ctx, int threads,
                                  long long most_values) {
  const ljpeg_codec& codec = decoder_scratch->ljpeg;
  ljpeg_scan scan = ljpeg_scan::of(jh, imgdata.identity.dng_version, unpacker_data.load_flags);
  if (jh.extra_luma || !codec.fits(scan) || !codec.has_tables()) return false;
  scan.lines = std::max(0, std::min(scan.lines, lines));
  Corvid_abstract_datastream* in = internal_data.input;
  const long long start = in->tell();
  long long available = 0;
  const unsigned char* data = in->bytes_in_place(start, &available);
  corvid_input_copy_t held;
  if (!data) {
    // No difference takes more than 32 bits, four bytes that stuffing may
    // double: a scan needs at most 8 bytes a value, and its markers.
    const long long most = (long long)scan.lines * (long long)scan.row_values() * 8 + 65536;
    const long long want = std::min({end, in->size(), start + most, start + (long long)INT_MAX}) - start;
    if (start < 0 || want <= 0) return false;
    held = corvid_copy_input(in, start, (size_t)want, corvid_tile_threads(imgdata.options.dng_tile_threads));
    in->seek(start, SEEK_SET);
    if (!held.block) return false;
    available = held.available;
    data = held.block.get();
  }
  // The scan's bytes on threads: up to the end of the raw data where it is
  // known, so that the data's own end marker ends them; a small scan is
  // decoded sooner than threads start.
  const long long scan_bytes = std::min(available, std::max(0LL, end - start));
  const long long whole = (long long)scan.lines * (long long)scan.row_values();
  const long long values = std::max(0LL, std::min(whole, most_values));
  decoder_scratch->ljpeg_values += (unsigned long long)values;
  if (threads > 1 && scan.lines == jh.lines && values == whole && scan_bytes >= 64 * 1024 &&
      ljpeg_decode_rows_parallel(scan, data, (size_t)scan_bytes, sink, ctx, &codec, threads, 4 * threads)) {
    decoder_scratch->threaded_decodes++;
    return true;
  }
  if (ljpeg_decode_rows(scan, data, (size_t)available, sink, ctx, &codec, (unsigned long long)values) == 0)
    return true;
  in->seek(start, SEEK_SET);
  return false;
}

void Corvid::ljpeg_start_or_throw(jhead* jh) {
  const char* why = ljpeg_open(jh, 0);
  if (!why) return;
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_fail(in->eof() ? CORVID_EXC_END_OF_DATA : CORVID_EXC_CORRUPT_DATA, in->tell(), "%s", why);
}

void Corvid::lossless_jpeg_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  require_raw_size("lossless JPEG");
  jhead jh;
  ljpeg_start_or_throw(&jh);
  ljpeg_release_t release{this, &jh};
  const unsigned short* slices = unpacker_data.ljpeg_slices;
  if (jh.line_width <= 0 || jh.lines <= 0 || jh.components <= 0 || jh.precision <= 0 ||
      (slices[0] && !slices[1]))
    corvid_fail(CORVID_EXC_CORRUPT_DATA, unpacker_data.data_offset, "lossless JPEG: frame header not valid");
  ljpeg_layout layout;
  std::copy(slices, slices + 3, layout.slices);
  layout.interlaced = unpacker_data.load_flags & 1;
  layout.height = S.height;
  // A curve that maps every value to itself is not looked up: rows are
  // copied as they are.
  const unsigned short* curve = imgdata.color.curve;
  unsigned v = 0;
  while (v < 0x10000 && curve[v] == v) v++;
  layout.curve = v < 0x10000 ? curve : nullptr;
  // The plain layout fills the raw image from its start, so what it did not
  // reach is cleared afterwards; slices that tile the image exactly write
  // every pixel once; the others may leave gaps anywhere.
  const bool plain = layout.plain(S.raw_width);
  const bool filled =
      !plain && ljpeg_slices_fill(layout, (long long)jh.lines * jh.line_width * jh.components, S.raw_width,
                                  S.raw_height);
  if (!plain && !filled) zero_raw_rows(0);

  const int raw_width = S.raw_width, raw_height = S.raw_height;
  unsigned short* raw = imgdata.raw.raw_image;
  const corvid_plane_view<uint16_t> image(raw, raw_width, raw_height);
  const long long n = (long long)jh.line_width * jh.components;
  // From a stream that reads its bytes, the scan is read up to the end of
  // the raw data, or of the stream when the raw data's size is not known.
  const unpacker_data_t& U = unpacker_data;
  const long long start = internal_data.input->tell();
  const bool sized = U.data_size > 0 && U.data_offset <= start && start < U.data_offset + U.data_size;
  const long long end = sized ? U.data_offset + U.data_size : LLONG_MAX;
  struct sink_t {
    Corvid& c;
    ljpeg_layout_sink rows;
    static void place(void* ctx, int jrow, const uint16_t* row) {
      sink_t& s = *static_cast<sink_t*>(ctx);
      s.c.checkCancel();
      ljpeg_layout_sink::place(&s.rows, jrow, row);
    }
    // A row placed from where it starts, whatever was placed before: the
    // plain layout's rows follow each other, slices place every run anew.
    static void place_anywhere(void* ctx, int jrow, const uint16_t* row) {
      sink_t& s = *static_cast<sink_t*>(ctx);
      s.c.checkCancel();
      ljpeg_place at = s.start_of(jrow);
      ljpeg_place_row(s.rows.layout, row, s.rows.n, jrow, at, s.rows.image);
    }
    ljpeg_place start_of(long long jrow) const {
      ljpeg_place at;
      if (!rows.layout.slices[0]) {
        at.row = jrow * rows.n / (long long)rows.image.width();
        at.col = jrow * rows.n % (long long)rows.image.width();
      }
      return at;
    }
  } sink{*this, {layout, n, ljpeg_place(), image}};
  ljpeg_place& at = sink.rows.at;
  // Rows that land on places of their own may be decoded on several threads.
  const int threads = corvid_tile_threads(imgdata.options.dng_tile_threads);
  const bool anywhere =
      threads > 1 && raw_width > 0 && (filled || (plain && (long long)jh.lines * n <= (long long)raw_width * raw_height));
  bool in_memory;
  if (anywhere) {
    in_memory = ljpeg_rows_in_memory(jh, jh.lines, end, &sink_t::place_anywhere, &sink, threads);
    if (in_memory) at = sink.start_of(jh.lines);
  } else {
    in_memory = ljpeg_rows_in_memory(jh, jh.lines, end, &sink_t::place, &sink);
  }
  if (!in_memory) {
    at = ljpeg_place();
    for (int jrow = 0; jrow < jh.lines; jrow++) {
      checkCancel();
      ljpeg_place_row(layout, ljpeg_row(jrow, &jh), n, jrow, at, image);
    }
  }
  if (plain && at.row < raw_height) {
    std::fill(raw + at.row * raw_width + at.col, raw + (at.row + 1) * raw_width, 0);
    zero_raw_rows((unsigned)at.row + 1);
  }
}
