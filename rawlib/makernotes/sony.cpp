// The Sony maker note (also written by Konica Minolta bodies and by the
// Hasselblad models built on Sony bodies): one entry per call. Blocks whose
// layout depends on the body wait for the model ID (tag 0xB001).
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/sony_tags.h"
#include "rawlib/makernotes/makernote_text.h"
#include "rawlib/makernotes/sony_tables.h"

using corvid_mn::starts_with_ci;

namespace {

// Entries whose count reaches this limit are not loaded into memory, so a corrupt count cannot
// cause a huge allocation.
constexpr unsigned kCountLimit = 256000;
// All bits set marks a camera or lens ID that is not known yet; sony_camera_info also compares the
// first eight bytes of its block with it.
constexpr unsigned long long kUnset = ~0ULL;
// The tags of the nine blocks that wait for the model ID, in processing order.
constexpr unsigned kDeferredTags[9] = {0x0116, 0x2010, 0x9050, 0x9400, 0x9402,
                                       0x9403, 0x9406, 0x940C, 0x940E};

// Both nibbles must be decimal digits: 0x35 passes and reads as 35, while 0x3A fails and bcd
// returns 0 for it.
bool valid_bcd(unsigned char b) { return (b >> 4) <= 9 && (b & 15) <= 9; }
int bcd(unsigned char b) { return valid_bcd(b) ? (b >> 4) * 10 + (b & 15) : 0; }

// Joins bytes high one first whatever the byte order of the file, unlike get2 and get4, so it
// suits only blocks with a fixed layout.
unsigned short be16(const unsigned char* p) { return (unsigned short)(p[0] << 8 | p[1]); }
unsigned be32(const unsigned char* p) {
  return (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3];
}

bool model_is(const char* model, std::initializer_list<const char*> prefixes) {
  for (const char* p : prefixes)
    if (starts_with_ci(model, p)) return true;
  return false;
}

}  // namespace

// Keeps a private copy of a raw block in the next of four common slots, together with the byte
// order needed to read it later. It returns false and stores nothing once the slots are full. The
// copy is released from its holder, so the slot's pointer is then what refers to it.
bool Corvid::sony_keep_block(unsigned tag, const unsigned char* data, unsigned len) {
  corvid_metadata_common_t& c = imgdata.makernotes.common;
  if (c.afcount >= 4) return false;
  // One byte is allocated even for an empty block, while the recorded length stays 0.
  unsigned char* copy = corvid_block<unsigned char>(*this, len ? len : 1).release();
  if (len) std::memcpy(copy, data, len);
  corvid_afinfo_item_t& af = c.afdata[c.afcount++];
  af.af_info_data_tag = tag;
  af.af_info_data_order = unpacker_data.byte_order;
  af.af_info_data_version = 0;
  af.af_info_data_length = len;
  af.af_info_data = copy;
  return true;
}

// The slot is an index into kDeferredTags, so the cases here, that table and the two arrays in
// parseSonyMakernotes must stay in the same order. Some of the handlers take the model ID as well,
// which is why the blocks are held back until it is known.
void Corvid::sony_process_block(int slot, unsigned char* buf, unsigned len, unsigned long long id) {
  switch (slot) {
    case 0: process_Sony_0x0116(buf, len, id); break;
    case 1: process_Sony_0x2010(buf, len); break;
    case 2:
      imgdata.makernotes.sony.tag9050_length = len;
      process_Sony_0x9050(buf, len, id);
      break;
    case 3: process_Sony_0x9400(buf, len, id); break;
    case 4: process_Sony_0x9402(buf, len); break;
    case 5: process_Sony_0x9403(buf, len); break;
    case 6: process_Sony_0x9406(buf, len); break;
    case 7: process_Sony_0x940c(buf, len); break;
    case 8: process_Sony_0x940e(buf, len, id); break;
    default: break;
  }
}

