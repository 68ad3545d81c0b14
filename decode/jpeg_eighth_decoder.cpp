#include "decode/jpeg_eighth_decoder.h"

#include <cstdint>
#include <cstring>

#include "rawlib/decoders/jpeg_markers.h"

namespace {

using kmo_jpeg::decodeSymbol;
using kmo_jpeg::kFastBits;

// libjpeg's limiting of inverse-transform results: the index is the result
// masked to ten bits; results a little out of range saturate, wild ones wrap.
struct TransformLimit {
  uint8_t v[1024];
  TransformLimit() {
    for (int i = 0; i < 1024; ++i)
      v[i] = uint8_t(i < 128 ? i + 128 : i < 512 ? 255 : i < 896 ? 0 : i - 896);
  }
};
const TransformLimit kLimit;

// YCbCr to RGB in libjpeg's fixed point (16 fraction bits).
struct ColourTables {
  int crR[256], cbB[256], crG[256], cbG[256];
  ColourTables() {
    const auto fix = [](double x) { return int32_t(x * 65536.0 + 0.5); };
    for (int i = 0; i < 256; ++i) {
      const int x = i - 128;
      crR[i] = (fix(1.40200) * x + (1 << 15)) >> 16;
      cbB[i] = (fix(1.77200) * x + (1 << 15)) >> 16;
      crG[i] = -fix(0.71414) * x;
      cbG[i] = -fix(0.34414) * x + (1 << 15);
    }
  }
};
const ColourTables kColour;

inline uint8_t clampSample(int x) { return uint8_t(x < 0 ? 0 : x > 255 ? 255 : x); }

// The value of `s` extra bits (the top bits of w), sign-extended as JPEG does.
inline int extend(uint64_t w, int s) { return kmo_jpeg::extendBits(w, s); }

// The 2x2 inverse transform libjpeg uses for a component at a quarter of
// the block's size; it reads rows and columns 0, 1, 3, 5 and 7. libjpeg's
// vector code keeps dequantised values and first-pass results in 16 bits
// and sums in 32: where a value leaves those ranges (or a result lies so
// far outside 0..255 that its clamping could differ) the exact result
// here is not libjpeg's, and the block answers false. Within them no sum
// can leave 32 bits. Photographs stay far inside.
inline bool outside16(int64_t x) { return uint64_t(x + 32768) > 65535; }

inline void halves(int64_t even, int64_t z1, int64_t z3, int64_t z5, int64_t z7, int shift, int64_t out[2]) {
  const int64_t tmp10 = even * 32768;
  const int64_t odd = z1 * 29692 - z3 * 10426 + z5 * 6967 - z7 * 5906;  // 13 fraction bits
  const int64_t round = int64_t(1) << (shift - 1);
  out[0] = (tmp10 + odd + round) >> shift;
  out[1] = (tmp10 - odd + round) >> shift;
}

// `set` marks the coefficients that may be non-zero (bit 8 * row + column).
bool inverse2x2(const int16_t* coef, const int16_t* quant, uint64_t set, uint8_t out[2][2]) {
  constexpr uint64_t kOddRows = 0xFF00FF00FF00FF00ull;  // rows 1, 3, 5, 7
  constexpr uint64_t kUsed = 0xAB00AB00AB00AB00ull | 0xABull;  // their columns 0, 1, 3, 5, 7, and row 0's
  bool outside = false;
  if ((set & kUsed & ~uint64_t(1)) == 0) {
    // The DC alone: every step keeps the four values equal.
    const int64_t z = int64_t(coef[0]) * quant[0];
    const int64_t v = (z * 4 + 16) >> 5;
    outside = outside16(z) | outside16(z * 4) | (uint64_t(v + 384) > 767);
    out[0][0] = out[0][1] = out[1][0] = out[1][1] = uint8_t(v < -128 ? 0 : v > 127 ? 255 : v + 128);
    return !outside;
  }
  int64_t ws[2][8];
  for (int c : {0, 1, 3, 5, 7}) {
    const int64_t z0 = int64_t(coef[c]) * quant[c];
    outside |= outside16(z0);
    if ((set & (kOddRows << 0) & (uint64_t(0x0101010101010101ull) << c)) == 0) {
      ws[0][c] = ws[1][c] = z0 * 4;
    } else {
      int64_t z[8];
      for (int r : {1, 3, 5, 7}) {
        z[r] = int64_t(coef[8 * r + c]) * quant[8 * r + c];
        outside |= outside16(z[r]);
      }
      int64_t v[2];
      halves(z0, z[1], z[3], z[5], z[7], 13, v);
      ws[0][c] = v[0];
      ws[1][c] = v[1];
    }
    outside |= outside16(ws[0][c]) | outside16(ws[1][c]);
  }
  for (int r = 0; r < 2; ++r) {
    const int64_t* w = ws[r];
    int64_t v[2];
    if ((w[1] | w[3] | w[5] | w[7]) == 0) {
      v[0] = v[1] = (w[0] + 16) >> 5;
    } else {
      halves(w[0], w[1], w[3], w[5], w[7], 20, v);
    }
    for (int i = 0; i < 2; ++i) {
      outside |= uint64_t(v[i] + 384) > 767;
      out[r][i] = uint8_t(v[i] < -128 ? 0 : v[i] > 127 ? 255 : v[i] + 128);
    }
  }
  return !outside;
}

// A bit reader over stuffed scan data: the next bits at the top of w,
// `avail` of them valid (56 to 63 after a refill; at least 32 between
// codes, as many as a code and its extra bits take), `filled` bits put
// into w so far, of which pos() have been read. At a marker (or the end of
// the data) it stops and, as libjpeg, goes on with zero bits: `marker` is
// then that marker (EOI for the end of the data, 0xFF for fill bytes,
// after which libjpeg may read on), `dataBits` the number of bits before
// it and `src` its first byte.
struct BitReader {
  BitReader(const uint8_t* from, const uint8_t* to) : src(from), end(to) { refill(); }

