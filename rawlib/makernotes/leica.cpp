// The Leica maker notes: the generation (body code) from the note's header,
// the body's sensor class and mount, and the few entries each generation
// holds: lens ID and name, aperture, temperature, white balance, exposure
// and focus modes, the M adapter of L-mount bodies, the internal serial.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/makernote_tags.h"
#include "rawlib/makernotes/byte_order_guard.h"

namespace {

// Body code of a note without header that sits in a 0x3400 sub-directory,
// and of one without header anywhere else.
constexpr int kSubDirectory = 0x3400;
constexpr int kHeaderless = -2;
// An "M8" note whose header code is 0.
constexpr int kM8 = -3;
// Apertures below this count as not set yet.
constexpr float kApertureUnset = 0.17f;

// The model letter at the first or the seventh character of the model.
bool model_letter(const char* model, char letter) {
  // Accepts the letter at the start, as in "M8", or after a six-character prefix, as in "Leica
  // M8". The length test guards the second access.
  return model[0] == letter || (strlen(model) > 6 && model[6] == letter);
}

bool q_model(const char* model) {
  auto q_at = [&](size_t i) {
    // The Q must be followed by 2 or 3, so a model with a bare Q does not match.
    return strlen(model) > i + 1 && model[i] == 'Q' && (model[i + 1] == '2' || model[i + 1] == '3');
  };
  return q_at(0) || q_at(6);
}

void set_pair(unsigned short& format, unsigned short& mount, unsigned short f, unsigned short m) {
  format = f;
  mount = m;
}

// A body with a fixed lens (mount 43) of that format.
void fixed_lens(corvid_makernotes_lens_t& L, unsigned short format, unsigned short focal_type) {
  // Lens and camera get the same pair, since the lens cannot be changed.
  set_pair(L.lens_format, L.lens_mount, format, 43);
  set_pair(L.camera_format, L.camera_mount, format, 43);
  L.focal_type = focal_type;
}

}  // namespace

// Fills in format and mount from the body code, with the model name deciding where a code is
// shared. It must run before the entries are read, because they copy or test the camera's format
// and mount. A code that is not listed changes nothing; the 0x3400 sub-directory relies on this to
// keep what the enclosing note set.
void Corvid::setLeicaBodyFeatures(int code) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const char* model = imgdata.identity.model;
  switch (code) {
    case kM8: set_pair(L.camera_format, L.camera_mount, 4, 17); break;
    case kHeaderless:
      L.camera_format = 15;
      // The format is set for each headerless note, the mount just for R models.
      if (model_letter(model, 'R')) L.camera_mount = 18;
      break;
    case 0:
      L.lens_mount = L.camera_mount = 43;
      L.focal_type = 2;
      break;
    case 256: case 1280: case 1792: case 4096: fixed_lens(L, 1, 1); break;
    case 512: case 767: case 768:
      if (model_letter(model, 'M'))
        set_pair(L.camera_format, L.camera_mount, 2, 17);
      else if (model_letter(model, 'S'))
        set_pair(L.camera_format, L.camera_mount, 10, 19);
      break;
    case 1024: fixed_lens(L, 1, 2); break;
    // Several body families share these codes. The letter S is tested first, then C or T, then the
    // Q models; a model that matches none keeps its fields.
    case 1536: case 2304: case 2560: case 6656:
      if (model_letter(model, 'S')) {
        set_pair(L.camera_format, L.camera_mount, 2, 22);
      } else if (model_letter(model, 'C') || model_letter(model, 'T')) {
        set_pair(L.camera_format, L.camera_mount, 1, 22);
      } else if (q_model(model)) {
        fixed_lens(L, 2, 1);
      }
      break;
    case 2048: fixed_lens(L, 2, 1); break;
    default: break;
  }
}

void Corvid::parseLeicaLensID() {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const unsigned v = get4();
  // A zero ID is stored as it is and leaves mount and format alone.
  L.lens_id = v;
  if (!v) return;
  // Moves the low two bits into a byte of their own: 25 becomes 6 * 256 + 1 = 1537. The cast comes
  // before the multiplication because a large value would not fit in 32 bits.
  L.lens_id = (unsigned long long)(v / 4) * 256 + v % 4;
  // Raw values 4 to 235 fall in this range; others keep the converted ID but say nothing about the
  // mount.
  if (L.lens_id >= 256 && L.lens_id <= 15103) {
    L.lens_mount = L.camera_mount;
    L.lens_format = 2;
  }
}

