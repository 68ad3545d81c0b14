// The Nikon maker note: lens data, white balance as shot and per preset
// (with the Coolpix and NRW colour-balance blocks), black levels, crop, ISO,
// serial number, colour space, picture control, AF records, the preview and
// the capture-data records. The enciphered blocks wait for the
// shutter-count entry (nikon_cipher.cpp).
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/nikon_tags.h"
#include "rawlib/makernotes/byte_order_guard.h"
#include "rawlib/makernotes/makernote_text.h"

using corvid_mn::starts_with;

namespace {

constexpr int kMaxCaptureRecords = 1025;

// Aspect (ratio x 1000) and camera format (0: unchanged) of the high-speed
// crop modes; other modes give aspect 1.
struct nikon_crop_mode_t {
  unsigned short mode, aspect;
  unsigned short camera_format;
};
constexpr nikon_crop_mode_t kCropModes[] = {{0, 1500, 0}, {1, 1500, 0},  {2, 1500, 0},  {4, 1500, 0},
                                            {3, 1250, 0}, {6, 1777, 0},  {11, 1500, 2}, {12, 1500, 1},
                                            {17, 1000, 0}};

bool is_d50(const char* model) {
  const size_t n = strlen(model);
  if (n < 3 || strcmp(model + n - 3, "D50")) return false;
  return n == 3 || !isalnum((unsigned char)model[n - 4]);
}

}  // namespace

// Four ASCII digits read as a decimal number.
static unsigned read_version(Corvid_abstract_datastream* in) {
  unsigned v = 0;
  for (int i = 0; i < 4; i++) v = v * 10 + (unsigned)(in->get_char() - '0');
  return v;
}

void Corvid::parseNikonMakernote(long long base, int uptag, unsigned) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_byte_order_guard keep(unpacker_data.byte_order);
  const long long start = in->tell();
  unsigned char h[10] = {};
  in->read(h, 1, 10);
  if (!memcmp(h, "Nikon", 6)) {
    if (h[6] != 2) return;
    base = start + 10;
    in->seek(base, SEEK_SET);
    unpacker_data.byte_order = (short)get2();
    if (get2() != 42) return;
    in->seek(base + get4(), SEEK_SET);
  } else {
    in->seek(start, SEEK_SET);
  }
  corvid_ifd_rules_t rules = makernote_rules();
  rules.min_entries = 1;
  corvid_ifd_walk_t dir;
  if (!ifd_begin(dir, base, rules)) return;
  nikon_pending_t p{};
  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    const unsigned tag = e.tag | (unsigned)uptag << 16;
    ifd_report(true, tag, e, base);
    nikon_entry(p, base, tag, e.type, e.count, e.value_pos);
  }
}

void Corvid::nikon_entry(nikon_pending_t& p, long long base, unsigned tag, unsigned type, unsigned len,
                         long long value_pos) {
  if (tag < nikon_tag::kFirstLensTag)
    nikon_camera_entry(p, base, tag, type, len);
  else
    nikon_lens_shot_entry(p, tag, type, len, value_pos);
}