// Shared by the camera-information block and the lens range entry: a
// shortest and a longest focal length from two BCD bytes each.
void Corvid::sony_lens_range(const unsigned char* b, unsigned makernote_source) {
  // The record takes eight bytes: feature bits in the first and last, focal lengths in bytes 1 to
  // 4 and apertures in 5 and 6. Unless the source is 0, one byte that is not BCD rejects the whole
  // record.
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  if (makernote_source != 0)
    for (int i = 1; i <= 6; i++)
      if (!valid_bcd(b[i])) return;
  // Hundreds come first, then the two lower digits: 0x02 0x00 is 200 mm and 0x00 0x70 is 70 mm. An
  // aperture byte of 0x28 is 2.8. Zero fields leave the earlier values in place.
  if (b[1] || b[2]) L.min_focal = (float)(bcd(b[1]) * 100 + bcd(b[2]));
  if (b[3] || b[4]) L.max_focal = (float)(bcd(b[3]) * 100 + bcd(b[4]));
  if (b[5]) L.max_ap_min_focal = bcd(b[5]) / 10.0f;
  if (b[6]) L.max_ap_max_focal = bcd(b[6]) / 10.0f;
  parseSonyLensFeatures(b[0], b[7]);
}

// Loads the whole block, keeps a raw copy, then decodes lens data and focus points by block
// length. The caller admits only lengths from 368 up, which the fixed indexes below rely on. The
// copy is made before the BCD checks, so it is kept even when decoding stops early.
void Corvid::sony_camera_info(unsigned len, unsigned makernote_source) {
  std::vector<unsigned char> b(len, 0);
  internal_data.input->read(b.data(), 1, len);
  sony_keep_block(0x0010, b.data(), len);
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_sony_makernotes_t& S = imgdata.makernotes.sony;
  corvid_shooting_info_t& sh = imgdata.shooting;
  unsigned long long head = 0;
  // The first eight bytes are joined into one number so that a record of all zeros or all 0xFF can
  // be recognised as holding no lens data.
  for (int i = 0; i < 8; i++) head = head << 8 | b[i];
  const bool lens_data = head != 0 && head != kUnset;
  const char* model = imgdata.identity.model;
  if (len == 368 || len == 5478) {
    // In these two lengths the lens record has the bytes of each pair swapped compared with
    // sony_lens_range: the feature bytes are 1 and 6 and the focal lengths use 0, 3 and 2, 5. A
    // byte that fails the check also skips the focus data below.
    if (makernote_source != 0)
      for (int i : {0, 2, 3, 4, 5, 7})
        if (!valid_bcd(b[i])) return;
    if (lens_data) {
      if (b[0] || b[3]) L.min_focal = (float)(bcd(b[0]) * 100 + bcd(b[3]));
      if (b[2] || b[5]) L.max_focal = (float)(bcd(b[2]) * 100 + bcd(b[5]));
      if (b[4]) {
        L.max_ap_min_focal = bcd(b[4]) / 10.0f;
        L.max_ap_max_focal = bcd(b[7]) / 10.0f;
      }
      parseSonyLensFeatures(b[1], b[6]);
    }
    S.afPointSelected = b[21];
    sh.af_point = b[25];
    if (len == 5478) {
      // The adjustment is stored with 20 added, so 25 means +5 and 15 means -5. In the next byte
      // the top bit is the switch and the low seven bits are the count: 0x83 is on with 3 lenses.
      S.afMicroAdjValue = (signed char)(b[304] - 20);
      S.afMicroAdjOn = (signed char)(b[305] >> 7);
      S.afMicroAdjRegisteredLenses = b[305] & 0x7F;
    }
    return;
  }
  if (makernote_source != 0)
    for (int i = 1; i <= 6; i++)
      if (!valid_bcd(b[i])) return;
  // The BCD check has already been made above, so source 0 is passed to avoid repeating it. The
  // excluded model loses only its lens range.
  if (lens_data && !starts_with_ci(model, "NEX-5C")) sony_lens_range(b.data(), 0);
  if (len == 5506 || len == 6118) {
    S.afPointSelected = b[20];
    return;
  }
  // The focus fields sit together at a base that depends on the model; unlisted models stop here.
  // With base 28, the selected point, mode and point are bytes 28, 29 and 32.
  int at = -1;
  if (model_is(model, {"DSLR-A450", "DSLR-A500", "DSLR-A550"})) at = 20;
  else if (model_is(model, {"SLT-", "DSLR-A560", "DSLR-A580"})) at = 28;
  if (at < 0) return;
  S.afPointSelected = b[at];
  // A nonzero mode is stored one higher, so 2 becomes 3, while 0 stays 0.
  sh.focus_mode = (short)(b[at + 1] ? b[at + 1] + 1 : 0);
  sh.af_point = b[at + 4];
}

