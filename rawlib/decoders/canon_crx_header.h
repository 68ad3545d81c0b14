#pragma once
// The CRX image header of one CR3 track ("CMP1" payload) and the sample
// tables the container parser collects for it. The CRX decoder reads the
// header fields; the container parser owns the tables (tracked memory,
// released by parseCR3_Free).
#include <cstdint>

enum { CORVID_CRX_TRACKS = 16 };

struct crx_data_header_t {
  // From the "CMP1" payload (Corvid::crxParseImageHeader).
  int32_t version;  // 0x100 or 0x200
  int32_t width, height;
  int32_t tile_width, tile_height;
  int32_t bits_per_sample;
  int32_t plane_count;  // 1 or 4
  int32_t cfa_layout;   // 0..3
  int32_t encoding_type;  // 0, 1 or 3
  int32_t level_count;    // 0..3
  int32_t has_tile_columns, has_tile_rows;
  int32_t header_block_size;
  int32_t median_bits;

  // From the container (Corvid::parseCR3 and the frame selection).
  uint32_t sample_size;    // bytes of the selected sample
  int64_t sample_offset;   // file position of the selected sample
  uint32_t media_type;     // 0 none, 1 CRX raw, 2 JPEG, 3 timed metadata
  uint32_t* sample_to_chunk;  // triplets: first chunk, samples per chunk, description
  uint32_t sample_to_chunk_count;
  uint32_t sample_count;
  uint32_t uniform_sample_size;  // 0: sizes in sample_sizes
  uint32_t* sample_sizes;
  uint32_t chunk_count;
  int64_t* chunk_offsets;
  char sample_entry[5];  // type of the sample description ("CRAW", "CTMD", ...)
};

// Whether the CRX codec can decode a track with this header: a known
// version, a header block, a bit depth its encoding type can carry, and a
// plane and tile layout it handles. The container parser's track check and
// the codec taken on its own (crxDecodeSample) both ask it.
bool crx_header_usable(const crx_data_header_t& h);
