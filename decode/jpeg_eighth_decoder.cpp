#include "decode/jpeg_eighth_decoder.h"

#include <cstdint>
#include <cstring>

#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/jpeg_markers.h"

namespace {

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

// The 2x2 inverse transform libjpeg uses for a component at a quarter of
// the block's size; it reads rows and columns 0, 1, 3, 5 and 7. libjpeg's
// vector code keeps dequantised values and first-pass results in 16 bits
// and sums in 32: where a value leaves those ranges (or a result lies so
// far outside 0..255 that its clamping could differ) the exact result
// here is not libjpeg's, and the block answers false. Within them no sum
// can leave 32 bits. Photographs stay far inside.
inline bool outside16(int64_t x) { return uint64_t(x + 32768) > 65535; }

// The odd part's weights (13 fraction bits) of the rows or columns 1, 3,
// 5 and 7; the even part is row or column 0 at 15 fraction bits.
constexpr int64_t kOddWeight[8] = {0, 29692, 0, -10426, 0, 6967, 0, -5906};
constexpr int64_t kEvenWeight = 32768;

// The two results of one pass over the values at 0, 1, 3, 5 and 7.
inline void halves(const int64_t w[8], int shift, int64_t out[2]) {
  const int64_t even = w[0] * kEvenWeight;
  const int64_t odd = w[1] * kOddWeight[1] + w[3] * kOddWeight[3] + w[5] * kOddWeight[5] + w[7] * kOddWeight[7];
  const int64_t round = int64_t(1) << (shift - 1);
  out[0] = (even + odd + round) >> shift;
  out[1] = (even - odd + round) >> shift;
}

// A result of the second pass as a sample; `outside` is set where its
// clamping could differ from libjpeg's.
inline uint8_t limitResult(int64_t v, bool& outside) {
  outside |= uint64_t(v + 384) > 767;
  return uint8_t(v < -128 ? 0 : v > 127 ? 255 : v + 128);
}

// `set` marks the coefficients that may be non-zero (bit 8 * row + column).
// Both passes are linear before their final shift, so the first pass sums
// the contribution of each coefficient it reads; a column without odd rows
// then comes out as its row 0 times four, a row without odd columns as its
// column 0 shifted by five, as libjpeg's shortcuts for them give. The two
// rows of samples go to out and out + stride.
bool inverse2x2(const int16_t* coef, const int16_t* quant, uint64_t set, uint8_t* out, size_t stride) {
  constexpr uint64_t kUsed = 0xAB00AB00AB00AB00ull | 0xABull;  // rows and columns 0, 1, 3, 5, 7
  constexpr uint64_t kCorner = 0x303;                          // rows and columns 0 and 1
  bool outside = false;
  if ((set & kUsed & ~kCorner) == 0) {
    // Most blocks of chroma: the passes over the corner alone.
    const int64_t z00 = int64_t(coef[0]) * quant[0], z01 = int64_t(coef[1]) * quant[1];
    const int64_t z10 = int64_t(coef[8]) * quant[8], z11 = int64_t(coef[9]) * quant[9];
    outside = outside16(z00) | outside16(z01) | outside16(z10) | outside16(z11);
    const int64_t e0 = z00 * kEvenWeight, o0 = z10 * kOddWeight[1];
    const int64_t e1 = z01 * kEvenWeight, o1 = z11 * kOddWeight[1];
    const int64_t ws[2][2] = {{(e0 + o0 + 4096) >> 13, (e1 + o1 + 4096) >> 13},
                              {(e0 - o0 + 4096) >> 13, (e1 - o1 + 4096) >> 13}};
    for (int r = 0; r < 2; ++r) {
      outside |= outside16(ws[r][0]) | outside16(ws[r][1]);
      const int64_t even = ws[r][0] * kEvenWeight, odd = ws[r][1] * kOddWeight[1];
      uint8_t* row = out + size_t(r) * stride;
      row[0] = limitResult((even + odd + (1 << 19)) >> 20, outside);
      row[1] = limitResult((even - odd + (1 << 19)) >> 20, outside);
    }
    return !outside;
  }
  int64_t sums[2][8] = {};
  for (uint64_t marks = set & kUsed; marks; marks &= marks - 1) {
    const int at = __builtin_ctzll(marks);
    const int64_t z = int64_t(coef[at]) * quant[at];
    outside |= outside16(z);
    const int row = at >> 3, column = at & 7;
    const int64_t t = z * (row ? kOddWeight[row] : kEvenWeight);
    sums[0][column] += t;
    sums[1][column] += row ? -t : t;
  }
  int64_t ws[2][8] = {};
  for (int r = 0; r < 2; ++r)
    for (int c : {0, 1, 3, 5, 7}) {
      ws[r][c] = (sums[r][c] + 4096) >> 13;
      outside |= outside16(ws[r][c]);
    }
  for (int r = 0; r < 2; ++r) {
    int64_t v[2];
    halves(ws[r], 20, v);
    for (int i = 0; i < 2; ++i) out[size_t(r) * stride + size_t(i)] = limitResult(v[i], outside);
  }
  return !outside;
}

// A bit reader over stuffed scan data: the next bits at the top of
// `cache`, `count` of them valid (56 to 63 after a top-up, which the code
// readers make before a code when fewer than 32 are left), `filled` bits
// put into the cache so far, of which pos() have been read. At a marker
// (or the end of the data) it stops and, as libjpeg, goes on with zero
// bits: `marker` is then that marker (EOI for the end of the data, 0xFF
// for fill bytes, after which libjpeg may read on), `dataBits` the number
// of bits before it and `p` its first byte.
struct BitReader : corvid_bits::bit_view<corvid_bits::jpeg_load> {
  BitReader(const uint8_t* from, const uint8_t* to) : bit_view{0, 0, from, to} { top_up(); }

