#include "decode/jpeg_huffman_table.h"

#include <cstring>

namespace kmo_jpeg {

bool buildHuffmanTable(const JHUFF_TBL& h, bool dc, HuffmanTable& t) {
  int count = 0;
  for (int l = 1; l <= 16; ++l) count += h.bits[l];
  if (count > 256) return false;
  int first = 0, last = 0;
  for (int l = 1; l <= 16; ++l)
    if (h.bits[l]) {
      if (!first) first = l;
      last = l;
    }
  if (!first) return false;
  uint16_t codes[256];
  uint8_t lengths[256];
  int32_t code = 0;
  int p = 0;
  for (int l = first; l <= last; ++l) {
    for (int i = 0; i < h.bits[l]; ++i, ++p) {
      codes[p] = uint16_t(code++);
      lengths[p] = uint8_t(l);
    }
    if (code >= (int32_t(1) << l)) return false;
    code <<= 1;
  }
  // Every value entry, and every walk entry of an AC table, is written
  // below; fast entries only for the codes.
  memset(t.fast, 0, sizeof t.fast);
  p = 0;
  uint32_t next = 0;
  for (int l = 1; l <= 16; ++l) {
    t.valoffset[l] = 0;
    next += h.bits[l];
    t.end[l] = next << (16 - l);
    next <<= 1;
    if (!h.bits[l]) continue;
    t.valoffset[l] = p - codes[p];
    p += h.bits[l];
  }
  for (int i = 0; i < count; ++i) {
    t.symbols[i] = h.huffval[i];
    if (dc && h.huffval[i] > 15) return false;
    if (lengths[i] > kFastBits) continue;
    const int shift = kFastBits - lengths[i];
    for (int j = 0; j < (1 << shift); ++j)
      t.fast[(codes[i] << shift) | j] = uint16_t((lengths[i] << 8) | h.huffval[i]);
  }
  if (dc) {
    // DC codes whose extra bits fit in kFastBits too: bits used and the
    // difference in the top 16 bits.
    for (int bits = 0; bits < (1 << kFastBits); ++bits) {
      const uint16_t e = t.fast[bits];
      const int length = e >> 8, s = e & 15;
      if (!e || length + s > kFastBits) {
        t.value[bits] = 0;
        continue;
      }
      const int diff = s ? extendBits(uint64_t(bits) << (64 - kFastBits + length), s) : 0;
      t.value[bits] = uint32_t(length + s) | uint32_t(uint16_t(int16_t(diff))) << 16;
    }
    return true;
  }
  for (int bits = 0; bits < (1 << kFastBits); ++bits) {
    const uint16_t e = t.fast[bits];
    const int length = e >> 8, r = (e >> 4) & 15, s = e & 15;
    if (!e) {
      t.value[bits] = 0;
    } else if (length + s > kFastBits) {
      t.value[bits] = uint32_t(length) | 16u | uint32_t(r) << 5 | uint32_t(r + 1) << 9 | uint32_t(s) << 16;
    } else {
      int value = 0, advance = 64;
      if (s) {
        value = extendBits(uint64_t(bits) << (64 - kFastBits + length), s);
        advance = r + 1;
      } else if (r == 15) {
        advance = 16;
      }
      t.value[bits] = uint32_t(length + s) | uint32_t(r) << 5 | uint32_t(advance) << 9 |
                      uint32_t(uint16_t(int16_t(value))) << 16;
    }
  }
  // Walks: the codes that start within the next kFastBits bits, up to the
  // one that ends the block or whose extra bits pass those bits. The
  // advance of a walk that ends the block has 64 added, so that one test of
  // the position finds both ends; bits where not even one code fits hold an
  // advance before the last code that no position takes.
  constexpr int kMask = (1 << kFastBits) - 1;
  for (int bits = 0; bits < (1 << kFastBits); ++bits) {
    int used = 0, advance = 0, before = 0, n = 0;
    bool end = false;
    while (used < kFastBits) {
      const uint16_t e = t.fast[(bits << used) & kMask];
      if (!e) break;
      const int length = e >> 8, r = (e >> 4) & 15, s = e & 15;
      if (length > kFastBits - used) break;
      ++n;
      before = advance;
      if (s == 0 && r != 15) {
        used += length;
        end = true;
        break;
      }
      used += length + s;
      advance += s ? r + 1 : 16;
      if (used > kFastBits || advance >= 64) break;
    }
    t.walk[bits] = n ? uint32_t(used) | uint32_t(advance + (end ? 64 : 0)) << 8 | uint32_t(before) << 24
                     : uint32_t(kNoWalk) << 24;
  }
  return true;
}

int componentTable(const jpeg_decompress_struct& cinfo, const jpeg_component_info& info, bool ac,
                   int built[2][NUM_HUFF_TBLS], std::vector<HuffmanTable>& tables) {
  const int no = ac ? info.ac_tbl_no : info.dc_tbl_no;
  if (no < 0 || no >= NUM_HUFF_TBLS) return -1;
  if (built[ac][no] >= 0) return built[ac][no];
  const JHUFF_TBL* source = ac ? cinfo.ac_huff_tbl_ptrs[no] : cinfo.dc_huff_tbl_ptrs[no];
  if (!source) return -1;
  tables.emplace_back();
  if (!buildHuffmanTable(*source, !ac, tables.back())) {
    tables.pop_back();
    return -1;
  }
  built[ac][no] = int(tables.size()) - 1;
  return built[ac][no];
}

}  // namespace kmo_jpeg
