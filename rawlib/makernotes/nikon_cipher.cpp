// Nikon enciphered blocks: the keystream, what the shutter-count entry
// (0x00A7) deciphers and takes from the colour balance, lens data and shot
// information, and the decoding of the lens data.
#include "rawlib/makernotes/nikon_cipher.h"

#include <cmath>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/nikon_cipher_tables.h"

void nikon_decipher(unsigned char* data, unsigned length, unsigned char serial_key,
                    unsigned char shutter_key) {
  const unsigned char ci = nikon_cipher_serial_table[serial_key];
  unsigned char cj = nikon_cipher_key_table[shutter_key];
  unsigned char ck = 0x60;
  for (unsigned i = 0; i < length; i++) {
    cj = (unsigned char)(cj + ci * ck);
    ck++;
    data[i] ^= cj;
  }
}

namespace {

// Offsets of the white-balance values in the deciphered colour balance,
// versions 0200 to 0217.
constexpr char kColorBalanceOffsets[] = "66666>666;6A;:;555";
constexpr char kOrientations[] = "0863";

float pow2_or_zero(double x) {
  return x < -64 || x > 64 ? 0.f : (float)std::pow(2.0, x);
}

}  // namespace

void Corvid::nikon_shutter_count(nikon_pending_t& p) {
  corvid_nikon_makernotes_t& nikon = imgdata.makernotes.nikon;
  unsigned char key = 0;
  for (int i = 0; i < 4; i++)
    key ^= (unsigned char)internal_data.input->get_char();  // end of data counts as 0xFF
  nikon.key = key;
  const unsigned char serial_key =
      p.serial_key_override ? (unsigned char)p.serial_key_override : (unsigned char)p.serial;

  const unsigned cbv = nikon.color_balance_version;
  if (cbv >= 200 && cbv <= 217 && p.color_balance_read) {
    unsigned char* cb = p.color_balance;
    nikon_decipher(cb, sizeof p.color_balance, serial_key, key);
    const int o = kColorBalanceOffsets[cbv - 200] - '0';
    const int b = o & ~1, w = o & 1;
    float* m = imgdata.color.camera_multipliers;
    m[w] = sget2(cb + b);
    m[w ^ 1] = sget2(cb + b + 2);
    m[w ^ 3] = sget2(cb + b + 4);
    m[w | 2] = sget2(cb + b + 6);
    p.color_balance_read = false;
  }
  if (p.lens) {
    if (nikon.lens_data_version >= 201) nikon_decipher(p.lens.get(), p.lens_len, serial_key, key);
    processNikonLensData(p.lens.get(), p.lens_len);
    p.lens.reset();
  }
  if (p.shot) {
    if (nikon.shot_info_version >= 208) {
      if (p.shot_len >= 5) nikon_decipher(p.shot.get() + 4, p.shot_len - 4, serial_key, key);
      nikon_shot_info(p.shot.get(), p.shot_len);
    }
    p.shot.reset();
  }
}

// The deciphered shot information: orientation, level angles, firmware.
void Corvid::nikon_shot_info(const unsigned char* shot, unsigned len) {
  corvid_nikon_makernotes_t& nikon = imgdata.makernotes.nikon;
  const unsigned v = nikon.shot_info_version;
  auto u32 = [&](unsigned at) { return at + 4 <= len ? sget4(shot + at) : 0u; };
  long long angles = 0;
  bool orient = false;
  if (v == 208) {
    orient = true;
    if (len >= 591) nikon.shot_orientation = shot[590] & 7;
  } else if (v == 231) {
    orient = true;
    if (len >= 13972) nikon.shot_orientation = (shot[13971] >> 4) & 3;
    angles = 13579;
  } else if (v == 233 || v == 805) {
    angles = u32(132);
  } else if (v == 238 || v == 239) {
    orient = true;
    const unsigned long long pos = u32(16);
    const unsigned long long w = pos ? pos + 26 : 202;
    if (w < len) nikon.shot_orientation = shot[w] & 3;
    angles = u32(160);
  } else if (v == 243) {
    angles = u32(160);
  } else if (v == 246) {
    angles = u32(156);
  } else if (v >= 800 && v <= 804) {
    angles = u32(152);
  } else if ((v == 806 || v == 808) && len > 11) {
    char* fw = imgdata.makernotes.common.firmware;
    memset(fw, 0, 9);
    memcpy(fw, shot + 4, 8);
  }
  if (orient && nikon.shot_orientation <= 3)
    nikon.shot_orientation = (unsigned short)(kOrientations[nikon.shot_orientation] - '0');
  if (angles >= 1 && angles <= 65534 && angles + 12 < len) {
    for (int i = 0; i < 3; i++) {
      const double a = (sget4(shot + angles + 4 * i) / 6.5536 + 0.5) / 10000;
      double deg = a <= 180 ? a : a - 360;
      if (v == 231 && i == 0) deg = a < 180 ? -a : 360 - a;
      nikon.level_angles[i] = deg;
    }
  }
}

