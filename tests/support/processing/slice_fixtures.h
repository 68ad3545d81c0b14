#pragma once
// Slices for kernel and processor tests, random sample data with the values
// that break careless arithmetic, and the scalar definition of the sample
// transform that every rendering and histogram kernel must reproduce.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <tbb/scalable_allocator.h>

#include "processing/data_slice.h"
#include "processing/sliced_memory_manager.h"
#include "vocab/cpu_features.h"

namespace kmo::test {

// A slice with its own memory (32-byte aligned, freed with the slice).
class OwnedSlice {
 public:
  OwnedSlice(int size, KMO_PixelType type) {
    slice_.size = size;
    slice_.type = type;
    slice_.state = SLICE_USED;
    bytes_ = static_cast<size_t>(size) * size * kmo_bytesPerPixel(type);
    slice_.data = sliced_memory_manager::scalableBlock(bytes_);
    std::memset(slice_.data, 0, bytes_);
  }
  ~OwnedSlice() { scalable_aligned_free(slice_.data); }
  OwnedSlice(const OwnedSlice&) = delete;
  OwnedSlice& operator=(const OwnedSlice&) = delete;

  data_slice_t& operator*() { return slice_; }
  data_slice_t* operator->() { return &slice_; }
  float* floats() { return static_cast<float*>(slice_.data); }
  quint32* words() { return static_cast<quint32*>(slice_.data); }
  size_t bytes() const { return bytes_; }
  std::vector<uchar> copy() const {
    const uchar* p = static_cast<const uchar*>(slice_.data);
    return std::vector<uchar>(p, p + bytes_);
  }

 private:
  data_slice_t slice_;
  size_t bytes_ = 0;
};

// A sample value: mostly ordinary data around the white level, sometimes
// negative, beyond the range, infinite or not a number.
inline float randomSample(std::mt19937& rng, float whiteLevel) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float pick = unit(rng);
  if (pick < 0.02f) return std::numeric_limits<float>::quiet_NaN();
  if (pick < 0.03f) return std::numeric_limits<float>::infinity();
  if (pick < 0.04f) return -std::numeric_limits<float>::infinity();
  if (pick < 0.06f) return -1e30f;
  if (pick < 0.08f) return 1e30f;
  if (pick < 0.18f) return -unit(rng) * whiteLevel;
  return unit(rng) * whiteLevel * 1.3f;
}

inline void fillRandom(float* data, size_t count, std::mt19937& rng, float whiteLevel) {
  for (size_t i = 0; i < count; ++i) data[i] = randomSample(rng, whiteLevel);
}

// Rendering parameters with a matrix whose rows mix signs, so that matrix
// results fall below 0 and above full scale.
struct KernelParams {
  float wb[4];
  float scale;
  float matrix[3][4];
  std::vector<uchar> lut;

  explicit KernelParams(std::mt19937& rng) : lut(65536) {
    std::uniform_real_distribution<float> gains(0.5f, 3.0f), coef(-0.8f, 1.8f);
    for (float& w : wb) w = gains(rng);
    scale = 4000.0f + gains(rng) * 3000.0f;
    for (auto& row : matrix)
      for (float& m : row) m = coef(rng);
    for (uchar& v : lut) v = static_cast<uchar>(rng());
  }
};

// The scalar definition of the sample transform.
struct ScalarTransform {
  float mul[4];
  float m[3][4];

  ScalarTransform(const float wb[4], float scale, const float matrix[3][4]) {
    float smallest = wb[0];
    for (int k = 1; k < 4; ++k)
      if (wb[k] < smallest) smallest = wb[k];
    for (int k = 0; k < 4; ++k) {
      const float normalised = wb[k] / smallest;
      const float full = normalised * 65535.0f;
      mul[k] = full / scale;
    }
    std::memcpy(m, matrix, sizeof m);
  }

  void levels(const float v[4], bool three, int out[3]) const {
    float p[4];
    for (int k = 0; k < 4; ++k) {
      const float x = v[k] * mul[k];
      p[k] = x < 65535.0f ? x : 65535.0f;  // not-a-number becomes 65535
    }
    if (three) {
      p[1] = (p[1] + p[3]) / 2.0f;
      p[3] = 0.0f;
    }
    for (int c = 0; c < 3; ++c) {
      const float a = m[c][0] * p[0], b = m[c][1] * p[1];
      const float d = m[c][2] * p[2], e = m[c][3] * p[3];
      float q = (a + b) + (d + e);
      if (!(q > 0.0f)) q = 0.0f;  // not-a-number becomes 0
      if (q > 65535.0f) q = 65535.0f;
      out[c] = static_cast<int>(q);
    }
  }

  quint32 rgba(const float v[4], bool three, const uchar* lut) const {
    int l[3];
    levels(v, three, l);
    return quint32(lut[l[0]]) | quint32(lut[l[1]]) << 8 | quint32(lut[l[2]]) << 16 | 0xFF000000u;
  }
};

// The colour index of a mosaic site, as the raw library reads a filters code.
inline int filterColour(quint32 filters, int row, int col) {
  return static_cast<int>((filters >> ((((row * 2) & 14) + (col & 1)) * 2)) & 3);
}

// A mosaic cell of rows y, y2 and columns x, x2 in colour-index order; the
// partner row and column take the colours of row y + 1 and column x + 1.
inline void gatherCell(quint32 filters, const float* in, int side, int y, int y2, int x, int x2, float v[4]) {
  v[filterColour(filters, y, x)] = in[y * side + x];
  v[filterColour(filters, y, x + 1)] = in[y * side + x2];
  v[filterColour(filters, y + 1, x)] = in[y2 * side + x];
  v[filterColour(filters, y + 1, x + 1)] = in[y2 * side + x2];
}

// Runs `body` with the plain kernels, then, where the processor has AVX2,
// with the AVX2 kernels; leaves the switch on.
class Avx2Switch {
 public:
  Avx2Switch() { kmo_detect_cpu(); }
  ~Avx2Switch() { kmo_setAVX2Switch(1); }
  static bool available() {
    kmo_setAVX2Switch(1);
    return kmo_isAVX2();
  }
  static void plain() { kmo_setAVX2Switch(0); }
  static void avx2() { kmo_setAVX2Switch(1); }
};

#define KMO_NEED_AVX2()                             \
  do {                                              \
    if (!kmo::test::Avx2Switch::available())        \
      GTEST_SKIP() << "no AVX2 on this processor: " \
                      "only the plain kernels ran"; \
  } while (0)

}  // namespace kmo::test