// The length alone selects the layout. Unlisted lengths are refused before anything is read, and
// the list keeps every fixed index below inside the buffer: the shortest block, 260 bytes, is read
// only up to byte 47. A new length needs its own check of the indexes it uses.
void Corvid::sony_camera_settings(unsigned len) {
  if (len != 260 && len != 280 && len != 364 && len != 332 && len != 448 && len != 1536 &&
      len != 2048)
    return;
  std::vector<unsigned char> b(len, 0);
  internal_data.input->read(b.data(), 1, len);
  corvid_shooting_info_t& sh = imgdata.shooting;
  corvid_sony_makernotes_t& S = imgdata.makernotes.sony;
  unsigned short& cs = imgdata.makernotes.common.color_space;
  auto aperture = [&]() {
    // A stored zero leaves the current aperture unchanged. Otherwise the value is in eighths: 40
    // gives sony_pow2 the argument (5 - 1) * 0.5 = 2.
    const unsigned a = be16(&b[2]);
    if (a) imgdata.lens.makernotes.cur_ap = (float)sony_pow2((a * 0.125 - 1) * 0.5);
  };
  auto focus_154 = [&]() {
    const unsigned k = be16(&b[154]);
    static const short map[5] = {0, 2, 3, 4, 6};
    // Stored 1, 2, 3 and 4 become 2, 3, 4 and 6; zero and values above 4 pass through unchanged.
    sh.focus_mode = (short)((k >= 1 && k <= 4) ? map[k] : k);
  };
  auto aspect_170 = [&]() {
    const unsigned v = be16(&b[170]);
    S.aspect_ratio = v == 1 ? 1500.f : v == 2 ? 1777.f : (float)v;
  };
  switch (len) {
    case 260: {
      sh.exposure_mode = (short)be16(&b[0]);
      sh.drive_mode = (short)be16(&b[20]);
      const unsigned k = be16(&b[24]);
      // This layout has its own focus codes: 0, 1 and 5 become 2, 3 and 0, and the rest pass
      // through.
      sh.focus_mode = (short)(k == 0 ? 2 : k == 5 ? 0 : k == 1 ? 3 : k);
      S.afPointSelected = b[27];
      S.afAreaMode = b[29];
      sh.metering_mode = (short)be16(&b[36]);
      const unsigned c = be16(&b[46]);
      cs = c == 5 ? 2 : c == 2 ? 12 : c == 0 ? 1 : 255;
      break;
    }
    case 280:
    case 364: {
      aperture();
      sh.drive_mode = b[9];
      S.afAreaMode = b[35];
      static const unsigned short list[6] = {1, 2, 255, 255, 255, 2};
      const unsigned c = be16(&b[54]);
      cs = c <= 5 ? list[c] : 255;
      focus_154();
      aspect_170();
      // When the first field gives no known colour space, a second one at byte 262 is tried, where
      // 5 maps to 2 and 6 to 1. The shorter of the two lengths, 280, still holds both of its
      // bytes.
      if (cs == 255) {
        const unsigned v = be16(&b[262]);
        cs = v == 5 ? 2 : v == 6 ? 1 : 255;
      }
      break;
    }
    case 332:
      aperture();
      S.afAreaMode = b[33];
      focus_154();
      aspect_170();
      sh.drive_mode = b[253];
      break;
    case 448: {
      sh.exposure_mode = (short)be16(&b[20]);
      sh.metering_mode = (short)be16(&b[74]);
      static const unsigned short list[6] = {1, 1, 12, 255, 2, 2};
      const unsigned c = be16(&b[94]);
      cs = c <= 5 ? list[c] : 255;
      sh.image_stabilization = (short)be16(&b[378]);
      break;
    }
    default: {  // 1536, 2048
      S.aspect_ratio = b[10] == 4 ? 1500.f : b[10] == 8 ? 1777.f : (float)b[10];
      cs = b[14] == 1 ? 1 : b[14] == 2 ? 2 : 255;
      S.afAreaMode = b[36];
      sh.drive_mode = b[52];
      // The type's two bytes are passed in reverse order of their position, byte 1016 before byte
      // 1015.
      parseSonyLensType2(b[1016], b[1015]);
      unsigned short& mount = imgdata.lens.makernotes.lens_mount;
      // A mount of 5 set earlier is kept. Otherwise 0x11 selects 40 and 0x10 selects 25, and other
      // values change nothing.
      if (mount != 5) {
        if (b[153] == 0x11) mount = 40;
        else if (b[153] == 0x10) mount = 25;
      }
      break;
    }
  }
}

