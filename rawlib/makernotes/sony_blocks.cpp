// The fixed-layout blocks of Sony maker notes (their bytes enciphered by a
// byte substitution, laid out by body), and the lens type and lens feature
// bytes.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/sony_tables.h"

namespace {

// Decodes Sony maker-note blocks into the shared imgdata record, one method per block tag. Body
// ID, camera type, mounts, block groups and offsets must already be set by setSonyBodyFeatures,
// because they decide which bytes are read. Length tests come before the reads, so a short block
// leaves the remaining fields as they were. Lens words go on to sony_lens_type or
// parseSonyLensType2, which may set the lens mount to 5 or 39; later steps test for those two
// values and leave such a mount alone.
constexpr unsigned long long kUnset = ~0ULL;
// Longest text built in a lens affix field, terminator not counted, so a destination needs 16
// bytes.
constexpr size_t kAffixLimit = 15;

// A deciphered copy of a block.
std::vector<unsigned char> deciphered(const unsigned char* buf, unsigned len) {
  std::vector<unsigned char> d(len);
  for (unsigned i = 0; i < len; i++) d[i] = sony_sub(buf[i]);
  return d;
}

bool adapter_code(unsigned v) { return v == 44 || v == 78 || v == 184 || v == 234 || v == 239; }

void append_bounded(char* text, const char* tail) {
  const size_t have = std::strlen(text);
  if (have >= kAffixLimit) return;
  std::strncat(text, tail, kAffixLimit - have);
}

}  // namespace

// The bytes are read as they stand, without the substitution, and converted from Fahrenheit to
// Celsius: 104 gives (104 - 32) / 1.8 = 40. Bodies outside both ID tests leave the temperature
// unchanged.
void Corvid::process_Sony_0x0116(unsigned char* buf, unsigned len, unsigned long long id) {
  float& t = imgdata.makernotes.common.battery_temperature;
  if (id == 257 || id == 262 || id == 269 || id == 270) {
    if (len >= 2) t = (buf[1] - 32) / 1.8f;
  } else if (id > 272 && len >= 3) {
    t = (buf[2] - 32) / 1.8f;
  }
}

void Corvid::process_Sony_0x2010(unsigned char* buf, unsigned len) {
  corvid_sony_makernotes_t& S = imgdata.makernotes.sony;
  const unsigned g = S.group2010;
  if (g == 0) return;
  if (g >= 5 && g <= 9) {
    unsigned p = 6444;
    if (g == 5 && imgdata.lens.makernotes.cam_id == 297) p = 6792;
    if (g == 7) p = 6488;
    if (g == 9) p = 6284;
    if (p < len) {
      // The cases compare enciphered bytes: 0, 1, 8 and 27 are the cubes of 0, 1, 2 and 3, which
      // is how the substitution hides those codes. Results are width over height times 1000, so
      // 1500 is 3:2. The default stores the deciphered code itself, not a ratio.
      switch (buf[p]) {
        case 0: S.aspect_ratio = 1777; break;
        case 1: S.aspect_ratio = 1333; break;
        case 8: S.aspect_ratio = 1500; break;
        case 27: S.aspect_ratio = 1000; break;
        default: S.aspect_ratio = sony_sub(buf[p]); break;
      }
    }
  }
  const unsigned o = S.real_iso_offset;
  float& iso = imgdata.makernotes.common.real_iso;
  // 0xFFFF marks an offset the body does not have. An ISO that is already set (0.1 or more) is
  // kept.
  if (o != 0xFFFF && o + 2 <= len && iso < 0.1f) {
    const unsigned char b[2] = {sony_sub(buf[o]), sony_sub(buf[o + 1])};
    // The word counts downwards in 1/256 steps: 4096 gives exponent 0, and 3584 gives 16 - 14 = 2.
    iso = (float)(100.0 * sony_pow2(16 - sget2(b) / 256.0));
  }
  const unsigned mo = S.metering_mode_offset, po = S.exposure_program_offset;
  // Both offsets must be usable, or neither field is written.
  if (mo != 0xFFFF && po != 0xFFFF && mo < len && po < len) {
    imgdata.shooting.metering_mode = sony_sub(buf[mo]);
    imgdata.shooting.exposure_program = sony_sub(buf[po]);
  }
  const unsigned d = S.release_mode2_offset;
  if (d != 0xFFFF && d < len) imgdata.shooting.drive_mode = sony_sub(buf[d]);
}

