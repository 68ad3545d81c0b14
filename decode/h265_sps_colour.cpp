#include "decode/h265_sps_colour.h"

#include <vector>

namespace {

constexpr int kNalSps = 33;
constexpr uint32_t kMaxShortTermSets = 64;
constexpr uint32_t kMaxDeltaPocs = 32;

// Reads the bits of a NAL unit payload with its emulation prevention bytes
// taken out; reading past the end clears `ok` and yields zeros.
class RbspReader {
 public:
  RbspReader(const uint8_t* nal, size_t size) {
    int zeros = 0;
    for (size_t i = 0; i < size; ++i) {
      if (zeros >= 2 && nal[i] == 3) {
        zeros = 0;
        continue;
      }
      zeros = nal[i] == 0 ? zeros + 1 : 0;
      bytes_.push_back(nal[i]);
    }
  }
  bool ok() const { return ok_; }
  uint32_t bits(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 1 | bit();
    return v;
  }
  uint32_t bit() {
    if (pos_ >= bytes_.size() * 8) {
      ok_ = false;
      return 0;
    }
    const uint32_t b = bytes_[pos_ / 8] >> (7 - pos_ % 8) & 1;
    ++pos_;
    return b;
  }
  void skip(size_t n) {
    pos_ += n;
    if (pos_ > bytes_.size() * 8) ok_ = false;
  }
  // Exp-Golomb unsigned; codes longer than 31 bits mark the data broken.
  uint32_t ue() {
    int zeros = 0;
    while (ok_ && bit() == 0)
      if (++zeros > 31) ok_ = false;
    if (!ok_) return 0;
    return (uint32_t(1) << zeros) - 1 + bits(zeros);
  }
  void se() { ue(); }

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

void skipProfileTierLevel(RbspReader& r, uint32_t maxSubLayersMinus1) {
  r.skip(88 + 8);  // general profile and level
  bool profile[8] = {}, level[8] = {};
  for (uint32_t i = 0; i < maxSubLayersMinus1; ++i) {
    profile[i] = r.bit();
    level[i] = r.bit();
  }
  if (maxSubLayersMinus1 > 0) r.skip(2 * (8 - maxSubLayersMinus1));
  for (uint32_t i = 0; i < maxSubLayersMinus1; ++i) {
    if (profile[i]) r.skip(88);
    if (level[i]) r.skip(8);
  }
}

void skipScalingListData(RbspReader& r) {
  for (int sizeId = 0; sizeId < 4; ++sizeId) {
    for (int matrixId = 0; matrixId < 6; matrixId += sizeId == 3 ? 3 : 1) {
      if (!r.bit()) {
        r.ue();  // predicted from a reference list
        continue;
      }
      const int coefficients = sizeId == 0 ? 16 : 64;
      if (sizeId > 1) r.se();
      for (int i = 0; i < coefficients && r.ok(); ++i) r.se();
    }
  }
}

// The short-term reference picture sets; each set's delta count is kept
// for the sets predicted from it.
bool skipShortTermSets(RbspReader& r) {
  const uint32_t sets = r.ue();
  if (sets > kMaxShortTermSets) return false;
  std::vector<uint32_t> deltaPocs(sets, 0);
  for (uint32_t idx = 0; idx < sets && r.ok(); ++idx) {
    if (idx != 0 && r.bit()) {
      r.bit();  // delta_rps_sign
      r.ue();   // abs_delta_rps_minus1
      uint32_t count = 0;
      for (uint32_t j = 0; j <= deltaPocs[idx - 1] && r.ok(); ++j) {
        const bool used = r.bit();
        if (used || r.bit()) ++count;
      }
      deltaPocs[idx] = count;
    } else {
      const uint32_t negative = r.ue(), positive = r.ue();
      if (negative > kMaxDeltaPocs || positive > kMaxDeltaPocs) return false;
      for (uint32_t i = 0; i < negative + positive && r.ok(); ++i) {
        r.ue();
        r.bit();
      }
      deltaPocs[idx] = negative + positive;
    }
    if (deltaPocs[idx] > kMaxDeltaPocs) return false;
  }
  return r.ok();
}

bool parseSps(RbspReader& r, h265_sps_colour_t& colour) {
  r.skip(16);  // NAL unit header
  r.skip(4);   // video parameter set id
  const uint32_t maxSubLayersMinus1 = r.bits(3);
  r.bit();  // temporal id nesting
  if (maxSubLayersMinus1 > 6) return false;
  skipProfileTierLevel(r, maxSubLayersMinus1);
  r.ue();  // parameter set id
  if (r.ue() == 3) r.bit();  // chroma format, separate colour planes
  r.ue();                    // width
  r.ue();                    // height
  if (r.bit())
    for (int i = 0; i < 4; ++i) r.ue();  // conformance window
  r.ue();                                // luma depth
  r.ue();                                // chroma depth
  const uint32_t pocLsbBits = r.ue() + 4;
  if (pocLsbBits > 16) return false;
  const bool allSubLayers = r.bit();
  for (uint32_t i = allSubLayers ? 0 : maxSubLayersMinus1; i <= maxSubLayersMinus1; ++i)
    for (int k = 0; k < 3; ++k) r.ue();
  for (int i = 0; i < 6; ++i) r.ue();  // block sizes and transform depths
  if (r.bit() && r.bit()) skipScalingListData(r);
  r.bit();  // asymmetric motion partitions
  r.bit();  // sample adaptive offset
  if (r.bit()) {  // PCM
    r.skip(8);
    r.ue();
    r.ue();
    r.bit();
  }
  if (!skipShortTermSets(r)) return false;
  if (r.bit()) {  // long-term reference pictures
    const uint32_t count = r.ue();
    if (count > 32) return false;
    for (uint32_t i = 0; i < count; ++i) r.skip(pocLsbBits + 1);
  }
  r.bit();  // temporal motion vector prediction
  r.bit();  // strong intra smoothing
  if (!r.bit()) return r.ok();  // no video usability information
  if (r.bit() && r.bits(8) == 255) r.skip(32);  // sample aspect ratio
  if (r.bit()) r.bit();                         // overscan
  if (r.bit()) {
    r.skip(3);  // video format
    colour.fullRange = r.bit();
    colour.signalType = true;
    if (r.bit()) {
      colour.colourDescription = true;
      colour.primaries = uint16_t(r.bits(8));
      colour.transfer = uint16_t(r.bits(8));
      colour.matrix = uint16_t(r.bits(8));
    }
  }
  return r.ok();
}

}  // namespace

bool h265_sps_colour(const uint8_t* stream, size_t size, h265_sps_colour_t& colour) {
  colour = h265_sps_colour_t();
  // Walk the start codes; a NAL unit runs to the next start code.
  size_t i = 0;
  while (i + 3 <= size) {
    if (!(stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1)) {
      ++i;
      continue;
    }
    const size_t start = i + 3;
    size_t end = start;
    while (end + 3 <= size && !(stream[end] == 0 && stream[end + 1] == 0 && (stream[end + 2] == 1 || stream[end + 2] == 0)))
      ++end;
    if (end + 3 > size) end = size;
    if (end > start && (stream[start] >> 1 & 0x3F) == kNalSps) {
      RbspReader r(stream + start, end - start);
      h265_sps_colour_t found;
      if (!parseSps(r, found)) return false;
      colour = found;
      return true;
    }
    i = end;
  }
  return false;
}
