// EXIF, interoperability and GPS directories: shooting data, lens data and
// serial numbers, the maker-note hand-over, and the two forms of GPS data.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tiff_tags.h"
#include "rawlib/core/tiff_values.h"

using corvid_tiff::starts_with;
using corvid_tiff::starts_with_ci;

namespace {

// 2 to the power e, 0 outside -64 .. 64.
float power_of_two(double e) { return (e < -64 || e > 64) ? 0.f : (float)pow(2.0, e); }

// Both GPS parsers hand these limits to the directory walk as max_entries and max_count, so a
// change here affects the raw words and the parsed form alike.
constexpr unsigned kMaxGpsEntries = 40;
constexpr unsigned kMaxGpsCount = 1024;

}  // namespace

// Walks one EXIF directory from the current stream position. Each case reads its value straight
// from the stream where ifd_next left it, so the reads inside a case must keep the order of the
// values in the file.
void Corvid::parse_exif(long long base) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_identity_t& id = imgdata.identity;
  corvid_exposure_info_t& ex = imgdata.exposure;
  corvid_lens_info_t& lens = imgdata.lens;
  corvid_metadata_common_t& common = imgdata.makernotes.common;
  const int nifd = unpacker_data.ifd_count;
  const bool kodak = starts_with(id.make, "EASTMAN") && nifd < 3;
  // Only the first EXIF directory met is remembered, since a later one finds the offset already
  // set. The position has to be taken before ifd_begin starts reading.
  if (!unpacker_data.exif_ifd_offset) {
    unpacker_data.exif_ifd_base = base;
    unpacker_data.exif_ifd_offset = in->tell();
  }
  // A Hasselblad file with four or more directories keeps no EXIF data in
  // a directory of more than 512 entries.
  corvid_ifd_rules_t rules;
  if (starts_with(id.make, "Hasselblad") && nifd >= 4) rules.max_entries = 512;
  // Copies the exposure time into the newest directory's record. With no directory yet, or more
  // than ten, nothing is copied, which keeps the index within 0 to 9.
  auto last_ifd_shutter = [&]() {
    if (nifd >= 1 && nifd <= 10) ifds[nifd - 1].shutter = ex.shutter;
  };
  // Makes the result independent of the order of the two time tags: a capture time read later
  // overwrites the digitised one, and one read earlier blocks it.
  bool original_time = false;
  corvid_ifd_walk_t dir;
  if (!ifd_begin(dir, base, rules)) return;
  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    const unsigned tag = e.tag, type = e.type, count = e.count;
    ifd_report(false, tag, e, base);
    const int t = (int)type;
    switch (tag) {
      case exif_tag::kExposureTime:
        ex.shutter = (float)getreal(t);
        last_ifd_shutter();
        break;
      case exif_tag::kFNumber: ex.aperture = (float)getreal(t); break;
      // A 16-bit read, so 65535 is the largest value it can give. The next two cases replace just
      // that value, and so work only when this entry came before them.
      case exif_tag::kIsoSpeed: ex.iso_speed = get2(); break;
      case exif_tag::kStandardOutputSensitivity:
        if (ex.iso_speed == 65535 && starts_with_ci(id.make, "FUJI"))
          ex.iso_speed = (float)getreal(t);
        break;
      case exif_tag::kRecommendedExposureIndex:
        if (ex.iso_speed == 65535 && (starts_with_ci(id.make, "SONY") || starts_with_ci(id.make, "CANON")))
          ex.iso_speed = (float)getreal(t);
        break;
      case exif_tag::kDateTimeOriginal:
        get_timestamp(0);
        original_time = true;
        break;
      case exif_tag::kDateTimeDigitized:
        // The digitised time never replaces the capture time.
        if (!original_time) get_timestamp(0);
        break;
      case exif_tag::kShutterSpeedValue: {
        // The value is a base-2 logarithm of speed: 7 gives 2^-7, that is 1/128 s. It is used only
        // while no exposure time is known, so a direct ExposureTime wins in either order.
        const double v = getreal(t);
        if (v > -128 && ex.shutter == 0) {
          ex.shutter = power_of_two(-v);
          last_ifd_shutter();
        }
        break;
      }
      case exif_tag::kApertureValue: {
        // The f-number is 2 to the power of half the value: 4 gives f/4, 5 about f/5.7. As above,
        // an FNumber that is already known is kept.
        const double v = getreal(t);
        if (fabs(v) < 256 && ex.aperture == 0) ex.aperture = power_of_two(v / 2);
        break;
      }
      case exif_tag::kMaxApertureValue: lens.exif_max_ap = power_of_two(getreal(t) / 2); break;
      case exif_tag::kFlash: imgdata.color.flash_used = (float)getreal(t); break;
      case exif_tag::kFocalLength: ex.focal_length = (float)getreal(t); break;
      case exif_tag::kMakerNote: parse_exif_makernote(base, count); break;
      case exif_tag::kTemperature: {
        common.exif_ambient_temperature = (float)getreal(t);
        const unsigned long long uid = imgdata.makernotes.unique_camera_id;
        // For these two camera IDs the stored sensor temperature is relative to the ambient one,
        // so 5 with an ambient 20 becomes 25. A value at or below absolute zero is left alone, and
        // the sensor value must be known before this tag is met.
        if (common.sensor_temperature > -273.15f &&
            (uid == 0x4434363033ULL || uid == 0x4434353933ULL))
          common.sensor_temperature += common.exif_ambient_temperature;
        break;
      }
      case exif_tag::kHumidity: common.exif_humidity = (float)getreal(t); break;
      case exif_tag::kPressure: common.exif_pressure = (float)getreal(t); break;
      case exif_tag::kWaterDepth: common.exif_water_depth = (float)getreal(t); break;
      case exif_tag::kAcceleration: common.exif_acceleration = (float)getreal(t); break;
      case exif_tag::kCameraElevationAngle: common.exif_camera_elevation_angle = (float)getreal(t); break;
      case exif_tag::kColorSpace: {
        const unsigned v = get2();
        // 2 is taken unconditionally, while 1 only replaces 255. A 2 found earlier, here or by
        // parse_exif_interop, is therefore not lowered to 1.
        if (v == 2) imgdata.color.exif_color_space = 2;
        if (v == 1 && imgdata.color.exif_color_space == 255) imgdata.color.exif_color_space = 1;
        break;
      }
      case exif_tag::kPixelXDimension:
        if (kodak) imgdata.sizes.raw_width = (unsigned short)get4();
        break;
      case exif_tag::kPixelYDimension:
        if (kodak) imgdata.sizes.raw_height = (unsigned short)get4();
        break;
      case exif_tag::kInteropIfd:
        // The stored offset counts from base. The interoperability parser starts at the current
        // stream position, so it runs only when the seek succeeded.
        if (tiff_seek_directory(base + get4())) parse_exif_interop(base);
        break;
      case exif_tag::kCfaPattern:
        // Two 16-bit counts of 2, a pattern of two by two cells; the combined value reads the same
        // in both byte orders. Other pattern sizes leave exif_cfa_pattern as it was.
        if (get4() == 0x20002) {
          unsigned word = 0;
          static const unsigned weight[4] = {0x01010101u, 0x04040404u, 0x10101010u, 0x40404040u};
          // Multiplying by the weight puts the colour code of cell c at bit 2c of all four bytes
          // of the word. Cells 0, 1, 1, 2 give 0x04 + 0x10 + 0x80 = 0x94 in each byte, so
          // 0x94949494, the form used for filters.
          for (int c = 0; c < 4; c++) word |= (unsigned)(in->get_char() & 0xFF) * weight[c];
          unpacker_data.exif_cfa_pattern = word;
        }
        break;
      case exif_tag::kFocalLengthIn35mm: lens.focal_length_35mm = get2(); break;
      case exif_tag::kImageUniqueId:
        tiff_read_text(imgdata.color.image_unique_id, sizeof imgdata.color.image_unique_id, count);
        break;
      case exif_tag::kBodySerialNumber:
        tiff_read_text(imgdata.shooting.body_serial, sizeof imgdata.shooting.body_serial, count);
        break;
      case exif_tag::kLensSpecification:
        // Four values in file order: shortest and longest focal length, then the widest aperture
        // at each. Reordering these lines would mix them up, because each call moves the stream
        // on.
        lens.min_focal = (float)getreal(t);
        lens.max_focal = (float)getreal(t);
        lens.max_ap_min_focal = (float)getreal(t);
        lens.max_ap_max_focal = (float)getreal(t);
        break;
      case exif_tag::kLensMake: tiff_read_text(lens.lens_make, sizeof lens.lens_make, count); break;
      case exif_tag::kLensModel:
        tiff_read_text(lens.lens, sizeof lens.lens, count);
        // A run of dashes stands for "no name", so it is turned into an empty string; the lens
        // serial number below is treated likewise.
        if (starts_with(lens.lens, "----")) lens.lens[0] = 0;
        break;
      case exif_tag::kLensSerialNumber:
        tiff_read_text(lens.lens_serial, sizeof lens.lens_serial, count);
        if (starts_with(lens.lens_serial, "----")) lens.lens_serial[0] = 0;
        break;
      case dng_tag::kLensInfo:
        lens.dng.min_focal = (float)getreal(t);
        lens.dng.max_focal = (float)getreal(t);
        lens.dng.max_ap_min_focal = (float)getreal(t);
        lens.dng.max_ap_max_focal = (float)getreal(t);
        break;
      case dng_tag::kRawDataUniqueId:
        // Cleared first, so that a read of fewer than 16 bytes leaves zeros and not part of an
        // earlier ID.
        memset(imgdata.color.raw_data_unique_id, 0, sizeof imgdata.color.raw_data_unique_id);
        in->read(imgdata.color.raw_data_unique_id, 1, 16);
        break;
      case dng_tag::kOriginalRawFileName:
        tiff_read_text(imgdata.color.original_raw_file_name,
                       sizeof imgdata.color.original_raw_file_name, count);
        break;
      default: break;
    }
  }
}