// Returns 1 for a real name and 0 when "N/A" was stored, so a caller can tell whether a lens was
// reported.
int Corvid::parseLeicaLensName(unsigned len) {
  char* name = imgdata.lens.makernotes.lens;
  const size_t size = sizeof imgdata.lens.makernotes.lens;
  if (!len) {
    snprintf(name, size, "%s", "N/A");
    return 0;
  }
  stread(name, len < size ? len : size, internal_data.input);
  // A leading blank, "not ", dashes or asterisks mark a placeholder instead of a lens name.
  if (name[0] == ' ' || !strncasecmp(name, "not ", 4) || !strncmp(name, "---", 3) ||
      !strncmp(name, "***", 3)) {
    snprintf(name, size, "%s", "N/A");
    return 0;
  }
  return 1;
}

// Returns 0 for no serial, 1 for one kept as read or reduced to "0", and 2 for one rewritten with
// its date.
int Corvid::parseLeicaInternalBodySerial(unsigned len) {
  char* serial = imgdata.shooting.internal_body_serial;
  const size_t size = sizeof imgdata.shooting.internal_body_serial;
  if (!len) {
    snprintf(serial, size, "%s", "N/A");
    return 0;
  }
  stread(serial, len < size ? len : size, internal_data.input);
  if (!strncmp(serial, "000000000000", 12)) {
    snprintf(serial, size, "%s", "0");
    return 1;
  }
  // Just the form of three characters followed by ten digits is rewritten; anything else stays as
  // read.
  if (strnlen(serial, size) != 13) return 1;
  for (int i = 3; i < 13; i++)
    if (serial[i] < '0' || serial[i] > '9') return 1;
  char t[14];
  // The text is copied first because snprintf must not read from the buffer it writes. The 14
  // bytes include the terminator.
  memcpy(t, serial, sizeof t);
  // "ABC0901150042" becomes "ABC 2009/01/15 0042".
  snprintf(serial, size, "%.3s 20%.2s/%.2s/%.2s %.4s", t, t + 3, t + 5, t + 7, t + 9);
  return 2;
}

void Corvid::leica_aperture(float value) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  // The first usable aperture wins; later entries do not replace it.
  if (std::fabs(L.cur_ap) >= kApertureUnset) return;
  L.cur_ap = value;
  // Larger values count as no aperture: the lens field returns to 0, so a later entry may still
  // set it, and the exposure data is not touched.
  if (value > 126.3f) {
    L.cur_ap = 0.0f;
  } else if (std::fabs(imgdata.exposure.aperture) < kApertureUnset) {
    imgdata.exposure.aperture = value;
  }
}