void Corvid::process_Sony_0x9050(unsigned char* buf, unsigned len, unsigned long long id) {
  corvid_sony_makernotes_t& S = imgdata.makernotes.sony;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  unsigned g = S.group9050;
  // Bodies of type 1 or 2 have no layout here. Any other body without a group falls back to group
  // 1, which is also stored for later readers.
  if (g == 0) {
    if (S.camera_type == 1 || S.camera_type == 2) return;
    g = S.group9050 = 1;
  }
  const std::vector<unsigned char> d = deciphered(buf, len);
  auto aperture = [&](int i) {
    const double x = (d[i] * 0.125 - 1.06) * 0.5;
    return (float)(std::round(10 * sony_pow2(x)) / 10);
  };
  if (L.camera_mount != 40 && S.camera_type != 1) {
    if (len < 2) return;
    // The test on the enciphered byte equals a test on the deciphered one, since the substitution
    // table maps 0 to 0. Zero means no value.
    if (buf[0]) L.max_ap_cur_focal = aperture(0);
    if (buf[1]) L.min_ap_cur_focal = aperture(1);
  }

  // Joins the bytes with the first one most significant and prints them in hex. The digits
  // argument is a minimum width, not a limit: with 4, bytes 00 00 00 12 give "0012", while 01 23
  // 45 67 give "1234567".
  auto serial = [&](unsigned from, int bytes, int digits) {
    unsigned long long v = 0;
    for (int i = 0; i < bytes; i++) v = v << 8 | d[from + i];
    std::snprintf(imgdata.shooting.internal_body_serial, sizeof imgdata.shooting.internal_body_serial,
                  "%0*llx", digits, v);
  };
  if (g == 2 || g == 3) {
    const unsigned s = id == 384 ? 2 : 0;
    // The last serial byte is at 136 + s + 5, hence the bound 141 + s; body 384 has the field two
    // bytes further on. Here and below, a block too short for its serial ends the whole method, so
    // the lens fields are skipped as well.
    if (len <= 141 + s) return;
    serial(136 + s, 6, 6);
  } else if (g == 1 && L.camera_mount == 25) {
    if (len < 245) return;
    serial(240, 5, 5);
  } else if (g == 1 && L.camera_mount == 40 && (id < 288 || id > 290)) {
    if (len < 128) return;
    serial(124, 4, 4);
  } else if (g == 4) {
    if (len < 62) return;
    serial(56, 6, 6);
  }

  if (S.camera_type != 1) {
    if (len < 263) return;
    if (buf[60] || buf[61]) {
      // Low byte first: d[61] = 20 and d[60] = 0 give n = 5120 and exponent (20 - 16) * 0.5 = 2.
      const unsigned n = d[61] * 256u + d[60];
      L.cur_ap = (float)sony_pow2((n / 256.0 - 16) * 0.5);
    }
    // Mounts 5 and 39 were set from an adapted lens ID and must not be replaced by the plain mount
    // code.
    if (buf[261] && L.lens_mount != 5 && L.lens_mount != 39) {
      if (d[261] == 2) L.lens_mount = 40;
      else if (d[261] == 1) L.lens_mount = 25;
    }
    if (buf[262] && (d[262] == 1 || d[262] == 2)) L.lens_format = d[262];
  }
  if (L.camera_mount == 40) {
    if (len < 265) return;
    parseSonyLensType2(d[264], d[263]);
  }
  if (len <= 266) return;
  // Used only while no other source has given a lens ID.
  if (L.lens_id == kUnset && L.camera_mount == 25 && (buf[265] || buf[266]))
    sony_lens_type(d[266] * 256u + d[265]);
  // The feature pair sits one byte earlier on bodies 286 to 293, so the required length is one
  // less too.
  if (id >= 286 && id <= 293) {
    if (len < 279) return;
    parseSonyLensFeatures(d[277], d[278]);
  } else if (L.camera_mount != 43) {
    if (len < 280) return;
    parseSonyLensFeatures(d[278], d[279]);
  }
  // The offset depends on body and sometimes on firmware; 0xFFFF skips the count.
  const unsigned o = S.imageCount3_offset;
  if (o != 0xFFFF && o + 4 <= len) S.imageCount3 = sget4(&d[o]);
}