  void take(int n) {
    skip(n);
    if (avail < 32) refill();
  }

  // Without refilling: n must not pass `avail`.
  void skip(int n) {
    w <<= n;
    avail -= n;
  }

  uint64_t pos() const { return filled - uint64_t(avail); }

  void refill() {
    if (!marker && end - src >= 8) {
      uint64_t raw;
      memcpy(&raw, src, 8);
      // No 0xFF byte among the eight: take as many whole bytes as fit.
      if ((((~raw) - 0x0101010101010101ull) & raw & 0x8080808080808080ull) == 0) {
        w |= __builtin_bswap64(raw) >> avail;
        src += (63 - avail) >> 3;
        filled += uint64_t(((63 - avail) >> 3) << 3);
        avail |= 56;
        return;
      }
    }
    refillBytes();
  }

  // Byte by byte, through stuffed bytes and up to a marker.
  __attribute__((noinline)) void refillBytes() {
    w &= avail ? ~(~uint64_t(0) >> avail) : 0;  // bits past the valid ones
    while (avail < 56) {
      uint64_t c = 0;
      if (!marker) {
        if (src >= end || (src[0] == 0xFF && src + 1 >= end)) {
          marker = 0xD9;
        } else if (src[0] != 0xFF) {
          c = *src++;
        } else if (src[1] == 0) {
          c = 0xFF;
          src += 2;
        } else {
          marker = src[1];
        }
        if (marker) dataBits = filled;
      }
      w |= c << (56 - avail);
      avail += 8;
      filled += 8;
    }
  }

  const uint8_t* src;
  const uint8_t* end;
  uint64_t w = 0, filled = 0, dataBits = 0;
  int avail = 0;
  int marker = 0;
};

// The one-pixel inverse transform of a DC coefficient.
inline uint8_t inverse1x1(int dc, int16_t quant) {
  const long v = long(int(int16_t(dc)) * int(quant));
  return kLimit.v[((v + 4) >> 3) & 1023];
}

}  // namespace

