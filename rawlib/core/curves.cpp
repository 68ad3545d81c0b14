// Curve builders: gamma curve, cubic spline, linearisation table.
#include <cmath>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tracked_block.h"

// Fills the 65536-entry tone curve in imgdata.color.curve from a power law with a linear toe, from
// a spline through given points, or from values read from the input. A method that writes the
// curve replaces the whole table, so the last call wins. gamma_curve finds the toe by bisection
// and derives the other coefficients from it. Mode 0 stores only those coefficients and leaves the
// curve alone, mode 1 writes the inverse mapping, and other modes write the forward one.
void Corvid::gamma_curve(double pwr, double ts, int mode, int imax) {
  int i;
  double g[6], bnd[2] = {0, 0}, r;

  g[0] = pwr;
  g[1] = ts;
  g[2] = g[3] = g[4] = 0;
  bnd[g[1] >= 1] = 1;
  if (g[1] && (g[1] - 1) * (g[0] - 1) <= 0) {
    for (i = 0; i < 48; i++) {
      g[2] = (bnd[0] + bnd[1]) / 2;
      if (g[0])
        bnd[(pow(g[2] / g[1], -g[0]) - 1) / g[0] - 1 / g[2] > -1] = g[2];
      else
        bnd[g[2] / exp(1 - 1 / g[2]) < g[1]] = g[2];
    }
    g[3] = g[2] / g[1];
    if (g[0]) g[4] = g[2] * (1 / g[0] - 1);
  }
  if (g[0])
    g[5] = 1 / (g[1] * g[3] * g[3] / 2 - g[4] * (1 - g[3]) +
                (1 - pow(g[3], 1 + g[0])) * (1 + g[4]) / (1 + g[0])) -
           1;
  else
    g[5] = 1 / (g[1] * g[3] * g[3] / 2 + 1 - g[2] - g[3] - g[2] * g[3] * (log(g[3]) - 1)) - 1;
  if (!mode) {
    memcpy(imgdata.output.gamma, g, sizeof imgdata.output.gamma);
    return;
  }
  unsigned short* curve = imgdata.color.curve;
  for (i = 0; i < 0x10000; i++) {
    // Entries from imax upward keep this value. With pwr 0.5, ts 0 and imax 65536 there is no toe:
    // entry 16384 gives r = 0.25, and mode 2 stores its root 0.5 as 32768.
    curve[i] = 0xffff;
    if ((r = (double)i / imax) < 1)
      curve[i] = (unsigned short)(
          0x10000 *
          (mode == 1 ? (r < g[2] ? r / g[1] : (g[0] ? pow((r + g[4]) / (1 + g[4]), 1 / g[0]) : exp((r - 1) / g[2])))
                     : (r < g[3] ? r * g[1] : (g[0] ? pow(r, g[0]) * (1 + g[4]) - g[4] : log(r) * g[2] + 1))));
  }
}

void Corvid::cubic_spline(const int* x_, const int* y_, const int len) {
  if (len < 2 || !x_ || !y_ || len > 0x10000) return;
  // The points must be strictly ascending; two points at one place give no
  // spline (the system divides by their distance), so the curve stays.
  for (int i = 1; i < len; i++)
    if (x_[i] <= x_[i - 1]) return;
  // The products need size_t: at the allowed 65536 points, n * n is 2^32, which no 32-bit int
  // holds.
  const size_t n = (size_t)len;
  corvid_block<float> work;
  try {
    // Matrix of n x n (column n - 1 holds the right side) and five vectors.
    work = corvid_block<float>(*this, n * n + 5 * n);
  } catch (...) {
    return;  // no change when the work memory cannot be had
  }
  float* m = work.get();
  auto A = [m, n](size_t r, size_t c) -> float& { return m[r * n + c]; };
  float* b = m + n * n;
  float* c = b + n;
  float* d = c + n;
  float* x = d + n;
  float* y = x + n;
  int i, j;
  for (i = 0; i < len; i++) {
    x[i] = x_[i] / 65535.0f;
    y[i] = y_[i] / 65535.0f;
  }
  for (i = len - 1; i > 0; i--) {
    d[i - 1] = x[i] - x[i - 1];
    b[i] = (y[i] - y[i - 1]) / d[i - 1];
  }
  for (i = 1; i < len - 1; i++) {
    A(i, i) = 2 * (d[i - 1] + d[i]);
    if (i > 1) {
      A(i, i - 1) = d[i - 1];
      A(i - 1, i) = d[i - 1];
    }
    A(i, len - 1) = 6 * (b[i + 1] - b[i]);
  }
  for (i = 1; i < len - 2; i++) {
    float v = A(i + 1, i) / A(i, i);
    for (j = 1; j <= len - 1; j++) A(i + 1, j) -= v * A(i, j);
  }
  for (i = len - 2; i > 0; i--) {
    float acc = 0;
    // The sum starts at i, so c[i] is read before it is set and must be zero for the result to
    // hold.
    for (j = i; j <= len - 2; j++) acc += A(i, j) * c[j];
    c[i] = (A(i, len - 1) - acc) / A(i, i);
  }
  // Zero second derivatives at both ends make this a natural spline. With two points the system is
  // empty and the curve is a straight line.
  c[0] = c[len - 1] = 0;
  for (i = 0; i < 0x10000; i++) {
    float x_out = (float)(i / 65535.0);
    // Entries before the first point or after the last match no interval and stay 0.
    float y_out = 0;
    for (j = 0; j < len - 1; j++) {
      if (x[j] <= x_out && x_out <= x[j + 1]) {
        float v = x_out - x[j];
        y_out = y[j] + ((y[j + 1] - y[j]) / d[j] - (2 * d[j] * c[j] + c[j + 1] * d[j]) / 6) * v +
                (c[j] * 0.5f) * v * v + ((c[j + 1] - c[j]) / (6 * d[j])) * v * v * v;
      }
    }
    // Coincident points give no number; such entries read as 0.
    imgdata.color.curve[i] = !(y_out > 0.0f) ? 0
                             : (y_out >= 1.0f ? 65535 : (unsigned short)(y_out * 65535.0f + 0.5f));
  }
}

void Corvid::linear_table(unsigned len) {
  // With no entries, the fill below would start by reading entry -1.
  if (!len) return;
  if (len > 0x10000) len = 0x10000;
  read_shorts(imgdata.color.curve, len);
  for (unsigned i = len; i < 0x10000; i++) imgdata.color.curve[i] = imgdata.color.curve[i - 1];
  // Either index holds the last value read: with len 256, entry 0xfff is a copy of entry 255.
  imgdata.color.maximum = imgdata.color.curve[len < 0x1000 ? 0xfff : len - 1];
}
