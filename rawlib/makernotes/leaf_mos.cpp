// Leaf MOS metadata: a chain of named records, possibly nested, with the
// back's model and body, serial numbers, preview and profile locations,
// colour matrix, white balance, orientation, mosaic and loader flags.
#include <cstring>

#include "rawlib/core/corvid_class.h"

namespace {

// Reads a chain of named records and copies the known ones into the image, lens and loader data.
// Each record starts with a fixed head, and its data is first read as a value and then walked
// again as a possible chain of its own. Recursion ends when the data does not start with the magic
// number, when a head no longer fits, or at the depth limit. Results go to shared image fields,
// but the plane count and mosaic rotation belong to one level, which sets the filter pattern from
// them after its last record.
constexpr unsigned kRecordMagic = 0x504B5453;  // "PKTS"
constexpr int kRecordHead = 52;                // magic, 4 bytes, name, size
// Well-formed files nest a few levels; deeper chains are not followed.
constexpr int kMaxDepth = 16;

// Indexed by the numeric back type, so positions must not shift; empty strings hold the place of
// codes without a name. The range check in parse_mos_level relies on the 39 entries.
const char* const kBackNames[39] = {
    "",           "DCB2",      "Volare",     "Cantare",      "CMost",      "Valeo 6",      "Valeo 11",
    "Valeo 22",   "Valeo 11p", "Valeo 17",   "",             "Aptus 17",   "Aptus 22",     "Aptus 75",
    "Aptus 65",   "Aptus 54S", "Aptus 65S",  "Aptus 75S",    "AFi 5",      "AFi 6",        "AFi 7",
    "AFi-II 7",   "Aptus-II 7", "",          "Aptus-II 6",   "AFi-II 10",  "",             "Aptus-II 10",
    "Aptus-II 5", "",          "DM33",       "",             "",           "Aptus-II 10R", "Aptus-II 8",
    "",           "Aptus-II 12", "",         "AFi-II 12"};

struct body_prefix_t {
  const char* prefix;
  unsigned short format, mount;
};
// The first matching prefix wins. No prefix here begins another, so the order is free for now.
const body_prefix_t kBodies[] = {{"Mamiya R", 16, 23},   {"Hasselblad 5", 12, 15}, {"Hasselblad H", 11, 14},
                                 {"Mamiya 6", 11, 24},   {"Phase One 6", 11, 24},  {"Large F", 14, 41}};

// Cuts the text to size - 1 characters and always terminates it. size must be at least 1, or the
// subtraction wraps.
void put(char* dst, size_t size, const char* src) {
  const size_t n = ::strnlen(src, size - 1);
  memmove(dst, src, n);
  dst[n] = 0;
}

bool begins(const char* text, const char* prefix) { return !strncmp(text, prefix, strlen(prefix)); }

}  // namespace

void Corvid::parse_mos(long long offset) {
  parse_mos_level(offset, internal_data.input->size(), 0);
}

