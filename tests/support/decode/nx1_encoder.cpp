/*
 * Encodes a picture into a compressed strip while tracking what a decoder would rebuild from it.
 * Lines are coded in blocks of 8 samples: a prediction from earlier rebuilt samples, a quantised
 * residual, and a bit width for each group of 4. The rebuilt samples fill three planes, which
 * later lines predict from and which are finally interleaved into the raw picture. Callbacks
 * supply the wanted samples and the coding choices of each block. The header can also be produced
 * alone, and a strip wrapped in a TIFF.
 */
#include "tests/support/decode/nx1_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "tests/support/rawlib/tiff_builder.h"

namespace kmo::test {

namespace {

constexpr int kBlock = 8;
constexpr int kGroup = 4;
constexpr int kFlat = 7;
constexpr int kOffset[7] = {-4, -2, -1, 0, 1, 2, 4};

// Bits most significant first in 32-bit words.
struct WordWriter {
  std::vector<uint32_t> words;
  uint64_t bits = 0;
  void put(uint64_t value, int n) {
    for (int i = n - 1; i >= 0; --i) {
      if (bits % 32 == 0) words.push_back(0);
      // Fills each word from bit 31 down: put(5, 3) on an empty writer gives 0xA0000000, which
      // placeWords stores as 00 00 00 A0.
      if ((value >> i) & 1) words.back() |= 1u << (31 - bits % 32);
      ++bits;
    }
  }
};

void placeWords(std::vector<uint8_t>& out, size_t at, const WordWriter& w) {
  if (out.size() < at + w.words.size() * 4) out.resize(at + w.words.size() * 4, 0);
  for (size_t i = 0; i < w.words.size(); ++i)
    for (int b = 0; b < 4; ++b) out[at + i * 4 + b] = uint8_t(w.words[i] >> (8 * b));
}

// Smallest two's complement width that holds the whole group: {3, -4, 0, 0} needs 3 bits, range -4
// to 3. Zeros ask for nothing, so an all-zero group returns 0 and costs no residual bits.
int signedWidth(const int64_t v[kGroup]) {
  int need = 0;
  for (int i = 0; i < kGroup; ++i) {
    int n = 1;
    while (v[i] < -(int64_t(1) << (n - 1)) || v[i] > (int64_t(1) << (n - 1)) - 1) ++n;
    if (v[i] != 0) need = std::max(need, n);
  }
  return need;
}

class Encoder {
 public:
  Encoder(const Nx1Header& h, const Nx1Sampler& target, const Nx1Chooser& choose)
      : h_(h), target_(target), choose_(choose) {
    format1_ = h.version <= 0x5632;
    // Format 1 writes no flags into its header; 7 stands for no skip bits, one-bit motion and no
    // error bound updates.
    flags_ = format1_ ? 7 : h.flags;
    updates_ = !format1_ && !(flags_ & 4);
    // Half the picture width rounded up to whole blocks: a width of 100 gives 50, then 56. convert
    // drops the padding.
    length_ = ((h.width / 2 + kBlock - 1) / kBlock) * kBlock;
    tile_ = h.tileWidth != 0 && h.tileWidth < h.width ? h.tileWidth : length_;
    maxval_ = (int64_t(1) << h.bitDepth) - 1;
    out_.lineLength = length_;
  }

  std::vector<uint8_t> header() {
    writeHeader();
    return out_.bytes;
  }

  Nx1Strip run() {
    for (int q = 0; q < 3; ++q)
      out_.planes[q].assign(size_t(q == 0 ? h_.height : (h_.height + 1) / 2) * length_, 0);
    writeHeader();
    size_t start = format1_ ? 64 : 16;
    for (int a = 0; a < h_.height; ++a) {
      WordWriter w;
      // In format 1 the next line starts at the position nextStart returns unrounded, and that
      // must be a multiple of 32. Each retry escapes one more group to change the line's length
      // until it fits: from start 64 the count of full words must be 6, 14, 22 and so on, as 64 +
      // 8 + 4 * 6 = 96.
      for (int forced = 0;; ++forced) {
        w = WordWriter();
        const int contextGroups = encodeLine(a, forced, w);
        if (!format1_ || (start + 8 + 4 * (w.bits / 32)) % 32 == 0) break;
        if (forced > contextGroups) throw std::runtime_error("line too short to align");
      }
      placeWords(out_.bytes, start, w);
      start = nextStart(start, w.bits);
    }
    out_.bytes.resize(std::max(out_.bytes.size(), start), 0);
    convert();
    return std::move(out_);
  }

