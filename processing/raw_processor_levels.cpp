// Black and white levels of the raw data: one black per colour channel
// folded from the file's pattern and common black, the scale of small-range
// float DNG data, and the range the display treats as full scale.
#include <algorithm>
#include <cmath>

#include "processing/prefs_lookup.h"
#include "processing/raw_processor.h"
#include "vocab/pref_keys.h"

namespace {

// Layout of the black table: one value per channel at 0 to 3, the pattern's rows at 4 and columns
// at 5, then its entries row by row from 6.
constexpr int patternRows = 4, patternColumns = 5, patternStart = 6;
constexpr int patternCapacity = 4104 - patternStart;

bool hasOneColourBuffer(const Corvid* raw) {
  return raw->imgdata.raw.raw_image || raw->imgdata.raw.float_image;
}

bool hasFloatBuffer(const Corvid* raw) {
  const corvid_raw_buffers_t& b = raw->imgdata.raw;
  return b.float_image || b.float3_image || b.float4_image;
}

}  // namespace

// Leaves the whole black in the four channel values. Pattern sizes are zeroed once folded and the
// common black at the end, so neither is counted again by a later call or by calcDataMaxAndBlack.
void KMO_RawProcessor::adjustBL(Corvid* raw) {
  unsigned* cb = colorData.black_table;
  const unsigned rows = cb[patternRows], cols = cb[patternColumns];
  const unsigned filters = identity.filters;
  if (filters > 1000 && rows >= 1 && rows <= 2 && cols >= 1 && cols <= 2) {
    // Added by cell position of the 2x2 quad, not by colour.
    unsigned add[4];
    // The remainders repeat a smaller pattern over the quad: one row of 10 and 12 adds 10, 12, 10,
    // 12.
    for (unsigned r = 0; r < 2; ++r)
      for (unsigned c = 0; c < 2; ++c) add[2 * r + c] = cb[patternStart + (r % rows) * cols + (c % cols)];
    for (int k = 0; k < 4; ++k) cb[k] += add[k];
    cb[patternRows] = cb[patternColumns] = 0;
  } else if (filters <= 1000 && rows == 1 && cols == 1) {
    for (int k = 0; k < 4; ++k) cb[k] += cb[patternStart];
    cb[patternRows] = cb[patternColumns] = 0;
  } else if (rows && cols) {
    unsigned sum[4] = {}, count[4] = {};
    // A pattern larger than the array holds is read as far as it goes.
    const quint64 entries = std::min<quint64>(static_cast<quint64>(rows) * cols, patternCapacity);
    for (unsigned at = 0; at < entries; ++at) {
      // Without a raw object the colour of a cell is unknown, and all entries go to channel 0.
      const int k = raw ? raw->fcol(static_cast<int>(at / cols), static_cast<int>(at % cols)) & 3 : 0;
      sum[k] += cb[patternStart + at];
      ++count[k];
    }
    for (int k = 0; k < 4; ++k)
      if (count[k]) cb[k] += sum[k] / count[k];
    cb[patternRows] = cb[patternColumns] = 0;
  }
  for (int k = 0; k < 4; ++k) cb[k] += colorData.black;
  colorData.black = 0;

  if (kmo_prefInt(prefs, pref_key::ForceBayerBW) == 1 && filters != 0 && raw && hasOneColourBuffer(raw) &&
      raw->internal_output_params.fuji_width == 0)
    adjustMonochromeBL();
}

void KMO_RawProcessor::adjustMonochromeBL() {
  const int n = identity.colors;
  if (n > 1) {
    unsigned sum = 0;
    for (int k = 0; k < std::min(n, 4); ++k) sum += colorData.black_table[k];
    // Three colours of 60, 64 and 68 leave 64 in channel 0; the other channels keep their values.
    colorData.black_table[0] = sum / static_cast<unsigned>(n);
  }
  // From here on currentImageGPURenderCaps reports the monochrome kind.
  identity.colors = 1;
}

