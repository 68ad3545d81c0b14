/*
 * Decodes a JPEG held in memory row by row, and turns CMYK rows into RGBA. Markers to keep are
 * named first, then come readHeader, the ICC profile, start, the rows and finish. Each decoding
 * step sets its own jump target, because a target is no longer valid once the function that set it
 * returns.
 */
#include "decode/jpeg_decompressor.h"

#include <vector>

KMO_JpegDecompressor::KMO_JpegDecompressor() {
  installOn(reinterpret_cast<j_common_ptr>(&cinfo));
  if (setjmp(jump_)) return;
  jpeg_create_decompress(&cinfo);
  cinfo.client_data = static_cast<KMO_JpegErrorJump*>(this);
  created_ = true;
}

KMO_JpegDecompressor::~KMO_JpegDecompressor() { destroy(); }

bool KMO_JpegDecompressor::readHeader(const unsigned char* data, unsigned long size) {
  if (!created_) return false;
  if (setjmp(jump_)) return false;
  jpeg_mem_src(&cinfo, data, size);
  return jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
}

bool KMO_JpegDecompressor::saveMarkers(int marker, unsigned length) {
  if (!created_) return false;
  if (setjmp(jump_)) return false;
  jpeg_save_markers(&cinfo, marker, length);
  return true;
}

bool KMO_JpegDecompressor::readIccProfile(JOCTET** profile, unsigned* length) {
  *profile = nullptr;
  *length = 0;
  if (!created_) return false;
  if (setjmp(jump_)) return false;
  return jpeg_read_icc_profile(&cinfo, profile, length) == TRUE;
}

bool KMO_JpegDecompressor::start() {
  if (!created_) return false;
  if (setjmp(jump_)) return false;
  return jpeg_start_decompress(&cinfo) == TRUE;
}

bool KMO_JpegDecompressor::readRow(JSAMPROW row) {
  if (!created_) return false;
  if (setjmp(jump_)) return false;
  JSAMPROW rows[1] = {row};
  return jpeg_read_scanlines(&cinfo, rows, 1) == 1;
}

bool KMO_JpegDecompressor::skipRowsUntil(int until) {
  if (int(cinfo.output_scanline) >= until) return true;
  // readRow sets the jump target, so an error lands there and this vector is still destroyed
  // normally.
  std::vector<JSAMPLE> spare(size_t(cinfo.output_width) * size_t(cinfo.out_color_components));
  while (int(cinfo.output_scanline) < until)
    if (!readRow(spare.data())) return false;
  return true;
}

bool KMO_JpegDecompressor::readRows(JSAMPROW* rows, int count) {
  if (!created_) return false;
  if (setjmp(jump_)) return false;
  for (int done = 0; done < count;) {
    const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows + done, JDIMENSION(count - done));
    // A call may deliver fewer rows than asked; zero means no progress, and going on would loop
    // forever.
    if (got == 0) return false;
    done += int(got);
  }
  return true;
}

bool KMO_JpegDecompressor::finish() {
  if (!created_) return false;
  if (setjmp(jump_)) return false;
  return jpeg_finish_decompress(&cinfo) == TRUE;
}

void KMO_JpegDecompressor::destroy() {
  if (!created_) return;
  // Cleared first, so the destructor does nothing after an explicit destroy and later steps return
  // false.
  created_ = false;
  jpeg_destroy_decompress(&cinfo);
}

void kmo_jpegCmykRowToRgba(unsigned char* row, int width, bool inverted) {
  for (int x = 0; x < width; x++, row += 4) {
    unsigned c = row[0], m = row[1], y = row[2], k = row[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // The four values now measure light left, not ink, so black scales each colour: c 55 and k 55,
    // stored not inverted, both become 200, and red is 200 * 200 / 255 = 156.
    row[0] = static_cast<unsigned char>(c * k / 255);
    row[1] = static_cast<unsigned char>(m * k / 255);
    row[2] = static_cast<unsigned char>(y * k / 255);
    row[3] = 255;
  }
}
