#pragma once
// The lossless-JPEG codec on its own. Its parameters are a value (the frame,
// the scan and the look-up table of each component: ljpeg_scan) and the
// placement of decoded rows on an image is another (ljpeg_layout). The row
// decoder is written once, over a source of differences: the library's
// Corvid::ljpeg_row reads them from its stream through the JPEG-style bit
// reader, and ljpeg_decode_scan reads them from bytes in memory through the
// bit-reader family. The headers are read by one segment handler whether
// they come from a stream (Corvid::ljpeg_start) or from memory
// (ljpeg_read_header).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/diff_table.h"
#include "rawlib/decoders/lossless_jpeg.h"
#include "rawlib/decoders/plane_view.h"
#include "rawlib/decoders/wrap_int.h"

// ---- headers ----

// Where the segment handler gets and returns look-up tables: make builds
// one from the definition at *walk (advancing it), null when the definition
// does not fit before end; release frees one that a later definition of the
// same identifier replaced.
struct ljpeg_table_store {
  unsigned short* (*make)(const unsigned char** walk, const unsigned char* end, void* ctx) = nullptr;
  void (*release)(unsigned short* table, void* ctx) = nullptr;
  void* ctx = nullptr;
};

enum class ljpeg_segment {
  next,       // read the next segment
  skip_byte,  // drop one byte of the stream, then read the next segment
  scan,       // the scan header: the entropy-coded data follow
  fail,       // the header cannot be used
};

// Bytes past a segment's body that the handler may look at; a reader clears
// them, so a short segment reads zeros.
constexpr size_t kLjpegSegmentSlack = 1024;

// Takes one header segment (its marker and body) into jh. dng: the file is
// a DNG (a 9-byte frame header then has no filler byte).
ljpeg_segment ljpeg_take_segment(jhead* jh, int marker, const unsigned char* body, size_t len, bool info_only,
                                 bool dng, const ljpeg_table_store& store);

// Checks a header read up to its scan and binds the tables to the
// components; false when it cannot be decoded (or, info_only, sized).
bool ljpeg_header_usable(jhead* jh, bool info_only);

// The tables of a header read from memory. With `from` set, a definition
// byte for byte the same as one of from's takes from's table (which must
// outlive these), so frames that share their tables build them once. A
// header that would build more than kLjpegMostTables tables of its own
// cannot be used: a table takes up to 128 KiB, its definition 18 bytes.
struct ljpeg_owned_tables {
  std::vector<std::vector<unsigned short>> tables;
  std::vector<std::vector<unsigned char>> definitions;  // of each table built here
  const ljpeg_owned_tables* from = nullptr;
};
constexpr size_t kLjpegMostTables = 64;

// Reads the header of a stream in memory, as Corvid::ljpeg_start reads it
// from a file (the row buffer is not made); returns the offset of the
// entropy-coded data, 0 when the header cannot be used.
size_t ljpeg_read_header(const uint8_t* data, size_t size, bool dng, jhead* jh, ljpeg_owned_tables& tables);

// ---- the codec ----

// A scan's parameters.
struct ljpeg_scan {
  int precision = 0;  // frame precision minus the point transform
  int lines = 0;
  int line_width = 0;  // groups per line
  int components = 0;  // values per group, the extra luma values included
  int extra_luma = 0;  // luma values of a group beyond the first
  int predictor = 1;   // predictor selection value (1 to 7)
  int restart_interval = 2147483647;
  const unsigned short* tables[6] = {};  // look-up table of each component
  bool dng16 = true;                     // a category of 16 is -32768 with no extra bits
  bool range_check = true;               // values wider than the precision are data errors

  // The scan of a header read by Corvid::ljpeg_start or ljpeg_read_header.
  // dng_version: the file's (decides dng16); load_flags: bit 0x200 turns
  // the range check off for streams with extra luma values.
  static ljpeg_scan of(const jhead& jh, unsigned dng_version, unsigned load_flags);
  size_t row_values() const { return (size_t)line_width * components; }
  // Whether the predictors restart at row jrow (always at row 0).
  bool restarts_at(int jrow) const {
    return restart_interval && ((long long)jrow * line_width) % restart_interval == 0;
  }
};