// Tags below 0x80: ISO, white balance, flash, crop, serial, colour space,
// picture control, black levels and the Z-body block.
void Corvid::nikon_camera_entry(nikon_pending_t& p, long long base, unsigned tag, unsigned type, unsigned len) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_nikon_makernotes_t& nikon = imgdata.makernotes.nikon;
  corvid_metadata_common_t& common = imgdata.makernotes.common;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_exposure_info_t& ex = imgdata.exposure;
  auto byte = [&] { return (unsigned char)in->get_char(); };
  switch (tag) {
    case nikon_tag::kIso:
      if (ex.iso_speed == 0) {
        get2();
        ex.iso_speed = get2();
      }
      break;
    case nikon_tag::kLensMountNikon1:
      L.lens_mount = L.camera_mount = 43;
      L.focal_type = 2;
      break;
    case nikon_tag::kWbRbLevels:
      if (len == 4 && type == 5) {
        float* m = imgdata.color.camera_multipliers;
        m[0] = (float)getreal(5);
        m[2] = (float)getreal(5);
        m[1] = (float)getreal(5);
        m[3] = (float)getreal(5);
      }
      break;
    case nikon_tag::kPreviewIfd:
      if (imgdata.identity.raw_count) {
        if (tiff_seek_directory(base + get4())) parse_tiff_ifd(base);
      }
      break;
    case nikon_tag::kFlashExposureComp: {
      const unsigned a = byte(), b = byte(), c = byte();
      if (c) common.flash_ec = (float)(a * b) / (float)c;
      break;
    }
    case nikon_tag::kColorBalance0014:
      if (type == 7) nikon_color_balance_0014(len);
      break;
    case nikon_tag::kCropHiSpeed: nikon_high_speed_crop(); break;
    case nikon_tag::kSerialNumber:
      if (len) nikon_serial(p, len);
      break;
    case nikon_tag::kColorSpace: {
      const unsigned short cs = get2();
      common.color_space = cs == 1 ? 1 : cs == 2 ? 2 : cs == 4 ? 13 : 255;
      break;
    }
    case nikon_tag::kActiveDLighting: nikon.active_d_lighting = get2(); break;
    case nikon_tag::kPictureControl: nikon_picture_control(); break;
    case nikon_tag::kIsoInfo: {
      const unsigned char b = byte();
      common.real_iso = (float)(100 * std::pow(2.0, b / 12.0 - 5));
      if (ex.iso_speed == 0 || ex.iso_speed == 65535) ex.iso_speed = common.real_iso;
      break;
    }
    case nikon_tag::kMultiExposureWb: {
      const int order[4] = {0, 2, 1, 3};
      for (int i : order) nikon.me_wb[i] = getreal((int)type);
      break;
    }
    case nikon_tag::kBlackLevel: nikon_black_levels(); break;
    case nikon_tag::kCropArea: {
      corvid_raw_inset_crop_t& crop = imgdata.sizes.raw_inset_crops[0];
      crop.left = get2();
      crop.top = get2();
      crop.width = get2();
      crop.height = get2();
      break;
    }
    case nikon_tag::kNefCompression51:
      in->seek(10, SEEK_CUR);
      nikon.nef_compression = get2();
      break;
    case nikon_tag::kZBlock:
      if (!strncmp(imgdata.identity.model + 6, "Z ", 2)) nikon_z_block(len);
      break;
    default: break;
  }
}

// Tags from 0x80 on: lens, AF, shot information, the enciphered blocks, the
// serial, preview and capture data.
void Corvid::nikon_lens_shot_entry(nikon_pending_t& p, unsigned tag, unsigned type, unsigned len,
                                   long long value_pos) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_nikon_makernotes_t& nikon = imgdata.makernotes.nikon;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  auto byte = [&] { return (unsigned char)in->get_char(); };
  switch (tag) {
    case nikon_tag::kLensAdapter:
      stread(L.attachment, len < sizeof L.attachment ? len : sizeof L.attachment, in);
      break;
    case nikon_tag::kLensType: imgdata.lens.nikon.lens_type = byte(); break;
    case nikon_tag::kLens:
      L.min_focal = (float)getreal((int)type);
      L.max_focal = (float)getreal((int)type);
      L.max_ap_min_focal = (float)getreal((int)type);
      L.max_ap_max_focal = (float)getreal((int)type);
      break;
    case nikon_tag::kAfInfo:
    case nikon_tag::kAfInfo2: nikon_af_info(tag, len); break;
    case nikon_tag::kLensFStops: {
      const unsigned a = byte(), b = byte(), c = byte();
      if (c) {
        const unsigned char v = (unsigned char)((12 / c) * (unsigned char)(a * b));
        imgdata.lens.nikon.lens_fstops = v;
        L.lens_fstops = v / 12.0f;
      }
      break;
    }
    case nikon_tag::kContrastCurve:
    case nikon_tag::kLinearizationTable: unpacker_data.meta_offset = value_pos; break;
    case nikon_tag::kShotInfo:
      if (len >= 5) nikon_shot_block(p, len);
      break;
    case nikon_tag::kNefCompression:
      nikon.nef_compression = get2();
      if (nikon.nef_compression == 7 || nikon.nef_compression == 9) L.lens_mount = L.camera_mount = 43;
      break;
    case nikon_tag::kColorBalance: nikon_color_balance_0097(p); break;
    case nikon_tag::kLensData: nikon_lens_data(p, len); break;
    case nikon_tag::kSerialNumber2: {
      char* s = imgdata.shooting.body_serial;
      stread(s, len < sizeof imgdata.shooting.body_serial ? len : sizeof imgdata.shooting.body_serial, in);
      break;
    }
    case nikon_tag::kShutterCount: nikon_shutter_count(p); break;
    case nikon_tag::kFlashInfo: nikon.flash_info_version = read_version(in); break;
    case nikon_tag::kMultiExposure:
      get4();
      nikon.nme = (int)get4();
      nikon.me_shots = (int)get4();
      nikon.me_auto_gain = (int)get4();
      break;
    case nikon_tag::kAfFineTune:
      nikon.afFineTune = byte();
      nikon.afFineTuneIndex = byte();
      nikon.afFineTuneAdj = (signed char)byte();
      break;
    case nikon_tag::kPreviewImage:
      if (type == 7) {
        unpacker_data.thumb_offset = value_pos;
        unpacker_data.thumb_length = len;
      }
      break;
    case nikon_tag::kCaptureData: nikon_capture_data(len); break;
    case nikon_tag::kNefBitDepth:
      for (unsigned short& d : nikon.nef_bit_depth) d = get2();
      break;
    default: break;
  }
}

