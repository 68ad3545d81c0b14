/*
 * Builds synthetic raw inputs in memory and pairs each with a small setup record that tells a
 * LoaderFixture how to decode it. The record's loader byte is a position in loader_table(), and
 * loader_samples() hands out those positions from one running counter, so the sample builders have
 * to run in table order. serialise() and parse() turn a setup into a fixed block of bytes and
 * back. apply() turns a setup into fixture state: general fields first, then the DNG directory,
 * then the table entry's own prepare hook, and last the data itself.
 */
#include "tests/support/rawlib/loader_samples.h"

#include <algorithm>
#include <climits>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/crw_writer.h"
#include "tests/support/rawlib/dng_writers.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/kodak_writers.h"
#include "tests/support/rawlib/smal_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/pentax_samsung_samples.h"
#include "tests/support/rawlib/phase_one_loader_samples.h"
#include "tests/support/rawlib/nikon_samples.h"
#include "tests/support/rawlib/sony_loader_samples.h"

namespace kmo::test {

namespace {

// High byte first whatever byte order the sample uses; serialise() relies on this to match
// get16().
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back((uint8_t)(v >> 8));
  out.push_back((uint8_t)v);
}
uint16_t get16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }



// Sensor groups: high bits first in bytes, the low bits gathered after them.
std::vector<uint8_t> high_low_rows(const std::vector<uint16_t>& v, size_t per_row, int bits,
                                   size_t row_bytes) {
  // The high 8 bits of a sample take a byte of their own, which leaves 2, 4 or 6 low bits. Groups
  // are the smallest run whose low bits fill whole bytes: 2 samples in 3 bytes at 12 bits, 4 in 5
  // at 10 bits, 4 in 7 at 14 bits. per_row has to be a multiple of the group and v a multiple of
  // per_row, because the loops index whole groups unchecked.
  const int lowbits = bits - 8, per_group = bits == 12 ? 2 : 4;
  std::vector<uint8_t> out;
  for (size_t i = 0; i < v.size(); i += per_row) {
    std::vector<uint8_t> row;
    for (size_t g = 0; g < per_row; g += per_group) {
      for (int k = 0; k < per_group; k++) row.push_back((uint8_t)(v[i + g + k] >> lowbits));
      if (bits == 12) {
        // The first sample's low nibble goes into the low half: 0xABC and 0x123 give AB 12 3C.
        row.push_back((uint8_t)((v[i + g] & 15) | (v[i + g + 1] & 15) << 4));
      } else if (bits == 10) {
        uint8_t low = 0;
        // Sample k puts its two low bits at bit 2k, so the first sample sits lowest: low bits 1,
        // 2, 3, 0 give 1 + 8 + 48 = 0x39.
        for (int k = 0; k < 4; k++) low |= (uint8_t)((v[i + g + k] & 3) << (2 * k));
        row.push_back(low);
      } else {  // 14
        // Unlike the other depths, the four 6-bit remainders run from the top bit down: six bits
        // of p[0] and two of p[1], then four and four, then two of p[2] and all six of p[3].
        const uint16_t* p = &v[i + g];
        row.push_back((uint8_t)((p[0] & 63) << 2 | (p[1] >> 4 & 3)));
        row.push_back((uint8_t)((p[1] & 15) << 4 | (p[2] >> 2 & 15)));
        row.push_back((uint8_t)((p[2] & 3) << 6 | (p[3] & 63)));
      }
    }
    // Pads a row to its stored length, but would also cut one that is longer. 32 samples of 10
    // bits make 40 bytes, so a row_bytes of 48 adds 8 zero bytes.
    row.resize(row_bytes, 0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<uint8_t> be_words(const std::vector<uint16_t>& v) {
  std::vector<uint8_t> out;
  for (uint16_t x : v) put16(out, x);
  return out;
}

// Fields not set here stay zero, which apply() reads as no margins, no strips, no DNG fields and a
// maximum of 0xFFFF.
LoaderSetup mosaic(uint8_t index, uint16_t w, uint8_t h) {
  LoaderSetup s;
  s.loader = index;
  s.raw_width = w;
  s.raw_height = h;
  return s;
}

}  // namespace

namespace {

// Floats exact at 16 bits.
std::vector<float> float_values(size_t n, unsigned seed) {
  std::vector<float> v(n);
  for (size_t i = 0; i < n; i++) {
    seed = seed * 1664525u + 1013904223u;
    // The top ten bits give 0 to 1023, so values run from -25.0 to 230.75 in steps of 0.25. The
    // largest numerator, 923, fits the 11 significant bits of a half float, so no value is rounded
    // at that size.
    v[i] = (float)((int)(seed >> 22) - 100) / 4.0f;
  }
  return v;
}

// i is the shared table position, taken by reference so that the caller goes on where this
// function stops. The six blocks match the entries from lossless_dng to uncompressed_fp_dng in
// order.
void add_dng_samples(std::vector<LoaderSample>& out, uint8_t& i) {
  {  // one lossless frame, two components, no tiles
    LoaderSetup s = mosaic(i++, 32, 12);
    s.sample_bits = 12;
    s.dng = 0x80;
    LjpegParams p;
    // The frame is 16 wide with two components, which makes the 32 samples of a raw row.
    p.width = 16;
    p.height = 12;
    p.components = 2;
    p.predictor = 4;
    p.dng = true;
    out.push_back({s, encode_ljpeg(p, values(32 * 12, 12, 20))});
  }
  {  // 12-bit rows of sample pairs; the frame takes the second sample
    LoaderSetup s = mosaic(i++, 24, 8);
    s.sample_bits = 12;
    // Bit 0 gives two samples a pixel and bit 2 selects the second, so the stream holds 24 x 2
    // values a row for a raw width of 24.
    s.dng = 0x80 | 1 | 4;
    MsbBitWriter w;
    for (uint16_t x : values(24 * 2 * 8, 12, 21)) w.put(x, 12);
    w.flush(false);
    out.push_back({s, w.bytes()});
  }
  {  // 16-bit 8 x 8 tiles over 20 x 12, little-endian
    LoaderSetup s = mosaic(i++, 20, 12);
    s.sample_bits = 16;
    s.options = 1;
    s.dng_tile = 1;
    s.dng = 0x80;
    std::vector<std::vector<uint8_t>> tiles;
    // 20 x 12 needs three tiles across and two down. Tiles at the right and bottom edges are still
    // stored whole, with 64 values each, though the image covers only part of them.
    for (int t = 0; t < 6; t++) tiles.push_back(packed_rows(values(64, 16, 22 + t), 8, 16, true));
    out.push_back({s, tile_file(tiles, true)});
  }
  {  // one three-colour JPEG tile
    // One 64 x 64 tile covers the 64 x 48 image, its last 16 rows lying below the raw area.
    // dng_tile counts in units of 8, hence 8 for 64.
    LoaderSetup s = mosaic(i++, 64, 48);
    s.options = 2;
    s.dng_tile = 8;
    s.dng = 0x80 | 2;
    out.push_back({s, tile_file({encode_baseline_jpeg(64, 64, 3, 5)}, false)});
  }
  {  // Deflate, 32-bit floats, predictor 34894, one strip, integer copy
    LoaderSetup s = mosaic(i++, 16, 8);
    s.sample_bits = 32;
    s.options = 1;
    s.dng = 0x80 | 0x08 | 0x20 | 0x40;
    const std::vector<uint8_t> strip = deflate_float_tile(float_values(16 * 8, 23), 16, 8, 1, 32, 2);
    // Recording the length keeps the directory's byte count at the full strip even when a test
    // cuts the data; with 0, apply_dng() would take the size of whatever data it gets.
    s.strip_step = (uint16_t)strip.size();
    out.push_back({s, strip});
  }
  {  // plain half floats in 8 x 8 tiles over 12 x 10, big-endian
    LoaderSetup s = mosaic(i++, 12, 10);
    s.sample_bits = 16;
    s.dng_tile = 1;
    s.dng = 0x80 | 0x20;
    std::vector<std::vector<uint8_t>> tiles;
    for (int t = 0; t < 4; t++) tiles.push_back(plain_float_tile(float_values(64, 24 + t), 16, false));
    std::vector<uint8_t> file = tile_file(tiles, false);
    std::vector<uint8_t> counts;
    // A count is 32 bits, written as a zero high half and the size, so a tile has to stay below
    // 65536 bytes.
    for (const auto& t : tiles) put16(counts, 0), put16(counts, (uint16_t)t.size());
    for (size_t k = 0; k < 4; k++) {  // offsets move past the count table
      uint32_t at = (uint32_t)(file[4 * k] << 24 | file[4 * k + 1] << 16 | file[4 * k + 2] << 8 | file[4 * k + 3]);
      // Four 4-byte counts go in between the offset table and the tiles, which moves the tiles
      // back by 16 bytes. The offsets have to grow by as much, or they would point into the count
      // table and the tiles before their own.
      at += 16;
      for (int b = 0; b < 4; b++) file[4 * k + b] = (uint8_t)(at >> (24 - 8 * b));
    }
    // Byte 16 is the end of the four-entry offset table, the same length that apply_dng() computes
    // as ifd.bytes for this image: 4 x 2 x 2.
    file.insert(file.begin() + 16, counts.begin(), counts.end());
    out.push_back({s, file});
  }
}

void add_canon_samples(std::vector<LoaderSample>& out, uint8_t& i) {
  {
    LoaderSetup s = mosaic(i++, 64, 16);
    s.options = 16;  // table set 1
    out.push_back({s, crw_file(values(64 * 16, 10, 30), 64, 16, 1, false)});
  }
  out.push_back({mosaic(i++, 896, 5), powershot600_rows(values(896 * 5, 10, 31), 5)});
  {  // 2 x 1 small raw, 16 groups a row, 8 rows
    LoaderSetup s = mosaic(i++, 32, 8);
    s.options = 2;
    LjpegParams p;
    p.width = 16;
    p.height = 8;
    p.components = 3;
    p.precision = 15;
    p.h = 2;
    // With h = 2 a group holds two luma values and two chroma values, four in all, so 16 x 8
    // groups take 16 * 8 * 4 values.
    std::vector<uint8_t> stream = encode_ljpeg(p, values(16 * 8 * 4, 14, 32));
    // FF C3 starts the lossless frame header. After the marker come two length bytes, one
    // precision byte, two height bytes and two width bytes, so k + 8 is the low byte of the width.
    // The high byte is already 0 because the encoded width is 16.
    for (size_t k = 0; k + 8 < stream.size(); k++)
      if (stream[k] == 0xFF && stream[k + 1] == 0xC3) {
        stream[k + 8] = 32;  // the header claims two columns a group
        break;
      }
    out.push_back({s, stream});
  }
}

}  // namespace

// The order and widths here are the offsets parse() reads, so a field added or moved has to change
// in both, and it also changes the meaning of inputs already stored in this form.
std::vector<uint8_t> LoaderSetup::serialise() const {
  std::vector<uint8_t> out = {loader};
  put16(out, raw_width);
  out.push_back(raw_height);
  out.push_back(top);
  out.push_back(left);
  put16(out, load_flags);
  out.push_back(sample_bits);
  out.push_back(options);
  for (uint16_t s : slices) put16(out, s);
  put16(out, maximum);
  put16(out, stored_row_bytes);
  out.push_back(rows_per_strip);
  out.push_back(strip_count);
  put16(out, strip_step);
  out.push_back(dng_tile);
  out.push_back(dng);
  // The fields above add up to 26 bytes, equal to kBytes, so this changes nothing now; it holds
  // the block at its fixed length if the two ever differ.
  out.resize(kBytes, 0);
  return out;
}

// Reads kBytes bytes without a length check, so the caller must have that many. Values are taken
// as they come: a loader number past the table's end is dealt with in apply().
LoaderSetup LoaderSetup::parse(const uint8_t* p) {
  LoaderSetup s;
  s.loader = p[0];
  s.raw_width = get16(p + 1);
  s.raw_height = p[3];
  s.top = p[4];
  s.left = p[5];
  s.load_flags = get16(p + 6);
  s.sample_bits = p[8];
  s.options = p[9];
  for (int i = 0; i < 3; i++) s.slices[i] = get16(p + 10 + 2 * i);
  s.maximum = get16(p + 16);
  s.stored_row_bytes = get16(p + 18);
  s.rows_per_strip = p[20];
  s.strip_count = p[21];
  s.strip_step = get16(p + 22);
  s.dng_tile = p[24];
  s.dng = p[25];
  return s;
}

void LoaderSetup::apply(LoaderFixture& fx, std::vector<uint8_t> data) const {
  // A margin as large as the raw size gives an empty visible area. Without the clamp, left = 11
  // with raw_width = 10 would pass -1, which is geometry()'s default for the whole raw area.
  const int width = raw_width > left ? raw_width - left : 0;
  const int height = raw_height > top ? raw_height - top : 0;
  fx.geometry(raw_width, raw_height, width, height, top, left);
  fx.flags(load_flags);
  fx.sample_bits(sample_bits);
  fx.little_endian(options & 1);
  if (options & 2) fx.pattern(0, 3);
  Corvid& c = fx.corvid();
  c.imgdata.options.specials = (options & 4 ? 0x40u : 0u) | (options & 8 ? 0x80u : 0u);
  // Option bit 4 serves two purposes: it sets compression here and the 243 bits per pixel below.
  c.unpacker_data.compression = (options & 16) ? 1 : 0;
  std::copy(slices, slices + 3, c.unpacker_data.ljpeg_slices);
  // 0 stands for not set, so a setup cannot ask for a maximum of 0.
  c.imgdata.color.maximum = maximum ? maximum : 0xFFFF;
  c.unpacker_data.stored_row_bytes = stored_row_bytes;
  if (rows_per_strip) {
    c.unpacker_data.ifd_count = 1;
    c.ifds[0].offset = 0;
    c.ifds[0].rows_per_strip = rows_per_strip;
    c.ifds[0].strip_offsets_count = strip_count;
    c.ifds[0].strip_offsets =
        static_cast<long long*>(c.malloc(std::max<size_t>(strip_count, 1) * sizeof(long long)));
    // Strips are evenly spaced from the start of the data: a step of 192 gives 0, 192, 384.
    for (int k = 0; k < strip_count; k++) c.ifds[0].strip_offsets[k] = (long long)k * strip_step;
  }
  // Kodak fields: the preview's sample format, 243 bits per pixel of
  // RADC, and the JPEG stream's length (strip_step, else all the data).
  c.unpacker_data.thumb_sample_format = load_flags;
  c.unpacker_data.compressed_bits_per_pixel = (options & 16) ? 243 : 0;
  // The modulo keeps the lookup inside the table for any loader byte, such as one from a fuzz
  // input.
  if (Corvid::loader_id_of(loader_table()[loader % loader_table().size()].loader) ==
      corvid_loader_id::kodak_jpeg)
    c.unpacker_data.data_size = strip_step ? strip_step : (long long)data.size();
  if (dng & 0x80) apply_dng(c, data.size());
  const std::vector<LoaderEntry>& table = loader_table();
  // Runs after the general fields, so what the hook sets stands, and before the data are moved
  // away, since it reads them. The range check skips the hook for a loader number past the table.
  if (loader < table.size() && table[loader].prepare) table[loader].prepare(c, *this, data);
  const bool offset = loader < table.size() && table[loader].data_offset;
  // Has to come last: the move empties data, whose size and bytes the steps above use.
  fx.file(std::move(data), offset ? table[loader].data_offset(*this) : 0);
}

// Expects ifds[0] to be free for use as the raw directory; strip offsets that apply() put there
// are left alone.
void LoaderSetup::apply_dng(Corvid& c, size_t data_size) const {
  unpacker_data_t& u = c.unpacker_data;
  const int samples = (dng & 3) + 1;
  c.imgdata.identity.dng_version = 0x01040000;
  u.raw_samples = samples;
  // Without tiles the limit is INT_MAX, so the whole raw area falls within a single tile.
  u.tile_width = u.tile_length = dng_tile ? 8 * dng_tile : INT_MAX;
  u.dng_frame_table[0] = (dng >> 2) & 1;
  c.imgdata.options.options = (dng & 0x40) ? 2 : 0;
  tiff_ifd_t& ifd = c.ifds[0];
  // Keeps a count already set for strips and makes sure the directory filled in here is counted.
  u.ifd_count = std::max(u.ifd_count, 1);
  ifd.offset = 0;
  ifd.samples = samples;
  ifd.bits = sample_bits;
  ifd.sample_format = (dng & 0x20) ? 3 : 1;
  const int predictor = (dng >> 3) & 3;
  // The two-bit field has four values, and 3 means no predictor just as 0 does.
  ifd.predictor = predictor == 1 ? 34894 : predictor == 2 ? 34895 : 1;
  if (dng_tile) {
    const long long t = 8LL * dng_tile;
    // For tiles this is the length of the offset table, four bytes a tile with partial tiles
    // counted whole: 20 x 12 in tiles of 8 gives 4 x 3 x 2 = 24.
    ifd.bytes = 4 * ((raw_width + t - 1) / t) * ((raw_height + t - 1) / t);
  } else {  // one strip: its byte count as the directory gives it
    ifd.bytes = strip_step ? strip_step : (long long)data_size;
  }
}

// A loader's position is the number stored in serialised setups, so inserting or moving an entry
// makes stored inputs run another loader and puts loader_samples() out of step.
// packed_dng_load_raw appears twice so that its untiled and tiled samples each have a position.
// Entries with no hooks leave them null, which apply() checks.
const std::vector<LoaderEntry>& loader_table() {
  static const std::vector<LoaderEntry> table = {
      {"lossless_jpeg", &Corvid::lossless_jpeg_load_raw},
      {"unpacked", &Corvid::unpacked_load_raw},
      {"packed", &Corvid::packed_load_raw},
      {"eight_bit", &Corvid::eight_bit_load_raw},
      {"nokia", &Corvid::nokia_load_raw},
      {"broadcom", &Corvid::broadcom_load_raw},
      {"android_tight", &Corvid::android_tight_load_raw},
      {"android_loose", &Corvid::android_loose_load_raw},
      {"rpi8", &Corvid::rpi_load_raw8},
      {"rpi12", &Corvid::rpi_load_raw12},
      {"rpi14", &Corvid::rpi_load_raw14},
      {"rpi16", &Corvid::rpi_load_raw16},
      {"unpacked_reversed", &Corvid::unpacked_load_raw_reversed},
      {"nikon_14bit", &Corvid::nikon_14bit_load_raw},
      {"nikon_padded_packed", &Corvid::nikon_load_padded_packed_raw},
      {"nikon_striped_packed", &Corvid::nikon_load_striped_packed_raw},
      {"nikon_sraw", &Corvid::nikon_load_sraw},
      {"lossless_dng", &Corvid::lossless_dng_load_raw},
      {"packed_dng", &Corvid::packed_dng_load_raw},
      {"packed_dng_tiled", &Corvid::packed_dng_load_raw},
      {"lossy_dng", &Corvid::lossy_dng_load_raw},
      {"deflate_dng", &Corvid::deflate_dng_load_raw},
      {"uncompressed_fp_dng", &Corvid::uncompressed_fp_dng_load_raw},
      {"canon_crw", &Corvid::canon_load_raw},
      {"canon_600", &Corvid::canon_600_load_raw},
      {"canon_sraw", &Corvid::canon_sraw_load_raw},
      {"kodak_radc", &Corvid::kodak_radc_load_raw},
      {"kodak_jpeg", &Corvid::kodak_jpeg_load_raw},
      {"kodak_dc120", &Corvid::kodak_dc120_load_raw},
      {"kodak_c330", &Corvid::kodak_c330_load_raw},
      {"kodak_c603", &Corvid::kodak_c603_load_raw},
      {"kodak_262", &Corvid::kodak_262_load_raw},
      {"kodak_65000", &Corvid::kodak_65000_load_raw},
      {"kodak_ycbcr", &Corvid::kodak_ycbcr_load_raw},
      {"kodak_rgb", &Corvid::kodak_rgb_load_raw},
      {"kodak_thumb", &Corvid::kodak_thumb_load_raw},
      {"smal_v6", &Corvid::smal_v6_load_raw},
      {"smal_v9", &Corvid::smal_v9_load_raw},
      {"pentax", &Corvid::pentax_load_raw, pentax_prepare},
      {"pentax_4shot", &Corvid::pentax_4shot_load_raw, pentax_4shot_prepare},
      {"samsung", &Corvid::samsung_load_raw, samsung1_prepare},
      {"samsung2", &Corvid::samsung2_load_raw},
      {"samsung3", &Corvid::samsung3_load_raw},
      {"rollei", &Corvid::rollei_load_raw},
      {"minolta_rd175", &Corvid::minolta_rd175_load_raw, rd175_prepare},
      {"quicktake_100", &Corvid::quicktake_100_load_raw},
      {"nikon_compressed", &Corvid::nikon_load_raw, nikon_compressed_prepare},
      {"nikon_yuv", &Corvid::nikon_yuv_load_raw},
      {"nikon_coolscan", &Corvid::nikon_coolscan_load_raw, nikon_coolscan_prepare},
      {"sony_srf", &Corvid::sony_load_raw},
      {"sony_arw1", &Corvid::sony_arw_load_raw},
      {"sony_arw2", &Corvid::sony_arw2_load_raw, sony_arw2_prepare},
      {"sony_ljpeg", &Corvid::sony_ljpeg_load_raw, sony_tiles_prepare},
      {"sony_ycbcr", &Corvid::sony_ycbcr_load_raw, sony_tiles_prepare},
      {"sony_arq", &Corvid::sony_arq_load_raw, sony_arq_prepare},
      {"phase_one", &Corvid::phase_one_load_raw, phase_one_prepare},
      {"phase_one_c", &Corvid::phase_one_load_raw_c, phase_one_prepare},
      {"phase_one_s", &Corvid::phase_one_load_raw_s, phase_one_prepare, phase_one_s_data_offset},
      {"hasselblad", &Corvid::hasselblad_load_raw, medium_format_prepare},
      {"hasselblad_full", &Corvid::hasselblad_full_load_raw},
      {"imacon_full", &Corvid::imacon_full_load_raw},
      {"leaf_hdr", &Corvid::leaf_hdr_load_raw, medium_format_prepare},
      {"sinar_4shot", &Corvid::sinar_4shot_load_raw, medium_format_prepare},
      {"fuji_dbp", &Corvid::unpacked_load_raw_FujiDBP},
  };
  return table;
}

// The blocks follow loader_table() entry by entry, each taking one i++. Leaving one out would pair
// the data after it with the wrong loader, without any compile error.
std::vector<LoaderSample> loader_samples() {
  std::vector<LoaderSample> out;
  uint8_t i = 0;
  {  // lossless JPEG, two components, predictor 6, in two slices
    LoaderSetup s = mosaic(i++, 32, 12);
    // One slice of 16 columns and a last one of 16 add up to the raw width of 32.
    s.slices[0] = 1;
    s.slices[1] = 16;
    s.slices[2] = 16;
    LjpegParams p;
    p.width = 16;
    p.height = 12;
    p.components = 2;
    p.predictor = 6;
    out.push_back({s, encode_ljpeg(p, values(32 * 12, 12, 1))});
  }
  {
    LoaderSetup s = mosaic(i++, 24, 8);
    s.maximum = 4095;
    out.push_back({s, be_words(values(24 * 8, 12, 2))});
  }
  {  // packed 12-bit in 16-bit units
    LoaderSetup s = mosaic(i++, 24, 8);
    s.sample_bits = 12;
    s.load_flags = 0x08;
    MsbBitWriter w;
    for (uint16_t x : values(24 * 8, 12, 3)) w.put(x, 12);
    w.flush(false);
    std::vector<uint8_t> b = w.bytes();
    // The bits are written high first and then the bytes of each pair are swapped, which gives
    // little-endian 16-bit units. A row is 24 x 12 bits = 36 bytes, so no unit crosses a row.
    for (size_t k = 0; k + 1 < b.size(); k += 2) std::swap(b[k], b[k + 1]);
    out.push_back({s, b});
  }
  {
    LoaderSetup s = mosaic(i++, 24, 8);
    std::vector<uint8_t> b;
    for (uint16_t x : values(24 * 8, 8, 4)) b.push_back((uint8_t)x);
    out.push_back({s, b});
  }
  out.push_back({mosaic(i++, 32, 8), high_low_rows(values(32 * 8, 10, 5), 32, 10, 40)});  // nokia
  {
    LoaderSetup s = mosaic(i++, 32, 8);
    // Has to agree with the row length given to high_low_rows(): 40 bytes of samples and 8 of
    // padding.
    s.stored_row_bytes = 48;
    out.push_back({s, high_low_rows(values(32 * 8, 10, 6), 32, 10, 48)});  // broadcom
  }
  out.push_back({mosaic(i++, 32, 8), high_low_rows(values(32 * 8, 10, 7), 32, 10, 40)});
  {
    std::vector<uint16_t> v = values(36 * 8, 10, 8);
    std::vector<uint8_t> b;
    for (size_t g = 0; g < v.size(); g += 6) {
      // Each group gets a fresh writer: six 10-bit samples and four zero bits fill exactly 8
      // bytes. The width of 36 is a multiple of six, so groups do not run over a row's end.
      LsbBitWriter w;
      for (int k = 0; k < 6; k++) w.put(v[g + k], 10);
      w.put(0, 4);
      b.insert(b.end(), w.bytes().begin(), w.bytes().end());
    }
    out.push_back({mosaic(i++, 36, 8), b});  // android loose
  }
  {
    std::vector<uint8_t> b;
    for (uint16_t x : values(32 * 8, 8, 9)) b.push_back((uint8_t)x);
    out.push_back({mosaic(i++, 32, 8), b});  // rpi8
  }
  out.push_back({mosaic(i++, 32, 8), high_low_rows(values(32 * 8, 12, 10), 32, 12, 48)});
  out.push_back({mosaic(i++, 32, 8), high_low_rows(values(32 * 8, 14, 11), 32, 14, 56)});
  out.push_back({mosaic(i++, 32, 8), lsb_rows(values(32 * 8, 16, 12), 32, 16, 64)});  // rpi16
  {
    LoaderSetup s = mosaic(i++, 24, 8);
    s.maximum = 4095;
    out.push_back({s, be_words(values(24 * 8, 12, 13))});  // bottom-up
  }
  // 32 samples of 14 bits take 56 bytes, so the 64-byte rows end in 8 bytes of padding.
  out.push_back({mosaic(i++, 32, 8), lsb_rows(values(32 * 8, 14, 14), 32, 14, 64)});  // 14-bit
  {
    LoaderSetup s = mosaic(i++, 1334, 3);
    // The same number as the row length passed below. 1334 samples of 12 bits need 2001 bytes, and
    // the row is stored as 2016.
    s.load_flags = 2016;
    out.push_back({s, lsb_rows(values(1334 * 3, 12, 15), 1334, 12, 2016)});
  }
  {  // striped 12-bit, two strips of four rows, strips 192 bytes apart
    LoaderSetup s = mosaic(i++, 32, 8);
    s.sample_bits = 12;
    s.rows_per_strip = 4;
    s.strip_count = 2;
    // 32 samples of 12 bits are 48 bytes, so four rows are 192 and the second strip starts right
    // after the first. One continuous bit stream can therefore hold both.
    s.strip_step = 192;
    MsbBitWriter w;
    for (uint16_t x : values(32 * 8, 12, 16)) w.put(x, 12);
    std::vector<uint8_t> b = w.bytes();
    // Reverses each 4-byte unit of the high-bit-first stream. The 384 bytes divide evenly, so no
    // tail stays unreversed.
    for (size_t k = 0; k + 4 <= b.size(); k += 4) std::reverse(b.begin() + k, b.begin() + k + 4);
    out.push_back({s, b});
  }
  {
    LoaderSetup s = mosaic(i++, 16, 8);
    s.options = 2;
    // Two 12-bit values a pixel make 32 values, or 48 bytes, a row.
    out.push_back({s, lsb_rows(values(16 * 2 * 8, 12, 17), 32, 12, 48)});
  }
  // These calls carry on the numbering in table order, so they cannot be swapped.
  add_dng_samples(out, i);
  add_canon_samples(out, i);
  add_kodak_samples(out, i);
  add_smal_samples(out, i);
  add_pentax_samsung_samples(out, i);
  add_nikon_samples(out, i);
  add_sony_samples(out, i);
  add_phase_one_samples(out, i);
  return out;
}

}  // namespace kmo::test