  uint64_t pos() const { return filled - uint64_t(count); }

  // Eight bytes without a 0xFF among them: as many whole bytes as fit, in
  // one load; else byte by byte.
  void top_up() {
    if (!marker && has8() && usable()) {
      filled += uint64_t(fill8()) << 3;
      return;
    }
    refillBytes();
  }

  // Byte by byte, through stuffed bytes and up to a marker.
  __attribute__((noinline)) void refillBytes() {
    cache &= count ? ~(~uint64_t(0) >> count) : 0;  // bits past the valid ones
    while (count < 56) {
      uint64_t c = 0;
      if (!marker) {
        if (p >= end || (p[0] == 0xFF && p + 1 >= end)) {
          marker = 0xD9;
        } else if (p[0] != 0xFF) {
          c = *p++;
        } else if (p[1] == 0) {
          c = 0xFF;
          p += 2;
        } else {
          marker = p[1];
        }
        if (marker) dataBits = filled;
      }
      cache |= c << (56 - count);
      count += 8;
      filled += 8;
    }
  }

  uint64_t filled = 0, dataBits = 0;
  int marker = 0;
};

// The one-pixel inverse transform of a DC coefficient.
inline uint8_t inverse1x1(int dc, int16_t quant) {
  const long v = long(int(int16_t(dc)) * int(quant));
  return kLimit.v[((v + 4) >> 3) & 1023];
}

// The 3x3 inverse transform libjpeg uses at 3/8 of the block's size: rows
// and columns 0 to 2, 13 fraction bits, two more between the passes. `set`
// marks the coefficients that may be non-zero; with the DC alone all nine
// results are the same.
inline void inverse3x3(const int16_t* coef, const int16_t* quant, uint64_t set, uint8_t* out, size_t stride) {
  constexpr int64_t kC2 = 5793;   // 0.707106781
  constexpr int64_t kC1 = 10033;  // 1.224744871
  constexpr uint64_t kRead = 0x070707;  // rows and columns 0 to 2
  if ((set & kRead) == 1) {
    const int64_t first = (int64_t(coef[0]) * quant[0] * 8192 + 1024) >> 11;
    const uint8_t v = kLimit.v[int(((first + 16) * 8192) >> 18) & 1023];
    for (int r = 0; r < 3; ++r) memset(out + size_t(r) * stride, v, 3);
    return;
  }
  int64_t ws[3][3];
  for (int c = 0; c < 3; ++c) {
    const int64_t even = int64_t(coef[c]) * quant[c] * 8192 + 1024;
    const int64_t t12 = int64_t(coef[16 + c]) * quant[16 + c] * kC2;
    const int64_t t10 = even + t12;
    const int64_t odd = int64_t(coef[8 + c]) * quant[8 + c] * kC1;
    ws[0][c] = (t10 + odd) >> 11;
    ws[2][c] = (t10 - odd) >> 11;
    ws[1][c] = (even - t12 - t12) >> 11;
  }
  for (int r = 0; r < 3; ++r) {
    const int64_t even = (ws[r][0] + 16) * 8192;
    const int64_t t12 = ws[r][2] * kC2;
    const int64_t t10 = even + t12;
    const int64_t odd = ws[r][1] * kC1;
    uint8_t* row = out + size_t(r) * stride;
    row[0] = kLimit.v[int((t10 + odd) >> 18) & 1023];
    row[2] = kLimit.v[int((t10 - odd) >> 18) & 1023];
    row[1] = kLimit.v[int((even - t12 - t12) >> 18) & 1023];
  }
}

// libjpeg's fancy upsampling of a row of n chroma samples to 2n: each
// sample weighs three quarters, its nearer neighbour one; the outer two
// keep their value. With two samples or fewer it repeats them.
void upsampleRow(const uint8_t* in, int n, uint8_t* out) {
  if (n <= 2) {
    for (int i = 0; i < n; ++i) out[2 * i] = out[2 * i + 1] = in[i];
    return;
  }
  out[0] = in[0];
  out[1] = uint8_t((in[0] * 3 + in[1] + 2) >> 2);
  for (int i = 1; i < n - 1; ++i) {
    const int t = in[i] * 3;
    out[2 * i] = uint8_t((t + in[i - 1] + 1) >> 2);
    out[2 * i + 1] = uint8_t((t + in[i + 1] + 2) >> 2);
  }
  out[2 * n - 2] = uint8_t((in[n - 1] * 3 + in[n - 2] + 1) >> 2);
  out[2 * n - 1] = in[n - 1];
}

}  // namespace