// Tag 0x001B: the high-speed crop (file order: mode, full width, full
// height, crop width, crop height, left, top) and the aspect of its mode.
void Corvid::nikon_high_speed_crop() {
  corvid_nikon_makernotes_t& nikon = imgdata.makernotes.nikon;
  unsigned short v[7];
  for (unsigned short& x : v) x = get2();
  nikon.high_speed_crop_format = v[0];
  nikon.sensor_width = v[1];
  nikon.sensor_height = v[2];
  corvid_sensor_area_t& crop = nikon.sensor_high_speed_crop;
  crop.l = (short)v[5];
  crop.t = (short)v[6];
  crop.r = (short)(v[5] + v[3] - 1);
  crop.b = (short)(v[6] + v[4] - 1);
  imgdata.sizes.raw_aspect = 1;
  for (const nikon_crop_mode_t& m : kCropModes)
    if (m.mode == v[0]) {
      imgdata.sizes.raw_aspect = m.aspect;
      if (m.camera_format) imgdata.lens.makernotes.camera_format = m.camera_format;
      break;
    }
}

// Tag 0x0023: picture control version, name and base; the HLG standard
// control shifts the exposure calibration by two stops.
void Corvid::nikon_picture_control() {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_nikon_makernotes_t& nikon = imgdata.makernotes.nikon;
  nikon.picture_control_version = read_version(in);
  if (nikon.picture_control_version >= 300 && nikon.picture_control_version <= 399) in->seek(4, SEEK_CUR);
  stread(nikon.picture_control_name, sizeof nikon.picture_control_name, in);
  stread(nikon.picture_control_base, sizeof nikon.picture_control_base, in);
  if (starts_with(nikon.picture_control_base, "STANDARD(HLG)"))
    imgdata.makernotes.common.exposure_calibration_shift -= 2;
}

// Tag 0x003D: per-channel black levels (file order R, G1, G2, B); their
// common part moves into the black level.
void Corvid::nikon_black_levels() {
  corvid_colordata_t& color = imgdata.color;
  unsigned* bl = color.black_table;
  bl[0] = get2();
  bl[1] = get2();
  bl[3] = get2();
  bl[2] = get2();
  unsigned low = bl[0];
  for (int c = 1; c < 4; c++) low = bl[c] < low ? bl[c] : low;
  for (int c = 0; c < 4; c++) bl[c] -= low;
  color.black += low;
}

// Tag 0x0056 of Z bodies: a 16-byte block with its version, a word and a
// byte; a later block replaces the earlier one.
void Corvid::nikon_z_block(unsigned len) {
  corvid_nikon_makernotes_t& nikon = imgdata.makernotes.nikon;
  nikon.z_block_length = len;
  if (len != 16) return;
  corvid_replace(*this, nikon.z_block, corvid_block<unsigned char>(*this, 16));
  internal_data.input->read(nikon.z_block, 1, 16);
  const unsigned char* z = nikon.z_block;
  unsigned v = 0;
  for (int i = 0; i < 4; i++) v = v * 10 + (unsigned)(z[i] - '0');
  nikon.z_block_version = (unsigned short)v;
  nikon.z_block_word = (unsigned short)(z[4] | z[5] << 8);
  nikon.z_block_byte = z[8];
}

// Tags 0x0088 and 0x00B7: the first AF record of the note is kept whole
// (0x00B7 from five bytes on, its four version digits read first).
void Corvid::nikon_af_info(unsigned tag, unsigned len) {
  corvid_metadata_common_t& common = imgdata.makernotes.common;
  if (common.afcount || (tag != nikon_tag::kAfInfo && len < 5)) return;
  if (tag != nikon_tag::kAfInfo2) {
    read_af_block(tag, len);
    return;
  }
  const unsigned version = read_version(internal_data.input);
  read_af_block(tag, len - 4).af_info_data_version = version;
}