bool KMO_JpegEighthDecoder::prepare(const jpeg_decompress_struct& cinfo, const uint8_t* data, size_t size) {
  outWidth_ = outHeight_ = 0;
  if (!data || !cinfo.src || cinfo.progressive_mode || cinfo.arith_code || cinfo.data_precision != 8) return false;
  if (cinfo.Ss != 0 || cinfo.Se != 63 || cinfo.Ah != 0 || cinfo.Al != 0) return false;
  const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE && cinfo.num_components == 1;
  const bool ycc = cinfo.jpeg_color_space == JCS_YCbCr && cinfo.num_components == 3;
  if (!grey && !ycc) return false;
  numComps_ = cinfo.num_components;
  if (cinfo.comps_in_scan != numComps_) return false;
  for (int c = 0; c < numComps_; ++c)
    if (cinfo.cur_comp_info[c] != &cinfo.comp_info[c]) return false;
  const jpeg_component_info& luma = cinfo.comp_info[0];
  const int h = luma.h_samp_factor, v = luma.v_samp_factor;
  if (grey ? (h != 1 || v != 1) : !((h == 1 && v == 1) || (h == 2 && v == 1) || (h == 2 && v == 2))) return false;
  for (int c = 1; c < numComps_; ++c)
    if (cinfo.comp_info[c].h_samp_factor != 1 || cinfo.comp_info[c].v_samp_factor != 1) return false;
  if (cinfo.max_h_samp_factor != h || cinfo.max_v_samp_factor != v) return false;
  width_ = int(cinfo.image_width);
  height_ = int(cinfo.image_height);
  if (width_ < 1 || height_ < 1) return false;

  // The tables, each built once however many components use it.
  tables_.clear();
  tables_.reserve(size_t(2 * numComps_));
  int built[2][NUM_HUFF_TBLS];
  memset(built, -1, sizeof built);
  for (int c = 0; c < numComps_; ++c) {
    const jpeg_component_info& info = cinfo.comp_info[c];
    Component& comp = comps_[c];
    comp.h = info.h_samp_factor;
    comp.v = info.v_samp_factor;
    if (info.quant_tbl_no < 0 || info.quant_tbl_no >= NUM_QUANT_TBLS || !cinfo.quant_tbl_ptrs[info.quant_tbl_no])
      return false;
    for (int i = 0; i < 64; ++i) comp.quant[i] = int16_t(cinfo.quant_tbl_ptrs[info.quant_tbl_no]->quantval[i]);
    for (int ac = 0; ac < 2; ++ac)
      if (kmo_jpeg::componentTable(cinfo, info, ac, built, tables_) < 0) return false;
  }
  for (int c = 0; c < numComps_; ++c) {
    comps_[c].dc = &tables_[size_t(built[0][cinfo.comp_info[c].dc_tbl_no])];
    comps_[c].ac = &tables_[size_t(built[1][cinfo.comp_info[c].ac_tbl_no])];
  }
  mcusX_ = (width_ + 8 * h - 1) / (8 * h);
  mcusY_ = (height_ + 8 * v - 1) / (8 * v);
  restartInterval_ = cinfo.restart_interval;

  // The scan's data starts where libjpeg's memory source stopped reading.
  const uint8_t* p = cinfo.src->next_input_byte;
  if (p < data || p > data + size || p + cinfo.src->bytes_in_buffer != data + size) return false;
  scan_ = p;
  end_ = data + size;
  outWidth_ = (width_ + 7) / 8;
  outHeight_ = (height_ + 7) / 8;
  return true;
}

