/*
 * Answers colour queries from a stored description, with fixed fallbacks when it is not nclx, and
 * wraps a bitmap as a view that shares its pixels, so the bitmap must outlive the view.
 */
#include "decode/heif_colorprofile.h"

#include "decode/heif_rgbimage_view.h"
#include "decode/unaligned_data.h"

void heif_colorprofile_t::clear() {
  type = HEIF::FourCC("____");
  primaries = transfer = matrix = 0;
  fullRange = true;
  icc.clear();
}

bool heif_colorprofile_t::full_range_flag() const { return !isNclx() || fullRange; }

int heif_colorprofile_t::matrix_coefficients() const { return isNclx() ? matrix : 2; }

int heif_colorprofile_t::color_primaries() const { return isNclx() ? primaries : 1; }

heif_rgbimage_view_t heif_rgbimage_view_t::of(const unaligned_data_t& b) {
  heif_rgbimage_view_t v;
  v.width = b.width;
  v.height = b.height;
  v.pitch = b.pitch;
  v.aux = b.aux;
  v.bitsPerPixel = b.bytesPerPixel * 8;
  v.data = b.data;
  return v;
}