// The codec of one scan: its parameters and the difference tables derived
// from them once, for all its rows.
class ljpeg_codec {
 public:
  ljpeg_codec() = default;
  explicit ljpeg_codec(const ljpeg_scan& scan) { start(scan); }
  // Takes a scan: derives the difference table of every component
  // (components sharing a look-up table share one).
  void start(const ljpeg_scan& scan);
  // Whether the tables derived still fit the scan (the same look-up tables).
  bool fits(const ljpeg_scan& scan) const;
  // Takes a scan, deriving the tables again only when they do not fit it.
  void take(const ljpeg_scan& scan) {
    if (fits(scan))
      scan_ = scan;
    else
      start(scan);
  }
  // Takes a scan that `prepared` fits, using prepared's difference tables
  // (prepared must outlive this codec) instead of deriving them again.
  void share(const ljpeg_scan& scan, const ljpeg_codec& prepared);
  // This codec, or `cut` made to decode only the first `values` values of
  // a row (whole groups, at least one): for the last row a caller needs,
  // when nothing beyond them lands anywhere. The cut shares this codec's
  // tables and decodes row positions as they lie in a whole row.
  const ljpeg_codec& first_values(long long values, ljpeg_codec& cut) const;
  const ljpeg_scan& scan() const { return scan_; }
  // The difference table of component c; null when it has no look-up table.
  const corvid_diff_table* diff_table(int c) const {
    return of_[c] >= 0 ? &(shared_ ? shared_->tables_ : tables_)[of_[c]] : nullptr;
  }
  // Whether every component has a table.
  bool has_tables() const { return tables_ok_; }

  // Decodes row jrow into `row` (row_values() values) from the row above
  // (`prev`, the other row buffer) and the running first-column predictors.
  // The differences come from `src`: int diff(int component) and
  // void range_error() for a value wider than the precision. Left
  // prediction takes them two at a time: after void top_up(), two
  // differences come from int topped_diff(int component) with no top-up in
  // between (a source whose reads need none makes top_up do nothing and
  // topped_diff the same as diff).
  // The source goes in and out by value, so its state stays in registers
  // while the row decodes.
  template <class Source>
  Source decode_row(int jrow, int* first_pred, uint16_t* row, const uint16_t* prev, Source src) const;

 private:
  ljpeg_scan scan_;
  corvid_diff_table tables_[6];
  int of_[6] = {-1, -1, -1, -1, -1, -1};  // table of each component, -1: none
  bool tables_ok_ = false;
  const ljpeg_codec* shared_ = nullptr;  // whose tables_ to use instead of ours
};

// ---- the layout of the decoded rows ----

// How decoded rows land on an image: in reading order, interlaced (even
// rows from the top, odd rows from the bottom of `height` rows), in column
// slices (slices[0] slices of slices[1] columns, then one of slices[2]),
// with the shift of the 3984-column layout, through a tone curve.
struct ljpeg_layout {
  unsigned short slices[3] = {};
  bool interlaced = false;
  int height = 0;                         // rows that interlacing counts from
  const unsigned short* curve = nullptr;  // 65536 entries; none: values as decoded

  // True when the rows fill the image from its start in reading order.
  bool plain(int image_width) const { return !slices[0] && !interlaced && image_width != 3984; }
};

// The running position of a layout on its image.
struct ljpeg_place {
  long long row = 0;
  long long col = 0;
};

// Places decoded row jrow (n values) on `image` by the layout; throws
// CORVID_EXC_CORRUPT_DATA for a slice layout that leaves the image.
void ljpeg_place_row(const ljpeg_layout& layout, const uint16_t* values, long long n, int jrow,
                     ljpeg_place& at, corvid_plane_view<uint16_t> image);

// Rows of n values placed one after another by a layout: place(ctx, jrow,
// row) is a row sink (below) for a ljpeg_layout_sink at ctx.
struct ljpeg_layout_sink {
  const ljpeg_layout& layout;
  long long n;
  ljpeg_place at;
  corvid_plane_view<uint16_t> image;

  static void place(void* ctx, int jrow, const uint16_t* row) {
    ljpeg_layout_sink& s = *static_cast<ljpeg_layout_sink*>(ctx);
    ljpeg_place_row(s.layout, row, s.n, jrow, s.at, s.image);
  }
};

// The codec alone over a scan's entropy-coded bytes in memory: decodes every
// row and places it on `image` by the layout. Returns the data errors (bits
// past the end of the data, categories above 16, values wider than the
// precision); throws CORVID_EXC_CORRUPT_DATA for a component without a
// table or a slice layout that leaves the image. A `prepared` codec that
// fits the scan lends its difference tables.
int ljpeg_decode_scan(const ljpeg_scan& scan, const ljpeg_layout& layout, const uint8_t* data, size_t size,
                      corvid_plane_view<uint16_t> image, const ljpeg_codec* prepared = nullptr);

