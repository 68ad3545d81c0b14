// Hasselblad model names: the raw file kind, the body and back, the sensor,
// the model name for the colour-matrix lookup, body format and mount, and
// the lens ID decoded from the lens text.
#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/hasselblad_tables.h"

namespace {

using std::string;

bool has(const string& text, const char* part) { return text.find(part) != string::npos; }

bool has_ci(const string& text, const char* part) {
  const size_t n = strlen(part);
  if (n > text.size()) return false;
  for (size_t i = 0; i + n <= text.size(); i++)
    if (!strncasecmp(text.c_str() + i, part, n)) return true;
  return false;
}

bool begins(const string& text, const char* prefix) { return !text.compare(0, strlen(prefix), prefix); }
bool begins_ci(const string& text, const char* prefix) {
  return !strncasecmp(text.c_str(), prefix, strlen(prefix));
}

// The text up to its last `c` (all of it when there is none).
string up_to_last(const string& text, char c) {
  const size_t at = text.rfind(c);
  return at == string::npos ? text : text.substr(0, at);
}

string drop_prefix_ci(const string& text, const char* prefix) {
  return begins_ci(text, prefix) ? text.substr(strlen(prefix)) : text;
}

void put(char* dst, size_t size, const string& text) {
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  memcpy(dst, text.data(), n);
  dst[n] = 0;
}

string text_of(const char* src, size_t size) { return string(src, ::strnlen(src, size)); }

// The number at the start of text (after blanks), at most nine digits.
unsigned long long lens_number(const char* text) {
  while (*text == ' ') text++;
  unsigned long long v = 0;
  for (int digits = 0; digits < 9 && isdigit((unsigned char)*text); digits++, text++)
    v = v * 10 + (unsigned)(*text - '0');
  return v;
}

// The names parseHassyModel builds while it reads the model texts of a file.
struct hassy_names_t {
  string model;        // the model as it is rewritten; ends in the identity's model
  string body;         // the host body or back; ends in the maker notes
  string sensor;       // the sensor suffix; ends in the maker notes
  string normalized;   // the name under which the colour matrix is looked up
  string short_model;  // the model before its last "/"
  string fallback;     // the model when the text names an accessory or no body
  bool override_name = false;  // the matrix name is the unique camera model's
  bool append = true;          // the sensor suffix is appended to the model
  void set_normalized(const char* name) {
    if (!override_name) normalized = name;
  }
  // A fallback that is empty would lose the model.
  void take_fallback() {
    if (!fallback.empty()) model = fallback;
  }
};

// The body or back named after the last "/" of the first model text that has
// one, else of the maker-note model, without its last "-" part.
string host_body_of(const string& model, const string& localized, const string& unique,
                    const string& mn_model) {
  string body;
  for (const string* t : {&model, &localized, &unique}) {
    if (t->find('/') == string::npos) continue;
    body = t->substr(t->rfind('/') + 1);
    break;
  }
  if (body.empty() && mn_model.find('/') != string::npos) body = mn_model.substr(mn_model.rfind('/') + 1);
  return body.empty() ? body : up_to_last(body, '-');
}

// The raw file kind when the maker notes did not give one: 4 for a DNG that
// other software than the converter wrote, 5 or 6 for converted DNGs (5 for
// coated sensors with the original file name kept), 2 or 1 for 3FR files by
// their colour matrices and tag 0x42.
int hassy_raw_kind(const corvid_identity_t& I, const corvid_colordata_t& C,
                   const corvid_hasselblad_makernotes_t& H, const unpacker_data_t& U, const string& unique,
                   const string& localized) {
  if (I.dng_version) {
    if (!begins(text_of(I.software, sizeof I.software), "Adobe")) return 4;
    if (C.original_raw_file_name[0] && !localized.empty()) return has_ci(unique, "coated") ? 5 : 6;
    return 6;
  }
  return (U.color_matrix1_ifd == -1 || U.color_matrix2_ifd != -1 || H.tag42_values[0] != 0) ? 2 : 1;
}

// The maker-note model without the maker and without the words before the
// "/" that follows the body.
string short_makernote_model(string mn_model) {
  mn_model = drop_prefix_ci(mn_model, "Hasselblad ");
  const size_t slash = mn_model.find('/');
  if (slash != string::npos) {
    const size_t blank = mn_model.rfind(' ', slash);
    if (blank != string::npos) mn_model.erase(blank);
  }
  return mn_model;
}

// The matrix name and the fallback model: converted DNGs of coated sensors
// keep the unique camera model as the matrix name.
void choose_matrix_name(hassy_names_t& n, int format, const string& unique, const string& localized) {
  if (format == 5) {
    n.override_name = has_ci(unique, "coated");
    n.normalized = drop_prefix_ci(unique, "Hasselblad ");
    n.fallback = up_to_last(localized, '-');
  } else {
    n.fallback = up_to_last(unique, '/');
  }
  n.fallback = drop_prefix_ci(n.fallback, "Hasselblad ");
}

// Accessory names and a model without a body: the model is taken from the
// fallback; a "body-sensor" model gives the body and the sensor.
void split_body_and_sensor(hassy_names_t& n, corvid_hasselblad_makernotes_t& H) {
  for (int i = 0; i < corvid_hassy_accessory_count; i++)
    if (has_ci(n.model, corvid_hassy_accessories[i])) {
      n.take_fallback();
      break;
    }
  if (!n.body.empty()) return;
  const string& model = n.model;
  const size_t dash = model.find('-');
  if (dash == string::npos) {
    n.body = model;
    n.take_fallback();
    return;
  }
  put(H.sensor_unit_connector, sizeof H.sensor_unit_connector, model);
  n.body = model.substr(0, dash);
  const size_t from = dash >= 2 && model.compare(dash - 2, 2, "II") == 0 ? dash - 2 : dash;
  n.sensor = model.substr(from, 7);
  n.append = false;
}

// Backs on other bodies: the 503CWD kit, a bare "Hasselblad" model and the
// CF/CFV/Ixpress enclosures name the back family and its mount.
void name_back_family(hassy_names_t& n, corvid_makernotes_lens_t& L) {
  string& model = n.model;
  const size_t maker = model.find("Hasselblad");
  if (has(model, "503CWD")) {
    n.body = model;
    L.camera_format = 12;
    L.camera_mount = 15;
    model = model.size() >= 8 && model.compare(6, 2, "II") == 0 ? "CFVII" : "CFV";
  } else if (maker != string::npos && (maker + 10 >= model.size() || model[maker + 10] != ' ')) {
    model = "CFV";
    L.camera_mount = 42;
  } else {
    static const char* const kEnclosures[] = {"CFH", "CFV", "CFII", "CF", "Ixpress"};
    for (const char* word : kEnclosures)
      if (has_ci(model, word)) {
        if (n.append) model = word;
        L.camera_mount = 42;
        break;
      }
  }
}

void set_codes(corvid_hasselblad_makernotes_t& H, int sensor_code, int coating) {
  if (!H.sensor_code) H.sensor_code = sensor_code;
  if (!H.coating_code) H.coating_code = coating;
}

// The second 50c generation (X1D II, CFV II, 907X): sub-code 2, " II" on the
// sensor and the model named after the short model. Found from the raw size
// the first generation's X1D-50c is the default.
void x1d_generation(hassy_names_t& n, corvid_hasselblad_makernotes_t& H, bool from_sizes) {
  H.sensor_sub_code = 2;
  n.sensor += " II";
  const string& s = n.short_model;
  auto second_generation = [&](const char* model) {
    n.model = model;
    if (!n.override_name) n.normalized += "-II";
  };
  if (from_sizes) {
    if (has(s, " II ")) {
      if (!n.override_name) n.normalized += "-II";
      if (begins_ci(s, "X1D II 50C")) n.model = "X1D II 50C";
      if (begins_ci(s, "CFV II 50C")) n.model = "CFV II 50C";
    } else {
      n.model = "X1D-50c";
    }
  } else if (begins(s, "CFV II 50C")) {
    second_generation("CFV II 50C");
  } else if (begins_ci(s, "X1D II 50C")) {
    second_generation("X1D II 50C");
  } else if (begins(s, "X1D")) {
    n.model = "X1D-50c";
  }
  n.append = false;
}

bool x1d_family(const hassy_names_t& n) { return begins(n.short_model, "X1D") || begins(n.short_model, "CFV II"); }

// The sensor table's row for the sensor and coating codes, or null.
const corvid_hassy_sensor_row_t* sensor_row_of_codes(const corvid_hasselblad_makernotes_t& H) {
  for (int i = 0; i < corvid_hassy_sensor_row_count; i++) {
    const corvid_hassy_sensor_row_t& r = corvid_hassy_sensor_rows[i];
    if (r.sensor_code == H.sensor_code && (r.coating == H.coating_code || r.coating2 == H.coating_code))
      return &r;
  }
  return nullptr;
}

// The sensor named by the maker notes' sensor and coating codes; an H3D with
// the coated 39 or 50 sensor is an H3DII.
void sensor_from_codes(hassy_names_t& n, corvid_hasselblad_makernotes_t& H, const corvid_hassy_sensor_row_t& row) {
  const int code = row.sensor_code, coating = H.coating_code;
  const bool h3d_50 = code == 11 && coating == 4 && begins(n.model, "H3D");
  if (!h3d_50) n.sensor = row.sensor;
  n.set_normalized(row.normalized);
  if (code == 9 && coating == 4) {
    n.model = "H3DII";
    n.append = true;
  } else if (h3d_50) {
    n.model = "H3DII-50";
  } else if (code == 15 && x1d_family(n)) {
    x1d_generation(n, H, false);
  }
}

// The 39 MP sensor found from the raw size: on an H3D the texts tell the
// coated H3DII-39 from the uncoated H3D-39.
void sensor_39_from_size(hassy_names_t& n, corvid_hasselblad_makernotes_t& H, const string& unique,
                         const string& localized) {
  n.sensor = "-39";
  set_codes(H, 9, 0);
  if (!begins(n.model, "H3D")) {
    n.set_normalized("39-Uncoated");
    return;
  }
  const bool named = has(unique, "H3D-39") || has(localized, "H3D-39") || has(n.model, "H3D-39");
  const bool two = has(unique, "II") || has(localized, "II") || has(n.model, "II");
  if ((H.format != 3 && !named) || two) {
    n.model = "H3DII-39";
    n.set_normalized("39-Coated");
    if (!H.coating_code) H.coating_code = 4;
  } else {
    n.model = "H3D-39";
    n.set_normalized("39-Uncoated");
  }
  n.append = false;
}

// The sensor found from the raw size when the codes name none. The sizes of
// one sensor whatever the body come from the size table; 39, 40, 50 and 50c
// depend on the body.
void sensor_from_size(hassy_names_t& n, corvid_hasselblad_makernotes_t& H, unsigned width, unsigned height,
                      const string& unique, const string& localized) {
  const int kind = corvid_hassy_size_kind(width, height);
  for (int i = 0; i < corvid_hassy_size_sensor_count; i++) {
    const corvid_hassy_size_sensor_t& r = corvid_hassy_size_sensors[i];
    if (r.kind != kind) continue;
    n.sensor = r.sensor;
    if (r.normalized) n.set_normalized(r.normalized);
    set_codes(H, r.sensor_code, r.coating);
    return;
  }
  switch (kind) {
    case 39: sensor_39_from_size(n, H, unique, localized); break;
    case 40:
      n.sensor = "-40";
      n.set_normalized(begins(n.model, "H4D") ? "40-Coated" : "40-Coated5");
      set_codes(H, 13, begins(n.model, "H4D") ? 4 : 5);
      break;
    case 50:
      n.sensor = "-50";
      if (begins(n.model, "H5D")) {
        n.set_normalized("50-Coated5");
        set_codes(H, 11, 5);
        break;
      }
      n.set_normalized("50-Coated");
      set_codes(H, 11, 4);
      if (begins(n.model, "H3D")) {
        n.model = "H3DII-50";
        n.append = false;
      }
      break;
    case 5015:
      n.sensor = "-50c";
      n.set_normalized("50-15-Coated5");
      set_codes(H, 15, 5);
      if (x1d_family(n) || width == 8384) x1d_generation(n, H, true);
      break;
    default: break;
  }
}

// The sensor in the model, and the raw file kind in the matrix name (3FR or
// FFF; a DNG of other software with the coated 40 sensor has none).
void add_sensor_and_kind(hassy_names_t& n, int format, const corvid_hasselblad_makernotes_t& H) {
  if (n.append && !n.model.empty()) n.model += n.sensor;
  if (begins(n.sensor, "-")) n.sensor.erase(0, 1);
  switch (format) {
    case 1:
    case 3: n.normalized += "-3FR"; break;
    case 2:
    case 6: n.normalized += "-FFF"; break;
    case 4:
      if (!(H.sensor_code == 13 && H.coating_code == 4)) n.normalized += "-FFF";
      break;
    default: break;
  }
}

// Lens ID of an X system body without lens text, from the focal length.
void x_lens_from_focal(corvid_makernotes_lens_t& L, float aperture, float focal) {
  if (!(aperture > 1.0f && focal > 10)) return;
  const unsigned long long f = (unsigned long long)focal;
  if (f == 35) {
    L.lens_id = 1600350750ULL;
    L.focal_type = 2;
  } else {
    L.lens_id = f * 10010 + 1600000000ULL;
    L.focal_type = 1;
  }
}

}  // namespace