// Tag 0x0091: the shot information waits for the shutter-count entry; a
// later block replaces the earlier one.
void Corvid::nikon_shot_block(nikon_pending_t& p, unsigned len) {
  p.shot = corvid_block<unsigned char>(*this, len);
  p.shot_len = len;
  internal_data.input->read(p.shot.get(), 1, len);
  unsigned v = 0;
  for (int i = 0; i < 4; i++) v = v * 10 + (unsigned)(p.shot[i] - '0');
  imgdata.makernotes.nikon.shot_info_version = v;
}

// Colour balance of tag 0x0014: Coolpix blocks of 2560 bytes and NRW blocks.
void Corvid::nikon_color_balance_0014(unsigned len) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_colordata_t& color = imgdata.color;
  float* m = color.camera_multipliers;
  if (len == 1280) {
    m[0] = m[1] = m[2] = m[3] = 1.f;
    return;
  }
  if (len == 2560) {
    in->seek(1248, SEEK_CUR);
    unpacker_data.byte_order = 0x4D4D;
    m[0] = get2() / 256.0f;
    m[2] = get2() / 256.0f;
    m[1] = m[3] = 1.f;
    auto rb = [&](int row) {
      int* w = color.wb_presets[row];
      w[0] = get2();
      w[2] = get2();
      w[1] = w[3] = 256;
    };
    auto skip = [&](int n) { in->seek(n, SEEK_CUR); };
    rb(82);
    rb(1);
    skip(24);
    rb(3);
    skip(24);
    rb(14);
    rb(13);
    rb(12);
    rb(10);
    skip(24);
    rb(4);
    if (!starts_with(imgdata.identity.model, "E8700")) {
      skip(24);
      rb(11);
    }
    return;
  }
  unsigned char h[10] = {};
  in->read(h, 1, 10);
  if (memcmp(h, "NRW ", 4)) return;
  // A record a, b, c, d is R = 2a, G = b, G2 = c, B = 2d when none is 0.
  auto quad = [&](unsigned q[4]) {
    for (int i = 0; i < 4; i++) q[i] = get4();
  };
  auto record = [&](int row) {
    unsigned q[4];
    quad(q);
    if (!q[0] || !q[1] || !q[2] || !q[3]) return;
    int* w = color.wb_presets[row];
    w[0] = (int)(2 * q[0]);
    w[1] = (int)q[1];
    w[2] = (int)(2 * q[3]);
    w[3] = (int)q[2];
  };
  auto skipped = [&](int row) {
    get4();
    record(row);
  };
  auto as_shot = [&] {
    unsigned q[4];
    quad(q);
    m[0] = 2.f * q[0];
    m[1] = (float)q[1];
    m[3] = (float)q[2];
    m[2] = 2.f * q[3];
  };
  auto skip = [&](int n) { in->seek(n, SEEK_CUR); };
  if (!memcmp(h + 4, "0100", 5)) {
    skip(5086);
    as_shot();
    record(1);
    record(10);
    skip(16);
    record(3);
    record(14);
    record(4);
    skip(16);
    record(83);
    record(82);
    return;
  }
  skip(22);
  color.black = get2();
  if (m[0] < 0.1f) {
    skip(22);
    as_shot();
  } else {
    skip(38);
  }
  if (len == 332) {
    skip(200);
    skipped(82);
    return;
  }
  for (int row : {1, 10, 11, 3, 14, 13, 12, 67}) skipped(row);
  skip(20);
  skipped(83);
  skipped(82);
}

