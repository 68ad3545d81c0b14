// Fujifilm data kept in DNG files: the "RAF " block of the DNG private
// data holds the RAF header texts and a RAF directory; its raw-data layout
// block carries the camera's white-balance presets and colour-temperature
// table at a place that depends on the layout version and the model.
// Every byte is read through the bounds-checked buffer.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/fuji_tags.h"
#include "rawlib/makernotes/byte_order_guard.h"
#include "rawlib/makernotes/checked_buffer.h"
#include "rawlib/makernotes/fuji_tables.h"
#include "rawlib/makernotes/fuji_wb.h"

namespace {

// The fixed texts end with the four version bytes at offset 50, so 54 bytes is the least that
// holds them all.
constexpr unsigned kMinBlock = 54;
// Bounds the allocation and keeps the later conversion of the size to int in range.
constexpr unsigned kMaxBlock = 10239999;
constexpr unsigned kMaxEntries = 1000;
constexpr unsigned kWbTableBlock = 4096;

// Two consecutive G, R, B triples with the same green, below red and blue.
bool valid(const checked_buffer_t& buf, int x) {
  unsigned v[6];
  for (int k = 0; k < 6; k++) {
    v[k] = buf.sget2(x + 2 * k);
    if (!v[k] || v[k] == 255) return false;
  }
  // 302, 500, 600, 302, 480, 700 passes; a second green of 303, or a red of 290, fails.
  return v[0] == v[3] && v[0] < v[1] && v[0] < v[2] && v[0] < v[4] && v[0] < v[5];
}

// The position, relative to the layout block, of one table choice; 0 when
// it gives none.
int pick(const checked_buffer_t& buf, int block, const fuji_wb_position_t& p) {
  // Such a position is returned unchecked; wb_tables tests it with valid() before reading presets
  // from it.
  if (!p.if_valid) return p.first;
  if (valid(buf, block + p.first)) return p.first;
  // A second position of 0 means there is no alternative.
  if (p.second && valid(buf, block + p.second)) return p.second;
  return 0;
}

// Looks in three lists, from the most to the least specific key: layout version, model with
// firmware, then model alone. The result is relative to the block, and 0 means no table.
int table_position(const checked_buffer_t& buf, int block, unsigned version, const char* model,
                   const char* firmware) {
  bool listed = false;
  for (unsigned i = 0; i < kFujiWbVersionsCount; i++) {
    const fuji_wb_version_row_t& row = kFujiWbVersions[i];
    if (row.version != version) continue;
    listed = true;
    // A row without a model fits every model, so rows naming one must stand before it within the
    // same version. The first fitting row ends the search even if pick rejects its positions.
    if (!row.position.model || !strcmp(row.position.model, model)) return pick(buf, block, row.position);
  }
  // A known version that has no row for this model stops here and does not fall back to the model
  // lists.
  if (listed) return 0;
  for (unsigned i = 0; i < kFujiWbFirmwareCount; i++)
    if (!strcmp(kFujiWbFirmware[i].model, model) && !strcmp(kFujiWbFirmware[i].firmware, firmware))
      return kFujiWbFirmware[i].position;
  for (unsigned i = 0; i < kFujiWbModelsCount; i++)
    if (!strcmp(kFujiWbModels[i].model, model)) return pick(buf, block, kFujiWbModels[i]);
  return 0;
}

// Takes the values in file order, green first, and stores them as red, green, blue, green.
void set_rgb(int (&preset)[4], unsigned g, unsigned r, unsigned b) {
  preset[0] = (int)r;
  preset[1] = (int)g;
  preset[2] = (int)b;
  preset[3] = (int)g;
}

// The camera's preset and colour-temperature tables in a layout block of
// `len` bytes at buffer offset v (the buffer is little-endian here).
void wb_tables(Corvid& c, const checked_buffer_t& buf, int v, unsigned len) {
  corvid_colordata_t& C = c.imgdata.color;
  const corvid_fuji_makernotes_t& F = c.imgdata.makernotes.fuji;
  const char* model = c.imgdata.identity.model;
  if (len > 16) {
    // The search runs over the whole block from its first byte.
    for (int i = 0; i + 17 <= (int)len; i++) {
      // memcmp reads the raw bytes past the checked accessors, so the last of the eight must be
      // verified first.
      buf.checkoffset(i + 7);
      if (memcmp(buf.data + i, "TSNERDTS", 8)) continue;
      const unsigned g = buf.sget2(i + 10);
      // A mark followed by a green below 126 is passed over and the search goes on.
      if (g < 126) continue;
      set_rgb(C.wb_presets[82], g, buf.sget2(i + 12), buf.sget2(i + 14));
      break;
    }
  }
  const bool newer = fuji_newer_layout(F.raf_data_version, model);
  const int t = table_position(buf, v, F.raf_data_version, model, F.raf_version);
  if (!t) return;
  const int f = v + t;
  // Guards the positions that pick or the firmware list gave without a check; without it unrelated
  // bytes could become presets.
  if (!valid(buf, f)) return;
  // With version 0 one more triple sits in the six bytes just in front of the table.
  if (!F.raf_data_version) set_rgb(C.wb_presets[82], buf.sget2(f - 6), buf.sget2(f - 4), buf.sget2(f - 2));
  for (int k = 0; k < 6; k++)
    set_rgb(C.wb_presets[Fuji_wb_list1[k]], buf.sget2(f + 6 * k), buf.sget2(f + 6 * k + 2),
            buf.sget2(f + 6 * k + 4));
  // The six presets take 36 bytes, and the newer layout has 48 more before the next part: with f
  // at 1000, g is 1036 or 1084.
  const int g = f + 36 + (newer ? 48 : 0);
  const unsigned ref = buf.sget2(g + 192);
  int n = 0;
  // Finds the first of the next four greens that differs from the reference; setting n also ends
  // the loop. If all are equal the table start is unknown and no temperature rows are written.
  for (int k = 1; k <= 4 && !n; k++)
    if (buf.sget2(g + 192 + 6 * k) != ref) n = k;
  if (!n) return;
  // With n = 2 the table starts at g in the newer layout and at g + 18 in the older one.
  const int start = newer ? g + 6 * n - 12 : g + 6 * n + 6;
  for (int i = 0; i < 31; i++) {
    const int at = start + 6 * i;
    float* row = C.wb_cct_presets[i];
    const unsigned gg = buf.sget2(at), r = buf.sget2(at + 2), b = buf.sget2(at + 4);
    row[0] = (float)FujiCCT_K[i];
    row[1] = (float)r;
    row[2] = (float)gg;
    row[3] = (float)b;
    row[4] = (float)gg;
  }
}

}  // namespace