// The MakerNote entry (0x927C) of an EXIF directory.
void Corvid::parse_exif_makernote(long long base, unsigned count) {
  corvid_identity_t& id = imgdata.identity;
  const bool rpi = (!id.make[0] && starts_with(id.model, "ov5647")) ||
                   (starts_with(id.make, "RaspberryPi") &&
                    (starts_with(id.model, "RP_") || starts_with(id.model, "imx477")));
  if (rpi) {
    // The text is read first, from the start of the value; parse_makernote then goes on from
    // wherever that read left the stream.
    parse_rpi_makernote_text(count);
    parse_makernote(base, 0);
    return;
  }
  if (starts_with(id.make, "SONY") &&
      (starts_with(id.model, "DSC-V3") || starts_with(id.model, "DSC-F828"))) {
    parseSonySRF(count);
    return;
  }
  // A count of 1 means that the value is the file position of the note, not the note itself. A
  // zero position is not followed, but nikon_transfer is set in both cases, and the general parser
  // below runs either way.
  if (count == 1 && starts_with(id.make, "NIKON")) {
    const unsigned o = get4();
    if (o) internal_data.input->seek(o, SEEK_SET);
    unpacker_data.nikon_transfer = 1;
  }
  parse_makernote(base, 0);
}

// The text maker note of Raspberry Pi cameras: exposure value, red and blue
// gains and the colour matrix.
void Corvid::parse_rpi_makernote_text(unsigned count) {
  // Zero-filled, so the searches below see a terminated string even when nothing could be read. At
  // most 511 characters are asked for, which with the terminator fills the buffer exactly.
  char line[512] = {};
  const int n = (int)(count < 511 ? count : 511);
  internal_data.input->gets(line, n + 1);
  corvid_colordata_t& color = imgdata.color;
  if (const char* p = strstr(line, "ev="))
    imgdata.makernotes.common.exif_exposure_value = (float)atof(p + 3);
  // Each key is searched for on its own, so the keys may come in any order, and atof stops at the
  // first character that is not part of a number.
  if (const char* p = strstr(line, "gain_r=")) color.camera_multipliers[0] = (float)atof(p + 7);
  if (const char* p = strstr(line, "gain_b=")) color.camera_multipliers[2] = (float)atof(p + 7);
  // The gains count only as a pair: 1.8 and 1.5 give multipliers 1.8, 1, 1.5, 1. If either is
  // missing or near zero, both are cleared so that no half-set white balance remains.
  if (color.camera_multipliers[0] > 0.001f && color.camera_multipliers[2] > 0.001f) {
    color.camera_multipliers[1] = color.camera_multipliers[3] = 1.0f;
  } else {
    color.camera_multipliers[0] = color.camera_multipliers[2] = 0.0f;
  }
  const char* ccm = strstr(line, "ccm=");
  if (!ccm) return;
  char list[512] = {};
  ccm += 4;
  size_t len = 0;
  while (ccm[len] && ccm[len] != ' ' && len < 511) len++;
  memcpy(list, ccm, len);
  // Values three to a row; a finished row is normalised only when a next
  // value exists.
  char* save = nullptr;
  // strtok_r overwrites the commas, hence the private copy of the list, which ends at the first
  // space.
  char* tok = strtok_r(list, ",", &save);
  for (int row = 0; row < 3 && tok; row++) {
    for (int col = 0; col < 3 && tok; col++) {
      color.camera_matrix[row][col] = (float)atoi(tok);
      tok = strtok_r(nullptr, ",", &save);
    }
    if (!tok) break;
    // Dividing by the sum makes the row add up to 1, so 2, 1, 1 becomes 0.5, 0.25, 0.25. A row
    // whose sum is zero or negative keeps its integers.
    const float sum = color.camera_matrix[row][0] + color.camera_matrix[row][1] +
                      color.camera_matrix[row][2];
    if (sum > 0.01f)
      for (int col = 0; col < 3; col++) color.camera_matrix[row][col] /= sum;
  }
}

