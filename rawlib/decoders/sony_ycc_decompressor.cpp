/*
 * Turns a tile's Huffman-coded differences into rows of three 16-bit samples per pixel, the chroma
 * of a 4:2:0 block being repeated over its four pixels. The first component's sampling selects the
 * block order. In the 4:2:0 path the predictors are read back from samples already written to the
 * output, so blocks must be decoded left to right and top to bottom. Data that ends early still
 * returns true; the caller has to look at data_ran_out.
 */
#include "rawlib/decoders/sony_ycc_decompressor.h"

bool Corvid_SonyYCC_Decompressor::decode_sony(std::vector<uint16_t>& out, int width3, int height) {
  if (sof.components.empty() || sof.components[0].h_samp != 2) return false;
  if (sof.components[0].v_samp == 1) return decode_ljpeg_422(out, width3, height);
  if (sof.components[0].v_samp == 2) return decode_sony_ljpeg_420(out, width3, height);
  return false;
}

bool Corvid_SonyYCC_Decompressor::decode_sony_ljpeg_420(std::vector<uint16_t>& out, int width3, int height) {
  int initial;
  if (!decode_ready(out, width3, height, &initial)) return false;
  ljpeg_bits pump(corvid_bits::byte_span(data + scan_start, size - scan_start));
  const HuffTable &ty = table_of(0), &tcb = table_of(1), &tcr = table_of(2);
  for (int row = 0; row < height; row += 2) {
    uint16_t* top = &out[(size_t)row * width3];
    uint16_t* bottom = top + width3;
    for (int blk = 0; blk < width3 / 6; blk++) {
      const int d00 = ty.decode(pump), d01 = ty.decode(pump);
      const int d10 = ty.decode(pump), d11 = ty.decode(pump);
      const int dcb = tcb.decode(pump), dcr = tcr.decode(pump);
      // -1 marks a missing left block; it cannot be mistaken for a sample, as those are 16-bit and
      // unsigned.
      int py = initial, pcb = initial, pcr = initial, pleft1 = -1;
      if (blk) {
        py = top[6 * blk - 3];
        pleft1 = bottom[6 * blk - 3];
        pcb = top[6 * blk - 2];
        pcr = top[6 * blk - 1];
      } else if (row) {
        const uint16_t* above = top - 2 * width3;  // first block of the previous pair
        py = above[0];
        pcb = above[1];
        pcr = above[2];
      }
      // The casts make sums wrap modulo 65536, so 65535 + 3 gives 2.
      const uint16_t y00 = (uint16_t)(py + d00), y01 = (uint16_t)(y00 + d01);
      // The lower luma row continues from the left block's lower right sample; the first block of
      // a row has none and starts from its own Y00.
      const uint16_t y10 = (uint16_t)((pleft1 < 0 ? y00 : pleft1) + d10);
      const uint16_t y11 = (uint16_t)(y10 + d11);
      const uint16_t cb = (uint16_t)(pcb + dcb), cr = (uint16_t)(pcr + dcr);
      uint16_t* p = top + 6 * blk;
      uint16_t* q = bottom + 6 * blk;
      p[0] = y00, p[1] = cb, p[2] = cr, p[3] = y01, p[4] = cb, p[5] = cr;
      q[0] = y10, q[1] = cb, q[2] = cr, q[3] = y11, q[4] = cb, q[5] = cr;
    }
  }
  data_ran_out = pump.over_read();
  return true;
}
