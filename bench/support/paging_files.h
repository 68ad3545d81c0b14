#pragma once
// The files the paging benchmarks page through: one of every kind the
// program shows, written at the first run into the build folder (beside the
// benchmark program, never into the sources) and kept there:
//   dng         24-megapixel (6000 x 4000) lossless-JPEG DNG made by the test
//               encoders: a Bayer mosaic, 14-bit, in tiles of 256 x 256 with
//               two values a group, as cameras write them;
//   cr2 nef arw raf_rotated rw2 cr3 cr3_tiles
//               real camera containers rebuilt with known data by the shared
//               complete_raw.py (EOS-1Ds Mark III, D70, SLT-A55V, S5Pro,
//               DMC-LX3, EOS R6, and the EOS M50, whose frame the camera
//               writes as two tile columns);
//   raf_xtrans  a 24-megapixel compressed X-Trans RAF made by the test
//               encoders;
//   jpg tif png 24-megapixel images of the shared sample photo: a JPEG of
//               quality 92, a 16-bit RGB TIFF and an 8-bit RGB PNG;
//   heic        the 12-megapixel iPhone HEIC of the shared samples.
#include <cstdint>
#include <string>
#include <vector>

namespace kmo::bench {

constexpr int kPagingWidth = 6000, kPagingHeight = 4000;

// The bytes of a 24-megapixel lossless-JPEG DNG; `seed` varies the noise.
std::vector<uint8_t> pagingDng(bool xtrans, unsigned seed);

struct PagingFile {
  std::string kind;       // "dng", "cr2", ...: the benchmarks' label
  std::string extension;  // without the dot
  std::string path;       // the written file
  bool raw = true;        // decoded by the raw image cache
};

// Every kind, in the order above; a kind whose builder could not run (no
// python3-numpy, no samples) is left out and named on stderr.
const std::vector<PagingFile>& pagingFiles();

// Writes the 24-megapixel JPEG of the paging files (Qt's writer, quality 92)
// to `path`; false when the samples are missing or it cannot be written.
bool writePagingJpeg(const std::string& path);

// Gives `from`'s bytes the name `to` (a hard link, a copy where no link can
// be made); an existing `to` is kept. False when neither worked.
bool placeFile(const std::string& from, const std::string& to);

}  // namespace kmo::bench
