// Opcode lists of DNG files for our own DNG host: the per-pixel opcodes
// (tables, polynomials, gain maps, per-row and per-column deltas and
// scales, bad-pixel repair, trimming). Geometric opcodes (lens warps,
// radial vignetting) are not applied: optional ones are skipped.
#include "rawlib/core/dng_host_opcodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace corvid_dng {

namespace {

// An area task whose tiles are handed to a function.
class part_task : public dng_area_task {
 public:
  explicit part_task(const std::function<void(const dng_rect&)>& part) : part_(part) {}
  void Process(uint32_t, const dng_rect& tile, dng_abort_sniffer*) override { part_(tile); }

 private:
  const std::function<void(const dng_rect&)>& part_;
};

}  // namespace

void perform_by_parts(dng_host* host, const dng_rect& area, const std::function<void(const dng_rect&)>& part) {
  part_task task(part);
  if (host)
    host->PerformAreaTask(task, area);
  else
    dng_area_task::Perform(task, area, nullptr, nullptr);
}

namespace {

enum Opcode : uint32_t {
  kFixBadPixelsConstant = 4,
  kFixBadPixelsList = 5,
  kTrimBounds = 6,
  kMapTable = 7,
  kMapPolynomial = 8,
  kGainMap = 9,
  kDeltaPerRow = 10,
  kDeltaPerColumn = 11,
  kScalePerRow = 12,
  kScalePerColumn = 13,
};

// Big-endian reader over one opcode's parameters; reading past them fails.
struct Params {
  const uint8_t* p;
  size_t n, at = 0;
  void need(size_t k) const {
    if (k > n - at) throw std::runtime_error("DNG opcode parameters short");
  }
  uint32_t u32() {
    need(4);
    const uint32_t v = (uint32_t)p[at] << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
    at += 4;
    return v;
  }
  uint16_t u16() {
    need(2);
    const uint16_t v = (uint16_t)(p[at] << 8 | p[at + 1]);
    at += 2;
    return v;
  }
  float f32() {
    const uint32_t b = u32();
    float f;
    std::memcpy(&f, &b, 4);
    return f;
  }
  double f64() {
    const uint64_t b = (uint64_t)u32() << 32 | u32();
    double d;
    std::memcpy(&d, &b, 8);
    return d;
  }
};

// The pixels an area opcode touches: rows and columns of a rectangle at a
// pitch, planes from `plane` on.
struct Area {
  uint32_t top, left, bottom, right, plane, planes, row_pitch, col_pitch;
  static Area read(Params& q, const dng_image& img) {
    Area a{q.u32(), q.u32(), q.u32(), q.u32(), q.u32(), q.u32(), q.u32(), q.u32()};
    a.bottom = std::min(a.bottom, img.height);
    a.right = std::min(a.right, img.width);
    if (!a.row_pitch || !a.col_pitch) throw std::runtime_error("DNG opcode pitch 0");
    if (a.plane >= img.planes) a.planes = 0;
    a.planes = std::min(a.planes, img.planes - std::min(a.plane, img.planes));
    return a;
  }
  // The first row or column of the pitch grid from `start` that is not
  // before `from`.
  static uint64_t first_on_grid(uint32_t start, uint32_t pitch, int32_t from) {
    if (from <= 0 || (uint32_t)from <= start) return start;
    return start + ((uint64_t)from - start + pitch - 1) / pitch * pitch;
  }
  // The pixels of the area inside one part of it (64-bit steps: a pitch
  // near 2^32 never wraps back into the image).
  template <typename F>
  void each(dng_image& img, const dng_rect& part, F&& f) const {
    const uint64_t r_end = std::min<uint64_t>(bottom, (uint64_t)std::max(part.b, 0));
    const uint64_t c_end = std::min<uint64_t>(right, (uint64_t)std::max(part.r, 0));
    for (uint64_t r = first_on_grid(top, row_pitch, part.t); r < r_end; r += row_pitch)
      for (uint64_t c = first_on_grid(left, col_pitch, part.l); c < c_end; c += col_pitch)
        for (uint32_t k = plane; k < plane + planes; k++)
          f((uint32_t)r, (uint32_t)c, k, ((size_t)r * img.width + c) * img.planes + k);
  }
  // Every pixel of the area, in parts that the host may run on several
  // threads at once: f must only touch the pixel it is given.
  template <typename F>
  void each(dng_host* host, dng_image& img, F&& f) const {
    if (top >= bottom || left >= right || !planes) return;
    perform_by_parts(host, dng_rect((int32_t)top, (int32_t)left, (int32_t)bottom, (int32_t)right),
                     [&](const dng_rect& part) { each(img, part, f); });
  }
};

// Sample access in the normalised range (0..1 for 16-bit images).
struct Samples {
  dng_image& img;
  bool is_float() const { return img.pixel_type == ttFloat; }
  double get(size_t i) const {
    if (is_float()) {
      float f;
      std::memcpy(&f, img.pixels.data() + 4 * i, 4);
      return f;
    }
    uint16_t v;
    std::memcpy(&v, img.pixels.data() + 2 * i, 2);
    return v / 65535.0;
  }
  void set(size_t i, double v) {
    if (is_float()) {
      const float f = (float)v;
      std::memcpy(img.pixels.data() + 4 * i, &f, 4);
      return;
    }
    const double s = std::round(v * 65535.0);
    const uint16_t w = !(s > 0) ? 0 : s >= 65535 ? 65535 : (uint16_t)s;
    std::memcpy(img.pixels.data() + 2 * i, &w, 2);
  }
  uint16_t raw16(size_t i) const {
    uint16_t v;
    std::memcpy(&v, img.pixels.data() + 2 * i, 2);
    return v;
  }
  void set16(size_t i, uint16_t v) { std::memcpy(img.pixels.data() + 2 * i, &v, 2); }
};

void map_table(Params& q, dng_image& img, dng_host* host) {
  const Area a = Area::read(q, img);
  const uint32_t size = q.u32();
  if (!size || size > 65536) throw std::runtime_error("DNG MapTable size");
  std::vector<uint16_t> table(size);
  for (uint16_t& t : table) t = q.u16();
  if (img.pixel_type == ttFloat) throw std::runtime_error("DNG MapTable on float data");
  Samples s{img};
  a.each(host, img, [&](uint32_t, uint32_t, uint32_t, size_t i) { s.set16(i, table[std::min<uint32_t>(s.raw16(i), size - 1)]); });
}

void map_polynomial(Params& q, dng_image& img, dng_host* host) {
  const Area a = Area::read(q, img);
  const uint32_t degree = q.u32();
  if (degree > 8) throw std::runtime_error("DNG MapPolynomial degree");
  std::vector<double> c(degree + 1);
  for (double& v : c) v = q.f64();
  Samples s{img};
  a.each(host, img, [&](uint32_t, uint32_t, uint32_t, size_t i) {
    const double x = s.get(i);
    double y = 0;
    for (uint32_t k = degree + 1; k-- > 0;) y = y * x + c[k];
    s.set(i, y);
  });
}

// Bilinear gain of a map at relative image coordinates, clamped to the map.
struct GainMap {
  uint32_t rows, cols, planes;
  double spacing_v, spacing_h, origin_v, origin_h;
  std::vector<float> gains;
  float at(uint32_t r, uint32_t c, uint32_t p) const { return gains[((size_t)r * cols + c) * planes + p]; }
  double gain(double v, double h, uint32_t p) const {
    const double y = std::clamp((v - origin_v) / spacing_v, 0.0, (double)(rows - 1));
    const double x = std::clamp((h - origin_h) / spacing_h, 0.0, (double)(cols - 1));
    const uint32_t r0 = (uint32_t)y, c0 = (uint32_t)x;
    const uint32_t r1 = std::min(r0 + 1, rows - 1), c1 = std::min(c0 + 1, cols - 1);
    const double fy = y - r0, fx = x - c0;
    const double top = at(r0, c0, p) * (1 - fx) + at(r0, c1, p) * fx;
    const double bottom = at(r1, c0, p) * (1 - fx) + at(r1, c1, p) * fx;
    return top * (1 - fy) + bottom * fy;
  }
};

void gain_map(Params& q, dng_image& img, dng_host* host) {
  const Area a = Area::read(q, img);
  GainMap m;
  m.rows = q.u32();
  m.cols = q.u32();
  m.spacing_v = q.f64();
  m.spacing_h = q.f64();
  m.origin_v = q.f64();
  m.origin_h = q.f64();
  m.planes = q.u32();
  if (!m.rows || !m.cols || !m.planes || !(m.spacing_v > 0) || !(m.spacing_h > 0) ||
      (uint64_t)m.rows * m.cols * m.planes > (q.n - q.at) / 4)
    throw std::runtime_error("DNG GainMap sizes");
  m.gains.resize((size_t)m.rows * m.cols * m.planes);
  for (float& g : m.gains) g = q.f32();
  Samples s{img};
  a.each(host, img, [&](uint32_t r, uint32_t c, uint32_t k, size_t i) {
    const double g = m.gain((double)r / img.height, (double)c / img.width, std::min(k - a.plane, m.planes - 1));
    s.set(i, s.get(i) * g);
  });
}

// Deltas or scales by row or by column of the area.
void per_line(Params& q, dng_image& img, bool by_row, bool scale, dng_host* host) {
  const Area a = Area::read(q, img);
  const uint32_t count = q.u32();
  if ((uint64_t)count > (q.n - q.at) / 4) throw std::runtime_error("DNG per-line opcode count");
  std::vector<float> v(count);
  for (float& f : v) f = q.f32();
  Samples s{img};
  a.each(host, img, [&](uint32_t r, uint32_t c, uint32_t, size_t i) {
    const uint32_t n = by_row ? (r - a.top) / a.row_pitch : (c - a.left) / a.col_pitch;
    if (n >= count) return;
    s.set(i, scale ? s.get(i) * v[n] : s.get(i) + v[n]);
  });
}

// The mean of the same-colour neighbours two rows or columns away that are
// not bad themselves; the pixel keeps its value when there are none.
template <typename Bad>
void repair(dng_image& img, uint32_t r, uint32_t c, Bad&& bad) {
  Samples s{img};
  double sum = 0;
  int n = 0;
  const int dr[4] = {-2, 2, 0, 0}, dc[4] = {0, 0, -2, 2};
  for (int k = 0; k < 4; k++) {
    const int64_t rr = (int64_t)r + dr[k], cc = (int64_t)c + dc[k];
    if (rr < 0 || cc < 0 || rr >= img.height || cc >= img.width || bad((uint32_t)rr, (uint32_t)cc)) continue;
    sum += s.get((size_t)rr * img.width + cc);
    n++;
  }
  if (n) s.set((size_t)r * img.width + c, sum / n);
}

void fix_bad_constant(Params& q, dng_image& img) {
  const uint32_t constant = q.u32();
  q.u32();  // Bayer phase: the repair uses same-colour neighbours of any pattern
  if (img.planes != 1 || img.pixel_type == ttFloat) throw std::runtime_error("DNG bad pixels on this image");
  Samples s{img};
  auto bad = [&](uint32_t r, uint32_t c) { return s.raw16((size_t)r * img.width + c) == constant; };
  std::vector<std::pair<uint32_t, uint32_t>> list;
  for (uint32_t r = 0; r < img.height; r++)
    for (uint32_t c = 0; c < img.width; c++)
      if (bad(r, c)) list.emplace_back(r, c);
  for (const auto& [r, c] : list) repair(img, r, c, bad);
}

void fix_bad_list(Params& q, dng_image& img) {
  q.u32();  // Bayer phase
  const uint32_t points = q.u32(), rects = q.u32();
  if ((uint64_t)points * 8 + (uint64_t)rects * 16 > q.n - q.at) throw std::runtime_error("DNG bad pixel list short");
  if (img.planes != 1) throw std::runtime_error("DNG bad pixels on this image");
  std::vector<std::pair<uint32_t, uint32_t>> list;
  for (uint32_t i = 0; i < points; i++) {
    const uint32_t r = q.u32(), c = q.u32();
    if (r < img.height && c < img.width) list.emplace_back(r, c);
  }
  for (uint32_t i = 0; i < rects; i++) {
    const uint32_t t = q.u32(), l = q.u32(), b = std::min(q.u32(), img.height), rt = std::min(q.u32(), img.width);
    for (uint32_t r = t; r < b; r++)
      for (uint32_t c = l; c < rt; c++) list.emplace_back(r, c);
  }
  std::sort(list.begin(), list.end());
  auto bad = [&](uint32_t r, uint32_t c) { return std::binary_search(list.begin(), list.end(), std::make_pair(r, c)); };
  for (const auto& [r, c] : list) repair(img, r, c, bad);
}

void trim_bounds(Params& q, dng_image& img) {
  const uint32_t top = q.u32(), left = q.u32();
  const uint32_t bottom = std::min(q.u32(), img.height), right = std::min(q.u32(), img.width);
  if (top >= bottom || left >= right) throw std::runtime_error("DNG TrimBounds empty");
  const size_t unit = img.sample_bytes();
  const size_t in_row = (size_t)img.width * img.planes * unit, out_row = (size_t)(right - left) * img.planes * unit;
  dng_pixels out(out_row * (bottom - top));
  for (uint32_t r = top; r < bottom; r++)
    std::memcpy(out.data() + (r - top) * out_row, img.pixels.data() + r * in_row + (size_t)left * img.planes * unit, out_row);
  img.pixels.swap(out);
  img.width = right - left;
  img.height = bottom - top;
}

// Applies one opcode; false when this host has no implementation of it.
bool apply(uint32_t id, Params& q, dng_image& img, dng_host* host) {
  switch (id) {
    case kFixBadPixelsConstant: fix_bad_constant(q, img); return true;
    case kFixBadPixelsList: fix_bad_list(q, img); return true;
    case kTrimBounds: trim_bounds(q, img); return true;
    case kMapTable: map_table(q, img, host); return true;
    case kMapPolynomial: map_polynomial(q, img, host); return true;
    case kGainMap: gain_map(q, img, host); return true;
    case kDeltaPerRow: per_line(q, img, true, false, host); return true;
    case kDeltaPerColumn: per_line(q, img, false, false, host); return true;
    case kScalePerRow: per_line(q, img, true, true, host); return true;
    case kScalePerColumn: per_line(q, img, false, true, host); return true;
    default: return false;
  }
}

}  // namespace

void apply_opcode_list(const std::vector<uint8_t>& list, dng_image& image, dng_host* host) {
  if (list.empty()) return;
  if (image.pixel_type == ttByte) throw std::runtime_error("DNG opcodes on 8-bit data");
  Params all{list.data(), list.size()};
  const uint32_t count = all.u32();
  for (uint32_t n = 0; n < count; n++) {
    const uint32_t id = all.u32();
    all.u32();  // the DNG version the opcode needs
    const uint32_t flags = all.u32(), bytes = all.u32();
    all.need(bytes);
    Params q{list.data() + all.at, bytes};
    all.at += bytes;
    if (!apply(id, q, image, host) && !(flags & 1)) throw std::runtime_error("DNG opcode not supported by this host");
  }
}

}  // namespace corvid_dng
