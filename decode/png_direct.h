#pragma once
// The pixel data of a plain PNG (8 or 16 bits a sample; grey, grey and
// alpha, RGB or RGBA; not interlaced; no transparency or background chunk)
// read in one go: the image data chunks gathered, inflated whole with
// libdeflate, each row unfiltered and converted to four bytes a pixel in one
// pass. The result is the one libpng's row reader gives with the reader's
// transformations (16 bits scaled, grey spread, BGR on request, opaque
// filler). Anything off the plain road (a damaged checksum, stray or
// missing data, an unknown critical chunk) is left to libpng: the file is
// put back where libpng stopped and false returned.
#include <QByteArray>

#include <cstdio>

struct unaligned_data_t;

struct PngDirectImage {
  quint32 width = 0;
  quint32 height = 0;
  int bitDepth = 0;
  int colorType = 0;
  bool bgr = false;
  // Also read the chunks after the image data up to the end chunk, for an
  // EXIF chunk stored there.
  bool wantTrailingExif = false;
};

// Whether libpng's header read on `file` left an image this road takes.
bool pngDirectApplies(const PngDirectImage& image, bool interlaced, bool transparency, bool background);

// `file` stands just after the first image data chunk's length and name, as
// libpng's header read leaves it. On success the rows of `bitmap` (already
// sized for the image) hold the pixels and `trailingExif` the data of an
// EXIF chunk found after the image data (empty when none or not asked for).
bool pngReadDirect(std::FILE* file, const PngDirectImage& image, unaligned_data_t& bitmap,
                   QByteArray& trailingExif);
