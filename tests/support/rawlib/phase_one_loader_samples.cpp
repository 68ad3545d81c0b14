/*
 * Lays out small medium-format files in memory and records in each setup where their parts lie.
 * The prepare functions later copy those numbers into the fields the loaders read, so an offset
 * must be noted at the moment its part is written. In these samples bit 0 of options is set
 * exactly where the sink is little-endian.
 */
#include "tests/support/rawlib/phase_one_loader_samples.h"

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/phase_one_writers.h"

namespace kmo::test {

// slices[1] goes to two fields because the plain format reads it as the key offset and the S
// format as the strip table's offset.
void phase_one_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>&) {
  corvid_phase_one_data_t& ph1 = c.imgdata.color.phase_one_data;
  ph1.format = s.slices[0];
  ph1.key_off = s.slices[1];
  ph1.black_col = s.slices[2];
  c.unpacker_data.strip_table_offset = s.slices[1];
  c.unpacker_data.data_size = s.strip_step;
}

long long phase_one_s_data_offset(const LoaderSetup& s) { return s.stored_row_bytes; }

void medium_format_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>&) {
  c.unpacker_data.raw_samples = s.slices[0];
  c.unpacker_data.tile_length = s.slices[1];
  c.imgdata.options.shot_select = s.rows_per_strip;
}

namespace {

LoaderSetup medium(uint8_t index, uint16_t w, uint8_t h) {
  LoaderSetup s;
  s.loader = index;
  s.raw_width = w;
  s.raw_height = h;
  return s;
}

void words(ByteSink& out, const std::vector<uint16_t>& v) {
  for (uint16_t x : v) out.u16(x);
}

}  // namespace

void add_phase_one_samples(std::vector<LoaderSample>& out, uint8_t& i) {
  {  // plain words scrambled by format 1, the keys and a column black table after them
    const uint16_t w = 10;
    const uint8_t h = 4;
    LoaderSetup s = medium(i++, w, h);
    s.options = 1;
    s.slices[0] = 1;
    ByteSink file(true);
    words(file, p1_scramble(values((size_t)w * h, 16, 80), 1, 0x1234, 0xBEEF));
    // The 40 words take 80 bytes, so the keys lie at 80 and the black table at 84.
    s.slices[1] = (uint16_t)file.size();
    file.u16(0x1234);
    file.u16(0xBEEF);
    s.slices[2] = (uint16_t)file.size();
    // Each row gets two entries of opposite sign, such as 0x0001 and 0xFFFF for row 0.
    for (int r = 0; r < h; r++) file.u16((uint16_t)(r + 1)), file.u16((uint16_t)-(r + 1));
    out.push_back({s, file.bytes});
  }
  {  // compressed, the row table first; one row wider than its groups of eight
    // 21 columns make two groups of eight and five left over, which the encoder stores as 16-bit
    // literals.
    const uint16_t w = 21;
    const uint8_t h = 4;
    LoaderSetup s = medium(i++, w, h);
    s.options = 1;
    s.slices[0] = 1;
    const P1Compressed enc = p1_encode_c(values((size_t)w * h, 16, 81), w, h, true);
    ByteSink file(true);
    // The encoder's offsets count from its own data, so the 16 bytes of the row table in front are
    // added.
    for (uint32_t o : enc.row_offsets) file.u32(o + 4 * h);
    file.bytes.insert(file.bytes.end(), enc.data.begin(), enc.data.end());
    out.push_back({s, file.bytes});
  }
  {  // S format: the strip table at 4, the rows from 32 in reverse order
    const uint16_t w = 19;
    const uint8_t h = 3;
    LoaderSetup s = medium(i++, w, h);
    s.slices[0] = 6;
    s.slices[1] = 4;
    s.stored_row_bytes = 32;
    const std::vector<uint16_t> v = values((size_t)w * h, 14, 82);
    std::vector<uint32_t> offset(h);
    std::vector<uint8_t> data;
    // Writing the last row first gives row 2 offset 0 and row 0 the largest one, so a loader that
    // ignored the table would return the rows in the wrong order.
    for (int r = h - 1; r >= 0; r--) {
      offset[r] = (uint32_t)data.size();
      const std::vector<uint8_t> row =
          p1_encode_s_row(std::vector<uint16_t>(v.begin() + r * w, v.begin() + (r + 1) * w));
      data.insert(data.end(), row.begin(), row.end());
    }
    // The strip table is big-endian although the row words behind it are little-endian. It fills
    // bytes 4 to 15, and padding leads up to the rows at 32, from where its offsets count.
    ByteSink file(false);
    file.pad_to(4);
    for (uint32_t o : offset) file.u32(o);
    file.pad_to(32);
    file.bytes.insert(file.bytes.end(), data.begin(), data.end());
    s.strip_step = (uint16_t)data.size();
    out.push_back({s, file.bytes});
  }
  {  // Hasselblad coding, one sample
    const uint16_t w = 12;
    const uint8_t h = 5;
    LoaderSetup s = medium(i++, w, h);
    s.slices[0] = 1;
    out.push_back({s, hasselblad_encode(values((size_t)w * h, 14, 83), w, h, 1, 11)});
  }
  {  // blue-first triples, big-endian
    LoaderSetup s = medium(i++, 6, 4);
    s.options = 2;
    ByteSink file(false);
    words(file, values(6 * 4 * 3, 16, 84));
    out.push_back({s, file.bytes});
  }
  {  // RGB triples, little-endian
    LoaderSetup s = medium(i++, 6, 4);
    s.options = 1 | 2;
    ByteSink file(true);
    words(file, values(6 * 4 * 3, 16, 85));
    out.push_back({s, file.bytes});
  }
  {  // Leaf: three planes in strips of two rows, full colour
    const uint16_t w = 6;
    const uint8_t h = 4;
    LoaderSetup s = medium(i++, w, h);
    s.options = 2;
    s.slices[0] = 3;
    s.slices[1] = 2;
    // Three planes of four rows make six strips. Their table takes 24 bytes and each strip holds 2
    // x 6 values, also 24 bytes, so the offsets run 24, 48 and so on to 144.
    const int strips = 3 * h / 2;
    ByteSink file(false);
    for (int k = 0; k < strips; k++) file.u32((uint32_t)(4 * strips + k * 2 * w * 2));
    words(file, values((size_t)3 * w * h, 16, 86));
    out.push_back({s, file.bytes});
  }
  {  // Sinar: four shots, their offsets first
    const uint16_t w = 6;
    const uint8_t h = 4;
    LoaderSetup s = medium(i++, w, h);
    s.options = 2;
    ByteSink file(false);
    // Four 4-byte offsets come first and one shot takes 48 bytes, so the shots start at 16, 64,
    // 112 and 160.
    for (int k = 0; k < 4; k++) file.u32((uint32_t)(16 + k * w * h * 2));
    words(file, values((size_t)4 * w * h, 16, 87));
    out.push_back({s, file.bytes});
  }
  {  // DBP: eight bands of two columns
    // Sixteen columns are eight bands of two, stored as 48 words without any table.
    LoaderSetup s = medium(i++, 16, 3);
    ByteSink file(false);
    words(file, values(16 * 3, 16, 88));
    out.push_back({s, file.bytes});
  }
}

}  // namespace kmo::test
