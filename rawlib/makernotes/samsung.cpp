// The Samsung maker note of NX bodies: body and lens identification,
// serials, aperture, 35-mm focal length, temperature, white balance, black
// levels and colour matrices. Many values are stored shifted by the per-file
// offsets of tag 0xA020; the differences wrap as unsigned 32-bit numbers.
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/samsung_tags.h"
#include "rawlib/makernotes/makernote_text.h"

using corvid_mn::starts_with;

namespace {

// Stored R, G, B, G2 into slots R, G, G2, B.
constexpr int kSlot0132[4] = {0, 1, 3, 2};

// A preset row whose red is below half its green holds greens 16 times too
// large.
void halve_preset(int* row) {
  // Slot 0 is red and slots 1 and 3 are the greens, so both greens are scaled together and slot 2
  // is left as it is. A row 400, 16000, 500, 16000 passes the test, 400 being below 8000, and
  // becomes 400, 1000, 500, 1000.
  if (row[0] < (row[1] >> 1)) {
    row[1] >>= 4;
    row[3] >>= 4;
  }
}

}  // namespace

// Four values minus the offsets of the given indexes, into slots 0, 1, 3, 2.
void Corvid::samsung_offset_quad(int* out, const int* offsets_at) {
  const unsigned* o = imgdata.makernotes.samsung.key;
  // The third stored value goes to slot 3 and the fourth to slot 2, which puts the greens where
  // halve_preset expects them. The unsigned subtraction may wrap on purpose: 100 minus an offset
  // of 0xFFFFFFF0 gives 116.
  for (int i = 0; i < 4; i++) out[kSlot0132[i]] = (int)(get4() - o[offsets_at[i]]);
}