void Corvid::processNikonLensData(unsigned char* block, unsigned length) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_nikonlens_t& N = imgdata.lens.nikon;
  const char* model = imgdata.identity.model;
  const bool z_body = model[0] && strlen(model) > 6 && model[6] == 'Z';
  unsigned char t = N.lens_type;
  strcpy(L.lens_features_pre, t & 0x80 ? "AF-P" : t & 0x01 ? "MF" : "AF");
  if (t & 0x40)
    L.lens_features_suf[0] = 'E';
  else if (t & 0x04)
    L.lens_features_suf[0] = 'G';
  else if (t & 0x02)
    L.lens_features_suf[0] = 'D';
  if (t & 0x08) memcpy(L.lens_features_suf + 1, " VR", 4);
  if (t & 0x10) {
    L.lens_format = L.camera_format = 5;
    L.lens_mount = L.camera_mount = 26;
  } else {
    L.lens_mount = L.camera_mount = 27;
  }
  if (t & 0x20) {
    strcpy(L.adapter, "FT-1");
    L.lens_mount = 27;
    L.camera_format = 5;
    L.camera_mount = 26;
  }
  t = N.lens_type = (unsigned char)(t & ~0x20);

  int off;
  auto name_at = [&](unsigned at) {
    memset(L.lens, 0, sizeof L.lens);
    memcpy(L.lens, block + at, 64);
  };
  switch (length) {
    case 9:
      off = 2;
      break;
    case 15:
      off = 7;
      break;
    case 16:
      off = 8;
      break;
    case 58:
    case 108: {
      if (z_body) L.camera_mount = 28;
      if (imgdata.makernotes.nikon.high_speed_crop_format != 12) L.camera_format = 2;
      bool no_f_lens = true;
      for (int i = 1; i <= 16; i++) no_f_lens = no_f_lens && block[i] == block[0];
      if (no_f_lens) {
        L.lens_mount = 28;
        const unsigned short id = sget2(block + 44);
        L.lens_id = id;
        L.lens_format = id == 11 || id == 12 || id == 26 || id == 41 || id == 43 || id == 53251 ? 1 : 2;
        if (L.max_ap_cur_focal < 0.7f) L.max_ap_cur_focal = pow2_or_zero(sget2(block + 50) / 384.0 - 1);
        if (L.cur_ap < 0.7f) L.cur_ap = pow2_or_zero(sget2(block + 52) / 384.0 - 1);
        if (std::fabs(L.cur_focal) < 1.1f) L.cur_focal = sget2(block + 56);
        return;
      }
      L.lens_mount = 27;
      off = 9;
      if (z_body) strcpy(L.adapter, "FTZ");
      break;
    }
    case 459:
    case 590:
      name_at(390);
      return;
    case 509:
      name_at(391);
      return;
    case 879:
      name_at(680);
      return;
    default:
      return;
  }
  const unsigned char* p = block + off;
  N.lens_id_number = p[0];
  N.lens_fstops = p[1];
  L.lens_fstops = p[1] / 12.0f;
  if (std::fabs(L.min_focal) < 1.1f) {
    auto set = [&](float& f, unsigned char b, double scale) {
      if (t == 1 && !b) return;
      f = (float)(scale * std::pow(2.0, b / 24.0));
    };
    set(L.min_focal, p[2], 5);
    set(L.max_focal, p[3], 5);
    set(L.max_ap_min_focal, p[4], 1);
    set(L.max_ap_max_focal, p[5], 1);
  }
  N.mcu_version = p[6];
  if (off >= 7) {
    if (p[-1] && std::fabs(L.cur_focal) < 1.1f) L.cur_focal = (float)(5 * std::pow(2.0, p[-1] / 24.0));
    if (p[7]) N.effective_max_ap = (float)std::pow(2.0, p[7] / 24.0);
  }
  L.lens_id = (unsigned long long)p[0] << 56 | (unsigned long long)p[1] << 48 |
              (unsigned long long)p[2] << 40 | (unsigned long long)p[3] << 32 |
              (unsigned long long)p[4] << 24 | (unsigned long long)p[5] << 16 |
              (unsigned long long)p[6] << 8 | t;
}
