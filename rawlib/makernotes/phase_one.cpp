// Phase One IIQ metadata: the header and tag directory of an IIQ file, the
// sensor-calibration directory's serial number, and the body features named
// by the body ID.
#include <cmath>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/phase_one_tags.h"
#include "rawlib/makernotes/phase_one_tables.h"

namespace {

// Stands in the header where the directory offset would be; parse_phase_one then stops before it
// chooses a loader.
constexpr unsigned kNoDirectory = 0x0BAD0BAD;
// Limits both the main and the calibration directory, so a damaged count cannot drive a very long
// loop. Exactly 8192 entries are still accepted.
constexpr unsigned kMaxEntries = 8192;

// Cuts src to size - 1 bytes and always terminates dst. A size of 0 is not allowed, because size -
// 1 would wrap around.
void copy_text(char* dst, size_t size, const char* src) {
  const size_t n = ::strnlen(src, size - 1);
  memmove(dst, src, n);
  dst[n] = 0;
}

// 2^(v/2), the aperture of an APEX value; 0 outside the sensible range.
float apex_aperture(double v) {
  // An APEX value of 4 gives 2^2, f/4; a value of 5 gives 2^2.5, about f/5.7.
  const double half = v / 2;
  return half < -64 || half > 64 ? 0.f : (float)std::pow(2.0, half);
}

}  // namespace

// The ID is recorded in every case, but the table is consulted only for a nonzero ID while no body
// name is known, so a name read from the file earlier is kept.
void Corvid::setPhaseOneFeatures(unsigned long long id) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  L.cam_id = id;
  if (!id || L.body[0]) return;
  for (int i = 0; i < corvid_phase_one_body_count; i++) {
    const corvid_phase_one_body_t& row = corvid_phase_one_bodies[i];
    if (row.id != id) continue;
    copy_text(L.body, sizeof L.body, row.name);
    L.camera_format = row.format;
    L.camera_mount = (unsigned short)row.mount;
    // Bodies with mount 30 also determine the lens side, so the lens mount and focal type are
    // filled in here too.
    if (row.mount == 30) {
      L.focal_type = 1;
      L.lens_mount = 30;
    }
    return;
  }
}

// The camera number of a Phase One serial: two characters (the second and
// third after "LI") folded into one value.
void Corvid::phase_one_serial_id() {
  // For a serial starting "LIA", c0 is 'L' and c1 is 'A': (12 << 5 | 1) - 65 = 320. Without the
  // "LI" prefix, the first two characters are used.
  const unsigned char* s = reinterpret_cast<const unsigned char*>(imgdata.shooting.body_serial);
  const unsigned c0 = s[0];
  const unsigned c1 = (s[0] == 'L' && s[1] == 'I') ? s[2] : s[1];
  const int id = (int)(((c0 & 0x3F) << 5) | (c1 & 0x3F)) - 65;
  // Widened through a signed type, so a negative result becomes a very large ID instead of zero.
  // An empty serial gives -65 and therefore still reaches the table search.
  unpacker_data.camera_model_id = (unsigned long long)(long long)id;
  setPhaseOneFeatures(unpacker_data.camera_model_id);
}

// Tag 0x301: the camera-system text, from which the model (and for some
// backs the body) is taken.
void Corvid::phase_one_system_text() {
  // A text such as "XX-M camera" yields system_model "XX-M", model "XX" and the body "Mamiya 645"
  // with mount 24.
  corvid_phaseone_makernotes_t& P = imgdata.makernotes.phaseone;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  char text[256] = {0};
  stread(text, 256, internal_data.input);
  copy_text(P.system_text, sizeof P.system_text, text);
  char* model = imgdata.identity.model;
  copy_text(model, 64, text);
  // The comma is tried only when " camera" is absent; with neither, the whole text remains as the
  // model.
  if (char* cut = strstr(model, " camera"))
    *cut = 0;
  else if (char* comma = strchr(model, ','))
    *comma = 0;
  // Copied before the dash is cut, so that system_model keeps the mount letter that the model
  // loses.
  copy_text(P.system_model, sizeof P.system_model, model);
  char* dash = strchr(model, '-');
  if (!dash) return;
  const char* body = nullptr;
  unsigned short mount = 0;
  // An unknown letter, or a dash at the very end, leaves body and mount as they were, yet the
  // suffix is still removed from the model.
  switch (dash[1]) {
    case 'M': body = "Mamiya 645", mount = 24; break;
    case 'H': body = "Hasselblad H1/H2", mount = 14; break;
    case 'C': body = "Contax 645AF", mount = 8; break;
    default: break;
  }
  if (body) {
    copy_text(L.body, sizeof L.body, body);
    L.camera_mount = mount;
    L.camera_format = 11;
  }
  *dash = 0;
}