// The 0x0020 blocks of the A-mount DSLRs.
void Corvid::sony_settings_0020(unsigned len) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_shooting_info_t& sh = imgdata.shooting;
  corvid_sony_makernotes_t& S = imgdata.makernotes.sony;
  const char* model = imgdata.identity.model;
  // This model is handled by itself and returns in either case, so its block never reaches the
  // length tests below. The serial needs an entry of at least 18908 + 13 = 18921 bytes.
  if (starts_with_ci(model, "DSLR-A100")) {
    constexpr unsigned kSerialAt = 18908, kSerialBytes = 13;
    if (len < kSerialAt + kSerialBytes) return;
    in->seek(kSerialAt, SEEK_CUR);
    stread(imgdata.shooting.internal_body_serial, kSerialBytes, in);
    return;
  }
  if (len == 19148 || len == 19154) {
    unsigned char b[128] = {};
    in->read(b, 1, sizeof b);
    sh.drive_mode = b[14];
    sh.exposure_program = b[63];
    // The skip counts from the end of the 128 bytes just read, so the focus position is byte 128 +
    // 2363 = 2491 of the entry. If the stream ends there, 0xFF is stored.
    in->seek(2363, SEEK_CUR);
    const int c = in->get_char();
    S.focusPosition = (unsigned short)(c < 0 ? 0xFF : c);
    return;
  }
  if (len != 20480) return;
  // Four 16-bit words form an 8-byte header: the first must be nonzero, the third must be 1 and
  // the fourth is the record's offset from the start of the entry.
  const unsigned n = get2();
  get2();
  const unsigned kind = get2(), offset = get2();
  // The record must lie inside the entry.
  if (!n || kind != 1 || offset < 8 || offset + 256u > len) return;
  // Eight header bytes have been consumed, so they are taken off the offset: an offset of 264
  // skips 256 bytes. The check above keeps this difference from going negative.
  in->seek(offset - 8, SEEK_CUR);
  unsigned char b[256] = {};
  in->read(b, 1, sizeof b);
  sh.drive_mode = b[1];
  sh.exposure_program = b[2];
  sh.metering_mode = b[3];
  imgdata.makernotes.common.color_space = b[6] == 1 ? 1 : b[6] == 2 ? 2 : 255;
  const bool a500 = model_is(model, {"DSLR-A450", "DSLR-A500", "DSLR-A550"});
  // The three models of this group get no focus mode from this block, and their focus position is
  // at byte 41 instead of 43 or 47.
  if (!a500) {
    const unsigned f = b[19];
    sh.focus_mode = (short)(f == 17 ? 2 : f == 18 ? 3 : f == 19 ? 4 : f == 32 ? 0 : f == 48 ? 6 : f);
  }
  int p = 43;
  if (a500) p = 41;
  else if (model_is(model, {"DSLR-A560", "DSLR-A580", "SLT-A33", "SLT-A35", "SLT-A55", "NEX-VG10",
                            "NEX-C3"}))
    p = 47;
  S.focusPosition = b[p];
}

