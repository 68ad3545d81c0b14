// The QuickTake 100: an 8-bit predictive code of green, then red and blue
// with a sharpness-dependent step, a sharpening pass and a fixed curve
// to 10 bits.
#include <cstdlib>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/getbithuff.h"
#include "rawlib/decoders/quicktake_tables.h"

namespace {

// The work plane: two border rows and columns before the image, room for
// 480 x 640 pixels and the writes past their last row and column. Rows run
// on into each other as in one flat array.
constexpr int kPlaneRows = 484;
constexpr int kPlaneCols = 644;

int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

void Corvid::quicktake_100_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const int width = S.width, height = S.height;
  if (width > 640 || height > 480)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "QuickTake: size %dx%d above 640x480", width, height);
  std::vector<int> plane((size_t)kPlaneRows * kPlaneCols, 128);
  auto P = [&](int r, int c) -> int& { return plane[(size_t)r * kPlaneCols + c]; };
  auto bits = [&](int n) { return (int)corvid_getbithuff(*this, n, nullptr); };
  bits(-1);

  for (int r = 2; r < height + 2; r++) {
    checkCancel();
    int c = 2 + (r & 1), v = 0;
    for (; c < width + 2; c += 2) {
      v = ((P(r - 1, c - 1) + 2 * P(r - 1, c + 1) + P(r, c - 2)) >> 2) +
          quicktake_green_steps[bits(4)];
      v = clamp255(v);
      P(r, c) = v;
      if (c < 4) P(r, c - 2) = P(r + 1, 1 - (r & 1)) = v;
      if (r == 2) P(r - 1, c + 1) = P(r - 1, c + 3) = v;
    }
    P(r, c) = v;
  }

  for (int first = 2; first < 4; first++)
    for (int r = first; r < height + 2; r += 2) {
      checkCancel();
      for (int c = 3 - (r & 1); c < width + 2; c += 2) {
        int sharp = 2;
        if (r >= 4 && c >= 4) {
          const int t = std::abs(P(r - 2, c) - P(r, c - 2)) + std::abs(P(r - 2, c) - P(r - 2, c - 2)) +
                        std::abs(P(r, c - 2) - P(r - 2, c - 2));
          sharp = t < 4 ? 0 : t < 8 ? 1 : t < 16 ? 2 : t < 32 ? 3 : t < 48 ? 4 : 5;
        }
        const int v = clamp255(((P(r - 2, c) + P(r, c - 2)) >> 1) + quicktake_rb_steps[sharp][bits(2)]);
        P(r, c) = v;
        if (r < 4) P(r - 2, c + 2) = v;
        if (c < 4) P(r + 2, c - 2) = v;
      }
    }

  for (int r = 2; r < height + 2; r++) {
    checkCancel();
    for (int c = 3 - (r & 1); c < width + 2; c += 2)
      P(r, c) = clamp255(((P(r, c - 1) + (P(r, c) << 2) + P(r, c + 1)) >> 1) - 0x100);
  }

  for (int r = 0; r < height; r++) {
    checkCancel();
    unsigned short* out = imgdata.raw.raw_image + (size_t)r * S.raw_width;
    for (int c = 0; c < width; c++) out[c] = quicktake_curve[P(r + 2, c + 2)];
  }
  imgdata.color.maximum = 0x3FF;
}
