#pragma once
// A 2-D window onto samples a codec writes: a base pointer, a width and a
// height in samples, and a pitch in samples between row starts. The view
// owns nothing. In debug and sanitizer builds every access is checked
// against the window and a stray one stops the program with its position,
// so a decoder bug shows where it happens instead of corrupting a
// neighbouring buffer; release builds index directly.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define CORVID_PLANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVID_PLANE_ASAN 1
#endif
#endif

#if !defined(NDEBUG) || defined(KMO_SANITIZE) || defined(CORVID_PLANE_ASAN)
#define CORVID_PLANE_CHECKED 1
#else
#define CORVID_PLANE_CHECKED 0
#endif

template <class T>
class corvid_plane_view {
 public:
  static constexpr bool checked = CORVID_PLANE_CHECKED != 0;

  corvid_plane_view() = default;
  corvid_plane_view(T* base, size_t width, size_t height, size_t pitch)
      : base_(base), width_(width), height_(height), pitch_(pitch) {
    if (checked && height > 1 && pitch < width) fail("pitch below width", 0, pitch);
  }
  corvid_plane_view(T* base, size_t width, size_t height) : corvid_plane_view(base, width, height, width) {}

  size_t width() const { return width_; }
  size_t height() const { return height_; }
  size_t pitch() const { return pitch_; }
  bool empty() const { return !width_ || !height_; }

  T& at(size_t row, size_t col) const {
    if (checked && (row >= height_ || col >= width_)) fail("outside the plane", row, col);
    return base_[row * pitch_ + col];
  }
  T& operator()(size_t row, size_t col) const { return at(row, col); }

  // The start of a row; in checked builds the row must exist.
  T* row(size_t r) const {
    if (checked && r >= height_) fail("row outside the plane", r, 0);
    return base_ + r * pitch_;
  }

  // A window of this one: rows r0.. r0+h-1, columns c0.. c0+w-1.
  corvid_plane_view sub(size_t r0, size_t c0, size_t h, size_t w) const {
    if (checked && (r0 + h > height_ || c0 + w > width_ || r0 + h < r0 || c0 + w < c0))
      fail("window outside the plane", r0, c0);
    return corvid_plane_view(base_ + r0 * pitch_ + c0, w, h, pitch_);
  }

 private:
  [[noreturn]] static void fail(const char* what, size_t a, size_t b) {
    std::fprintf(stderr, "corvid_plane_view: %s (%zu, %zu)\n", what, a, b);
    std::abort();
  }

  T* base_ = nullptr;
  size_t width_ = 0;
  size_t height_ = 0;
  size_t pitch_ = 0;
};
