/*
 * Turns the raw library's structures into flat lists of dotted paths and values, ready to print as
 * text or JSON. Each value is made into JSON text on the way in, by jsonString, the number helpers
 * or array, so whoever prints the list must not quote it again. An Adder puts a group prefix
 * before each name and appends to the list, which keeps the fields in the order of the code. The
 * TIFF path runs the library's directory parser on its own stream and then reuses the directory
 * and data block listings on the result. The paths are what readers of the output match on, so
 * renaming a struct member that goes through a macro changes the output.
 */
#include "tools/corvid_probe/probe_fields.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <type_traits>

namespace corvid_probe {

// For fixed-size fields that may be filled to the last byte with no terminator: reading stops at
// the first null or at max_len, whichever comes first. A 4-byte field holding "RGBG" gives all
// four letters and reads no fifth.
std::string jsonString(const char* text, size_t max_len) {
  size_t n = 0;
  while (n < max_len && text[n]) n++;
  return jsonString(std::string(text, n));
}

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char ch : text) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (ch < 0x20 || ch >= 0x7F) {
          char buf[8];
          snprintf(buf, sizeof buf, "\\u%04x", ch);
          out += buf;
        } else {
          out += char(ch);
        }
    }
  }
  return out + "\"";
}

namespace {

std::string num(long long v) { return std::to_string(v); }
std::string unum(unsigned long long v) { return std::to_string(v); }
std::string real(double v) {
  // JSON has no infinity or NaN, so both become null.
  if (!std::isfinite(v)) return "null";
  char buf[40];
  // Nine significant digits are enough to tell any two floats apart; a double may lose its last
  // digits.
  snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// The element type picks the format at compile time, so unsigned char arrays print as numbers and
// not as characters. A count of 0 gives "[]". Matrices are passed as a pointer to their first
// element with the total count, so a 3 by 4 matrix prints as one flat row of 12.
template <typename T>
std::string array(const T* v, size_t n) {
  std::string out = "[";
  for (size_t i = 0; i < n; i++) {
    if (i) out += ", ";
    if constexpr (std::is_floating_point_v<T>)
      out += real(v[i]);
    else if constexpr (std::is_signed_v<T>)
      out += num(v[i]);
    else
      out += unum(v[i]);
  }
  return out + "]";
}

// Holds the list by reference, so it must not outlive it. The name is copied into the new entry,
// which lets callers pass the c_str() of a temporary string.
struct Adder {
  FieldList& list;
  std::string prefix;
  void operator()(const char* name, std::string value) const {
    list.emplace_back(prefix + name, std::move(value));
  }
};

// These expect a local Adder called add, and use the member's name both as the path and to read
// the value. TEXT and ARR take the length from sizeof, so they work for real arrays only; on a
// pointer they would measure the pointer.
#define TEXT(r, f) add(#f, jsonString(r.f, sizeof r.f))
#define NUM(r, f) add(#f, num((long long)r.f))
#define UNUM(r, f) add(#f, unum((unsigned long long)r.f))
#define REAL(r, f) add(#f, real(r.f))
#define ARR(r, f) add(#f, array(&r.f[0], sizeof r.f / sizeof r.f[0]))

}  // namespace

// Reads the data block as it stands, so it can run inside the identification callback, after a
// failed open or after unpacking, and the lists can be compared. A new group needs a prefix of its
// own to keep its paths distinct.
FieldList dataBlockFields(Corvid& c) {
  FieldList list;
  const corvid_data_t& d = c.imgdata;
  {
    Adder add{list, "identity."};
    const corvid_identity_t& r = d.identity;
    TEXT(r, make); TEXT(r, model); TEXT(r, software);
    TEXT(r, normalized_make); TEXT(r, normalized_model);
    UNUM(r, maker_index); UNUM(r, raw_count); UNUM(r, dng_version); UNUM(r, is_foveon);
    NUM(r, colors); UNUM(r, filters);
    // Both tables are 6 by 6 and are written row after row as 36 numbers.
    add("xtrans", array(&r.xtrans[0][0], 36));
    add("xtrans_absolute", array(&r.xtrans_absolute[0][0], 36));
    TEXT(r, color_desc); UNUM(r, xmp_length);
  }
  {
    Adder add{list, "sizes."};
    const corvid_image_sizes_t& r = d.sizes;
    UNUM(r, raw_height); UNUM(r, raw_width); UNUM(r, height); UNUM(r, width);
    UNUM(r, top_margin); UNUM(r, left_margin); UNUM(r, image_height); UNUM(r, image_width);
    UNUM(r, raw_pitch); REAL(r, pixel_aspect); NUM(r, flip);
    add("masked_areas", array(&r.masked_areas[0][0], 32));
    UNUM(r, raw_aspect);
    for (int i = 0; i < 2; i++) {
      const corvid_raw_inset_crop_t& k = r.raw_inset_crops[i];
      // The position in the array is the only label in the output: left, top, width, height.
      const unsigned short v[4] = {k.left, k.top, k.width, k.height};
      add(("raw_inset_crops[" + std::to_string(i) + "]").c_str(), array(v, 4));
    }
  }
  {
    Adder add{list, "exposure."};
    const corvid_exposure_info_t& r = d.exposure;
    REAL(r, iso_speed); REAL(r, shutter); REAL(r, aperture); REAL(r, focal_length);
    NUM(r, timestamp); UNUM(r, shot_order); ARR(r, gps_words);
    TEXT(r, description); TEXT(r, artist); ARR(r, analog_balance);
    add("parsed_gps.latitude", array(r.parsed_gps.latitude, 3));
    add("parsed_gps.longitude", array(r.parsed_gps.longitude, 3));
    add("parsed_gps.altitude", real(r.parsed_gps.altitude));
    add("parsed_gps.gpsparsed", num(r.parsed_gps.gpsparsed));
  }
  {
    Adder add{list, "lens."};
    const corvid_lens_info_t& r = d.lens;
    REAL(r, min_focal); REAL(r, max_focal); REAL(r, max_ap_min_focal); REAL(r, max_ap_max_focal);
    REAL(r, exif_max_ap); TEXT(r, lens_make); TEXT(r, lens); TEXT(r, lens_serial);
    TEXT(r, internal_lens_serial); UNUM(r, focal_length_35mm);
    add("makernotes.lens_id", unum(r.makernotes.lens_id));
    add("makernotes.lens", jsonString(r.makernotes.lens, sizeof r.makernotes.lens));
    add("makernotes.body", jsonString(r.makernotes.body, sizeof r.makernotes.body));
    add("makernotes.lens_format", unum(r.makernotes.lens_format));
    add("makernotes.lens_mount", unum(r.makernotes.lens_mount));
    add("makernotes.cam_id", unum(r.makernotes.cam_id));
    add("makernotes.focal_units", unum(r.makernotes.focal_units));
    const corvid_makernotes_lens_t& m = r.makernotes;
    add("makernotes.camera_format", unum(m.camera_format));
    add("makernotes.camera_mount", unum(m.camera_mount));
    add("makernotes.focal_type", num(m.focal_type));
    add("makernotes.lens_features_pre", jsonString(m.lens_features_pre, sizeof m.lens_features_pre));
    add("makernotes.lens_features_suf", jsonString(m.lens_features_suf, sizeof m.lens_features_suf));
    // Eight values share one path and are told apart by position alone, so changing their order
    // here changes the meaning of the output without any visible sign.
    const float focal[8] = {m.min_focal, m.max_focal, m.max_ap_min_focal, m.max_ap_max_focal,
                            m.max_ap, m.min_ap, m.cur_focal, m.cur_ap};
    add("makernotes.focal_and_apertures", array(focal, 8));
    add("makernotes.lens_fstops", real(m.lens_fstops));
    const unsigned char nl[4] = {r.nikon.lens_id_number, r.nikon.lens_fstops, r.nikon.mcu_version,
                                 r.nikon.lens_type};
    add("nikon.id_fstops_mcu_type", array(nl, 4));
  }
  {
    Adder add{list, "makernotes.canon."};
    const corvid_canon_makernotes_t& r = d.makernotes.canon;
    // This value comes from the unpacker's data and not from the Canon block, although it is
    // listed under its prefix.
    add("model_id", unum(c.unpacker_data.camera_model_id));
    NUM(r, color_data_ver); NUM(r, color_data_sub_ver); ARR(r, channel_black_level);
    NUM(r, average_black_level); NUM(r, normal_white_level); NUM(r, specular_white_level);
    NUM(r, wb_index);
  }
  {
    Adder add{list, "makernotes.nikon."};
    const corvid_nikon_makernotes_t& r = d.makernotes.nikon;
    UNUM(r, nef_compression); UNUM(r, color_balance_version); UNUM(r, lens_data_version);
    UNUM(r, shot_info_version); UNUM(r, key);
  }
  {
    Adder add{list, "shooting."};
    const corvid_shooting_info_t& r = d.shooting;
    NUM(r, drive_mode); NUM(r, focus_mode); NUM(r, metering_mode); NUM(r, af_point);
    NUM(r, exposure_mode); NUM(r, exposure_program); NUM(r, image_stabilization);
    TEXT(r, body_serial); TEXT(r, internal_body_serial);
  }
  {
    Adder add{list, "color."};
    const corvid_colordata_t& r = d.color;
    add("curve_is_linear", num(c.is_curve_linear()));
    // Entries 4 and 5 are the height and width of a repeating pattern stored from entry 6 on, so
    // the length printed depends on them. A 2 by 2 pattern gives 6 + 4 = 10 numbers; an 8 by 8 one
    // would be 64 and is capped at 36, giving 42.
    add("black_table", array(r.black_table, 6 + std::min<size_t>(r.black_table[4] * r.black_table[5], 36)));
    UNUM(r, black); UNUM(r, data_maximum); UNUM(r, maximum); ARR(r, linear_maximum);
    REAL(r, float_maximum); REAL(r, float_norm);
    ARR(r, camera_multipliers); ARR(r, pre_multipliers);
    add("camera_matrix", array(&r.camera_matrix[0][0], 12));
    add("color_correction_matrix", array(&r.color_correction_matrix[0][0], 12));
    add("rgb_from_camera", array(&r.rgb_from_camera[0][0], 12));
    add("camera_from_xyz", array(&r.camera_from_xyz[0][0], 12));
    REAL(r, flash_used); REAL(r, canon_ev);
    TEXT(r, model_extra); TEXT(r, unique_camera_model); TEXT(r, localized_camera_model);
    TEXT(r, original_raw_file_name); UNUM(r, profile_length);
    NUM(r, as_shot_wb_applied); UNUM(r, raw_bits); NUM(r, exif_color_space);
    add("dng_levels.baseline_exposure", real(r.dng_levels.baseline_exposure));
    add("dng_levels.white", array(r.dng_levels.white, 4));
    add("dng_color[0].illuminant", unum(r.dng_color[0].illuminant));
    add("dng_color[1].illuminant", unum(r.dng_color[1].illuminant));
    add("phase_one_data.format", num(r.phase_one_data.format));
  }
  {
    Adder add{list, "thumbnail."};
    const corvid_thumbnail_t& r = d.thumbnail;
    NUM(r, format); UNUM(r, width); UNUM(r, height); UNUM(r, length); NUM(r, colors);
  }
  {
    Adder add{list, "thumbnail_list."};
    add("count", num(d.thumbnail_list.count));
    // At most eight previews are listed, while the count above is the full one: a count of 12
    // comes with items[0] to items[7].
    for (int i = 0; i < d.thumbnail_list.count && i < 8; i++) {
      const corvid_thumbnail_item_t& t = d.thumbnail_list.items[i];
      // The values are widened to long long so that one array can hold them all; their order is
      // again their only label.
      const long long v[7] = {t.internal_format, t.width, t.height, t.flip,
                              (long long)t.length, (long long)t.misc, t.offset};
      add(("items[" + std::to_string(i) + "]").c_str(), array(v, 7));
    }
  }
  {
    Adder add{list, "makernotes.common."};
    const corvid_metadata_common_t& r = d.makernotes.common;
    REAL(r, real_iso); REAL(r, exposure_calibration_shift); TEXT(r, firmware);
    UNUM(r, color_space); NUM(r, afcount);
  }
  {
    Adder add{list, "options."};
    const corvid_options_t& r = d.options;
    UNUM(r, options); UNUM(r, shot_select); UNUM(r, max_raw_memory_mb);
  }
  {
    Adder add{list, ""};
    add("progress_flags", unum(d.progress_flags));
    add("process_warnings", unum(d.process_warnings));
    const char* name = c.unpack_function_name();
    // Without a decoder name the value is a bare JSON null, which stays distinct from a string.
    add("decoder", name ? jsonString(name) : "null");
    add("data_errors", num(c.unpacker_data.data_error_count));
    // The first data errors' reasons, each with its offset when known.
    const corvid_data_error_log_t& log = c.data_error_log;
    // The path is left out altogether when no reasons were kept, even if the error count above is
    // not zero.
    if (log.kept) {
      std::string reasons = "[";
      for (int i = 0; i < log.kept; i++) {
        // The 32 extra bytes leave room for what format adds around the stored text, such as the
        // offset.
        char text[sizeof log.first[i].text + 32];
        log.first[i].format(text, sizeof text);
        reasons += (i ? ", " : "") + jsonString(text);
      }
      add("data_error_reasons", reasons + "]");
    }
  }
  return list;
}

FieldList directoryFields(const Corvid& c) {
  FieldList list;
  // At most ten directories are listed, and the count printed is the capped one: 14 directories in
  // the file give ifds.count 10, matching the entries that follow.
  int n = std::min(c.unpacker_data.ifd_count, 10);
  list.emplace_back("ifds.count", num(n));
  for (int i = 0; i < n; i++) {
    const tiff_ifd_t& r = c.ifds[i];
    Adder add{list, "ifds[" + std::to_string(i) + "]."};
    NUM(r, width); NUM(r, height); NUM(r, bits); NUM(r, compression); NUM(r, photometric);
    NUM(r, flip); NUM(r, samples); NUM(r, offset); NUM(r, bytes); NUM(r, tile_width);
    NUM(r, tile_length); NUM(r, sample_format); NUM(r, predictor); NUM(r, rows_per_strip);
    NUM(r, strip_offsets_count); NUM(r, strip_byte_counts_count); UNUM(r, filters);
    NUM(r, new_subfile_type); NUM(r, extra_samples); REAL(r, shutter);
    NUM(r, visible_width); NUM(r, visible_height); NUM(r, left_margin); NUM(r, top_margin);
    // Each directory has two colour sets. Both are printed even if nothing was parsed into them,
    // so the "parsed" value tells whether the others mean anything.
    for (int k = 0; k < 2; k++) {
      const corvid_dng_color_t& dc = r.dng_color[k];
      const std::string pre = "dng_color[" + std::to_string(k) + "].";
      add((pre + "parsed").c_str(), num(dc.parsed));
      add((pre + "illuminant").c_str(), unum(dc.illuminant));
      add((pre + "color_matrix").c_str(), array(&dc.color_matrix[0][0], 12));
    }
    const corvid_dng_levels_t& lv = r.dng_levels;
    add("dng_levels.parsed", num(lv.parsed));
    add("dng_levels.white", array(lv.white, 4));
    add("dng_levels.black", num(lv.black));
    add("dng_levels.black_real", real(lv.black_real));
    add("dng_levels.as_shot_neutral", array(lv.as_shot_neutral, 4));
    add("dng_levels.analog_balance", array(lv.analog_balance, 4));
    add("dng_levels.baseline_exposure", real(lv.baseline_exposure));
    add("dng_levels.default_crop", array(lv.default_crop, 4));
  }
  return list;
}

// Calls the TIFF parser directly, with no identification before it, so directories can be seen
// even in files the library does not recognise. A negative option or shot means "not given" and
// leaves the default.
FieldList parseTiffFields(const char* file, long long options, long long shot) {
  FieldList list;
  Corvid c(2);
  if (options >= 0) c.imgdata.options.options = (unsigned)options;
  if (shot >= 0) c.imgdata.options.shot_select = (unsigned)shot;
  Corvid_bigfile_datastream stream(file);
  if (!stream.valid()) {
    // A file that cannot be opened gives this single entry and none of the usual paths.
    list.emplace_back("parse_error", jsonString("cannot open file"));
    return list;
  }
  c.recycle();
  c.internal_data.input = &stream;
  c.initdata();
  // Set by hand before the parse, since the identification step is not run here.
  c.imgdata.identity.colors = 3;
  int parsed = 0;
  std::string error;
  // An exception ends the parse but not the listing: whatever was filled in before it is still
  // printed. If parse_tiff throws, parsed stays 0; if apply_tiff throws, parsed keeps its result,
  // so a nonzero parse_tiff can stand next to a parse_error.
  try {
    parsed = c.parse_tiff(0);
    if (parsed) c.apply_tiff();
  } catch (Corvid_exceptions kind) {
    error = "error kind " + std::to_string((int)kind);
  } catch (const std::exception& e) {
    error = e.what();
  }
  list.emplace_back("parse_tiff", num(parsed));
  if (!error.empty()) list.emplace_back("parse_error", jsonString(error));
  // The directories come first, then the data block as apply_tiff left it, so a directory's values
  // can be compared with those chosen from it.
  for (auto& f : directoryFields(c)) list.push_back(std::move(f));
  for (auto& f : dataBlockFields(c)) list.push_back(std::move(f));
  {
    Adder add{list, "tiff."};
    const unpacker_data_t& u = c.unpacker_data;
    add("data_offset", num(u.data_offset));
    add("data_size", num(u.data_size));
    add("sample_bits", num(u.sample_bits));
    add("compression", num(u.compression));
    add("thumb_offset", num(u.thumb_offset));
    add("thumb_length", unum(u.thumb_length));
    add("thumb_width", unum(u.thumb_width));
    add("thumb_height", unum(u.thumb_height));
    add("thumb_format", num(u.thumb_format));
    // A Panasonic RW2 directory keeps its bits and compression here.
    add("pana_raw", num(u.pana_raw));
    add("pana_bits", unum(u.pana_bits));
    add("pana_compression", unum(c.imgdata.makernotes.panasonic.compression));
    add("lens.dng", array(&c.imgdata.lens.dng.min_focal, 4));
    add("gps.latref", num(c.imgdata.exposure.parsed_gps.latref));
    add("gps.longref", num(c.imgdata.exposure.parsed_gps.longref));
    add("gps.altref", num(c.imgdata.exposure.parsed_gps.altref));
    add("gps.timestamp", array(c.imgdata.exposure.parsed_gps.gps_timestamp, 3));
  }
  // The stream is a local declared after c and is destroyed before it. Detaching it first keeps
  // recycle and the destructor of c from reaching it through the stored pointer.
  c.internal_data.input = nullptr;
  c.recycle();
  return list;
}

// The index only goes into the prefix, to keep the rows of several camera lines apart: the second
// row's first path is custom[1].fsize.
FieldList customCameraFields(const corvid_custom_camera_t& r, int index) {
  FieldList list;
  Adder add{list, "custom[" + std::to_string(index) + "]."};
  UNUM(r, fsize); UNUM(r, rw); UNUM(r, rh); UNUM(r, lm); UNUM(r, tm); UNUM(r, rm); UNUM(r, bm);
  UNUM(r, lf); UNUM(r, cf); UNUM(r, max); UNUM(r, flags); TEXT(r, t_make); TEXT(r, t_model);
  UNUM(r, offset);
  return list;
}

}  // namespace corvid_probe