void Corvid::parseAdobeRAFMakernote() {
  corvid_byte_order_guard order(unpacker_data.byte_order);
  corvid_identity_t& I = imgdata.identity;
  corvid_colordata_t& C = imgdata.color;
  corvid_fuji_makernotes_t& F = imgdata.makernotes.fuji;
  // Taken before I.model is overwritten further down, so the scale follows the name held on entry;
  // moving this line could change it.
  const fuji_wb_scale_t scale = fuji_wb_scaling(I.model);
  unpacker_data.byte_order = 0x4D4D;
  const unsigned n = get4();
  if (n < kMinBlock || n > kMaxBlock) return;
  checked_buffer_t buf(0x4D4D, (int)n + 1024);
  internal_data.input->read(buf.data, 1, n);

  // Identification texts and the model number at their end.
  memcpy(F.serial_signature, buf.data + 6, 12);
  F.serial_signature[12] = 0;
  memcpy(F.sensor_id, F.serial_signature + 6, 4);
  F.sensor_id[4] = 0;
  unsigned long long id = 0;
  if (isdigit((unsigned char)F.serial_signature[11])) {
    int first = 11;
    while (first > 1 && isdigit((unsigned char)F.serial_signature[first - 1])) first--;
    // The id is the run of digits that ends the signature: "FF123A000123" gives 123. If the last
    // character is not a digit, the id stays 0.
    id = strtoull(F.serial_signature + first, nullptr, 10);
  }
  unpacker_data.camera_model_id = imgdata.makernotes.unique_camera_id = id;
  imgdata.lens.makernotes.cam_id = id;
  memcpy(I.model, buf.data + 18, 32);
  I.model[32] = 0;
  memcpy(F.raf_version, buf.data + 50, 4);
  F.raf_version[4] = 0;

  // The directory: the first one, or the second shot's when asked for.
  const short mark = (short)buf.sget2(0);
  const int base = (int)buf.sget4(2);
  // The length does not count its own four bytes, so the second directory begins at base + 6 + 4 +
  // first_len. With base 100 and a length of 500 the two start at 106 and 610.
  const unsigned first_len = buf.sget4(base + 6);
  int dir = base + 6;
  if (n > 2ULL * first_len && imgdata.options.shot_select) {
    const long long second = (long long)base + first_len + 10;
    const unsigned second_len = buf.sget4((int)second);
    // The second directory is taken only if it has a length and ends inside the block; otherwise
    // the first one stays selected.
    if (second_len && second_len + second <= n) dir = (int)second;
  }
  const unsigned entries = buf.sget4(dir + 4);
  if (!entries || entries > kMaxEntries || (mark != 0x4949 && mark != 0x4D4D)) return;

  long long at = dir + 8;
  for (unsigned e = 0; e < entries; e++) {
    // Tags and lengths are big-endian whatever the mark says, and values follow the mark. Both
    // orders are set anew for each entry because the layout block switches to little-endian.
    buf.byte_order = 0x4D4D;
    const unsigned tag = buf.sget2((int)at), len = buf.sget2((int)at + 2);
    const int v = (int)at + 4;
    buf.byte_order = mark;
    unpacker_data.byte_order = mark;
    if (tag >= fuji_raf_tag::kWbFirst && tag <= fuji_raf_tag::kWbLast) {
      const int index = fuji_wb_index(tag);
      if (index >= 0) {
        unsigned w[8];
        // Sixteen bytes hold two sets of four levels, and fuji_set_preset is told so through this
        // flag.
        const bool averaged = len == 16;
        for (int k = 0; k < (averaged ? 8 : 4); k++) w[k] = buf.sget2(v + 2 * k);
        fuji_set_preset(C.wb_presets[index], w, averaged, scale);
      }
    } else if (tag == fuji_raf_tag::kWbGrgbLevels) {
      unsigned count = buf.sget4(v);
      if (count > 5) count = 6;
      // Three presets need 4 + 3 * 16 = 52 bytes to count as double sets; with 28 bytes they are
      // read as single sets of eight bytes each.
      const bool averaged = len >= 16 * count + 4;
      for (unsigned j = 0; j < count; j++) {
        const int row = v + 4 + (averaged ? 16 : 8) * (int)j;
        unsigned w[8];
        for (int k = 0; k < 4; k++) {
          w[k] = buf.sget2(row + 2 * k);
          if (averaged) w[k + 4] = buf.sget2(row + 8 + 2 * k);
        }
        fuji_set_preset(C.wb_presets[90 + j], w, averaged, scale);
      }
    } else if (tag == fuji_raf_tag::kWbGrgbLevelsAsShot) {
      unsigned w[8];
      const bool averaged = len == 16;
      for (int k = 0; k < (averaged ? 8 : 4); k++) w[k] = buf.sget2(v + 2 * k);
      fuji_as_shot(C, w, averaged, scale);
    } else if (tag == fuji_raf_tag::kBlackLevel && (len == 8 || len == 16)) {
      fuji_black_levels(F, len / 2, [&](unsigned k) { return buf.sget2(v + 2 * (int)k); });
    } else if (tag == fuji_raf_tag::kRawExposureBias) {
      const short num = (short)buf.sget2(v);
      const unsigned den = buf.sget2(v + 2);
      F.exposure_shift = (float)num / (float)(den ? den : 1u);
      // Added, not assigned, so the shift joins whatever was already in the common field.
      imgdata.makernotes.common.exposure_calibration_shift += F.exposure_shift;
    } else if (tag == fuji_raf_tag::kRafData && len >= 4) {
      buf.byte_order = unpacker_data.byte_order = 0x4949;
      if (len == kWbTableBlock) {
        F.raf_data_generation = 4096;
        int rows = 0;
        for (int r = 0; r < 42; r++) {
          unsigned w[6];
          // The 42 rows of six four-byte values take up bytes 512 to 1519 of the block.
          for (int k = 0; k < 6; k++) w[k] = buf.sget4(v + 512 + 24 * r + 4 * k);
          fuji_wb_table_row(C, rows, w);
        }
      } else {
        // guess_RAFDataGeneration reads eight bytes through a plain pointer, so the range is
        // checked here first.
        buf.checkoffset(v + 8);
        guess_RAFDataGeneration(buf.data + v);
      }
      // Has to follow the call above, which may set the raf_data_version that selects the table
      // position.
      wb_tables(*this, buf, v, len);
    }
    // Steps by the stated length, however much of the value was used.
    at = (long long)v + len;
  }
}
