#pragma once
// Points and rectangles of the DNG host's area tasks: rows (v, t, b) and
// columns (h, l, r) as signed 32-bit values; a rectangle holds the rows
// [t, b) and the columns [l, r).
#include <algorithm>
#include <cstdint>

#include "rawlib/core/dng_errors.h"

namespace corvid_dng {

struct dng_point {
  int32_t v = 0, h = 0;
  dng_point() = default;
  dng_point(int32_t vv, int32_t hh) : v(vv), h(hh) {}
  bool operator==(const dng_point& o) const { return v == o.v && h == o.h; }
};

struct dng_rect {
  int32_t t = 0, l = 0, b = 0, r = 0;
  dng_rect() = default;
  dng_rect(int32_t tt, int32_t ll, int32_t bb, int32_t rr) : t(tt), l(ll), b(bb), r(rr) {}
  // A rectangle of h rows and w columns at the origin.
  dng_rect(uint32_t h, uint32_t w) {
    if (h > (uint32_t)INT32_MAX || w > (uint32_t)INT32_MAX)
      Throw_dng_error(dng_error_unknown, "Overflow in dng_rect constructor");
    b = (int32_t)h, r = (int32_t)w;
  }
  bool IsEmpty() const { return t >= b || l >= r; }
  uint32_t H() const { return b > t ? (uint32_t)SafeInt32Sub(b, t, "Overflow computing rectangle height") : 0; }
  uint32_t W() const { return r > l ? (uint32_t)SafeInt32Sub(r, l, "Overflow computing rectangle width") : 0; }
  bool operator==(const dng_rect& o) const { return t == o.t && l == o.l && b == o.b && r == o.r; }
  // The common part of two rectangles (empty when they do not meet).
  dng_rect operator&(const dng_rect& o) const {
    dng_rect x(std::max(t, o.t), std::max(l, o.l), std::min(b, o.b), std::min(r, o.r));
    return x.IsEmpty() ? dng_rect() : x;
  }
};

}  // namespace corvid_dng
