#pragma once
// A digest of what a parser leaves in a Corvid: sizes, identity, lens,
// every maker's record, shooting, colour (its curve, levels, matrices and
// presets), exposure, the thumbnail, the unpacker's state, the parsed
// directories and the tracked blocks still held. Pointers are left out;
// the maker-note blocks they hold are digested by content.
#include <cstdint>
#include <cstring>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/outcome_digest.h"

namespace kmo::test {

// The bytes the sweeps give a block value: i * 7 + 3, so that every offset
// reads otherwise.
inline std::vector<uint8_t> sweepBlock(size_t n) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = (uint8_t)(i * 7 + 3);
  return b;
}

// A fast digest of a large block (the colour data holds a curve of 64 k
// values): 8-byte words mixed in order.
inline void digestLarge(OutcomeDigest& d, const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  uint64_t h = 0x9E3779B97F4A7C15ull;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    memcpy(&w, b + i, 8);
    h = (h ^ w) * 0x100000001B3ull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ b[i]) * 0x100000001B3ull;
  d.of(h);
}

inline void digestCorvidState(OutcomeDigest& d, const Corvid& c) {
  const corvid_data_t& D = c.imgdata;
  d.of(D.sizes);
  corvid_identity_t id = D.identity;
  if (id.xmp_data) d.add(id.xmp_data, strnlen(id.xmp_data, id.xmp_length));
  id.xmp_data = nullptr;
  d.of(id);
  d.of(D.lens);
  corvid_makernote_data_t mn = D.makernotes;
  if (mn.nikon.z_block) d.add(mn.nikon.z_block, 16);
  mn.nikon.z_block = nullptr;
  for (corvid_afinfo_item_t& af : mn.common.afdata) {
    if (af.af_info_data) d.add(af.af_info_data, af.af_info_data_length);
    af.af_info_data = nullptr;
  }
  d.of(mn);
  d.of(D.shooting);
  const corvid_colordata_t& C = D.color;
  const char* cb = reinterpret_cast<const char*>(&C);
  const char* prof = reinterpret_cast<const char*>(&C.profile);
  digestLarge(d, cb, (size_t)(prof - cb));
  digestLarge(d, prof + sizeof C.profile, sizeof C - (size_t)(prof - cb) - sizeof C.profile);
  d.of(D.exposure);
  d.of(D.thumbnail.format), d.of(D.thumbnail.width), d.of(D.thumbnail.height), d.of(D.thumbnail.length);
  d.of(D.thumbnail_list);
  d.of(c.unpacker_data);
  for (int i = 0; i < c.unpacker_data.ifd_count && i < 10; ++i) {
    const tiff_ifd_t& f = c.ifds[i];
    d.of(f.width), d.of(f.height), d.of(f.bits), d.of(f.compression), d.of(f.photometric), d.of(f.flip);
    d.of(f.samples), d.of(f.offset), d.of(f.bytes), d.of(f.shutter), d.of(f.new_subfile_type);
  }
  d.of(c.tracked_allocation_count());
}

// What parsing leaves beside the public record: the profile and preview
// offsets and black levels of the internal data, the output internals and
// the rest of each parsed directory (its tiles, strip tables, pattern,
// visible area, tables and colour levels). Pointers are left out; the strip
// tables are digested by content.
inline void digestCorvidInternals(OutcomeDigest& d, const Corvid& c) {
  d.of(c.internal_data.profile_offset), d.of(c.internal_data.toffset);
  d.add(c.internal_data.pana_black, sizeof c.internal_data.pana_black);
  const corvid_internal_output_params_t& o = c.internal_output_params;
  d.of(o.mix_green), d.of(o.raw_color), d.of(o.zero_is_bad), d.of(o.shrink), d.of(o.fuji_width);
  d.of(c.imgdata.options.coolscan_nef_gamma);
  for (int i = 0; i < c.unpacker_data.ifd_count && i < 10; ++i) {
    const tiff_ifd_t& f = c.ifds[i];
    d.of(f.extra_samples), d.of(f.tile_width), d.of(f.tile_length), d.of(f.sample_format), d.of(f.predictor);
    d.of(f.rows_per_strip), d.of(f.filters), d.of(f.visible_width), d.of(f.visible_height);
    d.of(f.left_margin), d.of(f.top_margin), d.of(f.fuji_width), d.of(f.opcode2_offset);
    d.of(f.linear_table_offset), d.of(f.linear_table_length);
    d.add(f.dng_color, sizeof f.dng_color);
    d.add(&f.dng_levels, sizeof f.dng_levels);
    d.of(f.strip_offsets_count), d.of(f.strip_byte_counts_count);
    if (f.strip_offsets && f.strip_offsets_count > 0)
      d.add(f.strip_offsets, sizeof(long long) * (size_t)f.strip_offsets_count);
    if (f.strip_byte_counts && f.strip_byte_counts_count > 0)
      d.add(f.strip_byte_counts, sizeof(long long) * (size_t)f.strip_byte_counts_count);
  }
}

}  // namespace kmo::test