void Corvid::process_Sony_0x9400(unsigned char* buf, unsigned len, unsigned long long) {
  corvid_sony_makernotes_t& S = imgdata.makernotes.sony;
  // The first byte, still enciphered, selects the layout; an empty block yields 0, which matches
  // none.
  const unsigned char b = len ? buf[0] : 0;
  const bool v12 = b == 0x23 || b == 0x24 || b == 0x26 || b == 0x28 || b == 0x31 || b == 0x32 ||
                   b == 0x33;
  // Each minimum length is one more than the highest index read in that layout: d[30] needs 31
  // bytes, d[34] needs 35.
  if ((v12 && len >= 31) || ((b == 0x0A && len >= 35) || (b == 0x0C && len >= 31))) {
    const std::vector<unsigned char> d = deciphered(buf, len);
    if (v12) {
      S.sony0x9400_version = 12;
      S.sony0x9400_release_mode2 = d[9];
      S.shot_number_since_power_up =
          (S.group2010 == 7 || S.group2010 == 8) ? sget4(&d[10]) : d[10];
      S.sony0x9400_sequence_image_number = sget4(&d[18]);
      S.sony0x9400_sequence_length1 = d[22];
      S.sony0x9400_sequence_file_number = sget4(&d[26]);
      S.sony0x9400_sequence_length2 = d[30];
    } else {
      S.sony0x9400_version = b == 0x0A ? 10 : 11;
      S.sony0x9400_sequence_image_number = sget4(&d[8]);
      S.sony0x9400_sequence_file_number = sget4(&d[12]);
      S.sony0x9400_release_mode2 = d[16];
      S.sony0x9400_sequence_length1 = b == 0x0A ? d[34] : d[30];
    }
  }
}

void Corvid::process_Sony_0x9402(unsigned char* buf, unsigned len) {
  const corvid_sony_makernotes_t& S = imgdata.makernotes.sony;
  if (len < 23 || S.camera_type == 4 || S.camera_type == 6 || buf[0] == 0xFF || buf[0] == 5)
    return;
  // Temperatures are signed bytes.
  if (buf[2] == 0xFF) imgdata.makernotes.common.ambient_temperature = (signed char)sony_sub(buf[4]);
  // Fills the focus mode only while it is still -1, and drops the top bit.
  if (imgdata.shooting.focus_mode == -1) imgdata.shooting.focus_mode = sony_sub(buf[22]) & 0x7F;
  if (len >= 24) imgdata.makernotes.sony.afAreaMode = sony_sub(buf[23]);
  if (len >= 46 && S.camera_type != 1) imgdata.makernotes.sony.focusPosition = sony_sub(buf[45]);
}

void Corvid::process_Sony_0x9403(unsigned char* buf, unsigned len) {
  if (len < 6 || unpacker_data.camera_model_id == 381) return;
  // Byte 4, compared enciphered, tells whether byte 5 holds a temperature; 0 and 0x3D mean it does
  // not.
  if (buf[4] != 0 && buf[4] != 0x3D)
    imgdata.makernotes.common.sensor_temperature = (signed char)sony_sub(buf[5]);
}

void Corvid::process_Sony_0x9406(unsigned char* buf, unsigned len) {
  if (len < 6) return;
  // These are enciphered comparisons: 1, 8 and 27 stand for 1, 2 and 3.
  if ((buf[0] == 1 || buf[0] == 8 || buf[0] == 27) && (buf[2] == 27 || buf[2] == 8))
    imgdata.makernotes.common.battery_temperature = (sony_sub(buf[5]) - 32) / 1.8f;
}

void Corvid::process_Sony_0x940c(unsigned char* buf, unsigned len) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const unsigned short type = imgdata.makernotes.sony.camera_type;
  if ((type != 3 && type != 5) || len < 11) return;
  if (L.lens_mount != 5 && L.lens_mount != 39) {
    const unsigned char m = sony_sub(buf[8]);
    if (m == 1 || m == 5) L.lens_mount = 25;
    else if (m == 4) L.lens_mount = 40;
    else if (L.lens_mount == 0) return;
  }
  const unsigned v = sony_sub(buf[10]) * 256u + sony_sub(buf[9]);
  if (!v) return;
  // A word of 0x8010 or more is taken only when the lens ID so far is 0xFFFF or 0x1999; smaller
  // words are always passed on.
  if (v < 0x8010 || L.lens_id == 0xFFFF || L.lens_id == 0x1999)
    parseSonyLensType2(sony_sub(buf[10]), sony_sub(buf[9]));
  // Needed in addition to the call above, which leaves adapter_id alone when it already holds
  // 0x4900 or 0xEF00.
  if (adapter_code(v)) L.adapter_id = v;
}

void Corvid::process_Sony_0x940e(unsigned char* buf, unsigned len, unsigned long long id) {
  corvid_sony_makernotes_t& S = imgdata.makernotes.sony;
  if (len < 3 || (S.camera_type != 4 && S.camera_type != 6)) return;
  if (id == 280 || id == 281 || id == 285) return;
  // The type and the deciphered copy are kept even if the block then proves too short for the
  // body's layout.
  const std::vector<unsigned char> d = deciphered(buf, len);
  S.afType = d[2];
  sony_keep_block(0x940E, d.data(), len);
  unsigned char c;
  if (S.camera_type == 6 && len > 80) {
    imgdata.shooting.focus_mode = d[5];
    S.nAFPointsUsed = 10;
    std::memcpy(S.afPointsUsed, &d[16], 10);
    S.afAreaMode = d[58];
    c = buf[80];
  } else if (S.camera_type == 4 && len >= 382) {
    S.afAreaMode = d[10];
    imgdata.shooting.focus_mode = d[11];
    S.nAFPointsUsed = 4;
    std::memcpy(S.afPointsUsed, &d[366], 4);
    c = buf[381];
  } else {
    return;
  }
  // Here c is still enciphered. Zero stores 127 as the "no adjustment" mark and leaves
  // afMicroAdjOn untouched; other values are deciphered as signed, so 0xFB after deciphering means
  // -5.
  if (c) {
    S.afMicroAdjValue = (signed char)sony_sub(c);
    S.afMicroAdjOn = 1;
  } else {
    S.afMicroAdjValue = 127;
  }
}