// Uses the interoperability index only to settle the colour space: R98 fills in 1 where the value
// is still 255, and R03 sets 2 over whatever was there.
void Corvid::parse_exif_interop(long long base) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_ifd_walk_t dir;
  ifd_begin(dir, base, corvid_ifd_rules_t{});
  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    // The high bits keep these tag numbers apart from EXIF ones in the report; the parsed GPS
    // directory uses 0x50000 in the same way.
    ifd_report(false, e.tag | 0x40000, e, base);
    if (e.tag == exif_tag::kInteropIndex) {
      char index[5] = {};
      in->read(index, 1, e.count < 4 ? e.count : 4);
      if (!strncmp(index, "R98", 3) && imgdata.color.exif_color_space == 255)
        imgdata.color.exif_color_space = 1;
      if (!strncmp(index, "R03", 3)) imgdata.color.exif_color_space = 2;
    }
  }
}

// Stores GPS values unconverted in one array of words: latitude at 0, longitude at 6, time at 12,
// altitude at 18, map datum at 20, date at 23 and the three reference bytes at 29 to 31. The index
// formulas below derive these places from the tag numbers.
void Corvid::parse_gps(long long base) {
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned* words = imgdata.exposure.gps_words;
  corvid_ifd_rules_t rules;
  rules.min_entries = 1;
  rules.max_entries = kMaxGpsEntries;
  rules.max_count = kMaxGpsCount;
  rules.skip_far_values = false;
  corvid_ifd_walk_t dir;
  if (!ifd_begin(dir, base, rules)) return;
  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    const unsigned tag = e.tag, count = e.count;
    // Words are read only from the entry's own value: a value shorter than
    // the words of its tag leaves the rest of them as they were.
    const unsigned value_words =
        (unsigned)(((unsigned long long)count * tagtype_dataunit_bytes[e.type < 19 ? e.type : 0]) / 4);
    // Three rationals are 24 bytes, so value_words is 6 and all six words are filled; with two
    // rationals the last two stay untouched.
    auto read_words = [&](unsigned first, unsigned n) {
      for (unsigned c = 0; c < n && c < value_words; c++) words[first + c] = get4();
    };
    switch (tag) {
      case gps_tag::kLatitudeRef:
      case gps_tag::kLongitudeRef:
      case gps_tag::kAltitudeRef:
        // Tags 1, 3 and 5 halve to 0, 1 and 2, giving words 29, 30 and 31.
        if (count) words[29 + tag / 2] = (unsigned)(in->get_char() & 0xFF);
        break;
      case gps_tag::kLatitude:
      case gps_tag::kLongitude:
      // Tags 2, 4 and 7 divided by 3 give 0, 1 and 2, so the groups of six start at 0, 6 and 12.
      case gps_tag::kTimeStamp: read_words(tag / 3 * 6, 6); break;
      case gps_tag::kAltitude: read_words(18, 2); break;
      case gps_tag::kMapDatum:
      case gps_tag::kDateStamp: {
        char text[13] = {};
        in->gets(text, (int)(count < 12 ? count : 12) + 1);
        // Twelve bytes are copied whatever the length of the text; the zeroed buffer pads a short
        // one. Tag 18 lands on word 20 and tag 29 on word 23, three words each.
        memcpy(words + 14 + tag / 3, text, 12);
        break;
      }
      default: break;
    }
  }
}

