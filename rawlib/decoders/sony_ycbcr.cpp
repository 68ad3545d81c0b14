// The Sony YCbCr loader: tiles of chroma-subsampled lossless JPEG, each read
// into memory and decoded by the memory-block decompressor, written into the
// four-colour image as RGB or as YCbCr.
#include <algorithm>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/sony_ycc_decompressor.h"

namespace {

constexpr long long kMaxTiles = 1024;
constexpr float kChromaMid = 16383.f;
constexpr int kChromaOffset = 8192;

// Both ends are tested before the cast, because converting a float outside the target's range is
// undefined in C++. The fraction is cut off, not rounded: 300.9 gives 300.
unsigned short clamp16(float v) {
  if (!(v > 0.f)) return 0;  // NaN too
  if (v >= 65535.f) return 65535;
  return (unsigned short)v;
}

}  // namespace

// The caller must have allocated the image, since this only writes into it. All tile positions and
// sizes are read and checked against the file before the first tile is decoded, so a truncated
// file fails before any pixel changes.
void Corvid::sony_ycbcr_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const long long tw = unpacker_data.tile_width, tl = unpacker_data.tile_length;
  const long long raw_width = S.raw_width, raw_height = S.raw_height;
  if (!imgdata.image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Sony YCbCr: no output buffer");
  if (tw <= 0 || tw > raw_width || tl <= 0 || tl > raw_height)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Sony YCbCr: tile size %lldx%lld for a %lldx%lld image", tw, tl,
                raw_width, raw_height);
  // Rounded up, so a partial tile at the right or bottom edge counts: a width of 7000 with tiles
  // of 512 gives 7511 / 512 = 14 across.
  const long long across = (raw_width + tw - 1) / tw, down = (raw_height + tl - 1) / tl;
  const long long tiles = across * down;
  if (tiles < 1 || tiles > kMaxTiles)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Sony YCbCr: %lld tiles", tiles);

  Corvid_abstract_datastream* in = internal_data.input;
  std::vector<unsigned> offsets((size_t)tiles), counts((size_t)tiles);
  in->seek(unpacker_data.data_offset, SEEK_SET);
  for (unsigned& o : offsets) o = get4();
  // Despite its name, data_size serves here as the file position of the table of byte counts, not
  // as a length.
  in->seek(unpacker_data.data_size, SEEK_SET);
  for (unsigned& c : counts) c = get4();
  const long long file_size = in->size();
  unsigned largest = 0;
  for (long long t = 0; t < tiles; t++) {
    // A tile reaching past the end of the file: the file was cut short.
    if ((long long)offsets[t] + counts[t] > file_size)
      corvid_fail(CORVID_EXC_END_OF_DATA, offsets[t],
                  "Sony YCbCr tile %lld: %u bytes past the end of the file", t, counts[t]);
    largest = std::max(largest, counts[t]);
  }

  // One buffer serves all tiles, so it takes the largest count; the extra byte keeps it non-empty
  // when all counts are zero.
  std::vector<unsigned char> bytes((size_t)largest + 1);
  std::vector<uint16_t> tile;
  const unsigned specials = imgdata.options.specials;
  // Bit 0x80 has an effect only together with 0x40.
  const bool ycc = specials & 0x40, sparse_chroma = ycc && (specials & 0x80);
  for (long long t = 0; t < tiles; t++) {
    checkCancel();
    in->seek(offsets[t], SEEK_SET);
    if (in->read(bytes.data(), 1, counts[t]) < (int)counts[t])
      corvid_fail(CORVID_EXC_END_OF_DATA, offsets[t], "Sony YCbCr tile %lld: cut short", t);
    // Copied out of the try block because the decompressor is gone by the time the pixels are
    // written.
    int h_samp = 0, v_samp = 0;
    bool ran_out = false;
    // The decompressor's own errors become the library's corrupt-data kind.
    try {
      Corvid_SonyYCC_Decompressor d(bytes.data(), counts[t]);
      if (d.sof.component_count != 3 || d.state != Corvid_LjpegDecompressor::kReady)
        corvid_fail(CORVID_EXC_CORRUPT_DATA, offsets[t], "Sony YCbCr tile %lld: not a 3-component frame", t);
      const size_t need = (size_t)tw * 3 * tl;
      if (tile.size() < need) tile.resize(need, 0);
      if (!d.decode_sony(tile, (int)(3 * tw), (int)tl))
        corvid_fail(CORVID_EXC_CORRUPT_DATA, offsets[t], "Sony YCbCr tile %lld: frame cannot be decoded", t);
      h_samp = d.sof.components[0].h_samp;
      v_samp = d.sof.components[0].v_samp;
      ran_out = d.data_ran_out;
    } catch (ByteStreamBE::Exceptions) {
      corvid_fail(CORVID_EXC_CORRUPT_DATA, offsets[t], "Sony YCbCr tile %lld: frame reads past its data", t);
    }
    if (ran_out) derrorf(offsets[t], "Sony YCbCr tile %lld: data end inside the tile", t);

    // Tiles are numbered row by row. With 14 across and tiles of 512 x 512, tile 30 starts at row
    // 30 / 14 * 512 = 1024 and column 30 % 14 * 512 = 1024.
    const long long row0 = t / across * tl, col0 = t % across * tw;
    // Edge tiles may overhang the image; the second half of each condition drops the surplus
    // samples.
    for (long long r = 0; r < tl && row0 + r < raw_height; r++)
      for (long long c = 0; c < tw && col0 + c < raw_width; c++) {
        const uint16_t* v = &tile[(size_t)(r * tw + c) * 3];
        unsigned short* px = imgdata.image[(row0 + r) * raw_width + col0 + c];
        if (!ycc) {
          const float y = v[0], cb = v[1] - kChromaMid, cr = v[2] - kChromaMid;
          px[0] = clamp16(y + 1.402f * cr);
          px[1] = clamp16(y - 0.34414f * cb - 0.71414f * cr);
          px[2] = clamp16(y + 1.772f * cb);
          continue;
        }
        px[0] = v[0];
        // With 2 x 2 sampling only pixels on even rows and even columns get chroma; the others
        // keep what the image held. Neither divisor can be zero, as decode_sony succeeds only for
        // 2 x 1 or 2 x 2.
        if (sparse_chroma && ((col0 + c) % h_samp || (row0 + r) % v_samp)) continue;
        // Chroma below the offset becomes 0 instead of wrapping: 9000 gives 808, 8000 gives 0.
        px[1] = (unsigned short)std::max(0, v[1] - kChromaOffset);
        px[2] = (unsigned short)std::max(0, v[2] - kChromaOffset);
      }
  }
  corvid_colordata_t& C = imgdata.color;
  for (int i = 0; i < 6; i++) C.black_table[i] = 0;
  // Both levels must follow the flag that chose the pixel path above.
  C.maximum = ycc ? 18091 : 17536;
  C.black = ycc ? 0 : 1024;
}
