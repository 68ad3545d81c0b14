// Loaders of camera-module and phone sensor data: one stored row at a time,
// optionally byte-reordered, unpacked from a fixed-width packing; and
// bottom-up unpacked rows.
#include <algorithm>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/bit_readers.h"

namespace {

struct sensor_packing_t {
  int group_bytes;
  int group_pixels;
  void (*unpack)(const unsigned char*, unsigned short*);
};

void unpack8(const unsigned char* b, unsigned short* p) { p[0] = b[0]; }
void unpack16(const unsigned char* b, unsigned short* p) { p[0] = (unsigned short)(b[0] | b[1] << 8); }

constexpr sensor_packing_t kPack10x4{5, 4, corvid_pack::unpack10_4in5};
constexpr sensor_packing_t kPack10x6{8, 6, corvid_pack::unpack10_6in8};
constexpr sensor_packing_t kPack12{3, 2, corvid_pack::unpack12_2in3};
constexpr sensor_packing_t kPack14{7, 4, corvid_pack::unpack14_4in7};
constexpr sensor_packing_t kPack16{2, 1, unpack16};
constexpr sensor_packing_t kPack8{1, 1, unpack8};

struct sensor_rows_t {
  size_t row_bytes;        // stored bytes per row
  bool reorder;            // little-endian files reverse every four bytes
  sensor_packing_t pack;
  bool cancellable;        // tests for cancellation per row
};

}  // namespace

namespace {

void load_sensor_rows(Corvid* corvid, const sensor_rows_t& how) {
  const corvid_image_sizes_t& S = corvid->imgdata.sizes;
  corvid->require_raw_size("sensor rows");
  const sensor_packing_t& pk = how.pack;
  const size_t groups = ((size_t)S.raw_width + pk.group_pixels - 1) / pk.group_pixels;
  // A stored row must hold raw_width pixels; a smaller one is corrupt.
  if (how.row_bytes < (size_t)S.raw_width * pk.group_bytes / pk.group_pixels)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "sensor rows: %zu bytes too few for %u pixels", how.row_bytes,
                (unsigned)S.raw_width);
  // The unpacked area is the row itself, or the first half of a buffer of
  // twice its size when reordered. The last group may reach past the row;
  // reordering may look up to 3 bytes past it. All of that stays inside.
  const size_t span = how.reorder ? 2 * how.row_bytes : how.row_bytes;
  std::vector<unsigned char> buffer(std::max(span, groups * pk.group_bytes) + 4, 0);
  unsigned char* data = buffer.data();
  unsigned char* stored = how.reorder ? data + how.row_bytes : data;
  const int r = how.reorder && corvid->unpacker_data.byte_order == 0x4949 ? 3 : 0;
  unsigned short pixels[8];
  for (int row = 0; row < S.raw_height; row++) {
    if (how.cancellable) corvid->checkCancel();
    corvid->read_or_derror(stored, 1, how.row_bytes);
    if (how.reorder)
      for (size_t c = 0; c < how.row_bytes; c++) data[c] = stored[c ^ r];
    unsigned short* out = corvid->imgdata.raw.raw_image + (size_t)row * S.raw_width;
    const unsigned char* g = data;
    for (int col = 0; col < S.raw_width; g += pk.group_bytes) {
      pk.unpack(g, pixels);
      for (int k = 0; k < pk.group_pixels && col < S.raw_width; k++) out[col++] = pixels[k];
    }
  }
}

}  // namespace

void Corvid::sensor_pattern_check() {
  const char* make = imgdata.identity.make;
  if (!strcmp(make, "OmniVision") || !strcmp(make, "Sony") || !strcmp(make, "RaspberryPi")) return;
  const corvid_image_sizes_t& S = imgdata.sizes;
  // Rows raw_height / 2 and the one below, and two columns, must lie inside
  // the decoded area.
  const int cols = S.width < S.raw_width ? S.width : S.raw_width;
  if (cols < 2 || S.raw_height < 3) return;
  const int r = S.raw_height / 2;
  const unsigned short* a = imgdata.raw.raw_image + (size_t)r * S.raw_width;
  const unsigned short* b = a + S.raw_width;
  double sum[2] = {0, 0};
  for (int c = 0; c < cols - 1; c++) {
    const double d1 = (double)a[c] - b[c + 1], d2 = (double)b[c] - a[c + 1];
    sum[c & 1] += d1 * d1;
    sum[~c & 1] += d2 * d2;
  }
  if (sum[1] > sum[0]) imgdata.identity.filters = 0x4B4B4B4B;
}

void Corvid::nokia_load_raw() {
  const size_t stored = unpacker_data.stored_row_bytes;
  load_sensor_rows(this, {stored ? stored : (5u * imgdata.sizes.raw_width + 1) / 4, true,
                          kPack10x4, true});
  imgdata.color.maximum = 0x3FF;
  sensor_pattern_check();
}

void Corvid::broadcom_load_raw() {
  load_sensor_rows(this, {unpacker_data.stored_row_bytes, true, kPack10x4, false});
}

void Corvid::android_tight_load_raw() {
  load_sensor_rows(this, {(5u * imgdata.sizes.raw_width + 31) / 32 * 8, false, kPack10x4, false});
}

void Corvid::android_loose_load_raw() {
  load_sensor_rows(this, {(imgdata.sizes.raw_width + 5u) / 6 * 8, false, kPack10x6, false});
}

namespace {

void load_rpi(Corvid* corvid, size_t default_bytes, const sensor_packing_t& pack, unsigned maximum) {
  const size_t stored = corvid->unpacker_data.stored_row_bytes;
  load_sensor_rows(corvid, {stored ? stored : default_bytes, true, pack, false});
  corvid->imgdata.color.maximum = maximum;
  corvid->sensor_pattern_check();
}

}  // namespace

void Corvid::rpi_load_raw8() { load_rpi(this, imgdata.sizes.raw_width, kPack8, 0xFF); }
void Corvid::rpi_load_raw12() {
  load_rpi(this, (3u * imgdata.sizes.raw_width + 1) / 2, kPack12, 0xFFF);
}
void Corvid::rpi_load_raw14() {
  load_rpi(this, (7u * imgdata.sizes.raw_width + 3) / 4, kPack14, 0x3FFF);
}
void Corvid::rpi_load_raw16() { load_rpi(this, 2u * imgdata.sizes.raw_width, kPack16, 0xFFFF); }

void Corvid::unpacked_load_raw_reversed() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  require_raw_size("unpacked data");
  int bits = 0;
  while (bits < 31 && (1u << bits) < imgdata.color.maximum) bits++;
  const unsigned shift = unpacker_data.load_flags & 31;
  for (int row = S.raw_height - 1; row >= 0; row--) {
    checkCancel();
    unsigned short* p = imgdata.raw.raw_image + (size_t)row * S.raw_width;
    read_shorts_cleared(p, S.raw_width);
    for (int col = 0; col < S.raw_width; col++) {
      p[col] = (unsigned short)(p[col] >> shift);
      if ((p[col] >> bits) && is_visible(row, col)) derror("unpacked data: value above the maximum");
    }
  }
}
