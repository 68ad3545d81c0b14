/*
 * Compresses rows into a JPEG in memory: start, one writeRow per image row, then finish. A fatal
 * libjpeg error jumps back into the running step, which returns false.
 */
#include "decode/jpeg_compressor.h"

#include <cstdlib>

KMO_JpegCompressor::KMO_JpegCompressor() {
  installOn(reinterpret_cast<j_common_ptr>(&cinfo));
  // A jump back to here leaves created_ false, so the later steps refuse to touch cinfo.
  if (setjmp(jump_)) return;
  jpeg_create_compress(&cinfo);
  cinfo.client_data = static_cast<KMO_JpegErrorJump*>(this);
  created_ = true;
}

KMO_JpegCompressor::~KMO_JpegCompressor() {
  if (created_) jpeg_destroy_compress(&cinfo);
  releaseOutput();
}

// The memory destination grows its buffer with malloc and always keeps
// out_ pointing at the current one, also after an error.
void KMO_JpegCompressor::releaseOutput() {
  std::free(out_);
  out_ = nullptr;
  outSize_ = 0;
}

bool KMO_JpegCompressor::start(unsigned width, unsigned height, int components, int space, int quality) {
  if (!created_) return false;
  // Ends an unfinished image but keeps the compressor for reuse; only after that may the old
  // buffer go.
  jpeg_abort_compress(&cinfo);
  releaseOutput();
  if (setjmp(jump_)) return false;
  jpeg_mem_dest(&cinfo, &out_, &outSize_);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = static_cast<J_COLOR_SPACE>(space);
  jpeg_set_defaults(&cinfo);
  // Must follow jpeg_set_defaults, which would reset the quantisation tables to its own quality.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  return true;
}

bool KMO_JpegCompressor::writeRow(const unsigned char* row) {
  if (!created_) return false;
  if (setjmp(jump_)) return false;
  JSAMPROW rows[1] = {const_cast<JSAMPROW>(row)};
  return jpeg_write_scanlines(&cinfo, rows, 1) == 1;
}

bool KMO_JpegCompressor::finish() {
  if (!created_) return false;
  if (setjmp(jump_)) return false;
  jpeg_finish_compress(&cinfo);
  return true;
}