// Minolta camera settings (0x0001, 0x0003) and their second layout (0x0004).
void Corvid::sony_minolta_settings(unsigned tag, unsigned len) {
  // The caller has checked that the entry holds at least 228 bytes for the 7D layout and 196 for
  // the other, the sizes of the two buffers. Both layouts use high-byte-first words.
  corvid_shooting_info_t& sh = imgdata.shooting;
  if (tag == sony_tag::kMinoltaCameraSettings7D) {
    // The stabilisation value takes bytes 226 and 227.
    unsigned char b[228] = {};
    internal_data.input->read(b, 1, sizeof b);
    sh.exposure_mode = (short)be16(&b[0]);
    const unsigned f = b[29];
    sh.focus_mode = (short)(f == 0 ? 2 : f == 1 ? 3 : f == 3 ? 0 : f);
    sh.af_point = (short)be16(&b[32]);
    static const unsigned short list[5] = {1, 1, 255, 255, 2};
    const unsigned c = be16(&b[74]);
    imgdata.makernotes.common.color_space = c <= 4 ? list[c] : 255;
    sh.image_stabilization = (short)be16(&b[226]);
    return;
  }
  (void)len;
  unsigned char b[196] = {};
  internal_data.input->read(b, 1, sizeof b);
  sh.exposure_mode = (short)be16(&b[6]);
  sh.drive_mode = (short)be16(&b[26]);
  sh.metering_mode = (short)be16(&b[30]);
  const unsigned id = be32(&b[148]);
  imgdata.makernotes.sony.minolta_cam_id = id;
  // Setting cam_id here changes how later blocks are treated: with a nonzero ID,
  // parseSonyMakernotes processes a deferred block as soon as it arrives instead of waiting for
  // tag 0xB001. An ID of all ones is recorded as the Minolta ID only.
  if (id != 0xFFFFFFFFu) imgdata.lens.makernotes.cam_id = id;
  sh.focus_mode = b[195] == 0 ? 101 : 0;
}

// ISO from two enciphered bytes.
static float sony_block_iso(const Corvid& c, const unsigned char* b4) {
  // Each byte is deciphered before the two are joined, since sony_sub works on single bytes. A
  // joined value of 3840 gives sony_pow2 the argument 16 - 3840 / 256 = 1.
  const unsigned char b[2] = {sony_sub(b4[0]), sony_sub(b4[1])};
  return (float)(100.0 * sony_pow2(16 - c.sget2(b) / 256.0));
}

