/*
 * Parses the headers of a lossless JPEG held in memory and decodes its scan into rows of three
 * values per pixel. Construction runs the header parse, which records its outcome in the state
 * and, on reaching a usable scan header, builds the Huffman tables and notes where the coded data
 * start. Decoding refuses to run unless that state is ready and the caller's dimensions match the
 * frame.
 */
#include "rawlib/decoders/ljpeg_decompressor.h"

#include "rawlib/decoders/jpeg_markers.h"

Corvid_LjpegDecompressor::Corvid_LjpegDecompressor(unsigned char* data, unsigned size)
    : Corvid_LjpegDecompressor(data, size, false, false) {}

Corvid_LjpegDecompressor::Corvid_LjpegDecompressor(unsigned char* data, unsigned size, bool skip_after_16,
                                                   bool match_by_index)
    : ByteStreamBE(data, size) {
  state = kStarting;
  initialize(skip_after_16, match_by_index);
}

// 0xFF doubles as the "no marker" result. Without skip the marker must sit at the current
// position, and a failed attempt still consumes a byte.
unsigned char Corvid_LjpegDecompressor::next_marker(bool skip) {
  if (!skip) {
    if (get_u8() != 0xFF) return 0xFF;
    return get_u8();
  }
  if (!skip_to_marker()) return 0xFF;
  return get_u8();
}

void Corvid_LjpegDecompressor::initialize(bool skip_after_16, bool match_by_index) {
  sof.match_by_index = match_by_index;
  if (get_u8() != 0xFF || get_u8() != 0xD8) {
    state = kNoStartOfImage;
    return;
  }
  if (remaining() < 2) {
    state = kNoScan;
    return;
  }
  // Definitions gather here across segments, a later one replacing an earlier one of the same
  // number, and become decoding tables once the scan header is read.
  bool present[4] = {};
  unsigned bits[4][17] = {};
  unsigned huffval[4][256] = {};
  for (;;) {
    if (!skip_to_marker()) {
      state = kNoScan;
      return;
    }
    switch (get_u8()) {
      case corvid_jpeg::kLosslessFrame:
        if (!sof.parse_sof(*this)) {
          state = kBadFrame;
          return;
        }
        if (sof.precision < 12 || sof.precision > 16) {
          state = kBadPrecision;
          return;
        }
        break;
      case corvid_jpeg::kHuffmanTables:
        if (!parse_dht(present, bits, huffval)) {
          state = kBadHuffman;
          return;
        }
        break;
      case corvid_jpeg::kEndOfImage:
        state = kNoScan;
        return;
      case corvid_jpeg::kQuantTables:
        state = kQuantisation;
        return;
      case corvid_jpeg::kStartOfScan: {
        if (!sof.parse_sos(*this, &point_transform)) {
          state = kBadScan;
          return;
        }
        tables.assign(4, HuffTable());
        for (int t = 0; t < 4; t++)
          if (present[t]) tables[t].initval(bits[t], huffval[t], skip_after_16);
        scan_start = pos;
        state = kReady;
        return;
      }
      default:
        break;  // other segments are skipped
    }
  }
}

bool Corvid_LjpegDecompressor::parse_dht(bool* present, unsigned (*bits)[17], unsigned (*huffval)[256]) {
  const unsigned length = get_u16();
  if (length < 2) return false;
  unsigned left = length - 2;
  while (left) {
    const unsigned t = get_u8();
    if (t > 3) return false;  // class 0, tables 0 to 3 only
    unsigned sum = 0;
    bits[t][0] = 0;
    for (int k = 1; k <= 16; k++) sum += bits[t][k] = get_u8();
    // Checked before the values are read: sixteen counts can add up to 4080, which would overrun
    // the 256 entries, and a sum beyond the segment would wrap the unsigned left.
    if (sum > 256 || sum + 17 > left) return false;
    for (unsigned k = 0; k < sum; k++) huffval[t][k] = get_u8();
    present[t] = true;
    left -= sum + 17;
  }
  return true;
}

bool Corvid_LjpegDecompressor::decode_ready(const std::vector<uint16_t>& out, int width3, int height,
                                            int* initial) const {
  if (state != kReady || sof.components.size() < 3 || tables.size() != 4) return false;
  if (width3 <= 0 || height <= 0 || (unsigned)width3 != 3 * sof.line_width || (unsigned)height != sof.lines ||
      width3 % 6 || height % 2 || out.size() < (size_t)width3 * height)
    return false;
  for (int c = 0; c < 3; c++)
    if (!table_of(c).ready) return false;
  // The first predictor is half the sample range: precision 14 with no point transform gives 1 <<
  // 13 = 8192.
  const int shift = (int)sof.precision - point_transform - 1;
  if (shift < 0 || shift > 15) return false;
  *initial = 1 << shift;
  return true;
}

bool Corvid_LjpegDecompressor::decode_ljpeg_422(std::vector<uint16_t>& out, int width3, int height) {
  int initial;
  if (!decode_ready(out, width3, height, &initial)) return false;
  ljpeg_bits pump(corvid_bits::byte_span(data + scan_start, size - scan_start));
  const HuffTable &ty = table_of(0), &tcb = table_of(1), &tcr = table_of(2);
  for (int row = 0; row < height; row++) {
    uint16_t* line = &out[(size_t)row * width3];
    for (int blk = 0; blk < width3 / 6; blk++) {
      // Separate declarators are evaluated in order, which keeps the reads in stream order; as
      // arguments of one call they could be reordered.
      const int dy0 = ty.decode(pump), dy1 = ty.decode(pump);
      const int dcb = tcb.decode(pump), dcr = tcr.decode(pump);
      int py = initial, pcb = initial, pcr = initial;
      if (blk) {
        // Predicts from the second pixel of the block before: block 1 reads values 3, 4 and 5.
        py = line[6 * blk - 3];
        pcb = line[6 * blk - 2];
        pcr = line[6 * blk - 1];
      } else if (row) {
        const uint16_t* above = line - width3;
        py = above[0];
        pcb = above[1];
        pcr = above[2];
      }
      // Sums wrap to 16 bits, so 65535 plus a difference of 2 stores 1.
      const uint16_t y0 = (uint16_t)(py + dy0), y1 = (uint16_t)(y0 + dy1);
      const uint16_t cb = (uint16_t)(pcb + dcb), cr = (uint16_t)(pcr + dcr);
      uint16_t* p = line + 6 * blk;
      p[0] = y0, p[1] = cb, p[2] = cr, p[3] = y1, p[4] = cb, p[5] = cr;
    }
  }
  // Exhausted data still return true, so callers must check this flag too.
  data_ran_out = pump.over_read();
  return true;
}