 private:
  // Both layouts must come to 128 bits: outside format 1 the first line starts at byte 16, right
  // behind them.
  void writeHeader() {
    WordWriter w;
    w.put(h_.version, 16);
    w.put(h_.cfaPhase, 4);
    if (format1_) {
      w.put(h_.bitDepth, 4);
      w.put(h_.width, 16);
      w.put(h_.height, 16);
      w.put(h_.errorBoundPeriod, 4);
      w.put(0, 4);
      w.put(h_.tileWidth, 16);
      w.put(0, 24);
    } else {
      w.put(h_.bitDepth - 1, 4);
      w.put(h_.errorBoundPeriod, 4);
      w.put(0, 4);
      w.put(h_.width, 16);
      w.put(h_.height, 16);
      w.put(h_.tileWidth, 16);
      w.put(0, 4);
      w.put(h_.flags, 4);
      w.put(0, 16);
    }
    w.put(h_.errorBoundStep, 8);
    w.put(0, 2);
    w.put(h_.initialLevel, 14);
    placeWords(out_.bytes, 0, w);
  }

  // Where the decoder starts the next line after reading `bits` from start.
  size_t nextStart(size_t start, uint64_t bits) const {
    // Outside format 1 the cases round the line up to whole 16-byte units. From start 16, 100 bits
    // give 16 + 8 + 12 = 36, which goes back to 32; 130 bits give 40, which goes on to 48.
    const size_t readPos = start + 8 + 4 * size_t(bits / 32);
    if (format1_) return readPos;
    switch (readPos % 16) {
      case 4: return readPos - 4;
      case 12: return readPos + 4;
      case 8: return bits % 32 != 0 ? readPos + 8 : readPos - 8;
      default: return readPos;
    }
  }

  uint16_t* line(int q, int a) { return out_.planes[q].data() + size_t(q == 0 ? a : a / 2) * length_; }

  void predict(int q, int a, int d, int c, int motion, int64_t pred[kBlock]) {
    if (motion == kFlat) {
      const int64_t level = c == 0 ? h_.initialLevel : line(q, a)[d - 1];
      std::fill(pred, pred + kBlock, level);
      return;
    }
    // Planes 1 and 2 are coded on alternate lines, so their previous row is two lines back.
    const uint16_t* src = line(q, q == 0 ? a - 1 : std::max(a - 2, 0));
    const int o = kOffset[motion];
    // Offsets are in half samples. Adding 100 keeps the division positive so that it rounds down:
    // -1 gives 99 / 2 - 50 = -1, and the odd offset then averages columns d - 1 and d.
    const int col = d + (o + 100) / 2 - 50;
    auto at = [&](int x) { return int64_t(src[std::clamp(x, 0, length_ - 1)]); };
    for (int i = 0; i < kBlock; ++i)
      pred[i] = o % 2 == 0 ? at(col + i) : (at(col + i) + at(col + i + 1) + 1) >> 1;
  }