// Colour balance of tag 0x0097: plain multipliers in the early versions,
// a 324-byte enciphered block from version 0200.
void Corvid::nikon_color_balance_0097(nikon_pending_t& p) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_nikon_makernotes_t& nikon = imgdata.makernotes.nikon;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  float* m = imgdata.color.camera_multipliers;
  const unsigned v = nikon.color_balance_version = read_version(in);
  if (v == 100) {
    in->seek(68, SEEK_CUR);
    for (int c : {0, 2, 1, 3}) m[c] = get2();
  } else if (v == 102) {
    in->seek(6, SEEK_CUR);
    for (int c : {0, 1, 3, 2}) m[c] = get2();
  } else if (v == 103) {
    in->seek(16, SEEK_CUR);
    for (int c : {0, 1, 2, 3}) m[c] = get2();
  } else if (v >= 200) {
    if (v != 205) in->seek(280, SEEK_CUR);
    p.color_balance_read =
        in->read(p.color_balance, 1, sizeof p.color_balance) == (int)sizeof p.color_balance;
  }
  if (v >= 400 && v <= 405) {
    L.camera_format = 5;
    L.camera_mount = 26;
  } else if (v >= 500 && v <= 502) {
    L.lens_mount = L.camera_mount = 43;
    L.focal_type = 2;
  } else if (v == 601) {
    L.lens_format = L.camera_format = 1;
    L.lens_mount = L.camera_mount = 43;
    L.focal_type = 1;
  }
}

// Lens data of tag 0x0098: a block of the length its version fixes, kept
// for the shutter-count entry.
void Corvid::nikon_lens_data(nikon_pending_t& p, unsigned len) {
  Corvid_abstract_datastream* in = internal_data.input;
  const unsigned v = imgdata.makernotes.nikon.lens_data_version = read_version(in);
  unsigned n;
  switch (v) {
    case 100:
      n = 9;
      break;
    case 101:
    case 201:
    case 202:
    case 203:
      n = 15;
      break;
    case 204:
      n = 16;
      break;
    case 400:
      n = 459;
      break;
    case 401:
      n = 590;
      break;
    case 402:
      n = 509;
      break;
    case 403:
      n = 879;
      break;
    case 800:
    case 801:
      n = 58;
      break;
    case 802:
      n = 108;
      break;
    default:
      n = p.lens_len_seen;
      break;
  }
  if (!n) return;
  p.lens = corvid_block<unsigned char>(*this, n);  // a later block replaces the earlier one
  p.lens_len = p.lens_len_seen = n;
  // Only the bytes the entry holds are read; the rest stays zero.
  const unsigned have = len > 4 ? len - 4 : 0;
  in->read(p.lens.get(), 1, n < have ? n : have);
}

// Serial number (tag 0x001D): digits make the serial key; a letter makes
// the key 34 for the D50 and 96 for other bodies.
void Corvid::nikon_serial(nikon_pending_t& p, unsigned len) {
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned serial = 0;
  for (unsigned i = 0; i < len; i++) {
    const int c = in->get_char();
    if (c <= 0) break;
    if (isdigit(c)) {
      serial = serial * 10 + (unsigned)(c - '0');
    } else {
      p.serial_key_override = is_d50(imgdata.identity.model) ? 34 : 96;
      break;
    }
  }
  p.serial = serial;
  char* s = imgdata.shooting.body_serial;
  if (!s[0]) snprintf(s, sizeof imgdata.shooting.body_serial, "%u", serial);
}

// Capture data (tag 0x0E01): little-endian records of an ID, 14 bytes, a
// size s and s - 4 bytes of data.
void Corvid::nikon_capture_data(unsigned len) {
  Corvid_abstract_datastream* in = internal_data.input;
  unpacker_data.byte_order = 0x4949;
  if (len < 45) return;
  const long long start = in->tell();
  unsigned char wb_switch = 0;
  long long off = 22;
  for (int n = 0; off + 22 < (long long)len; n++) {
    if (n >= kMaxCaptureRecords)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, start, "Nikon capture data: more than %d records",
                  kMaxCaptureRecords);
    in->seek(start + off, SEEK_SET);
    const unsigned id = get4();
    in->seek(14, SEEK_CUR);
    const unsigned size = get4();
    const long long data = off + 22;
    if (id == 0x76A43204u) {
      wb_switch = (unsigned char)in->get_char();
    } else if (id == 0x76A43207u) {
      imgdata.sizes.flip = get2();
    } else if (id == 0xBF3C6C20u && wb_switch && data + 16 <= (long long)len) {
      unsigned char raw[8];
      in->read(raw, 1, 8);
      unsigned long long bits = 0;
      for (int i = 7; i >= 0; i--) bits = bits << 8 | raw[i];
      const double r = corvid_sgetreal_static(0x4949, 12, raw);
      if (r != 1.0 && bits != 0xF03F) {
        float* m = imgdata.color.camera_multipliers;
        m[0] = (float)r;
        m[2] = (float)getreal(12);
        m[1] = m[3] = 1.f;
      }
    }
    off = data + (long long)size - 4;
  }
}
