// CRX quantisation and the inverse 5/3 wavelet: quantisation-parameter
// tables, step tables, dequantised band lines and the streaming inverse
// transform with a five-line ring per level.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/canon_crx.h"
#include "rawlib/decoders/wrap_int.h"

using crx_code::med;
using crx_code::next_k;
using crx_code::zz;

namespace {

// Steps for one cycle of six quantiser values; crxQStep doubles them with each further cycle.
const int32_t q_step_tbl[6] = {40, 45, 51, 57, 64, 72};

// Caps the adapted Golomb parameter at 7, where crxUpdateQparam treats a larger one as an error.
inline int32_t qp_k(int32_t k, uint32_t x) {
  const int32_t n = next_k(k, x);
  return n >= 8 ? 7 : n;
}

uint32_t crxReadQP(CrxBitstream* bs, int32_t k) { return crxReadCode(bs, k, 23, 8); }

// The first row has nothing above it, so each value is predicted from its left neighbour, starting
// at 0. Values sit at indexes 1 to width, and a line buffer needs width + 2 entries.
void crxDecodeGolombTop(CrxBitstream* bs, int32_t width, int32_t* line, int32_t* k) {
  line[0] = 0;
  for (int32_t i = 0; i < width; i++) {
    const uint32_t code = crxReadQP(bs, *k);
    line[i + 1] = line[i] + zz(code);
    *k = qp_k(*k, code);
  }
  line[width + 1] = line[width] + 1;
}

// Later rows predict from the left, upper and upper-left values. Column 0 has no left value, so
// the one above it stands in through line[0].
void crxDecodeGolombNormal(CrxBitstream* bs, int32_t width, const int32_t* prev, int32_t* line,
                           int32_t* k) {
  line[0] = prev[1];
  for (int32_t i = 0; i < width; i++) {
    const int32_t pred = med(line[i], prev[i + 1], prev[i]);
    const uint32_t code = crxReadQP(bs, *k);
    line[i + 1] = pred + zz(code);
    // The parameter adapts to the mean of the code and twice the step between the two values
    // above. The last column has no upper-right value and uses the code alone.
    if (i < width - 1)
      *k = qp_k(*k, (code + 2 * (uint32_t)std::abs(prev[i + 2] - prev[i + 1])) >> 1);
    else
      *k = qp_k(*k, code);
  }
  line[width + 1] = line[width] + 1;
}

// Decodes one quantisation parameter for each 8 columns by 2 rows of the tile, rounding up: a 20 x
// 5 tile has 3 x 3 values. The finished grid goes to crxMakeQStep, which builds the step tables
// from it.
int crxReadTileQP(CrxImage* image, CrxTile* tile) {
  std::unique_ptr<CrxBitstream> bs(new CrxBitstream());
  bs->remaining = tile->qp_data_size;
  bs->file_pos = image->data_start + tile->data_offset;
  bs->input = image->input;
  bs->bytes = image->bytes;
  bs->bytes_size = image->bytes_size;
  if (bs->remaining) crxFillBuffer(bs.get());
  const int32_t qw = (tile->width + 7) >> 3, qh = (tile->height + 1) >> 1;
  // Two line buffers swap roles by row parity, so the row above is still intact while the current
  // one is decoded. The parameter k carries over from row to row.
  std::vector<int32_t> table((size_t)qw * qh), lines(2 * ((size_t)qw + 2), 0);
  int32_t k = 0;
  for (int32_t j = 0; j < qh; j++) {
    int32_t* line = lines.data() + (j & 1) * (qw + 2);
    int32_t* prev = lines.data() + ((j + 1) & 1) * (qw + 2);
    if (j == 0)
      crxDecodeGolombTop(bs.get(), qw, line, &k);
    else
      crxDecodeGolombNormal(bs.get(), qw, prev, line, &k);
    // The offset of 4 goes only into the table; prediction continues from the values without it.
    for (int32_t i = 0; i < qw; i++) table[(size_t)j * qw + i] = line[i + 1] + 4;
  }
  return crxMakeQStep(image, tile, table.data(), (uint32_t)qw);
}

// Entries 0 to 2 of lines are work lines and the ring starts at 3, so k = 6 selects lines[4].
int32_t* ring_line(CrxWaveletTransform& wv, int k) { return wv.lines[3 + (k % 5)]; }

// The lifting steps' sums wrap at 32 bits: dequantised coefficients of
// hostile data may use the whole int range (valid data stay far inside it).
// (a + b + 2) >> 2, (a + 1) >> 1 and (a + b) >> 1:
inline int32_t quarter_sum(int32_t a, int32_t b) {
  return wrap_add(wrap_add(a, b), 2) >> 2;
}
inline int32_t half_up(int32_t a) {
  return wrap_add(a, 1) >> 1;
}
inline int32_t half_sum(int32_t a, int32_t b) {
  return wrap_add(a, b) >> 1;
}

// Merges a low-pass and a high-pass line into W samples. An even sample is its low value less a
// rounded quarter of the two high values beside it; an odd sample is its high value plus half the
// sum of the even samples beside it. At an outer tile edge the one neighbour present counts twice.
void horizontal(const int32_t* Lo, const int32_t* Hi, int32_t* out, int32_t W, uint32_t flags) {
  if (W < 2) {
    out[0] = Lo[0];
    return;
  }
  const int32_t* h = Hi;
  if (flags & CRX_TILE_LEFT) {
    // With a tile on the left, Hi begins with one extra coefficient belonging to the odd sample
    // before the edge. Moving h past it makes h[n] the partner of output 2n + 1 in both cases.
    out[0] = wrap_sub(Lo[0], quarter_sum(Hi[0], Hi[1]));
    h = Hi + 1;
  } else {
    out[0] = wrap_sub(Lo[0], half_up(Hi[0]));
  }
  const int32_t* l = Lo + 1;
  // The loop leaves the last one or two samples to the edge code. W = 7 gives N = 2, filling
  // samples 1 to 4 and leaving 5 and 6; W = 8 gives N = 3 and leaves only 7.
  const int32_t N = (W - 2) / 2;
  for (int32_t n = 0; n < N; n++) {
    // The even sample on the right must come first, because the odd sample between needs both even
    // neighbours.
    const int32_t e = wrap_sub(l[n], quarter_sum(h[n], h[n + 1]));
    out[2 * n + 1] = wrap_add(h[n], half_sum(out[2 * n], e));
    out[2 * n + 2] = e;
  }
  const int32_t k = 2 * N;
  if (flags & CRX_TILE_RIGHT) {
    // For an even W, e is the first sample beyond the tile: it completes the last odd sample but
    // is not stored.
    const int32_t e = wrap_sub(l[N], quarter_sum(h[N], h[N + 1]));
    out[k + 1] = wrap_add(h[N], half_sum(e, out[k]));
    if (W & 1) out[k + 2] = e;
  } else if (W & 1) {
    const int32_t e = wrap_sub(l[N], half_up(h[N]));
    out[k + 1] = wrap_add(h[N], half_sum(out[k], e));
    out[k + 2] = e;
  } else {
    // The last odd sample has a single even neighbour, so half of its doubled value is that value
    // itself.
    out[k + 1] = wrap_add(h[N], out[k]);
  }
}

// Null is passed on rather than offset, since crxDecodeLineWithIQuantization takes it as the sign
// to use the band's own quantiser.
const CrxQStep* level_steps(const CrxQStep* q_steps, int l) { return q_steps ? q_steps + l : nullptr; }

int decode_band(CrxPlaneComp* comp, int band, const CrxQStep* q_steps, int l) {
  return crxDecodeLineWithIQuantization(comp->subbands + band, level_steps(q_steps, l));
}

// Makes the low-pass input of level l ready: a line of band 0 or a
// finished line of the level below.
int decode_low(CrxPlaneComp* comp, int l, const CrxQStep* q_steps) {
  // The recursion ends at band 0, and a level that still has finished lines reads nothing.
  return l > 0 ? crxIdwt53FilterDecode(comp, l - 1, q_steps) : decode_band(comp, 0, q_steps, 0);
}

// Transforms the level below only if it has run out of finished lines, then points this level's
// low input at its oldest one. The lower level's bands must already be decoded by decode_low. At
// level 0 the low input is band 0 itself and needs no change.
void take_low(CrxPlaneComp* comp, int l) {
  if (l == 0) return;
  if (!comp->wavelets[l - 1].ready_lines) crxIdwt53FilterTransform(comp, l - 1);
  comp->wavelets[l].band_lines[0] = crxIdwt53FilterGetLine(comp, l - 1);
}

}  // namespace