  // Codes one line; the first `forced` groups that a context code would
  // carry are escaped instead. Returns how many groups used a context code.
  int encodeLine(int a, int forced, WordWriter& w) {
    const bool active[3] = {true, a % 2 == 0, a % 2 == 1};
    int64_t e = 0;
    const int m = a < 2 ? 7 : 4;
    int motion = kFlat, c = 0, ctx[3][2] = {}, contextGroups = 0;
    const int escapeBits = h_.bitDepth >= 16 ? 5 : 4;
    for (int d = 0; d < length_; d += kBlock) {
      const Nx1BlockChoice ch = choose_(a, d);
      if (c == 0) {
        for (auto& pair : ctx) pair[0] = pair[1] = m;
        motion = kFlat;
      }
      if (updates_ && (d / kBlock) % h_.errorBoundPeriod == 0) {
        w.put(ch.errorBoundCode, 2);
        if (ch.errorBoundCode == 3) w.put(ch.errorBoundValue, 12), e = ch.errorBoundValue;
        if (ch.errorBoundCode == 2) e += h_.errorBoundStep;
        if (ch.errorBoundCode == 1) e -= h_.errorBoundStep;
      }
      if (flags_ & 2) {
        w.put(ch.motion == 3, 1);
        motion = ch.motion == 3 ? 3 : kFlat;
      } else if (ch.repeatMotion) {
        w.put(1, 1);
      } else {
        w.put(0, 1);
        w.put(ch.motion, 3);
        motion = ch.motion;
      }
      if (a < 2 && motion != kFlat) return contextGroups;  // the decoder stops here
      const bool skip = !(flags_ & 1) && ch.skip;
      if (!(flags_ & 1)) w.put(skip, 1);

      int64_t pred[3][kBlock], v[3][2][kGroup] = {};
      int range[3][2] = {}, code[3][2] = {};
      for (int q = 0; q < 3; ++q) {
        if (!active[q]) continue;
        predict(q, a, d, c, motion, pred[q]);
        if (skip) continue;
        for (int g = 0; g < 2; ++g) {
          for (int i = 0; i < kGroup; ++i) {
            const int x = d + g * kGroup + i;
            const int64_t t = std::clamp<int64_t>(target_(q, q == 0 ? a : a / 2, x), 0, maxval_);
            const double step = double(2 * e + 1);
            // With bound e the step is 2e + 1, and a rebuilt sample is off by at most e unless
            // clamped. For e = 2 and a difference of 10, (10 - 2) / 5 = 1.6 rounds to 2, rebuilt
            // as 2 * 5 + 2 = 12.
            int64_t value = std::llround(double(t - pred[q][g * kGroup + i] - e) / step);
            const int64_t limit = int64_t(1) << h_.bitDepth;
            v[q][g][i] = std::clamp<int64_t>(value, -limit, limit - 1);
          }
          const int need = signedWidth(v[q][g]);
          int chosen = 3, width = need;
          // Codes 0, 1 and 2 mean the same as, one more than or one less than ctx[q][0], the width
          // two groups back, which is the same half of the last coded block. Code 3 sends the
          // width itself.
          const int candidates[3] = {ctx[q][0], ctx[q][0] + 1, ctx[q][0] - 1};
          const int order[3] = {ch.negativeRanges ? 2 : 0, ch.negativeRanges ? 0 : 1, ch.negativeRanges ? 1 : 2};
          for (int n = 0; n < 3 && !ch.escapeRanges; ++n) {
            const int k = order[n];
            // A negative width also means no residual bits, so it can stand for an all-zero group.
            if (candidates[k] == need || (need == 0 && candidates[k] < 0)) {
              chosen = k;
              width = candidates[k];
              break;
            }
          }
          if (chosen != 3 && contextGroups++ < forced) chosen = 3, width = need;
          code[q][g] = chosen;
          range[q][g] = width;
          ctx[q][0] = ctx[q][1];
          ctx[q][1] = width;
        }
      }
      // The bits go out as codes, then escaped widths, then residuals, which is why the widths of
      // the active planes are settled before anything is written.
      if (!skip) {
        for (int q = 0; q < 3; ++q)
          if (active[q]) w.put(code[q][0], 2), w.put(code[q][1], 2);
        for (int q = 0; q < 3; ++q)
          for (int g = 0; g < 2 && active[q]; ++g)
            if (code[q][g] == 3) w.put(range[q][g], escapeBits);
      }
      for (int q = 0; q < 3; ++q) {
        if (!active[q]) continue;
        uint16_t* out = line(q, a) + d;
        for (int g = 0; g < 2; ++g) {
          const int width = range[q][g];
          for (int i = 0; i < kGroup; ++i) {
            // A zero or negative width means value 0, which rebuilds to pred + e; a skipped block
            // takes this path throughout.
            int64_t residual = e;
            if (width > 0) {
              w.put(uint64_t(v[q][g][i]) & ((uint64_t(1) << width) - 1), width);
              residual = v[q][g][i] * (2 * e + 1) + e;
            }
            // Rebuilt samples, not targets, are stored, because later blocks and lines must
            // predict from what a decoder has.
            out[g * kGroup + i] = uint16_t(std::clamp<int64_t>(pred[q][g * kGroup + i] + residual, 0, maxval_));
          }
        }
      }
      c = c + kBlock >= tile_ ? 0 : c + kBlock;
    }
    return contextGroups;
  }