KMO_JpegEighthDecoder::Result KMO_JpegEighthDecoder::decode(uint8_t* out, ptrdiff_t stride,
                                                            const std::atomic<int>* run) {
  if (outWidth_ < 1 || !out) return Result::Declined;
  const int h = comps_[0].h, v = comps_[0].v;
  // Luma block b of an MCU lies in row b >> hShift, column b & hShift: h is 1 or 2.
  const int hShift = h - 1;
  // Chroma of 2x2-sampled images is transformed at 2x2 (one block gives the
  // chroma of 2x2 output pixels); otherwise every block gives one sample.
  const bool chroma2x2 = numComps_ == 3 && h == 2 && v == 2;
  const size_t lumaWidth = size_t(mcusX_) * size_t(h);
  std::vector<uint8_t> luma(lumaWidth * size_t(v));
  std::vector<uint8_t> chroma(size_t(numComps_ - 1) * size_t(mcusX_) * (chroma2x2 ? 4 : 1));
  int pred[3] = {0, 0, 0};
  unsigned toGo = restartInterval_;
  unsigned restarts = 0;
  // A chroma block's coefficients; `set` marks the ones written, which are
  // cleared again after the block.
  int16_t coef[64] = {};
  uint64_t set = 0;
  bool exhausted = false;

  BitReader bits(scan_, end_);
  uint64_t& w = bits.w;
  const auto take = [&](int n) { bits.take(n); };
  // Whether libjpeg, once the data ran out at this marker, reads nothing
  // more: without restarts any marker stops it (fill bytes aside); with
  // them it looks past invalid and restart markers.
  const auto finalMarker = [&](int m) {
    if (m == 0xFF) return false;
    if (!restartInterval_) return true;
    return m >= 0xC0 && !(m >= 0xD0 && m <= 0xD7);
  };

  for (int my = 0; my < mcusY_; ++my) {
    for (int mx = 0; mx < mcusX_; ++mx) {
      if (exhausted) {
        // libjpeg leaves the MCUs after the data ran out at zero: grey.
        for (int b = 0; b < h * v; ++b) luma[size_t(b >> hShift) * lumaWidth + size_t(mx * h + (b & hShift))] = 128;
        for (int c = 1; c < numComps_; ++c) {
          if (!chroma2x2) {
            chroma[size_t(c - 1) * size_t(mcusX_) + size_t(mx)] = 128;
            continue;
          }
          uint8_t* plane = chroma.data() + size_t(c - 1) * size_t(mcusX_) * 4;
          for (int r = 0; r < 2; ++r) memset(plane + size_t(r) * 2 * size_t(mcusX_) + size_t(2 * mx), 128, 2);
        }
        continue;
      }
      if (restartInterval_) {
        if (toGo == 0) {
          // libjpeg drops the bits left, skips data bytes up to the next
          // marker and wants the expected restart marker there.
          const uint8_t* src = bits.src;
          int marker = bits.marker;
          while (!marker) {
            if (src >= end_) return Result::Declined;
            if (src[0] != 0xFF) {
              ++src;
            } else if (src + 1 >= end_) {
              return Result::Declined;
            } else if (src[1] == 0) {
              src += 2;
            } else {
              marker = src[1];
            }
          }
          if (marker != 0xD0 + int(restarts & 7)) return Result::Declined;
          ++restarts;
          bits = BitReader(src + 2, end_);
          pred[0] = pred[1] = pred[2] = 0;
          toGo = restartInterval_;
        }
        --toGo;
      }
      for (int c = 0; c < numComps_; ++c) {
        const Component& comp = comps_[c];
        const Table& dc = *comp.dc;
        const Table& ac = *comp.ac;
        const bool values = c > 0 && chroma2x2;
        for (int b = 0; b < comp.h * comp.v; ++b) {
          int e = 0, length = 0, s = 0, diff = 0;
          const uint32_t f = dc.value[w >> (64 - kFastBits)];
          if (f) {
            diff = int16_t(f >> 16);
            take(int(f & 31));
          } else {
            e = decodeSymbol(dc, w);
            if (e < 0) return Result::Declined;
            length = e >> 8;
            s = e & 15;
            diff = s ? extend(w << length, s) : 0;
            take(length + s);
          }
          pred[c] = int(unsigned(pred[c]) + unsigned(diff));
          if (!values) {
            const uint8_t sample = inverse1x1(pred[c], comp.quant[0]);
            if (c == 0)
              luma[size_t(b >> hShift) * lumaWidth + size_t(mx * h + (b & hShift))] = sample;
            else
              chroma[size_t(c - 1) * size_t(mcusX_) + size_t(mx)] = sample;
            // Walk the AC codes: libjpeg ends a block at a zero-size symbol
            // other than a run of sixteen, or once the position passes 63.
            int k = 1;
            bool end = false;
            while (!end) {
              // Four walks of at most kFastBits bits each; a refill leaves
              // at least 56 bits.
              if (bits.avail < 4 * kFastBits) bits.refill();
              // The bits in registers for the walks, back in the reader after them.
              uint64_t ww = w;
              int avail = bits.avail;
              int i = 0;
              for (; i < 4; ++i) {
                const uint32_t walk = ac.walk[ww >> (64 - kFastBits)];
                if (k + int(walk >> 24) >= 64) break;
                const int used = int(walk & 63);
                ww <<= used;
                avail -= used;
                k += int((walk >> 8) & 255);
                if (k >= 64) {
                  end = true;
                  break;
                }
              }
              w = ww;
              bits.avail = avail;
              if (end || i == 4) continue;
              // A code no walk covers.
              if (bits.avail < 32) bits.refill();
              e = decodeSymbol(ac, w);
              if (e < 0) return Result::Declined;
              const int r = (e >> 4) & 15;
              s = e & 15;
              bits.skip((e >> 8) + s);
              if (s)
                k += r + 1;
              else if (r != 15)
                end = true;
              else
                k += 16;
              if (k >= 64) end = true;
            }
            if (bits.avail < 32) bits.refill();
          } else {
            coef[0] = int16_t(pred[c]);
            set = 1;
            for (int k = 1; k < 64; ++k) {
              const uint32_t f = ac.value[w >> (64 - kFastBits)];
              if (f) {
                take(int(f & 31));
                const uint32_t kind = (f >> 12) & 3;
                if (kind == 1) {
                  k += int((f >> 8) & 15);
                  coef[corvid_jpeg::kNaturalOrder[k]] = int16_t(f >> 16);
                  set |= uint64_t(1) << corvid_jpeg::kNaturalOrder[k];
                } else if (kind == 2) {
                  k += 15;
                } else {
                  break;
                }
                continue;
              }
              e = decodeSymbol(ac, w);
              if (e < 0) return Result::Declined;
              length = e >> 8;
              const int r = (e >> 4) & 15;
              s = e & 15;
              if (s) {
                k += r;
                coef[corvid_jpeg::kNaturalOrder[k]] = int16_t(extend(w << length, s));
                set |= uint64_t(1) << corvid_jpeg::kNaturalOrder[k];
              } else if (r != 15) {
                take(length);
                break;
              } else {
                k += 15;
              }
              take(length + s);
            }
            uint8_t px[2][2];
            const bool inside = inverse2x2(coef, comp.quant, set, px);
            for (uint64_t marks = set; marks; marks &= marks - 1) coef[__builtin_ctzll(marks)] = 0;
            if (!inside) return Result::Declined;
            uint8_t* plane = chroma.data() + size_t(c - 1) * size_t(mcusX_) * 4;
            for (int r = 0; r < 2; ++r) {
              plane[size_t(r) * 2 * size_t(mcusX_) + size_t(2 * mx)] = px[r][0];
              plane[size_t(r) * 2 * size_t(mcusX_) + size_t(2 * mx) + 1] = px[r][1];
            }
          }
        }
      }
      // Bits past the end of the data read as zeros. When libjpeg would
      // look for more data after it (a restart marker, fill bytes) that is
      // left to it; otherwise it gives grey from the next MCU on.
      if (bits.marker && bits.pos() > bits.dataBits) {
        if (!finalMarker(bits.marker)) return Result::Declined;
        exhausted = true;
      }
    }

    for (int by = 0; by < v; ++by) {
      const int y = my * v + by;
      if (y >= outHeight_) break;
      uint8_t* row = out + ptrdiff_t(y) * stride;
      const uint8_t* yRow = luma.data() + size_t(by) * lumaWidth;
      if (numComps_ == 1) {
        for (int x = 0; x < outWidth_; ++x) {
          row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = yRow[x];
          row[4 * x + 3] = 255;
        }
        continue;
      }
      const size_t planeSize = size_t(mcusX_) * (chroma2x2 ? 4 : 1);
      const uint8_t* cbRow = chroma.data() + (chroma2x2 ? size_t(by) * 2 * size_t(mcusX_) : 0);
      const uint8_t* crRow = cbRow + planeSize;
      const int shift = chroma2x2 ? 0 : h - 1;
      for (int x = 0; x < outWidth_; ++x) {
        const int yy = yRow[x], cb = cbRow[x >> shift], cr = crRow[x >> shift];
        row[4 * x] = clampSample(yy + kColour.cbB[cb]);
        row[4 * x + 1] = clampSample(yy + ((kColour.cbG[cb] + kColour.crG[cr]) >> 16));
        row[4 * x + 2] = clampSample(yy + kColour.crR[cr]);
        row[4 * x + 3] = 255;
      }
    }
    if (run && run->load() == 0) return Result::Cancelled;
  }
  return Result::Decoded;
}