// The step doubles every six values: q = 30 gives 40 >> 1 = 20, q = 36 gives 40 and q = 42 gives
// 80.
int32_t crxQStep(int32_t q) {
  if (q < 0) q = 0;  // a negative quantiser has no step: the smallest one
  if (q < 36) return q_step_tbl[q % 6] >> (6 - q / 6);
  int shift = q / 6 - 6;
  // The largest entry, 72, shifted by 24 still fits a signed 32-bit int; one more bit would not.
  if (shift > 24) shift = 24;
  return (int32_t)((uint32_t)q_step_tbl[q % 6] << shift);
}

int crxReadQPTables(CrxImage* image) {
  const int tile_count = image->tile_cols * image->tile_rows;
  for (int i = 0; i < tile_count; i++)
    if (image->tiles[i].has_qp_data && crxReadTileQP(image, image->tiles + i)) return -1;
  return 0;
}

// Builds one step table per wavelet level, coarsest first, from a grid holding one row for every
// two tile rows. The CrxQStep headers and all their entries share one block from crxAlloc, with
// the entries placed directly after the headers. Level counts outside 1 to 3 are refused.
int crxMakeQStep(CrxImage* image, CrxTile* tile, const int32_t* qp, uint32_t qp_width) {
  const int L = image->level_count;
  if (L < 1 || L > 3) return -1;
  const uint32_t w = qp_width, h = tile->height;
  const uint32_t h2 = (h + 1) / 2, h4 = (h + 3) / 4, h8 = (h + 7) / 8;
  // A tile height of 10 with three levels needs 5 + 3 + 2 rows of w entries.
  const size_t entries = (size_t)w * (h2 + (L >= 2 ? h4 : 0) + (L == 3 ? h8 : 0));
  uint8_t* block = (uint8_t*)crxAlloc(image, sizeof(CrxQStep) * L + entries * sizeof(uint32_t), false);
  tile->q_steps = (CrxQStep*)block;
  if (!block) return -1;
  uint32_t* at = (uint32_t*)(block + sizeof(CrxQStep) * L);
  const uint32_t rows_of[3] = {h8, h4, h2};
  for (int l = 0; l < L; l++) {
    const int kind = 3 - L + l;  // 0: eighth, 1: quarter, 2: half height
    CrxQStep& s = tile->q_steps[l];
    s.table = at;
    s.width = (int32_t)w;
    s.height = (int32_t)rows_of[kind];
    for (uint32_t r = 0; r < rows_of[kind]; r++)
      for (uint32_t c = 0; c < w; c++) {
        int32_t q;
        // Rows past the end repeat the last one. At height 10 the grid has rows 0 to 4, so row 1
        // of the eighth-height table, wanting rows 4 to 7, reads row 4 four times.
        auto row = [&](uint32_t k) { return qp[(size_t)(k < h2 - 1 ? k : h2 - 1) * w + c]; };
        // The parameters are averaged before conversion to a step; averaging the steps would
        // differ, as they grow exponentially.
        if (kind == 0)
          q = (row(4 * r) + row(4 * r + 1) + row(4 * r + 2) + row(4 * r + 3)) / 4;
        else if (kind == 1)
          q = (row(2 * r) + row(2 * r + 1)) / 2;
        else
          q = row(r);
        *at++ = (uint32_t)crxQStep(q);
      }
  }
  return 0;
}