// The entries read whatever the note's source; true when the tag was one of them.
bool Corvid::sony_common_entry(long long base, unsigned tag, unsigned type, unsigned len,
                               unsigned makernote_source) {
  (void)base;
  (void)makernote_source;
  // Reads from the current stream position, so each case consumes its value in stored order.
  // Entries loaded as a block are tested against the count limit first. Several cases depend on
  // camera_type, group2010 or lens_mount as they stand at that moment, so the order of entries
  // affects the result.
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_shooting_info_t& sh = imgdata.shooting;
  corvid_sony_makernotes_t& S = imgdata.makernotes.sony;
  corvid_metadata_common_t& common = imgdata.makernotes.common;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const bool limited = len < kCountLimit;
  auto byte = [&]() { return (unsigned char)in->get_char(); };
  auto block = [&](unsigned n) {
    std::vector<unsigned char> b(n, 0);
    in->read(b.data(), 1, n);
    return b;
  };
  switch (tag) {
    case sony_tag::kMinoltaQuality: S.minolta_quality = (int)get4(); return true;
    case sony_tag::kFlashExposureComp: common.flash_ec = (float)getreal((int)type); return true;
    case sony_tag::kTeleconverter: L.teleconverter_id = get4(); return true;
    case sony_tag::kImageStabilization: {
      const unsigned v = get4();
      // Stored 5 becomes 1 and stored 1 becomes 0; other values are kept as they are.
      sh.image_stabilization = (short)(v == 5 ? 1 : v == 1 ? 0 : v);
      return true;
    }
    case sony_tag::kShotInfo:
      if (limited) {
        const std::vector<unsigned char> b = block(len);
        // The date's 20 bytes from byte 6 and the version's 15 from byte 52,
        // each only from a block that holds all of them.
        if (len >= 26) std::memcpy(S.sony_date_time, &b[6], 20);
        // Bytes 52 to 66 are copied, so the block must have at least 67 bytes. The copied text may
        // lack a terminator, so one is added after its 15 characters.
        if (len > 66) {
          std::memcpy(S.meta_version, &b[52], 15);
          S.meta_version[15] = 0;
        }
      }
      return true;
    case sony_tag::kLongExposureNoiseReduction: S.longExposureNoiseReduction = get4(); return true;
    case sony_tag::kHighIsoNoiseReduction: S.highISONoiseReduction = get2(); return true;
    case sony_tag::kHdr:
      S.hdr[0] = get2();
      S.hdr[1] = get2();
      return true;
    case sony_tag::kElectronicFrontCurtainShutter: S.electronic_front_curtain_shutter = get4(); return true;
    case sony_tag::kFocusMode:
      // The entry is ignored only for camera_type 1 with a group2010 other than 9; the tracking
      // entry below uses the same condition.
      if (!(S.camera_type == 1 && S.group2010 != 9)) sh.focus_mode = byte();
      return true;
    case sony_tag::kAfAreaModeSetting:
      if (type == 1 && len == 1) S.afAreaModeSetting = byte();
      return true;
    case sony_tag::kFlexibleSpotPosition:
      if (type == 3 && len == 2) {
        S.flexibleSpotPosition[0] = (short)get2();
        S.flexibleSpotPosition[1] = (short)get2();
      }
      return true;
    case sony_tag::kAfPointSelected:
      if (S.camera_type != 1) S.afPointSelected = S.afPointSelected_0x201e = byte();
      return true;
    case sony_tag::kAfPointsUsed:
      // With four raw blocks already kept, the whole entry is skipped, including the short list of
      // used points. That list takes at most the first ten bytes.
      if (S.camera_type != 1 && common.afcount < 4) {
        const std::vector<unsigned char> b = block(len < kCountLimit ? len : 0);
        sony_keep_block(0x2020, b.data(), (unsigned)b.size());
        const unsigned n = len < 10 ? len : 10;
        S.nAFPointsUsed = (short)n;
        if (n) std::memcpy(S.afPointsUsed, b.data(), b.size() < n ? b.size() : n);
      }
      return true;
    case sony_tag::kAfTracking:
      if (S.camera_type != 1 || S.group2010 == 9) S.afTracking = byte();
      return true;
    case sony_tag::kFocalPlaneAfPointsUsed:
    case sony_tag::kFocalPlaneAfPointLocation:
      if (common.afcount < 4 && limited) {
        const std::vector<unsigned char> b = block(len);
        sony_keep_block(tag, b.data(), len);
      }
      return true;
    case sony_tag::kFocusLocation:
      for (unsigned short& v : S.focusLocation) v = get2();
      return true;
    case sony_tag::kVariableLowPassFilter:
      // The first word acts as a switch: only when it is nonzero is the second word read and
      // stored.
      if (get2()) S.variableLowPassFilter = get2();
      return true;
    case sony_tag::kRawFileType: S.sony_raw_file_type = get2(); return true;
    case sony_tag::kMeteringMode2: S.metering_mode2 = get2(); return true;
    case sony_tag::kQuality2: S.quality = get2(); return true;
    case sony_tag::kPixelShiftInfo: {
      const unsigned w = get4();
      // The word splits into 10, 5, 5, 6 and 6 bits. The last four become pairs of decimal digits:
      // 3, 14, 5 and 9 give 3140509. A field never exceeds 63, so no pair runs into the next.
      S.pixel_shift_group_prefix = (unsigned short)(w >> 22);
      S.pixel_shift_group_id = ((w >> 17) & 31) * 1000000 + ((w >> 12) & 31) * 10000 +
                               ((w >> 6) & 63) * 100 + (w & 63);
      S.num_in_pixel_shift_group = (char)byte();
      S.n_shots_in_pixel_shift_group = (char)byte();
      return true;
    }
    case sony_tag::kTag9405:
      if (len >= 101 && limited) {
        const std::vector<unsigned char> b = block(len);
        const unsigned char f = b[0];
        // An ISO found earlier is kept. The first byte is compared in its stored, enciphered form,
        // and a block starting with an unlisted value is ignored.
        if (common.real_iso < 0.1f && (f == 0x25 || f == 0x3A || f == 0x76 || f == 0x7E ||
                                       f == 0x8B || f == 0x9A || f == 0xB3 || f == 0xE1))
          common.real_iso = sony_block_iso(*this, &b[4]);
      }
      return true;
    case sony_tag::kTag9404:
      if (len >= 34 && limited) {
        const std::vector<unsigned char> b = block(len);
        const unsigned char f = b[0];
        if ((f == 0x70 || f == 0x8A || f == 0xCD || f == 0xE7 || f == 0xEA) && b[3] == 8 &&
            (S.camera_type == 4 || S.camera_type == 6))
          S.focusPosition = sony_sub(b[32]);
      }
      return true;
    case sony_tag::kIsoInfo:
      if (len >= 119 && limited) {
        const std::vector<unsigned char> b = block(len);
        if (common.real_iso < 0.1f) common.real_iso = sony_block_iso(*this, &b[4]);
        sh.exposure_program = sony_sub(b[53]);
        // Mounts 5 and 39 are not overwritten. Otherwise 1 or 3 gives 25 and 2 gives 40. This must
        // come before the lens type is read below, because that is parsed only for mount 40.
        if (L.lens_mount != 5 && L.lens_mount != 39) {
          const unsigned char m = sony_sub(b[72]);
          if (m == 1 || m == 3) L.lens_mount = 25;
          else if (m == 2) L.lens_mount = 40;
        }
        const unsigned char f = sony_sub(b[73]);
        if (f == 1 || f == 2) L.lens_format = f;
        if (L.lens_mount == 40) parseSonyLensType2(sony_sub(b[76]), sony_sub(b[75]));
      }
      return true;
    case sony_tag::kLensType:
    case sony_tag::kLensType2:
      // Consulted only while no lens ID is known, so an ID found in another block takes
      // precedence.
      if (L.lens_id == kUnset) {
        const unsigned long long v = get4();
        // A lens on no adapter is an A-mount lens here.
        if (!sony_lens_type(v) && (v < 0xEF00 || v == 0xFF00)) L.lens_mount = 25;
      }
      return true;
    case sony_tag::kLensSpec:
      // The lens range takes 8 bytes: a shorter entry is absent.
      if (limited && len >= 8) {
        const std::vector<unsigned char> b = block(8);
        sony_lens_range(b.data(), makernote_source);
      }
      return true;
    case sony_tag::kExposureMode: sh.exposure_mode = (short)get2(); return true;
    case sony_tag::kFullImageSize:
      // Only the first size found is used, a zero width meaning that none is set. Height is stored
      // before width, so the two reads must stay in this order.
      if (len == 2 && imgdata.sizes.raw_inset_crops[0].width == 0) {
        imgdata.sizes.raw_inset_crops[0].height = (unsigned short)get4();
        imgdata.sizes.raw_inset_crops[0].width = (unsigned short)get4();
      }
      return true;
    case sony_tag::kAfAreaMode:
      if (type == 3 && len == 1) S.afAreaMode = get2();
      return true;
    default: return false;
  }
}

