// X-Trans data at half size: each 2 x 2 block of raw pixels becomes one
// output pixel, each colour taken from the block's cell of that colour (the
// later cell when two share it).
#include <algorithm>
#include <vector>

#include "processing/kernels/convert_setup.h"
#include "processing/kernels/xtrans_kernels.h"

namespace {

// The all-green 2 x 2 block of the pattern: output row phase gr and column
// phase gc (both mod 3), or false when there is none.
bool findGreenBlock(const char (*pattern)[6], int& gr, int& gc) {
  const auto green = [&](int row, int col) {
    return pattern[row % 6][col % 6] == 1 && pattern[row % 6][(col + 1) % 6] == 1 &&
           pattern[(row + 1) % 6][col % 6] == 1 && pattern[(row + 1) % 6][(col + 1) % 6] == 1;
  };
  for (int k = 0; k < 3; ++k) {
    constexpr int columns[3] = {2, 4, 6}, phases[3] = {1, 2, 0};
    for (int m = 0; m < 3; ++m)
      if (green(2 * k, columns[m])) {
        gr = k;
        gc = phases[m];
        return true;
      }
  }
  return false;
}

}  // namespace

float kmo_xtransBlack(const float* black, int colours) {
  if (colours <= 0) return 0.0f;
  float sum = 0.0f;
  for (int k = 0; k < colours && k < 4; ++k) sum += black[k];
  return sum / static_cast<float>(colours);
}

void fxt2float_half_job(const raw_source_t& src, const char (*pattern)[6], const QRect& outer,
                        data_slice_t* floats, data_slice_t* codes, float black, const QRect& inner,
                        hist_t<4>* bins, const uchar* codeTable, int rowBegin, int rowEnd) {
  if (!src.mono16 || !floats || !codes || !floats->data || !codes->data) return;
  const int h = outer.height(), w = outer.width();
  if (h < 2) return;
  const int rows = std::min({h / 2, floats->size, codes->size});
  const int cols = std::min({w / 2, floats->size, codes->size});
  if (cols <= 0) return;
  int gr = -1, gc = -1;
  const bool greenBlock = findGreenBlock(pattern, gr, gc);
  const int x1 = outer.left(), y1 = outer.top();
  const uchar zeroCode = codeTable[0];
  for (int d = std::max(0, rowBegin); d < std::min(rows, rowEnd); ++d) {
    const int A = y1 + 2 * d;
    const quint16* top = src.at(src.mono16, A, x1);
    const quint16* bottom = src.at(src.mono16, A + 1, x1);
    float* out = floats->row<float>(d);
    uchar* code = codes->row<uchar>(d);
    for (int j = 0; j < cols; ++j) {
      const int X = x1 + 2 * j;
      quint16 ch[4] = {0, 0, 0, 0};  // a cell of an unknown colour lands in the unused channel 3
      ch[pattern[A % 6][X % 6] & 3] = top[2 * j];
      ch[pattern[A % 6][(X + 1) % 6] & 3] = top[2 * j + 1];
      ch[pattern[(A + 1) % 6][X % 6] & 3] = bottom[2 * j];
      ch[pattern[(A + 1) % 6][(X + 1) % 6] & 3] = bottom[2 * j + 1];
      float* px = out + 4 * j;
      for (int k = 0; k < 3; ++k) {
        px[k] = kmo_level16(ch[k], black);
        code[4 * j + k] = kmo_xtransCode(codeTable, px[k]);
      }
      px[3] = 0.0f;
      code[4 * j + 3] = zeroCode;
    }
    if (greenBlock && d % 3 == gr && cols > 1) {
      for (int j = gc; j < cols; j += 3) {
        float* px = out + 4 * j;
        if (j == 0) {
          px[0] += out[4 + 0];
          px[2] += out[4 + 2];
        } else if (j == cols - 1) {
          px[0] += px[-4 + 0];
          px[2] += px[-4 + 2];
        } else {
          px[0] += (px[-4 + 0] + px[4 + 0]) * 0.5f;
          px[2] += (px[-4 + 2] + px[4 + 2]) * 0.5f;
        }
        code[4 * j + 0] = kmo_xtransCode(codeTable, px[0]);
        code[4 * j + 2] = kmo_xtransCode(codeTable, px[2]);
      }
    }
    if (d < inner.top() || d >= inner.bottom()) continue;
    for (int j = std::max(0, inner.left()); j < std::min(cols, inner.right()); ++j)
      for (int k = 0; k < 3; ++k) ++bins[code[4 * j + k]].c[k];
  }
}