// Handles one entry according to the body code, since the same tag number need not mean the same
// thing in each generation. The upper 16 bits of tag hold the parent directory's tag, which is why
// the sub-directory cases compare a combined number.
void Corvid::leica_entry(int code, unsigned tag, unsigned type, unsigned len, long long base,
                         unsigned makernote_source) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_shooting_info_t& S = imgdata.shooting;
  auto exposure_mode = [&] {
    // The bytes are read one by one and joined high byte first, whatever the note's byte order: 1
    // and 2 give 258.
    const int e = internal_data.input->get_char(), f = internal_data.input->get_char();
    S.exposure_mode = (short)((e & 0xFF) * 256 + (f & 0xFF));
  };
  switch (code) {
    case kM8:
      if (tag == leica_tag::kM8CameraTemperature)
        imgdata.makernotes.common.camera_temperature = (float)getreal((int)type);
      if (tag == leica_tag::kM8Aperture) leica_aperture((float)getreal((int)type));
      if (tag == leica_tag::kM8LensId) parseLeicaLensID();
      break;
    case kHeaderless:
      if (tag == leica_tag::kWbMultipliers) {
        float* m = imgdata.color.camera_multipliers;
        for (int c = 0; c < 3; c++) m[c] = get2();
        m[3] = m[1];
      }
      break;
    case 0:
      if (tag == leica_tag::kImageStabilization) S.image_stabilization = (short)get2();
      if (tag == leica_tag::kFocusMode) S.focus_mode = (short)get2();
      break;
    case 256: case 1024: case 1280: case 1792: case 4096:
      if (tag == leica_tag::kExposureMode) exposure_mode();
      break;
    case 512:
      // The value is in thousandths, so 2800 means 2.8.
      if (tag == leica_tag::kApertureThousandths && std::fabs(L.cur_ap) < kApertureUnset)
        leica_aperture(get4() / 1000.0f);
      break;
    case 767:
      // Lens format and mount follow the camera only when a real name was read.
      if (tag == leica_tag::kLensName && parseLeicaLensName(len)) {
        L.lens_format = L.camera_format;
        L.lens_mount = L.camera_mount;
      }
      break;
    case 768:
      if (tag == leica_tag::kSubDirectory) {
        makernote_count_call();
        // The entry's data is a directory of its own. Passing its tag as the parent gives the
        // nested call the sub-directory code, while base stays the one chosen for this note.
        parseLeicaMakernote(base, leica_tag::kSubDirectory, makernote_source);
      }
      break;
    case 1536: case 6656:
      if (tag == leica_tag::kLensName) parseLeicaLensName(len);
      if (tag == leica_tag::kExposureMode) exposure_mode();
      break;
    case 2048: case 2304: case 2560:
      if (tag == leica_tag::kLensAdapterCode && len == 1) {
        const int w = internal_data.input->get_char() & 0xFF;
        // Zero means no adapter, and the code counts only on mount 22. 24 gives lens ID 6144,
        // while 255 records the adapter but leaves the lens ID as it was.
        if (w && L.camera_mount == 22) {
          snprintf(L.adapter, sizeof L.adapter, "%s", "M-Adapter L");
          set_pair(L.lens_format, L.lens_mount, 2, 17);
          if (w != 255) L.lens_id = (unsigned long long)w * 256;
        }
      }
      if (tag == leica_tag::kInternalBodySerial) parseLeicaInternalBodySerial(len);
      break;
    case kSubDirectory:
      if (tag == (leica_tag::kSubDirectory << 16 | leica_tag::kAperture)) leica_aperture((float)getreal((int)type));
      if (tag == (leica_tag::kSubDirectory << 16 | leica_tag::kLensId)) parseLeicaLensID();
      if (tag == (leica_tag::kSubDirectory << 16 | leica_tag::kCameraTemperature))
        imgdata.makernotes.common.camera_temperature = (float)getreal((int)type);
      break;
    default: break;
  }
}

// Identifies the generation from the first bytes, applies the body features, then passes each
// directory entry to leica_entry. It calls itself through that method for the 0x3400
// sub-directory.
void Corvid::parseLeicaMakernote(long long base, int uptag, unsigned makernote_source) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_byte_order_guard keep(unpacker_data.byte_order);
  const long long start = in->tell();
  // Zero-filled so that a short read cannot match the header by chance.
  unsigned char h[10] = {};
  in->read(h, 1, sizeof h);
  int code;
  if (!memcmp(h, "LEICA", 5)) {
    in->seek(start + 8, SEEK_SET);
    // The code is stored high byte first, independent of the byte order of the directory: bytes 2
    // and 255 give 767.
    code = h[6] * 256 + h[7];
    const char* model = imgdata.identity.model;
    if (!code && (!strncmp(model, "M8", 2) || (strlen(model) > 6 && !strncmp(model + 6, "M8", 2))))
      code = kM8;
    const bool keeps_base =
        code == 0 || code == 0x0200 || code == 0x02FF || code == 0x0800 || code == 0x0900 ||
        code == 0x0A00;
    // For the other codes, kM8 included, the base moves to the start of the note. With the wrong
    // base the entries would be read from the wrong place.
    if (!keeps_base) base = start;
  } else {
    // Without a header the directory starts at once, so the ten bytes read for the test are given
    // back.
    in->seek(start, SEEK_SET);
    code = uptag == leica_tag::kSubDirectory ? kSubDirectory : kHeaderless;
  }
  setLeicaBodyFeatures(code);

  corvid_ifd_walk_t dir;
  // The body features set above remain even when the directory cannot be read.
  if (!ifd_begin(dir, base, makernote_rules())) return;
  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    // Entry 5 under parent 0x3400 becomes 0x34000005; with parent 0 the tag keeps its plain
    // number.
    const unsigned tag = e.tag | (unsigned)uptag << 16;
    ifd_report(true, tag, e, base);
    leica_entry(code, tag, e.type, e.count, base, makernote_source);
  }
}
