// The CRX image header ("CMP1" payload of a CR3 track).
#include <cstring>

#include "rawlib/core/corvid_class.h"

namespace {

// Big-endian: the bytes 01 00 give 0x100.
unsigned be16(const unsigned char* p) { return (unsigned)p[0] << 8 | p[1]; }
unsigned be32(const unsigned char* p) { return be16(p) << 16 | be16(p + 2); }

bool even(int v) { return !(v & 1); }

}  // namespace

bool crx_header_usable(const crx_data_header_t& h) {
  // A zero header block size is refused even when the version is known.
  if ((h.version != 0x100 && h.version != 0x200) || !h.header_block_size) return false;
  // Samples are offset and clamped by 1 << (bits - 1): no bit at all cannot
  // be decoded.
  const bool depth_ok = h.bits_per_sample >= 1 &&
                        (((h.encoding_type == 0 || h.encoding_type == 3) && h.bits_per_sample <= 14) ||
                         (h.encoding_type == 1 && h.bits_per_sample <= 15));
  if (!depth_ok) return false;
  // The colour-difference conversion of type 3 scales by 1 << (median bits
  // - 1) and clamps to 16-bit output.
  if (h.encoding_type == 3 && (h.median_bits < 1 || h.median_bits > 16)) return false;
  // With four planes, odd image or tile sizes and 8-bit samples are refused, while the
  // single-plane layout below demands exactly 8 bits.
  if (h.plane_count == 4)
    return h.tile_width <= h.width && h.tile_height <= h.height && h.bits_per_sample != 8 &&
           even(h.width) && even(h.height) && even(h.tile_width) && even(h.tile_height) &&
           h.cfa_layout <= 3 && h.level_count <= 3;
  if (h.plane_count == 1)
    return h.level_count <= 3 && h.tile_width <= h.width && h.tile_height <= h.height &&
           h.bits_per_sample == 8 && h.encoding_type == 0 && h.cfa_layout == 0;
  return false;
}

// Fills the track's header entry before judging it, so a header that is refused as unusable still
// leaves its fields in crx_header. The 32-byte minimum covers the last fixed field, bytes 28 to
// 31.
int Corvid::crxParseImageHeader(unsigned char* cmp1TagData, int nTrack, long long size) {
  if (!cmp1TagData || nTrack < 0 || nTrack >= CORVID_CRX_TRACKS || size < 32) return -1;
  const unsigned char* p = cmp1TagData;
  crx_data_header_t& h = crx_header[nTrack];
  h.version = (int32_t)be16(p + 4);
  h.width = (int32_t)be32(p + 8);
  h.height = (int32_t)be32(p + 12);
  h.tile_width = (int32_t)be32(p + 16);
  h.tile_height = (int32_t)be32(p + 20);
  h.bits_per_sample = p[24];
  // Bytes 25 and 26 each pack two values, high nibble first: 0x41 here gives plane count 4 and CFA
  // layout 1.
  h.plane_count = p[25] >> 4;
  h.cfa_layout = p[25] & 0xF;
  h.encoding_type = p[26] >> 4;
  h.level_count = p[26] & 0xF;
  h.has_tile_columns = p[27] >> 7 & 1;
  h.has_tile_rows = p[27] >> 6 & 1;
  h.header_block_size = (int32_t)be32(p + 28);
  h.median_bits = h.bits_per_sample;
  // Each size test comes before the byte it protects: 57 bytes for p[56], 85 for p[84]. If a flag
  // or byte is absent, the sample depth stays as median bits.
  if (h.plane_count == 4 && size >= 57 && (p[32] & 0x80) && size >= 85 && (p[56] & 0x40))
    h.median_bits = p[84];
  return crx_header_usable(h) ? 0 : -1;
}