bool KMO_RawProcessor::tryAdjustBlack(Corvid* raw, float black[4], float& scale) const {
  // These values and the scale of 1 are what the caller gets when the function returns false.
  for (int k = 0; k < 4; ++k) black[k] = static_cast<float>(colorData.black_table[k]);
  scale = 1.0f;
  if (!raw || identity.dng_version == 0 || !hasFloatBuffer(raw) || colorData.maximum > 1023) return false;

  // Small-range data is stretched so that its maximum lands on 16383. A maximum of 1 gives a scale
  // of 16383, and 0 is treated as 1 to avoid dividing by zero.
  scale = 16383.0f / static_cast<float>(std::max(colorData.maximum, 1u));
  const float* fb = colorData.dng_levels.black_pattern_real;
  const float common = colorData.dng_levels.black_real;
  for (int c = 0; c < 4; ++c) black[c] = (common + fb[c]) * scale;
  const float rows = fb[patternRows], cols = fb[patternColumns];
  if (rows > 0.9f && cols > 0.9f) {
    float sum[4] = {};
    int count[4] = {};
    // Rows and columns are counted while below the stored values; a
    // pattern larger than the array holds is read as far as it goes.
    const double rowCount = std::ceil(std::min(static_cast<double>(rows), 1e9));
    const int columns = static_cast<int>(std::ceil(std::min(static_cast<double>(cols), 1e9)));
    // The product is limited as a double, before the cast, because it can be far beyond the range
    // of int.
    const int entries = static_cast<int>(std::min(rowCount * columns, static_cast<double>(patternCapacity)));
    for (int at = 0; at < entries; ++at) {
      const int k = raw->fcol(at / columns, at % columns) & 3;
      sum[k] += fb[patternStart + at];
      ++count[k];
    }
    for (int k = 0; k < 4; ++k)
      if (count[k]) black[k] += sum[k] / static_cast<float>(count[k]) * scale;
  }
  return true;
}

// Stores black and scale in the integer levels, cutting off fractions. Zeroing linear_maximum
// keeps the unscaled camera limits from being picked up in calcDataMaxAndBlack.
void KMO_RawProcessor::adjustWhite(const float black[4], float scale) {
  for (int k = 0; k < 4; ++k) {
    colorData.black_table[k] = static_cast<unsigned>(black[k]);
    colorData.linear_maximum[k] = 0;
  }
  colorData.maximum = static_cast<unsigned>(static_cast<float>(colorData.maximum) * scale);
}

// Returns the mean black over the colours in use, plus the mean of any pattern still unfolded and
// the common black. The range above it is stored as procData.whiteLevel.
quint32 KMO_RawProcessor::calcDataMaxAndBlack(float dataMax, bool fixedMax) {
  const unsigned* cb = colorData.black_table;
  const int n = std::clamp(identity.colors, 1, 4);
  int sum = 0;
  for (int k = 0; k < n; ++k) sum += static_cast<int>(cb[k]);
  const int a = sum / n;
  unsigned p = 0;
  const unsigned m = cb[patternRows] * cb[patternColumns];
  if (m != 0) {
    const unsigned used = std::min(m, 4096u);
    unsigned total = 0;
    for (unsigned i = 0; i < used; ++i) total += cb[patternStart + i];
    p = total / used;
  }
  const quint32 black = static_cast<quint32>(a) + p + colorData.black;

  float R;
  if (fixedMax) {
    // A black above the white level leaves no range; the smallest is 1.
    const qint64 range = static_cast<qint64>(colorData.maximum) - static_cast<qint64>(black);
    // A maximum of 16383 with a black of 512 gives 15871.
    R = static_cast<float>(std::clamp<qint64>(range, 1, 65535));
  } else {
    const unsigned L = *std::max_element(colorData.linear_maximum, colorData.linear_maximum + 4);
    R = dataMax;
    // The camera's limit counts only when it lies more than 256 above black and not above the
    // maximum. A limit of 15000 with a black of 512 gives 14488.
    if (kmo_prefInt(prefs, pref_key::UseCameraDataLimit) > 0 && L > black + 256 && L <= colorData.maximum) {
      R = static_cast<float>(L - black);
    } else {
      const float D = static_cast<float>(static_cast<qint64>(colorData.maximum) - static_cast<qint64>(black));
      // A measured maximum below the nominal range D is replaced by D, except that files other
      // than DNG keep it above 70 percent. With D at 15871, 12000 stays for such a file but
      // becomes 15871 for a DNG, and 9000 is raised for both.
      if (!(R >= D) && !(identity.dng_version == 0 && R > 0.7f * D)) R = D;
    }
    R = std::min(R, 65535.0f);
  }
  procData.whiteLevel = R;
  return black;
}