// Records from offset up to end; the data of each record holds its own
// nested records, walked inside that record's bounds only.
void Corvid::parse_mos_level(long long offset, long long end, int depth) {
  Corvid_abstract_datastream* in = internal_data.input;
  // The outermost chain has depth 0, so levels 0 to 16 are walked.
  if (depth > kMaxDepth) return;
  in->seek(offset, SEEK_SET);
  if (in->eof()) return;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_colordata_t& C = imgdata.color;
  int planes = 0, pattern_rotation = 0;

  while (in->tell() + kRecordHead <= end) {
    // Ordinary values end the nested walk here, because their data does not begin with the magic
    // number.
    if (get4() != kRecordMagic) break;
    get4();
    // The extra byte keeps a name of the full 40 characters terminated.
    char name[41] = {0};
    in->read(name, 1, 40);
    const unsigned size = get4();
    const long long data = in->tell();
    // Comparing with the space left avoids trusting the stored size: with data at 900, end at 1000
    // and size 500, the record ends at 1000.
    const long long data_end = (long long)size <= end - data ? data + size : end;
    // Texts of at most 63 characters, read within the record.
    auto text = [&](char* buf) {
      memset(buf, 0, 64);
      const long long n = data_end - data < 63 ? data_end - data : 63;
      if (n > 0) in->read(buf, 1, (size_t)n);
    };
    // Numbers as text: blanks before each are skipped here, so that every
    // stream reads the values one after another.
    auto skip_blanks = [&]() {
      int c;
      while ((c = in->get_char()) == ' ' || c == '\t' || c == '\n' || c == '\r') {
      }
      // Puts back the first character of the number. At the end of the stream nothing was read, so
      // nothing is put back.
      if (c >= 0) in->seek(-1, SEEK_CUR);
    };
    auto number = [&]() {
      // Stays 0 when no number can be read.
      int v = 0;
      skip_blanks();
      in->scanf_one("%d", &v);
      return v;
    };
    if (!strcmp(name, "CameraObj_camera_type")) {
      char buf[64];
      text(buf);
      if (buf[0]) {
        put(L.body, sizeof L.body, buf);
        bool found = false;
        for (const body_prefix_t& b : kBodies)
          if (begins(buf, b.prefix)) {
            L.camera_format = b.format;
            L.camera_mount = b.mount;
            found = true;
            break;
          }
        if (!found && begins(imgdata.identity.model, "Leaf AFi")) {
          L.camera_format = 12;
          L.camera_mount = 36;
        }
      }
    } else if (!strcmp(name, "back_serial_number") || !strcmp(name, "CaptProf_serial_number")) {
      char buf[64];
      text(buf);
      char* words[4];
      if (getwords(buf, words, 4, sizeof buf) > 0) {
        // The two accepted names differ in their first letter, which picks the field.
        char* dst = name[0] == 'b' ? imgdata.shooting.body_serial : imgdata.shooting.internal_body_serial;
        put(dst, 64, words[0]);
      }
    } else if (!strcmp(name, "JPEG_preview_data")) {
      unpacker_data.thumb_offset = data;
      unpacker_data.thumb_length = size;
    } else if (!strcmp(name, "icc_camera_profile")) {
      internal_data.profile_offset = data;
      C.profile_length = size;
    } else if (!strcmp(name, "ShootObj_back_type")) {
      const int i = number();
      if (i >= 0 && i <= 38) {
        put(imgdata.identity.model, sizeof imgdata.identity.model, kBackNames[i]);
        L.cam_id = (unsigned long long)i;
        if (begins(kBackNames[i], "AFi")) {
          L.camera_format = 12;
          L.camera_mount = 36;
        }
      }
    } else if (!strcmp(name, "icc_camera_to_tone_matrix")) {
      float m[3][3];
      for (int i = 0; i < 9; i++) m[i / 3][i % 3] = int_to_float((int)get4());
      romm_coeff(m);
    } else if (!strcmp(name, "CaptProf_color_matrix")) {
      // Zeroed first, so that values missing from the text count as 0.
      float m[3][3] = {};
      for (int i = 0; i < 9; i++) {
        skip_blanks();
        in->scanf_one("%f", &m[i / 3][i % 3]);
      }
      romm_coeff(m);
    } else if (!strcmp(name, "CaptProf_number_of_planes")) {
      planes = number();
    } else if (!strcmp(name, "CaptProf_raw_data_rotation")) {
      imgdata.sizes.flip = number();
    } else if (!strcmp(name, "CaptProf_mosaic_pattern")) {
      static const int rotation[4] = {0, 1, 3, 2};
      // The position of the 1 among four numbers selects the rotation: 0 0 1 0 gives rotation[2] =
      // 3.
      for (int i = 0; i < 4; i++)
        if (number() == 1) pattern_rotation = rotation[i];
    } else if (!strcmp(name, "ImgProf_rotation_angle")) {
      // Takes the angle relative to the flip already stored, so it depends on the raw rotation
      // record coming first: 90, then an angle of 270, leaves 180.
      imgdata.sizes.flip = number() - imgdata.sizes.flip;
    } else if (!strcmp(name, "NeutObj_neutrals")) {
      // Multipliers that are already set are kept. Otherwise the first number is divided by each
      // of the other three: 1000 500 1000 800 gives 2.0, 1.0, 1.25, and a zero leaves its channel
      // alone.
      if (C.camera_multipliers[0] == 0.f) {
        int n[4];
        for (int& v : n) v = number();
        for (int c = 0; c < 3; c++)
          if (n[c + 1]) C.camera_multipliers[c] = (float)n[0] / n[c + 1];
      }
    } else if (!strcmp(name, "Rows_data")) {
      unpacker_data.load_flags = get4();
    }

    parse_mos_level(data, data_end, depth + 1);
    // Value reads and the nested walk leave the stream anywhere, so the next record is found from
    // the computed end.
    in->seek(data_end, SEEK_SET);
    if (in->eof()) break;
  }
  // A level without a plane count leaves the filters as another level set them.
  if (!planes) return;
  static const unsigned char kPattern[4] = {0x94, 0x61, 0x16, 0x49};
  // Quarter turns and rotation are added modulo 4: flip 90 with rotation 3 gives index 0, and the
  // multiplication repeats 0x94 as 0x94949494. The mask also handles negative flips, -90 giving
  // index 3. More than one plane means no mosaic, hence 0.
  imgdata.identity.filters =
      planes == 1 ? kPattern[((imgdata.sizes.flip / 90) + pattern_rotation) & 3] * 0x01010101u : 0;
}