// Reads a signed change to the band's quantiser, which is held at 0 or above, and adapts the
// parameter for the next such code.
int crxUpdateQparam(CrxSubband* band) {
  const int32_t k = band->quant_k;
  const uint32_t code = crxReadCode(&band->band_param->bit_stream, k, 23, 8);
  band->quant_param += zz(code);
  if (band->quant_param < 0) band->quant_param = 0;
  band->quant_k = next_k(k, code);
  return band->quant_k > 7 ? -1 : 0;
}

// Decodes one line into band_buffer and scales it in place. Given a step table, the multiplier
// varies along the line; without one, a single step from quant_param serves the whole line. A band
// without data gives zeros and consumes no bits.
int crxDecodeLineWithIQuantization(CrxSubband* band, const CrxQStep* q_step) {
  if (!band->data_size) {
    memset(band->band_buffer, 0, (size_t)band->band_size);
    return 0;
  }
  // The quantiser change precedes the line's coefficients in the same bit stream, so it must be
  // read first.
  if (!q_step && band->per_line_quant && crxUpdateQparam(band)) return -1;
  if (crxDecodeLine(band->band_param, band->band_buffer)) return -1;
  const int32_t width = band->width;
  if (!width) return 0;
  int32_t* v = band->band_buffer;
  if (!q_step) {
    const int32_t s = crxQStep(band->quant_param);
    if (s != 1)
      for (int32_t i = 0; i < width; i++) v[i] = (int32_t)((uint32_t)v[i] * (uint32_t)s);
    return 0;
  }
  const int32_t n = band->band_param->current_line;
  int32_t row;
  if (n <= band->row_start_extra)
    row = 0;
  else if (n <= band->height - band->row_end_extra)
    row = n - 1 - band->row_start_extra;
  else
    row = band->height - band->row_start_extra - band->row_end_extra - 1;
  if (row >= q_step->height) row = q_step->height - 1;
  if (row < 0) row = 0;
  const uint32_t* T = q_step->table + (size_t)row * q_step->width;
  auto m = [&](int32_t x) {
    if (x >= q_step->width) x = q_step->width - 1;
    if (x < 0) x = 0;
    // The table step is scaled in eighths, so a quant_mult of 8 leaves it unchanged. The result is
    // held between 1 and 0x168000.
    int32_t r = (int32_t)((band->quant_mult * T[x]) >> 3) + band->quant_base;
    return r < 1 ? 1 : (r > 0x168000 ? 0x168000 : r);
  };
  const int32_t cs = band->col_start_extra, ce = band->col_end_extra;
  for (int32_t i = 0; i < width; i++) {
    int32_t x;
    // Extra columns repeat the first or last real one. For width 20, two extra columns at each end
    // and a shift of 2, column 6 reads entry 1 and columns 17 to 19 read entry 3.
    if (i < cs)
      x = 0;
    else if (i < width - ce)
      x = (i - cs) >> band->level_shift;
    else
      x = (width - ce - cs - 1) >> band->level_shift;
    v[i] = (int32_t)((uint32_t)v[i] * (uint32_t)m(x));
  }
  return 0;
}

