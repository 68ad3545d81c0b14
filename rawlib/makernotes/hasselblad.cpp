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

  // 1-2: the model, and the body or back named after its last "/".
  string model = text_of(I.model, sizeof I.model);
  if (begins(model, " ")) model.erase(0, 1);
  string body;
  const string* named[3] = {&model, &localized, &unique};
  for (const string* t : named) {
    if (t->find('/') == string::npos) continue;
    body = t->substr(t->rfind('/') + 1);
    break;
  }
  string mn_model = text_of(H.makernote_model, sizeof H.makernote_model);
  if (body.empty() && mn_model.find('/') != string::npos) body = mn_model.substr(mn_model.rfind('/') + 1);
  if (!body.empty()) body = up_to_last(body, '-');

  // 3: the raw file kind.
  if (!H.format) {
    if (I.dng_version) {
      if (!begins(text_of(I.software, sizeof I.software), "Adobe"))
        H.format = 4;
      else if (C.original_raw_file_name[0] && !localized.empty())
        H.format = has_ci(unique, "coated") ? 5 : 6;
      else
        H.format = 6;
    } else {
      H.format = (unpacker_data.color_matrix1_ifd == -1 || unpacker_data.color_matrix2_ifd != -1 ||
                  H.tag42_values[0] != 0)
                     ? 2
                     : 1;
    }
  }

  // 4: the maker-note model without the maker and the part before the "/".
  if (!mn_model.empty()) {
    mn_model = drop_prefix_ci(mn_model, "Hasselblad ");
    const size_t slash = mn_model.find('/');
    if (slash != string::npos) {
      const size_t blank = mn_model.rfind(' ', slash);
      if (blank != string::npos) mn_model.erase(blank);
    }
    put(H.makernote_model, sizeof H.makernote_model, mn_model);
  }

  // 5: the fallback name T and the override of the matrix name.
  bool override_name = false;
  string normalized = text_of(I.normalized_model, sizeof I.normalized_model);
  string fallback;
  if (H.format == 5) {
    override_name = has_ci(unique, "coated");
    normalized = drop_prefix_ci(unique, "Hasselblad ");
    fallback = up_to_last(localized, '-');
  } else {
    fallback = up_to_last(unique, '/');
  }
  fallback = drop_prefix_ci(fallback, "Hasselblad ");
  // A fallback that is empty would lose the model.
  auto take_fallback = [&] {
    if (!fallback.empty()) model = fallback;
  };

  // 6-8: short model, accessories, body and sensor from the model text.
  const string short_model = up_to_last(model, '/');
  put(H.capture_sequence_initiator, sizeof H.capture_sequence_initiator, short_model);
  for (int i = 0; i < corvid_hassy_accessory_count; i++)
    if (has_ci(model, corvid_hassy_accessories[i])) {
      take_fallback();
      break;
    }
  bool append = true;
  string sensor = text_of(H.sensor, sizeof H.sensor);
  if (body.empty()) {
    const size_t dash = model.find('-');
    if (dash != string::npos) {
      put(H.sensor_unit_connector, sizeof H.sensor_unit_connector, model);
      body = model.substr(0, dash);
      const size_t from = dash >= 2 && model.compare(dash - 2, 2, "II") == 0 ? dash - 2 : dash;
      sensor = model.substr(from, 7);
      append = false;
    } else {
      body = model;
      take_fallback();
    }
  }

  // 9: model families of backs on other bodies.
  if (has(model, "503CWD")) {
    body = model;
    L.camera_format = 12;
    L.camera_mount = 15;
    model = model.size() >= 8 && model.compare(6, 2, "II") == 0 ? "CFVII" : "CFV";
  } else if (model.find("Hasselblad") != string::npos &&
             (model.find("Hasselblad") + 10 >= model.size() || model[model.find("Hasselblad") + 10] != ' ')) {
    model = "CFV";
    L.camera_mount = 42;
  } else {
    static const char* const kEnclosures[] = {"CFH", "CFV", "CFII", "CF", "Ixpress"};
    for (const char* word : kEnclosures)
      if (has_ci(model, word)) {
        if (append) model = word;
        L.camera_mount = 42;
        break;
      }
  }

  // 10-11: the sensor, by its codes or else by the raw size.
  auto set_normalized = [&](const char* name) {
    if (!override_name) normalized = name;
  };
  auto set_codes = [&](int sensor_code, int coating) {
    if (!H.sensor_code) H.sensor_code = sensor_code;
    if (!H.coating_code) H.coating_code = coating;
  };
  auto x1d_rule = [&](bool from_sizes) {
    H.sensor_sub_code = 2;
    sensor += " II";
    const bool two = has(short_model, " II ");
    if (from_sizes) {
      if (two) {
        if (!override_name) normalized += "-II";
        if (begins_ci(short_model, "X1D II 50C")) model = "X1D II 50C";
        if (begins_ci(short_model, "CFV II 50C")) model = "CFV II 50C";
      } else {
        model = "X1D-50c";
      }
    } else if (begins(short_model, "CFV II 50C")) {
      model = "CFV II 50C";
      if (!override_name) normalized += "-II";
    } else if (begins_ci(short_model, "X1D II 50C")) {
      model = "X1D II 50C";
      if (!override_name) normalized += "-II";
    } else if (begins(short_model, "X1D")) {
      model = "X1D-50c";
    }
    append = false;
  };
  const bool x1d_family = begins(short_model, "X1D") || begins(short_model, "CFV II");
  const corvid_hassy_sensor_row_t* code_row = nullptr;
  for (int i = 0; i < corvid_hassy_sensor_row_count; i++) {
    const corvid_hassy_sensor_row_t& r = corvid_hassy_sensor_rows[i];
    if (r.sensor_code == H.sensor_code && (r.coating == H.coating_code || r.coating2 == H.coating_code)) {
      code_row = &r;
      break;
    }
  }
  if (code_row) {
    const int code = code_row->sensor_code, coating = H.coating_code;
    if (!(code == 11 && coating == 4 && begins(model, "H3D"))) sensor = code_row->sensor;
    set_normalized(code_row->normalized);
    if (code == 9 && coating == 4) {
      model = "H3DII";
      append = true;
    } else if (code == 11 && coating == 4 && begins(model, "H3D")) {
      model = "H3DII-50";
    } else if (code == 15 && x1d_family) {
      x1d_rule(false);
    }
  } else {
    const int kind = corvid_hassy_size_kind(width, height);
    switch (kind) {
      case 16: sensor = "-16"; set_normalized("16-Uncoated"); set_codes(4, 0); break;
      case 22: sensor = "-22"; set_normalized("22-Uncoated"); set_codes(6, 0); break;
      case 20: sensor = "-20c"; break;
      case 31: sensor = "-31"; set_normalized("31-Uncoated"); set_codes(8, 0); break;
      case 39:
        sensor = "-39";
        set_codes(9, 0);
        if (begins(model, "H3D")) {
          const bool named = has(unique, "H3D-39") || has(localized, "H3D-39") || has(model, "H3D-39");
          const bool two = has(unique, "II") || has(localized, "II") || has(model, "II");
          if ((H.format != 3 && !named) || two) {
            model = "H3DII-39";
            set_normalized("39-Coated");
            if (!H.coating_code) H.coating_code = 4;
          } else {
            model = "H3D-39";
            set_normalized("39-Uncoated");
          }
          append = false;
        } else {
          set_normalized("39-Uncoated");
        }
        break;
      case 40:
        sensor = "-40";
        if (begins(model, "H4D")) {
          set_normalized("40-Coated");
          set_codes(13, 4);
        } else {
          set_normalized("40-Coated5");
          set_codes(13, 5);
        }
        break;
      case 50:
        sensor = "-50";
        if (begins(model, "H5D")) {
          set_normalized("50-Coated5");
          set_codes(11, 5);
        } else {
          set_normalized("50-Coated");
          set_codes(11, 4);
          if (begins(model, "H3D")) {
            model = "H3DII-50";
            append = false;
          }
        }
        break;
      case 5015:
        sensor = "-50c";
        set_normalized("50-15-Coated5");
        set_codes(15, 5);
        if (x1d_family || width == 8384) x1d_rule(true);
        break;
      case 60: sensor = "-60"; set_normalized("60-Coated"); set_codes(12, 4); break;
      case 80: sensor = "-80"; set_normalized("80-Coated"); break;
      case 10017:
        sensor = "-100c";
        set_normalized("100-17-Coated5");
        set_codes(17, 5);
        break;
      case 10020:
        sensor = "-100c";
        set_normalized("100-20-Coated6");
        set_codes(20, 6);
        break;
      default: break;
    }
  }

  // 12: uncropped sensor sizes.
  if (corvid_hassy_uncropped(width, height)) H.uncropped = 1;
  if (width == 4090) model = "V96C";

  // 13-14: the sensor in the model, and the raw kind in the matrix name.
  if (append && !model.empty()) model += sensor;
  if (begins(sensor, "-")) sensor.erase(0, 1);
  switch (H.format) {
    case 1:
    case 3: normalized += "-3FR"; break;
    case 2:
    case 6: normalized += "-FFF"; break;
    case 4:
      if (!(H.sensor_code == 13 && H.coating_code == 4)) normalized += "-FFF";
      break;
    default: break;
  }

  put(I.model, sizeof I.model, model);
  put(H.host_body, sizeof H.host_body, body);
  put(H.sensor, sizeof H.sensor, sensor);
  put(I.normalized_model, sizeof I.normalized_model, normalized);

  // 15: body, mount and lens.
  const char* lens = imgdata.lens.lens;
  const char s0 = short_model.size() > 0 ? short_model[0] : 0;
  const char s1 = short_model.size() > 1 ? short_model[1] : 0;
  if ((s0 == 'A' && isdigit((unsigned char)s1)) || (s0 == 'H' && s1 != 'a')) {
    L.camera_format = 11;
    L.camera_mount = 14;
    if (lens[0] == 'H') process_Hassy_Lens(14);
  } else if ((s0 == 'X' && isdigit((unsigned char)s1)) || begins(body, "907")) {
    L.camera_format = 9;
    L.camera_mount = 16;
    const float aperture = imgdata.exposure.aperture, focal = imgdata.exposure.focal_length;
    if (!lens[0]) {
      if (aperture > 1.0f && focal > 10) {
        const unsigned long long f = (unsigned long long)focal;
        if (f == 35) {
          L.lens_id = 1600350750ULL;
          L.focal_type = 2;
        } else {
          L.lens_id = f * 10010 + 1600000000ULL;
          L.focal_type = 1;
        }
      }
    } else if (lens[0] == 'X') {
      process_Hassy_Lens(16);
    } else if (lens[0] == 'H') {
      process_Hassy_Lens(14);
      put(L.adapter, sizeof L.adapter, "XH");
    }
  }

  // 16: the colour matrix under the normalised name.
  if (I.normalized_model[0] && !unpacker_data.camera_matrix_found)
    unpacker_data.camera_matrix_found = adobe_coeff(I.maker_index, I.normalized_model, 0);
}