// The same decoding, each row (row_values() values) handed to
// sink(ctx, jrow, row) as soon as it is decoded, while it is still in cache.
// No more than `most_values` values are decoded: the rows up to where they
// end, the last of them cut there (its other values are not decoded).
using ljpeg_row_sink = void (*)(void* ctx, int jrow, const uint16_t* row);
int ljpeg_decode_rows(const ljpeg_scan& scan, const uint8_t* data, size_t size, ljpeg_row_sink sink, void* ctx,
                      const ljpeg_codec* prepared = nullptr, unsigned long long most_values = ~0ULL);

// The same decoding on `threads` threads, for a scan whose predictors
// restart at its first row only, with left prediction (predictor 1, or a
// single line) and no extra luma values: its bits are cut into `pieces`
// stretches read side by side, and its rows are handed to the sink from
// several threads at once, in any order. False when the scan does not suit
// or holds a data error (ljpeg_decode_rows then decodes it, and counts the
// errors); some rows may then have been handed over already.
bool ljpeg_decode_rows_parallel(const ljpeg_scan& scan, const uint8_t* data, size_t size, ljpeg_row_sink sink,
                                void* ctx, const ljpeg_codec* prepared, int threads, int pieces);

// ---- the row decoder ----

namespace ljpeg_detail {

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

}  // namespace ljpeg_detail

template <class Source>
Source ljpeg_codec::decode_row(int jrow, int* first_pred, uint16_t* row, const uint16_t* prev,
                               Source src) const {
  using ljpeg_detail::predict;
  // Sums of predictions and differences wrap: only their low 16 bits are
  // kept, and a running first-column predictor may drift far on hostile data.
  const int comps = scan_.components, precision = scan_.precision;
  const size_t n = scan_.row_values();
  if (scan_.extra_luma) {
    // Groups with extra luma values: the luma values predict from the last
    // luma value before them.
    const int extra = scan_.extra_luma;
    for (int k = 0; k < scan_.line_width; k++)
      for (int c = 0; c < comps; c++) {
        const size_t i = (size_t)k * comps + c;
        const int d = src.diff(c);
        int pred;
        if ((k || c) && c <= extra) {
          pred = c ? row[i - 1] : row[i - comps + extra];
        } else if (k == 0) {
          pred = first_pred[c];
          first_pred[c] = wrap_add(pred, d);
        } else {
          pred = row[i - comps];
        }
        if (jrow && k) pred = predict(scan_.predictor, pred, prev[i], prev[i - comps]);
        row[i] = (uint16_t)wrap_add(pred, d);
        if (scan_.range_check && (row[i] >> precision)) src.range_error();
      }
    return src;
  }
  // Every other stream, specialised by case: the first group, left
  // prediction (the first row and predictor 1), the general predictor.
  auto store = [&](size_t i, int value) {
    row[i] = (uint16_t)value;
    if (row[i] >> precision) src.range_error();
  };
  for (int c = 0; c < comps; c++) {
    first_pred[c] = wrap_add(first_pred[c], src.diff(c));
    store(c, first_pred[c]);
  }
  if (jrow == 0 || scan_.predictor == 1) {
    if (comps == 1) {
      size_t i = 1;
      for (; i + 1 < n; i += 2) {
        src.top_up();
        store(i, wrap_add(row[i - 1], src.topped_diff(0)));
        store(i + 1, wrap_add(row[i], src.topped_diff(0)));
      }
      if (i < n) store(i, wrap_add(row[i - 1], src.diff(0)));
    } else if (comps == 2) {
      for (size_t i = 2; i < n; i += 2) {
        src.top_up();
        store(i, wrap_add(row[i - 2], src.topped_diff(0)));
        store(i + 1, wrap_add(row[i - 1], src.topped_diff(1)));
      }
    } else {
      for (size_t i = comps; i < n; i += comps)
        for (int c = 0; c < comps; c++) store(i + c, wrap_add(row[i + c - comps], src.diff(c)));
    }
  } else {
    const int sel = scan_.predictor;
    for (size_t i = comps; i < n; i += comps)
      for (int c = 0; c < comps; c++) {
        const size_t at = i + c;
        const int pred = predict(sel, row[at - comps], prev[at], prev[at - comps]);
        store(at, wrap_add(pred, src.diff(c)));
      }
  }
  return src;
}
