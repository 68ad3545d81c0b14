// The "Pano" block of DNG private data: a compact directory of the camera's
// own tags, read into memory; white-balance presets come from tags 19 and
// 39 and the multishot value from tag 0x0121. Every read is checked against
// the block's length, and the caller's byte order survives the call.
#include <cstdint>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/makernote_tags.h"
#include "rawlib/makernotes/byte_order_guard.h"

namespace {

constexpr unsigned kMinBlock = 5;
constexpr unsigned kMaxBlock = 10239999;
constexpr unsigned kMaxEntries = 1000;
constexpr uint64_t kMaxValueSize = 10240001;
constexpr unsigned kMaxRecords = 256;

struct pano_block_t {
  const unsigned char* data;
  uint64_t size;
  short order;  // the block's own order, for values
  unsigned be16(uint64_t at) const { return corvid_sget2_static(0x4D4D, data + at); }
  unsigned be32(uint64_t at) const { return corvid_sget4_static(0x4D4D, data + at); }
  unsigned v16(uint64_t at) const { return corvid_sget2_static(order, data + at); }
  unsigned v32(uint64_t at) const { return corvid_sget4_static(order, data + at); }
};

// Records of tag 19 (index, R, B) or 39 (index, R, G, B) from e + 10 on;
// false when a record does not fit in the block (the walk stops).
bool pano_presets(const pano_block_t& b, uint64_t e, unsigned records, bool with_green,
                  int (&wb)[256][4]) {
  const uint64_t step = with_green ? 8 : 6;
  for (uint64_t q = e + 10, i = 0; i < records; i++, q += step) {
    if (q + step > b.size) return false;
    const unsigned index = b.v16(q);
    if (index > 255) continue;
    const int r = (int)b.v16(q + 2);
    const int g = with_green ? (int)b.v16(q + 4) : 256;
    const int blue = (int)b.v16(q + (with_green ? 6 : 4));
    wb[index][0] = r;
    wb[index][1] = g;
    wb[index][2] = blue;
    wb[index][3] = g;
  }
  return true;
}

}  // namespace

void Corvid::parseAdobePanoMakernote() {
  corvid_byte_order_guard keep(unpacker_data.byte_order);
  unpacker_data.byte_order = 0x4D4D;
  const unsigned length = get4();
  if (length < kMinBlock || length > kMaxBlock) return;
  corvid_block<unsigned char> block;
  try {
    block = corvid_block<unsigned char>(*this, length + 1024);
  } catch (Corvid_exceptions) {
    return;
  }
  unsigned char* buffer = block.get();
  const int got = internal_data.input->read(buffer, 1, length);
  // Only the bytes that were there are walked.
  pano_block_t b{buffer, got > 0 ? (uint64_t)got : 0, 0x4D4D};
  if (b.size < 4) return;
  const unsigned mark = b.be16(0), count = b.be16(2);
  if (count > kMaxEntries || (mark != 0x4949 && mark != 0x4D4D)) return;
  b.order = (short)mark;
  int(&wb)[256][4] = imgdata.color.wb_presets;
  bool compact = false;
  uint64_t e = 4;
  for (unsigned i = 0; i < count; i++) {
    if (e + 8 > b.size) return;
    const unsigned tag = b.be16(e), type = b.be16(e + 2), n = b.be32(e + 4);
    if (compact && n == 0) {
      e += 8;
      continue;
    }
    const uint64_t size = (uint64_t)n * tagtype_dataunit_bytes[type >= 19 ? 0 : type];
    if (size >= kMaxValueSize) return;
    const uint64_t V = e + 8;
    switch (tag) {
      case 2:
        if (e + 12 > b.size) return;
        if (b.v16(e + 10)) {
          compact = true;
          e += 10;
        } else {
          e += 12;
        }
        break;
      case 19:
      case 39: {
        if (e + 10 > b.size) return;
        const unsigned records = b.v16(V);
        if (records > kMaxRecords) return;
        if (!pano_presets(b, e, records, tag == 39, wb)) return;
        e += 10 + (uint64_t)records * (tag == 39 ? 8 : 6);
        break;
      }
      case pano_tag::kMultishot:
        if (e + 12 > b.size) return;
        imgdata.makernotes.panasonic.multishot = b.v32(V);
        e += 12;
        break;
      default:
        if (size >= 5)
          e += 8 + size;
        else
          e += compact && size <= 2 ? 10 : 12;
        break;
    }
  }
}