bool KMO_JpegEighthDecoder::prepare(const jpeg_decompress_struct& cinfo, const uint8_t* data, size_t size) {
  outWidth_ = outHeight_ = 0;
  if (!data || !cinfo.src || cinfo.progressive_mode || cinfo.arith_code || cinfo.data_precision != 8) return false;
  if (cinfo.Ss != 0 || cinfo.Se != 63 || cinfo.Ah != 0 || cinfo.Al != 0) return false;
  if (cinfo.scale_denom != 8 || (cinfo.scale_num != 1 && cinfo.scale_num != 3)) return false;
  eighths_ = int(cinfo.scale_num);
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
  // At 3/8 libjpeg transforms 2x2-sampled chroma at 6x6: left to it.
  if (eighths_ == 3 && v != 1) return false;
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
  outWidth_ = int((int64_t(width_) * eighths_ + 7) / 8);
  outHeight_ = int((int64_t(height_) * eighths_ + 7) / 8);
  return true;
}

KMO_JpegEighthDecoder::Result KMO_JpegEighthDecoder::decode(uint8_t* out, ptrdiff_t stride,
                                                            const std::atomic<int>* run) {
  if (outWidth_ < 1 || !out) return Result::Declined;
  const int h = comps_[0].h, v = comps_[0].v;
  // Luma block b of an MCU lies in row b >> hShift, column b & hShift: h is 1 or 2.
  const int hShift = h - 1;
  const bool threeEighths = eighths_ == 3;
  // Chroma of 2x2-sampled images is transformed at 2x2 at 1/8 (one block
  // gives the chroma of 2x2 output pixels); at 1/8 every other block gives
  // one sample, at 3/8 every block 3x3.
  const bool chroma2x2 = numComps_ == 3 && h == 2 && v == 2;
  // The side of a block's samples in the planes, luma and chroma.
  const int side = threeEighths ? 3 : 1;
  const int chromaSide = threeEighths ? 3 : chroma2x2 ? 2 : 1;
  // The last position of a block whose coefficient the transform reads:
  // luma at 1/8 reads the DC alone, which is decoded apart.
  const int lumaLast = threeEighths ? 12 : 0;
  const int chromaLast = threeEighths ? 12 : chroma2x2 ? 63 : 0;
  const size_t lumaWidth = size_t(mcusX_) * size_t(h) * size_t(side);
  const size_t chromaWidth = size_t(mcusX_) * size_t(chromaSide);
  const size_t planeRows = size_t(v) * size_t(side);
  std::vector<uint8_t> luma(lumaWidth * planeRows);
  const size_t chromaPlane = chromaWidth * size_t(chromaSide);
  std::vector<uint8_t> chroma(size_t(numComps_ - 1) * chromaPlane);
  // Chroma sampled 2x1 is upsampled to luma's width: by repeating each
  // sample at 1/8, by libjpeg's fancy upsampling at 3/8 over the
  // component's own width.
  const bool fancy = threeEighths && numComps_ == 3 && h == 2;
  // Luma columns that share one chroma sample as the rows are converted:
  // two for chroma sampled 2x1 at 1/8, one otherwise.
  const int shift = h == 2 && !chroma2x2 && !threeEighths ? 1 : 0;
  const int chromaSamples = int((int64_t(width_) * side + 15) / 16);
  std::vector<uint8_t> upsampled(fancy ? 2 * size_t(chromaSamples) * 2 : 0);
  int pred[3] = {0, 0, 0};
  unsigned toGo = restartInterval_;
  unsigned restarts = 0;
  // A block's coefficients; `set` marks the non-zero ones, which are
  // cleared again after the block.
  int16_t coef[64] = {};
  uint64_t set = 0;
  bool exhausted = false;

  BitReader bits(scan_, end_);
  // Whether libjpeg, once the data ran out at this marker, reads nothing
  // more: without restarts any marker stops it (fill bytes aside); with
  // them it looks past invalid and restart markers.
  const auto finalMarker = [&](int m) {
    if (m == 0xFF) return false;
    if (!restartInterval_) return true;
    return m >= 0xC0 && !(m >= 0xD0 && m <= 0xD7);
  };
  // Where the samples of luma block b of MCU mx start in the luma plane,
  // and those of component c's block of MCU mx in its chroma plane.
  const auto lumaAt = [&](int mx, int b) {
    return luma.data() + size_t(b >> hShift) * size_t(side) * lumaWidth + size_t(mx * h + (b & hShift)) * size_t(side);
  };
  const auto chromaAt = [&](int c, int mx) {
    return chroma.data() + size_t(c - 1) * chromaPlane + size_t(mx) * size_t(chromaSide);
  };
  // Reads one block's codes: its DC into pred[c], the coefficients up to
  // position `last` into coef and set, the rest walked. False for bits
  // that are no code.
  const auto readBlock = [&](int c, int last) __attribute__((always_inline)) {
    const Table& ac = *comps_[c].ac;
    int diff = 0;
    if (!kmo_jpeg::readDcDifference(*comps_[c].dc, bits, diff)) return false;
    pred[c] = int(unsigned(pred[c]) + unsigned(diff));
    int k = 1;
    if (last > 0) {
      coef[0] = int16_t(pred[c]);
      set = 1;
      while (k <= last) {
        if (bits.count < 32) bits.top_up();
        const uint64_t w = bits.cache;
        const uint32_t g = ac.value[w >> (64 - kFastBits)];
        if (g && !(g & 16)) {
          bits.skip(int(g & 15));
          if (((g >> 9) & 127) == 64) return true;
          const int value = int32_t(g) >> 16;
          if (value) {
            k += int((g >> 5) & 15);
            coef[corvid_jpeg::kNaturalOrder[k]] = int16_t(value);
            set |= uint64_t(1) << corvid_jpeg::kNaturalOrder[k];
            ++k;
          } else {
            k += 16;
          }
          continue;
        }
        const int read = kmo_jpeg::readAcCode(ac, bits, k, [&](int at, int value) {
          coef[corvid_jpeg::kNaturalOrder[at]] = int16_t(value);
          set |= uint64_t(1) << corvid_jpeg::kNaturalOrder[at];
        });
        if (read <= 0) return read == 0;
      }
    }
    return kmo_jpeg::walkAcCodes(ac, bits, k);
  };
  const auto clearBlock = [&]() {
    for (uint64_t marks = set; marks; marks &= marks - 1) coef[__builtin_ctzll(marks)] = 0;
    set = 0;
  };

  for (int my = 0; my < mcusY_; ++my) {
    for (int mx = 0; mx < mcusX_; ++mx) {
      if (exhausted) {
        // libjpeg leaves the MCUs after the data ran out at zero: grey.
        for (int b = 0; b < h * v; ++b) {
          uint8_t* at = lumaAt(mx, b);
          for (int r = 0; r < side; ++r) memset(at + size_t(r) * lumaWidth, 128, size_t(side));
        }
        for (int c = 1; c < numComps_; ++c) {
          uint8_t* at = chromaAt(c, mx);
          for (int r = 0; r < chromaSide; ++r) memset(at + size_t(r) * chromaWidth, 128, size_t(chromaSide));
        }
        continue;
      }
      if (restartInterval_) {
        if (toGo == 0) {
          // libjpeg drops the bits left, skips data bytes up to the next
          // marker and wants the expected restart marker there.
          const uint8_t* src = bits.p;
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
      for (int b = 0; b < h * v; ++b) {
        if (!readBlock(0, lumaLast)) return Result::Declined;
        uint8_t* at = lumaAt(mx, b);
        if (threeEighths) {
          inverse3x3(coef, comps_[0].quant, set, at, lumaWidth);
          clearBlock();
        } else {
          *at = inverse1x1(pred[0], comps_[0].quant[0]);
        }
      }
      for (int c = 1; c < numComps_; ++c) {
        if (!readBlock(c, chromaLast)) return Result::Declined;
        uint8_t* at = chromaAt(c, mx);
        if (threeEighths) {
          inverse3x3(coef, comps_[c].quant, set, at, chromaWidth);
          clearBlock();
        } else if (chroma2x2) {
          const bool inside = inverse2x2(coef, comps_[c].quant, set, at, chromaWidth);
          clearBlock();
          if (!inside) return Result::Declined;
        } else {
          *at = inverse1x1(pred[c], comps_[c].quant[0]);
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

    for (size_t py = 0; py < planeRows; ++py) {
      const int y = my * int(planeRows) + int(py);
      if (y >= outHeight_) break;
      uint8_t* row = out + ptrdiff_t(y) * stride;
      const uint8_t* yRow = luma.data() + py * lumaWidth;
      if (numComps_ == 1) {
        for (int x = 0; x < outWidth_; ++x) {
          row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = yRow[x];
          row[4 * x + 3] = 255;
        }
        continue;
      }
      // The chroma row of this luma row.
      const size_t chromaRow = py * size_t(chromaSide) / planeRows;
      const uint8_t* cbRow = chroma.data() + chromaRow * chromaWidth;
      const uint8_t* crRow = cbRow + chromaPlane;
      if (fancy) {
        uint8_t* cbUp = upsampled.data();
        uint8_t* crUp = cbUp + 2 * size_t(chromaSamples);
        upsampleRow(cbRow, chromaSamples, cbUp);
        upsampleRow(crRow, chromaSamples, crUp);
        cbRow = cbUp;
        crRow = crUp;
      }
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