// Bands 0 and 1 form the vertically low line, bands 2 and 3 the vertically high one.
void crxHorizontal53(int32_t* low_out, int32_t* high_out, CrxWaveletTransform* wavelet,
                     uint32_t tile_flags) {
  horizontal(wavelet->band_lines[0], wavelet->band_lines[1], low_out, wavelet->width, tile_flags);
  horizontal(wavelet->band_lines[2], wavelet->band_lines[3], high_out, wavelet->width, tile_flags);
}

// Primes the levels from the coarsest up, leaving each with finished lines. The order matters,
// because a level's first low line is taken from the one below. Band 0 feeds level 0, and level l
// adds bands 3l + 1 to 3l + 3.
int crxIdwt53FilterInitialize(CrxPlaneComp* comp, int32_t level_count, const CrxQStep* q_steps) {
  const uint32_t flags = comp->tile_flags;
  for (int l = 0; l < level_count; l++) {
    CrxWaveletTransform& wv = comp->wavelets[l];
    const int W = wv.width;
    if (l == 0) {
      if (decode_band(comp, 0, q_steps, 0)) return -1;
    } else {
      wv.band_lines[0] = crxIdwt53FilterGetLine(comp, l - 1);
    }
    if (decode_band(comp, 3 * l + 1, q_steps, l)) return -1;
    // A single row has no vertical high-pass part, so the horizontal step alone finishes it.
    if (wv.height < 2) {
      horizontal(wv.band_lines[0], wv.band_lines[1], ring_line(wv, wv.ring_pos), W, flags);
      wv.cur_line++;
      wv.ready_lines++;
      wv.ring_pos = (int8_t)((wv.ring_pos + 1) % 5);
      continue;
    }
    if (decode_band(comp, 3 * l + 2, q_steps, l) || decode_band(comp, 3 * l + 3, q_steps, l)) return -1;
    int32_t* out = ring_line(wv, wv.ring_pos);
    if (flags & CRX_TILE_ABOVE) {
      // A tile above supplies an extra high line for the row before the edge. It must be
      // transformed into lines[1] before the next decode refills the same band buffers for
      // lines[2].
      crxHorizontal53(wv.lines[0], wv.lines[1], &wv, flags);
      if (decode_band(comp, 3 * l + 3, q_steps, l) || decode_band(comp, 3 * l + 2, q_steps, l)) return -1;
      horizontal(wv.band_lines[2], wv.band_lines[3], wv.lines[2], W, flags);
      for (int c = 0; c < W; c++)
        out[c] = wrap_sub(wv.lines[0][c], quarter_sum(wv.lines[2][c], wv.lines[1][c]));
    } else {
      crxHorizontal53(wv.lines[0], wv.lines[2], &wv, flags);
      for (int c = 0; c < W; c++) out[c] = wrap_sub(wv.lines[0][c], half_up(wv.lines[2][c]));
    }
    // The first even row now waits in the ring; this pair completes the odd row after it and
    // queues both.
    if (crxIdwt53FilterDecode(comp, l, q_steps)) return -1;
    crxIdwt53FilterTransform(comp, l);
  }
  return 0;
}