// Handles one entry per call, with the stream standing at its value. Some cases use what earlier
// calls stored: the quads, gain and matrices need the words of kEncryptionKey, and the 35-mm focal
// length needs the model ID, camera mount and lens firmware.
void Corvid::parseSamsungMakernotes(long long, unsigned tag, unsigned type, unsigned len,
                                    unsigned makernote_source) {
  corvid_samsung_makernotes_t& M = imgdata.makernotes.samsung;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_colordata_t& C = imgdata.color;
  Corvid_abstract_datastream* in = internal_data.input;
  const bool camera = makernote_source == 0;
  const unsigned* o = M.key;

  switch (tag) {
    case samsung_tag::kDeviceType:
      M.device_type = (int)get4();
      if (M.device_type == 0x2000) {
        L.camera_format = 1;
        L.camera_mount = 38;
      } else if (starts_with(imgdata.identity.model, "NX mini")) {
        L.camera_format = 5;
        L.camera_mount = 37;
      } else {
        L.camera_mount = 43;
        L.lens_mount = 43;
      }
      break;
    case samsung_tag::kModelId:
      unpacker_data.camera_model_id = get4();
      L.cam_id = unpacker_data.camera_model_id;
      break;
    case samsung_tag::kCameraTemperature: {
      const int t = (int)get4();
      // The value is a numerator followed by its divisor, of which only 10 is applied: 325 and 10
      // give 32.5. A zero numerator leaves the common temperature untouched.
      if (t) {
        imgdata.makernotes.common.camera_temperature = (float)t;
        if (get4() == 10) imgdata.makernotes.common.camera_temperature /= 10.0f;
      }
      break;
    }
    case samsung_tag::kSerialNumber:
      if (makernote_source != 2)
        stread(imgdata.shooting.body_serial, len < 64 ? len : 64, in);
      break;
    case samsung_tag::kLensType:
      L.lens_id = get2();
      if (L.lens_id) L.lens_mount = 38;
      break;
    case samsung_tag::kLensFirmware: stread(M.lens_firmware, len < 32 ? len : 32, in); break;
    case samsung_tag::kInternalLensSerialNumber: stread(imgdata.lens.internal_lens_serial, len < 128 ? len : 128, in); break;
    case samsung_tag::kSensorAreas:
      for (int& a : M.sensor_areas) a = (int)get4();
      break;
    case samsung_tag::kColorSpace:
      if (type == 3 && (len == 1 || len == 2)) {
        const unsigned short v = get2();
        M.color_space[0] = v;
        // Stored 0 and 1 become 1 and 2 in the common field; other values become 255, while
        // color_space[0] keeps the raw number.
        imgdata.makernotes.common.color_space = v == 0 ? 1 : v == 1 ? 2 : 255;
        if (len == 2) M.color_space[1] = get2();
      }
      break;
    case samsung_tag::kFNumber: L.cur_ap = (float)getreal((int)type); break;
    case samsung_tag::kFocalLengthIn35mm:
      if (unpacker_data.camera_model_id != 0x5000000 && !imgdata.lens.focal_length_35mm) {
        const unsigned v = get4();
        float f = (float)v;
        // Values from 160 up are taken as tenths of a millimetre, so 280 becomes 28.0 while 50
        // stays 50.
        if (v >= 160) f /= 10.0f;
        if (L.camera_mount == 37 && M.lens_firmware[10] <= '5') f *= 1.6f;
        L.focal_length_in_35mm_format = f;
      }
      break;
    case samsung_tag::kEncryptionKey:
      for (unsigned& k : M.key) k = get4();
      break;
    case samsung_tag::kWbRggbLevelsUncorrected:
      if (camera) {
        static const int kAt[4] = {0, 1, 2, 3};
        int mul[4];
        samsung_offset_quad(mul, kAt);
        // Going through unsigned keeps a difference with its top bit set from turning into a
        // negative multiplier.
        for (int c = 0; c < 4; c++) C.camera_multipliers[c] = (float)(unsigned)mul[c];
      }
      break;
    case samsung_tag::kWbRggbLevelsAuto: {
      static const int kAt[4] = {4, 5, 6, 7};
      samsung_offset_quad(C.wb_presets[82], kAt);
      halve_preset(C.wb_presets[82]);
      break;
    }
    case samsung_tag::kWbRggbLevelsIlluminator1: {
      // The fourth offset comes from index 0 again, after indexes 8, 9 and 10.
      static const int kAt[4] = {8, 9, 10, 0};
      samsung_offset_quad(C.wb_presets[17], kAt);
      halve_preset(C.wb_presets[17]);
      break;
    }
    case samsung_tag::kWbRggbLevelsIlluminator2: {
      static const int kAt[4] = {1, 2, 3, 4};
      samsung_offset_quad(C.wb_presets[21], kAt);
      halve_preset(C.wb_presets[21]);
      break;
    }
    case samsung_tag::kDigitalGain: {
      // Here and in the matrices the offset is added, not subtracted. A sum of 8192 gives a gain
      // of 2.0.
      const unsigned g = get4() + o[0];
      M.digital_gain = g == 4096 ? 1.0 : g / 4096.0;
      break;
    }
    case samsung_tag::kWbRggbLevelsBlack:
      if (camera) {
        static const int kAt[4] = {0, 1, 2, 3};
        int black[4];
        samsung_offset_quad(black, kAt);
        for (int c = 0; c < 4; c++) C.black_table[c] = (unsigned)black[c];
      }
      break;
    case samsung_tag::kColorMatrix:
    case samsung_tag::kColorMatrixSrgb: {
      if (len != 9 || (tag == samsung_tag::kColorMatrixSrgb && !camera)) break;
      double m[3][3];
      // Only the low 16 bits of each sum count, read as signed 256ths: 0xFF00 is -256 and gives
      // -1.0.
      for (int i = 0; i < 9; i++) m[i / 3][i % 3] = (short)(unsigned short)(get4() + o[i]) / 256.0;
      if (tag == samsung_tag::kColorMatrixSrgb) {
        aRGB_coeff(m);
      } else {
        for (int i = 0; i < 3; i++)
          for (int j = 0; j < 3; j++) C.color_correction_matrix[i][j] = (float)m[i][j];
      }
      break;
    }
    default: break;
  }
}
