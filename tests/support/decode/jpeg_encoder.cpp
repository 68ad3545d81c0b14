/*
 * Produces repeatable JPEG streams: a synthetic picture is drawn from a seed, then pushed row by
 * row through libjpeg into a memory buffer. The compressor object owns both the libjpeg state and
 * that buffer, so settings are adjusted between its construction and jpeg_start_compress, and
 * finish is called after the last row, before the object is destroyed.
 */
#include "tests/support/decode/jpeg_encoder.h"

#include <cstdlib>
#include <random>

namespace kmo::test {

std::vector<uint8_t> photoPicture(int width, int height, int components, unsigned seed) {
  std::vector<uint8_t> rows(size_t(width) * size_t(height) * size_t(components));
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c) {
        int value = (x * (c + 1) * 255) / width / 2 + (y * 255) / height / 2 + (x > width / 3 ? 40 * c : 0);
        // Grain from -20 to 20. One draw is used per sample in row, column, component order, so
        // reordering the loops changes the picture of a seed.
        value += int(random() % 41) - 20;
        rows[(size_t(y) * size_t(width) + size_t(x)) * size_t(components) + size_t(c)] =
            uint8_t(value < 0     ? 0
                    : value > 255 ? 255
                                  : value);
      }
  return rows;
}

MemoryCompressor::MemoryCompressor(int width, int height, int components, J_COLOR_SPACE space) {
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  jpeg_set_defaults(&cinfo);
}

MemoryCompressor::~MemoryCompressor() {
  jpeg_destroy_compress(&cinfo);
  // libjpeg allocated this buffer because out started null, and destroying the compressor does not
  // free it.
  free(out);
}

std::vector<uint8_t> MemoryCompressor::finish() {
  jpeg_finish_compress(&cinfo);
  return std::vector<uint8_t>(out, out + outSize);
}

std::vector<uint8_t> encodeJpeg(const JpegLayout& l, unsigned seed) {
  const std::vector<uint8_t> rows = photoPicture(l.width, l.height, l.components, seed);
  MemoryCompressor compressor(l.width, l.height, l.components, l.components == 1 ? JCS_GRAYSCALE : JCS_RGB);
  jpeg_compress_struct& cinfo = compressor.cinfo;
  jpeg_set_quality(&cinfo, l.quality, TRUE);
  // Only component 0 is set; the others keep libjpeg's default 1x1, so h = 2, v = 2 gives 4:2:0.
  cinfo.comp_info[0].h_samp_factor = l.h;
  cinfo.comp_info[0].v_samp_factor = l.v;
  cinfo.restart_interval = l.restart;
  cinfo.optimize_coding = l.optimise ? TRUE : FALSE;
  if (l.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row =
        const_cast<JSAMPROW>(&rows[size_t(cinfo.next_scanline) * size_t(l.width) * size_t(l.components)]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  return compressor.finish();
}

}  // namespace kmo::test