const char* Corvid::HassyRawFormat_idx2HR(unsigned index) {
  return index < corvid_hassy_raw_kind_count ? corvid_hassy_raw_kinds[index] : nullptr;
}

int Corvid::process_Hassy_Lens(int mount) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const char* text = imgdata.lens.lens;
  const char* blank = strchr(text, ' ');
  if (!blank) return 0;
  const unsigned long long a = lens_number(blank + 1);
  if (!a) return 0;
  unsigned long long base;
  if (mount == 16) {
    base = 1600000000ULL;
    L.lens_format = 9;
  } else if (mount == 14) {
    base = text[1] && text[2] == ' ' ? 1410000000ULL : 1420000000ULL;
    L.lens_format = 11;
  } else {
    return (int)a;
  }
  L.lens_mount = (unsigned short)mount;
  unsigned long long b = a;
  L.focal_type = 1;
  if (const char* dash = strchr(text, '-')) {
    b = lens_number(dash + 1);
    L.focal_type = 2;
  }
  L.lens_id = base + a * 10000 + b * 10;
  if (strstr(text, "III"))
    L.lens_id += 3;
  else if (strstr(text, "II"))
    L.lens_id += 2;
  return (int)a;
}

void Corvid::parseHassyModel() {
  corvid_identity_t& I = imgdata.identity;
  corvid_hasselblad_makernotes_t& H = imgdata.makernotes.hasselblad;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const corvid_colordata_t& C = imgdata.color;
  const unsigned width = imgdata.sizes.raw_width, height = imgdata.sizes.raw_height;
  const string unique = text_of(C.unique_camera_model, sizeof C.unique_camera_model);
  const string localized = text_of(C.localized_camera_model, sizeof C.localized_camera_model);

  hassy_names_t n;
  n.model = text_of(I.model, sizeof I.model);
  if (begins(n.model, " ")) n.model.erase(0, 1);
  const string mn_model = text_of(H.makernote_model, sizeof H.makernote_model);
  n.body = host_body_of(n.model, localized, unique, mn_model);
  if (!H.format) H.format = hassy_raw_kind(I, C, H, unpacker_data, unique, localized);
  if (!mn_model.empty()) put(H.makernote_model, sizeof H.makernote_model, short_makernote_model(mn_model));

  n.normalized = text_of(I.normalized_model, sizeof I.normalized_model);
  choose_matrix_name(n, H.format, unique, localized);
  n.short_model = up_to_last(n.model, '/');
  put(H.capture_sequence_initiator, sizeof H.capture_sequence_initiator, n.short_model);
  n.sensor = text_of(H.sensor, sizeof H.sensor);
  split_body_and_sensor(n, H);
  name_back_family(n, L);

  if (const corvid_hassy_sensor_row_t* row = sensor_row_of_codes(H))
    sensor_from_codes(n, H, *row);
  else
    sensor_from_size(n, H, width, height, unique, localized);
  if (corvid_hassy_uncropped(width, height)) H.uncropped = 1;
  if (width == 4090) n.model = "V96C";
  add_sensor_and_kind(n, H.format, H);

  put(I.model, sizeof I.model, n.model);
  put(H.host_body, sizeof H.host_body, n.body);
  put(H.sensor, sizeof H.sensor, n.sensor);
  put(I.normalized_model, sizeof I.normalized_model, n.normalized);
  hassy_body_and_lens(n.short_model.c_str(), n.body.c_str());

  if (I.normalized_model[0] && !unpacker_data.camera_matrix_found)
    unpacker_data.camera_matrix_found = adobe_coeff(I.maker_index, I.normalized_model, 0);
}

// Body format, mount and lens of the H system (short model "A<digit>" or "H",
// not "Ha") and of the X system (short model "X<digit>" or a 907 body).
void Corvid::hassy_body_and_lens(const char* short_model, const char* body) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const char* lens = imgdata.lens.lens;
  const char s0 = short_model[0];
  const char s1 = s0 ? short_model[1] : 0;
  if ((s0 == 'A' && isdigit((unsigned char)s1)) || (s0 == 'H' && s1 != 'a')) {
    L.camera_format = 11;
    L.camera_mount = 14;
    if (lens[0] == 'H') process_Hassy_Lens(14);
  } else if ((s0 == 'X' && isdigit((unsigned char)s1)) || !strncmp(body, "907", 3)) {
    L.camera_format = 9;
    L.camera_mount = 16;
    if (!lens[0]) {
      x_lens_from_focal(L, imgdata.exposure.aperture, imgdata.exposure.focal_length);
    } else if (lens[0] == 'X') {
      process_Hassy_Lens(16);
    } else if (lens[0] == 'H') {
      process_Hassy_Lens(14);
      put(L.adapter, sizeof L.adapter, "XH");
    }
  }
}