void Corvid::parseSonyMakernotes(
    long long base, unsigned tag, unsigned type, unsigned len, unsigned makernote_source,
    unsigned char*& table_buf_0x0116, unsigned& table_buf_0x0116_len,
    unsigned char*& table_buf_0x2010, unsigned& table_buf_0x2010_len,
    unsigned char*& table_buf_0x9050, unsigned& table_buf_0x9050_len,
    unsigned char*& table_buf_0x9400, unsigned& table_buf_0x9400_len,
    unsigned char*& table_buf_0x9402, unsigned& table_buf_0x9402_len,
    unsigned char*& table_buf_0x9403, unsigned& table_buf_0x9403_len,
    unsigned char*& table_buf_0x9406, unsigned& table_buf_0x9406_len,
    unsigned char*& table_buf_0x940c, unsigned& table_buf_0x940c_len,
    unsigned char*& table_buf_0x940e, unsigned& table_buf_0x940e_len) {
  // These arrays point at the caller's own buffers and lengths, so blocks held back in one call
  // are still there in the next, and clearing an element clears the caller's copy. Their order is
  // that of kDeferredTags.
  unsigned char** bufs[9] = {&table_buf_0x0116, &table_buf_0x2010, &table_buf_0x9050,
                             &table_buf_0x9400, &table_buf_0x9402, &table_buf_0x9403,
                             &table_buf_0x9406, &table_buf_0x940c, &table_buf_0x940e};
  unsigned* lens[9] = {&table_buf_0x0116_len, &table_buf_0x2010_len, &table_buf_0x9050_len,
                       &table_buf_0x9400_len, &table_buf_0x9402_len, &table_buf_0x9403_len,
                       &table_buf_0x9406_len, &table_buf_0x940c_len, &table_buf_0x940e_len};
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_sony_makernotes_t& S = imgdata.makernotes.sony;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const char* model = imgdata.identity.model;

  // ---- whatever the source ----
  if (tag == sony_tag::kImageStabilization2) {
    const unsigned v = get4();
    // All ones means no value; otherwise only the low 16 bits are kept.
    if (v != 0xFFFFFFFFu) imgdata.shooting.image_stabilization = (short)(v & 0xFFFF);
    return;
  }
  if (tag == sony_tag::kModelId) {
    const unsigned long long id = get2();
    unpacker_data.camera_model_id = id;
    imgdata.makernotes.unique_camera_id = id;
    // The body's features are set before the held blocks are processed, so the block handlers can
    // rely on them.
    setSonyBodyFeatures(id);
    for (int k = 0; k < 9; k++) {
      // A length of zero marks an empty slot. Each block is dropped and its length cleared after
      // use, so a second model ID entry does not process it again.
      if (!*lens[k]) continue;
      sony_process_block(k, *bufs[k], *lens[k], id);
      corvid_drop(*this, *bufs[k]);
      *lens[k] = 0;
    }
    return;
  }
  if (tag == sony_tag::kFileFormat) {
    // Builds a decimal number from four byte-sized digits: starting from 0, the bytes 3, 1, 0, 0
    // give 3100.
    for (int i = 0; i < 4; i++) S.file_format = (unsigned short)(S.file_format * 10 + (unsigned char)in->get_char());
    return;
  }
  // The length tests here are what let sony_minolta_settings read its fixed number of bytes.
  if ((tag == sony_tag::kMinoltaCameraSettings || tag == sony_tag::kMinoltaCameraSettings2) && len >= 196) return sony_minolta_settings(tag, len);
  if (tag == sony_tag::kMinoltaCameraSettings7D && len >= 228) return sony_minolta_settings(tag, len);
  if (tag == sony_tag::kCameraInfo && !starts_with_ci(model, "DSLR-A100") &&
      starts_with_ci(imgdata.identity.make, "SONY") &&
      (len == 368 || len == 5478 || len == 5506 || len == 6118 || len == 15360))
    return sony_camera_info(len, makernote_source);

  // ---- the camera's own note only ----
  if (makernote_source == 0) {
    if (tag == sony_tag::kCameraSettings0020 || tag == sony_tag::kNestedCameraSettings0020) return sony_settings_0020(len);
    if (tag == sony_tag::kNestedPreviewOffset) {
      // The stored offset is relative to the base of the note, so the base is added to get a
      // position in the file.
      unpacker_data.thumb_offset = base + get4();
      return;
    }
    if (tag == sony_tag::kNestedPreviewLength) {
      unpacker_data.thumb_length = get4();
      return;
    }
  }

  // ---- whatever the source ----
  if ((tag == sony_tag::kCameraSettings || tag == sony_tag::kNestedCameraSettings) && len < kCountLimit) return sony_camera_settings(len);
  for (int k = 0; k < 9; k++) {
    if (tag != kDeferredTags[k]) continue;
    // An empty or oversized entry ends here and leaves a block already held for this tag
    // untouched.
    if (len >= kCountLimit || !len) return;
    corvid_block<unsigned char> b(*this, len);
    in->read(b.get(), 1, len);
    corvid_replace(*this, *bufs[k], std::move(b));  // a repeated tag replaces the held block
    *lens[k] = len;
    // A model ID known before the block (a Minolta settings block): at once.
    if (L.cam_id != 0 && L.cam_id != kUnset) {
      // The ID comes from cam_id and not from camera_model_id. The block is used up at once, so
      // the loop under the model ID entry will find this slot empty.
      sony_process_block(k, *bufs[k], len, L.cam_id);
      corvid_drop(*this, *bufs[k]);
      *lens[k] = 0;
    }
    return;
  }
  sony_common_entry(base, tag, type, len, makernote_source);
}

// Ends the walk over the note by dropping the blocks still held, such as those for which no model
// ID ever arrived; they are not processed. The lengths are cleared too, so that the slots read as
// empty.
void Corvid::makernote_sony_done(makernote_walk_t& w) {
  for (int k = 0; k < 9; k++) {
    corvid_drop(*this, w.sony_buf[k]);
    w.sony_len[k] = 0;
  }
}