// Fills the converted form of the GPS data, with numbers as floats and references as single
// characters, independently of the word array of parse_gps.
void Corvid::parse_gps_corvid(long long base) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_gps_info_t& gps = imgdata.exposure.parsed_gps;
  corvid_ifd_rules_t rules;
  rules.max_entries = kMaxGpsEntries;
  rules.max_count = kMaxGpsCount;
  corvid_ifd_walk_t dir;
  if (!ifd_begin(dir, base, rules)) return;
  // Set as soon as the directory has entries, even if none of them turns out to be a tag handled
  // below.
  if (dir.entries) gps.gpsparsed = 1;
  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    ifd_report(false, e.tag | 0x50000, e, base);
    const int t = (int)e.type;
    // Accepts exactly three values, such as degrees, minutes and seconds; with another count the
    // destination keeps its contents.
    auto three = [&](float* dest) {
      if (e.count == 3)
        for (int c = 0; c < 3; c++) dest[c] = (float)getreal(t);
    };
    switch (e.tag) {
      case gps_tag::kLatitudeRef: gps.latref = (char)in->get_char(); break;
      case gps_tag::kLatitude: three(gps.latitude); break;
      case gps_tag::kLongitudeRef: gps.longref = (char)in->get_char(); break;
      case gps_tag::kLongitude: three(gps.longitude); break;
      case gps_tag::kAltitudeRef: gps.altref = (char)in->get_char(); break;
      case gps_tag::kAltitude: gps.altitude = (float)getreal(t); break;
      case gps_tag::kTimeStamp: three(gps.gps_timestamp); break;
      case gps_tag::kStatus: gps.gpsstatus = (char)in->get_char(); break;
      default: break;
    }
  }
}