// Reads the band lines the next transform of this level will need. Its branch conditions must
// match those of crxIdwt53FilterTransform, or the transform would work on stale band lines.
int crxIdwt53FilterDecode(CrxPlaneComp* comp, int32_t l, const CrxQStep* q_steps) {
  CrxWaveletTransform& wv = comp->wavelets[l];
  if (wv.ready_lines) return 0;
  if (wv.cur_line < wv.height - 3 || (comp->tile_flags & CRX_TILE_BELOW)) {
    if (decode_low(comp, l, q_steps)) return -1;
    for (int b = 1; b <= 3; b++)
      if (decode_band(comp, 3 * l + b, q_steps, l)) return -1;
  } else if (wv.height & 1) {
    if (decode_low(comp, l, q_steps) || decode_band(comp, 3 * l + 1, q_steps, l)) return -1;
  }
  return 0;
}

// Turns one waiting even row into finished lines. The ring holds that row at p; the odd row goes
// to p + 1 and the next even row to p + 2. The even row must be computed first, since the odd one
// lies between the two.
int crxIdwt53FilterTransform(CrxPlaneComp* comp, int32_t l) {
  CrxWaveletTransform& wv = comp->wavelets[l];
  if (wv.ready_lines) return 0;
  const int W = wv.width, p = wv.ring_pos;
  int32_t* cur = ring_line(wv, p);
  int32_t* odd = ring_line(wv, p + 1);
  int32_t* next = ring_line(wv, p + 2);
  if (wv.cur_line < wv.height - 3 || (comp->tile_flags & CRX_TILE_BELOW)) {
    take_low(comp, l);
    // The previous lower high line becomes the upper one, and its old buffer receives the new
    // line.
    std::swap(wv.lines[1], wv.lines[2]);
    crxHorizontal53(wv.lines[0], wv.lines[2], &wv, comp->tile_flags);
    for (int c = 0; c < W; c++) {
      const int32_t E = wrap_sub(wv.lines[0][c], quarter_sum(wv.lines[2][c], wv.lines[1][c]));
      odd[c] = wrap_add(wv.lines[1][c], half_sum(E, cur[c]));
      next[c] = E;
    }
    wv.ready_lines += 2;
    wv.cur_line += 2;
    wv.ring_pos = (int8_t)((p + 2) % 5);
  } else if (wv.height & 1) {
    take_low(comp, l);
    std::swap(wv.lines[1], wv.lines[2]);
    horizontal(wv.band_lines[0], wv.band_lines[1], wv.lines[0], W, comp->tile_flags);
    for (int c = 0; c < W; c++) {
      // Nothing lies below the last even row, so the high line above it counts twice.
      const int32_t E = wrap_sub(wv.lines[0][c], half_up(wv.lines[1][c]));
      odd[c] = wrap_add(wv.lines[1][c], half_sum(E, cur[c]));
      next[c] = E;
    }
    // No row is left waiting at the bottom, so the even row at p + 2 is handed out as well.
    wv.ready_lines += 3;
    wv.cur_line += 3;
    wv.ring_pos = (int8_t)((p + 3) % 5);
  } else {
    // The last odd row has an even row only above it, which is added whole.
    for (int c = 0; c < W; c++) odd[c] = wrap_add(cur[c], wv.lines[2][c]);
    wv.lines[1] = wv.lines[2];
    wv.ready_lines = 2;
    wv.cur_line += 2;
    wv.ring_pos = (int8_t)((p + 2) % 5);
  }
  return 0;
}

int32_t* crxIdwt53FilterGetLine(CrxPlaneComp* comp, int32_t l) {
  CrxWaveletTransform& wv = comp->wavelets[l];
  // Past the last finished line the caller gets the pending one again.
  if (wv.ready_lines <= 0) return ring_line(wv, wv.ring_pos);
  int32_t* line = ring_line(wv, (wv.ring_pos - wv.ready_lines + 5) % 5);
  wv.ready_lines--;
  return line;
}