// One entry of the main IIQ directory; the stream stands at base + data
// for every tag but 0x108 to 0x110.
void Corvid::phase_one_tag(long long base, unsigned tag, unsigned type, unsigned count,
                           unsigned data, long long entry_end) {
  corvid_colordata_t& C = imgdata.color;
  corvid_phase_one_data_t& ph1 = C.phase_one_data;
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  Corvid_abstract_datastream* in = internal_data.input;
  // Text fields are read into 64 bytes at most, whatever count the entry claims.
  const unsigned text_count = count > 64 ? 64 : count;
  // Type 4 carries its value in the entry's data word; other types are read from the stream, so
  // this must run before anything else moves the position.
  auto value = [&]() -> double {
    return type == 4 ? (double)int_to_float((int)data) : getreal((int)type);
  };
  switch (tag) {
    case phase_one_tag::kOrientation: {
      // Only the low two bits are used, which keeps the index inside the table: data 5 selects
      // entry 1, a flip of 6.
      static const int flips[4] = {0, 6, 5, 3};
      S.flip = flips[data & 3];
      break;
    }
    case phase_one_tag::kSerialNumber:
      // Cleared first so that a shorter serial leaves no tail of an older one. The ID is derived
      // straight afterwards and may name the body.
      memset(imgdata.shooting.body_serial, 0, sizeof imgdata.shooting.body_serial);
      stread(imgdata.shooting.body_serial, text_count, in);
      phase_one_serial_id();
      break;
    case phase_one_tag::kRommMatrix:
    case phase_one_tag::kRommMatrix2: {
      // Nine values in row order, i = 5 landing in romm[1][2]. Both matrices are stored, but only
      // the first is passed on to romm_coeff.
      float romm[3][3];
      float* dst = C.phase_one_colors[tag == phase_one_tag::kRommMatrix ? 0 : 1].romm_cam;
      for (int i = 0; i < 9; i++) dst[i] = romm[i / 3][i % 3] = (float)getreal(11);
      if (tag == phase_one_tag::kRommMatrix) romm_coeff(romm);
      break;
    }
    case phase_one_tag::kMultipliers:
      for (int c = 0; c < 3; c++) C.camera_multipliers[c] = (float)getreal(11);
      break;
    case phase_one_tag::kRawWidth: S.raw_width = (unsigned short)data; break;
    case phase_one_tag::kRawHeight: S.raw_height = (unsigned short)data; break;
    case phase_one_tag::kLeftMargin: S.left_margin = (unsigned short)data; break;
    case phase_one_tag::kTopMargin: S.top_margin = (unsigned short)data; break;
    case phase_one_tag::kWidth: S.width = (unsigned short)data; break;
    case phase_one_tag::kHeight: S.height = (unsigned short)data; break;
    case phase_one_tag::kFormat: ph1.format = (int)data; break;
    case phase_one_tag::kDataOffset:
      // Offsets in the directory count from base; adding it here gives the loaders absolute file
      // positions. The entry's count serves as the size of the data.
      unpacker_data.data_offset = base + data;
      unpacker_data.data_size = count;
      break;
    case phase_one_tag::kCalibrationOffset:
      unpacker_data.meta_offset = base + data;
      unpacker_data.meta_length = count;
      break;
    // The key sits in the entry itself: entry_end lies just past the data word, so four bytes back
    // is that word's own position.
    case phase_one_tag::kKeyOffset: ph1.key_off = (int)(entry_end - 4); break;
    case phase_one_tag::kText203:
    case phase_one_tag::kText204: {
      char* dst = tag == phase_one_tag::kText203 ? imgdata.makernotes.phaseone.text_203 : imgdata.makernotes.phaseone.text_204;
      memset(dst, 0, 64);
      stread(dst, text_count, in);
      break;
    }
    case phase_one_tag::kSensorTemperature:
      ph1.tag_210 = int_to_float((int)data);
      imgdata.makernotes.common.sensor_temperature = ph1.tag_210;
      break;
    case phase_one_tag::kSensorTemperature2: imgdata.makernotes.common.sensor_temperature2 = int_to_float((int)data); break;
    case phase_one_tag::kTag21A: ph1.tag_21a = (int)data; break;
    case phase_one_tag::kStripTableOffset: unpacker_data.strip_table_offset = base + data; break;
    case phase_one_tag::kBlack: ph1.t_black = (int)data; break;
    case phase_one_tag::kSplitColumn: ph1.split_col = (int)data; break;
    case phase_one_tag::kBlackColumns: ph1.black_col = (int)((unsigned)base + data); break;
    case phase_one_tag::kSplitRow: ph1.split_row = (int)data; break;
    case phase_one_tag::kBlackRows: ph1.black_row = (int)((unsigned)base + data); break;
    case phase_one_tag::kSystemText: phase_one_system_text(); break;
    case phase_one_tag::kAperture: L.cur_ap = apex_aperture(value()); break;
    case phase_one_tag::kFocalLength: L.cur_focal = (float)value(); break;
    case phase_one_tag::kBody:
    case phase_one_tag::kLens: {
      char* dst = tag == phase_one_tag::kBody ? L.body : L.lens;
      const size_t size = tag == phase_one_tag::kBody ? sizeof L.body : sizeof L.lens;
      // This replaces a body name set earlier from the serial or the system text.
      memset(dst, 0, size);
      stread(dst, count > size ? size : count, in);
      // A first byte of 0xFF marks an unset text; emptying it lets later tests of the first
      // character treat the name as missing.
      if ((unsigned char)dst[0] == 0xFF) dst[0] = 0;
      break;
    }
    case phase_one_tag::kMaxAperture: L.max_ap_cur_focal = apex_aperture(value()); break;
    case phase_one_tag::kMinAperture: L.min_ap_cur_focal = apex_aperture(value()); break;
    case phase_one_tag::kMinFocalLength: {
      const float f = (float)value();
      // A minimum focal length above 1000 is taken as no value and stored as 0.
      L.min_focal = f > 1000 ? 0.f : f;
      break;
    }
    case phase_one_tag::kMaxFocalLength: L.max_focal = (float)value(); break;
    default: break;
  }
}