// Splits a combined ID into adapter and lens: 0x4A00 becomes adapter 0x4900 with lens 0x100.
// Returns true if an adapter range matched; otherwise the whole value stays as the lens ID.
bool Corvid::sony_lens_type(unsigned long long v) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  L.lens_id = v;
  if (v >= 0x4901 && v <= 0x5900) {
    L.adapter_id = 0x4900;
    L.lens_id = v - 0x4900;
    L.lens_mount = 39;
    std::snprintf(L.adapter, sizeof L.adapter, "MC-11");
    return true;
  }
  if (v >= 0xEF01 && v <= 0xFFFE && v != 0xFF00) {
    L.adapter_id = 0xEF00;
    L.lens_id = v - 0xEF00;
    L.lens_mount = 5;
    return true;
  }
  return false;
}

void Corvid::parseSonyLensType2(unsigned char high, unsigned char low) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const unsigned v = high * 256u + low;
  if (!v) return;
  // Values above 255 are lens IDs, smaller ones are adapter codes. IDs from 0xC531 to 0xC543 stay
  // whole and only mark the adapter, while 0xEF05 is split into adapter 0xEF00 and lens 5.
  if (v > 255) {
    L.lens_id = v;
    if (v >= 0xC531 && v <= 0xC543) {
      std::snprintf(L.adapter, sizeof L.adapter, "MC-11");
      L.adapter_id = 0x4900;
    } else if (v >= 0xEF01 && v != 0xFF00 && v != 0xFFFF) {
      L.adapter_id = 0xEF00;
      L.lens_id = v - 0xEF00;
      L.lens_mount = 5;
    }
    return;
  }
  // An adapter already recognised from a lens ID outranks the small code.
  if (L.adapter_id == 0x4900 || L.adapter_id == 0xEF00) return;
  L.adapter_id = v;
  if (v == 1 || v == 2 || v == 3 || v == 6 || v == 7) L.lens_mount = 25;
  else if (adapter_code(v)) L.lens_mount = 5;
}

// Turns two bytes of flags into a prefix and a suffix text. High 0x82 with low 0x08 gives "FE" and
// "G OSS". Lenses on mounts 5 and 39, and a zero pair, leave both texts as they were.
void Corvid::parseSonyLensFeatures(unsigned char high, unsigned char low) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  if (L.lens_mount == 5 || L.lens_mount == 39 || (!high && !low)) return;
  char* pre = L.lens_features_pre;
  char* suf = L.lens_features_suf;
  std::memset(pre, 0, sizeof L.lens_features_pre);
  std::memset(suf, 0, sizeof L.lens_features_suf);
  const unsigned f = high * 256u + low;
  // Both bits together have their own meaning, so this test must precede the single-bit ones; the
  // 0x60 test below follows the same rule.
  if ((f & 0x300) == 0x300) append_bounded(pre, "E");
  else if (f & 0x200) append_bounded(pre, "FE");
  else if (f & 0x100) append_bounded(pre, "DT");
  if (f & 0x4000) append_bounded(pre, " PZ");

  if (low & 0x08) append_bounded(suf, " G");
  else if (low & 0x04) append_bounded(suf, " ZA");
  if ((low & 0x60) == 0x60) append_bounded(suf, " Macro");
  else if (low & 0x20) append_bounded(suf, " STF");
  else if (low & 0x40) append_bounded(suf, " Reflex");
  else if (low & 0x80) append_bounded(suf, " Fisheye");
  if (low & 0x01) append_bounded(suf, " SSM");
  else if (low & 0x02) append_bounded(suf, " SAM");
  if (high & 0x80) append_bounded(suf, " OSS");
  if (high & 0x20) append_bounded(suf, " LE");
  if (high & 0x08) append_bounded(suf, " II");
  // Removes the leading space. The old length counts that space, so the move also carries the
  // terminator.
  if (suf[0] == ' ') std::memmove(suf, suf + 1, std::strlen(suf));
}