  void convert() {
    const int width = h_.width, height = h_.height;
    out_.raw.assign(size_t(width) * height, 0);
    const bool differ = ((h_.cfaPhase >> 2) & 1) != ((h_.cfaPhase >> 3) & 1);
    const int p0 = differ ? 0 : 1, p1 = differ ? 1 : 0;
    for (int r = 0; r < height; r += 2) {
      const bool second = r + 1 < height;
      uint16_t* row0 = out_.raw.data() + size_t(r) * width;
      uint16_t* row1 = row0 + width;
      for (int i = 0; i < width / 2; ++i) {
        const uint16_t y0 = line(0, r)[i], c1 = line(1, r)[i], c2 = line(2, r + 1)[i];
        // Format 1 puts both plane 0 lines of a pair into the even row and planes 1 and 2 into the
        // odd row; otherwise each row alternates plane 0 with one other plane.
        if (format1_) {
          row0[2 * i] = y0;
          if (!second) continue;
          row0[2 * i + 1] = line(0, r + 1)[i];
          row1[2 * i] = c1;
          row1[2 * i + 1] = c2;
        } else {
          row0[2 * i + p0] = y0;
          row0[2 * i + p1] = c1;
          if (!second) continue;
          row1[2 * i + p1] = line(0, r + 1)[i];
          row1[2 * i + p0] = c2;
        }
      }
    }
  }

  Nx1Header h_;
  Nx1Sampler target_;
  Nx1Chooser choose_;
  bool format1_ = false, updates_ = false;
  int flags_ = 0, length_ = 0, tile_ = 0;
  int64_t maxval_ = 0;
  Nx1Strip out_;
};

}  // namespace

Nx1Strip encodeNx1(const Nx1Header& header, const Nx1Sampler& target, const Nx1Chooser& choose) {
  return Encoder(header, target, choose).run();
}

std::vector<uint8_t> nx1HeaderBytes(const Nx1Header& header) {
  // Null callbacks are enough here, since header never calls them.
  return Encoder(header, nullptr, nullptr).header();
}

std::vector<uint8_t> nx1File(const Nx1Header& header, const std::vector<uint8_t>& strip) {
  TiffBuilder tb(false);
  // This child carries no strips; the strip goes into both the raw child and the main directory.
  TiffBuilder::Ifd thumb(false);
  thumb.add(254, TiffBuilder::LONG, {1});
  thumb.add(256, TiffBuilder::LONG, {160});
  thumb.add(257, TiffBuilder::LONG, {120});
  TiffBuilder::Ifd raw(false);
  raw.add(254, TiffBuilder::LONG, {0});
  raw.add(256, TiffBuilder::LONG, {header.width});
  raw.add(257, TiffBuilder::LONG, {header.height});
  raw.add(258, TiffBuilder::SHORT, {12});
  raw.add(259, TiffBuilder::LONG, {32773});
  raw.add(277, TiffBuilder::SHORT, {1});
  raw.add(278, TiffBuilder::LONG, {header.height});
  raw.setStrips({strip});
  auto& ifd = tb.addIfd();
  ifd.addText(271, "SAMSUNG");
  ifd.addText(272, "NX1");
  ifd.add(254, TiffBuilder::LONG, {0});
  ifd.add(256, TiffBuilder::LONG, {header.width});
  ifd.add(257, TiffBuilder::LONG, {header.height});
  ifd.add(258, TiffBuilder::SHORT, {12});
  ifd.add(259, TiffBuilder::SHORT, {32773});
  ifd.add(262, TiffBuilder::SHORT, {32803});
  ifd.add(277, TiffBuilder::SHORT, {1});
  ifd.add(33421, TiffBuilder::SHORT, {2, 2});
  ifd.addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2});
  ifd.setStrips({strip});
  ifd.add(0xA010, TiffBuilder::LONG, {8});
  ifd.addChildren(0x014A, {thumb, raw});
  return tb.build();
}

}  // namespace kmo::test