// The serial number kept in the sensor-calibration directory (tag 0x407),
// for files whose main directory names neither body nor serial. False when
// the directory is too large to be one.
bool Corvid::phase_one_calibration_serial() {
  Corvid_abstract_datastream* in = internal_data.input;
  const long long meta = unpacker_data.meta_offset;
  in->seek(meta, SEEK_SET);
  // The calibration block has its own byte order, which replaces the current one; the caller has
  // to restore it.
  unpacker_data.byte_order = (short)get2();
  // Skips to offset 8 of the block, where the directory's position is stored relative to meta.
  in->seek(6, SEEK_CUR);
  in->seek(meta + get4(), SEEK_SET);
  const unsigned entries = get4();
  if (entries > kMaxEntries) return false;
  get4();
  for (unsigned i = 0; i < entries; i++) {
    // Entries here are three words long, 12 bytes, against four words in the main directory; the
    // middle word is skipped.
    const unsigned tag = get4();
    get4();
    const unsigned data = get4();
    if (in->eof()) break;
    if (tag != phase_one_tag::kCalibrationSerial) continue;
    // The walk continues after a match, so the position is put back behind the entry, and a later
    // matching entry would replace the serial.
    const long long save = in->tell();
    in->seek(meta + data, SEEK_SET);
    memset(imgdata.shooting.body_serial, 0, sizeof imgdata.shooting.body_serial);
    stread(imgdata.shooting.body_serial, 64, in);
    phase_one_serial_id();
    in->seek(save, SEEK_SET);
  }
  return true;
}

void Corvid::parse_phase_one(long long base) {
  corvid_phase_one_data_t& ph1 = imgdata.color.phase_one_data;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  Corvid_abstract_datastream* in = internal_data.input;
  // Cleared before the early returns, so values of a previous file never remain and absent tags
  // read as 0.
  memset(&ph1, 0, sizeof ph1);

  in->seek(base, SEEK_SET);
  // The byte order has to be set before the next word is read, since the signature, the offset and
  // the directory all depend on it.
  unpacker_data.byte_order = (short)(get4() & 0xFFFF);
  // The mask ignores the lowest byte; only the upper three must match.
  if ((get4() & 0xFFFFFF00u) != 0x52617700u) return;
  const unsigned dir = get4();
  if (dir == kNoDirectory) return;
  in->seek(base + dir, SEEK_SET);
  const unsigned entries = get4();
  if (entries > kMaxEntries) return;
  get4();
  const short file_order = unpacker_data.byte_order;

  for (unsigned i = 0; i < entries; i++) {
    const unsigned tag = get4(), type = get4(), count = get4();
    if (in->eof()) break;
    const unsigned data = get4();
    // Saved behind the entry's fourth word, so phase_one_tag may seek and read freely; the seek
    // after it returns to the next entry.
    const long long save = in->tell();
    if (tag < phase_one_tag::kFirstInlineTag || tag > phase_one_tag::kLastInlineTag) in->seek(base + data, SEEK_SET);
    phase_one_tag(base, tag, type, count, data, save);
    in->seek(save, SEEK_SET);
  }

  if (!L.body[0] && !imgdata.shooting.body_serial[0]) {
    const bool ok = phase_one_calibration_serial();
    // The loaders read keys and black tables in the file's own order.
    unpacker_data.byte_order = file_order;
    // The order is already restored at this point, but no loader, maximum or make gets set.
    if (!ok) return;
  }

  // The widest aperture must have the smaller f-number, so 22 and 4 become 4 and 22. Requiring
  // both to exceed 0.7 keeps an unset 0 from being swapped in.
  if (L.max_ap_cur_focal > 0.7f && L.min_ap_cur_focal > 0.7f && L.max_ap_cur_focal > L.min_ap_cur_focal) {
    const float t = L.max_ap_cur_focal;
    L.max_ap_cur_focal = L.min_ap_cur_focal;
    L.min_ap_cur_focal = t;
  }

  // Format 6 takes the _s loader, 3 to 5 and anything above 6 the _c loader, and lower values the
  // plain one, including the 0 left when the tag is absent.
  load_raw = ph1.format == 6   ? &Corvid::phase_one_load_raw_s
             : ph1.format >= 3 ? &Corvid::phase_one_load_raw_c
                               : &Corvid::phase_one_load_raw;
  imgdata.color.maximum = 0xFFFF;
  copy_text(imgdata.identity.make, sizeof imgdata.identity.make, "Phase One");
  char* model = imgdata.identity.model;
  // A model taken from the system text wins; otherwise the raw height decides, and an unlisted
  // height leaves the model empty.
  if (model[0]) return;
  switch (imgdata.sizes.raw_height) {
    case 2060: copy_text(model, 64, "LightPhase"); break;
    case 2682: copy_text(model, 64, "H 10"); break;
    case 4128: copy_text(model, 64, "H 20"); break;
    case 5488: copy_text(model, 64, "H 25"); break;
    default: break;
  }
}
