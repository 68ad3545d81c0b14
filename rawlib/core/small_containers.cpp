// Small and old containers recognised by their own headers, and the probes
// that tell look-alike headerless files apart by their bytes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>

#include "rawlib/core/corvid_class.h"

// Recognises files and fills imgdata and unpacker_data with sizes, offsets, loader and exposure
// data. The byte probes seek for themselves and answer 1 or 0, except nikon_3700, which writes the
// identity directly. parse_qt hands embedded JPEG data to parse_jpeg, which in turn tries the
// segments as CIFF and TIFF, so one container can fill fields through several parsers.
// parse_broadcom and parse_raspberrypi read from the current stream position, which the caller has
// to place first; most other parsers seek to fixed or given offsets.
int Corvid::nikon_e2100() {
  Corvid_abstract_datastream* in = internal_data.input;
  in->seek(0, SEEK_SET);
  unsigned char t[12];
  for (int i = 0; i < 1024; i++) {
    // Cleared for each group, so a short read leaves zeros and fails the test.
    memset(t, 0, sizeof t);
    in->read(t, 1, 12);
    // Passes only if bits 4 and 5 of bytes 2, 4, 7 and 9 and bits 0 and 1 of bytes 1, 6, 8 and 11
    // are all set. One failing group out of 1024 decides against the file.
    if ((((t[4] & t[2] & t[7] & t[9]) >> 4) & t[1] & t[6] & t[8] & t[11] & 3) != 3) return 0;
  }
  return 1;
}

int Corvid::nikon_e995() {
  Corvid_abstract_datastream* in = internal_data.input;
  int histo[256] = {};
  in->seek(-2000, SEEK_END);
  for (int i = 0; i < 2000; i++) {
    // The end of the stream gives a value outside 0 to 255, which is not counted.
    const int b = in->get_char();
    if (b >= 0 && b < 256) histo[b]++;
  }
  const unsigned char often[] = {0x00, 0x55, 0xAA, 0xFF};
  // Each of the four values must fill at least a tenth of the 2000 bytes at the end of the file.
  for (unsigned char b : often)
    if (histo[b] < 200) return 0;
  return 1;
}

int Corvid::minolta_z2() {
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned char tail[424] = {};
  in->seek(-(long long)sizeof tail, SEEK_END);
  in->read(tail, 1, sizeof tail);
  int nonzero = 0;
  for (unsigned char b : tail)
    if (b) nonzero++;
  // Up to 20 stray nonzero bytes in the last 424 still count as an empty tail.
  return nonzero > 20;
}

int Corvid::canon_s2is() {
  Corvid_abstract_datastream* in = internal_data.input;
  for (int row = 0; row < 100; row++) {
    // Looks at one byte in each of 100 steps of 3340 bytes; a single value above 15 is enough for
    // a yes.
    in->seek(row * 3340 + 3284, SEEK_SET);
    if (in->get_char() > 15) return 1;
  }
  return 0;
}

void Corvid::nikon_3700() {
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned char dp[24] = {};
  in->seek(3072, SEEK_SET);
  in->read(dp, 1, 24);
  // The low two bits of byte 8 become bits 4 and 5, those of byte 20 bits 0 and 1. Low bits 3 and
  // 2 give 0x32, the third row of the table. A value not in the table leaves the identity
  // untouched.
  const int bits = (dp[8] & 3) << 4 | (dp[20] & 3);
  struct {
    int bits;
    unsigned maker;
    const char* make;
    const char* model;
  } const table[] = {{0x00, 49, "Pentax", "Optio 33WR"},
                     {0x03, 43, "Nikon", "E3200"},
                     {0x32, 43, "Nikon", "E3700"},
                     {0x33, 45, "Olympus", "C-740UZ"}};
  for (const auto& r : table)
    if (bits == r.bits) {
      setMakeFromIndex(r.maker);
      snprintf(imgdata.identity.make, sizeof imgdata.identity.make, "%s", r.make);
      snprintf(imgdata.identity.model, sizeof imgdata.identity.model, "%s", r.model);
    }
}

namespace {

const int kQtMaxDepth = 32;    // nesting of QuickTime atoms
const int kRiffMaxChunks = 1000;

void set_text(char* dest, size_t cap, const char* src) { snprintf(dest, cap, "%s", src); }

}  // namespace

void Corvid::parse_cine() {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  U.byte_order = 0x4949;
  in->seek(4, SEEK_SET);
  // First 1 or 0, then multiplied by the stored image count, so the count stays 0 unless this
  // field is 2.
  I.raw_count = get2() == 2;
  in->seek(14, SEEK_CUR);
  I.raw_count *= get4();
  const long long off_head = get4();
  const long long off_setup = get4();
  const long long off_image = get4();
  imgdata.exposure.timestamp = get4();
  const unsigned later = get4();
  // The second time stamp replaces the first only when it is set.
  if (later) imgdata.exposure.timestamp = later;
  in->seek(off_head + 4, SEEK_SET);
  S.raw_width = (unsigned short)get4();
  S.raw_height = (unsigned short)get4();
  get2();
  const unsigned bits = get2();
  // Other bit depths leave load_raw as it was.
  if (bits == 8) load_raw = &Corvid::eight_bit_load_raw;
  if (bits == 16) load_raw = &Corvid::unpacked_load_raw;
  in->seek(off_setup + 792, SEEK_SET);
  set_text(I.make, sizeof I.make, "CINE");
  snprintf(I.model, sizeof I.model, "%d", (int)get4());
  in->seek(12, SEEK_CUR);
  switch (get4() & 0xFFFFFF) {
    case 3: I.filters = 0x94949494; break;
    case 4: I.filters = 0x49494949; break;
    // An unknown pattern code reports no images, whatever count was read above.
    default: I.raw_count = 0;
  }
  in->seek(72, SEEK_CUR);
  // The 3600 brings negative angles into range: -90 becomes 3510, and 3510 % 360 is 270.
  switch ((get4() + 3600) % 360) {
    case 270: S.flip = 4; break;
    case 180: S.flip = 1; break;
    case 90: S.flip = 7; break;
    case 0: S.flip = 2; break;
    default: break;
  }
  imgdata.color.camera_multipliers[0] = int_to_float((int)get4());
  imgdata.color.camera_multipliers[2] = int_to_float((int)get4());
  unsigned b = get4();
  // Kept within 1 to 31 so that the shift below is defined and the maximum is never 0; 12 bits
  // give 4095.
  if (b < 1) b = 1;
  if (b > 31) b = 31;
  imgdata.color.maximum = ~(~0u << b);
  in->seek(668, SEEK_CUR);
  // Stored in billionths of a second: 500000 gives 0.0005 s.
  imgdata.exposure.shutter = get4() / 1000000000.f;
  in->seek(off_image, SEEK_SET);
  // The image table holds one 8-byte offset per shot; a selection beyond the count falls back to
  // the first entry.
  if (imgdata.options.shot_select < I.raw_count) in->seek(imgdata.options.shot_select * 8LL, SEEK_CUR);
  // The low half is read in its own statement because the order in which operands are evaluated is
  // not fixed, and two reads in one expression could swap the halves.
  const long long low = get4();
  U.data_offset = low + 8 + ((long long)get4() << 32);
}

// Atoms below the top are nested at most kQtMaxDepth deep.
void Corvid::parse_qt(long long end) {
  // Counts nesting across the recursive calls of one thread. The guard lowers it again even when a
  // nested parser throws, so a failed file does not use up the depth of the next one.
  static thread_local int depth = 0;
  if (depth >= kQtMaxDepth) return;
  struct depth_guard_t {
    int& d;
    explicit depth_guard_t(int& v) : d(v) { d++; }
    ~depth_guard_t() { d--; }
  } guard(depth);
  Corvid_abstract_datastream* in = internal_data.input;
  unpacker_data.byte_order = 0x4D4D;
  while (in->tell() + 7 < end) {
    const long long save = in->tell();
    const int size = (int)get4();
    // A size below the 8 bytes of the atom's own header, negative ones included, ends the walk;
    // following it would make no headway.
    if (size < 8) return;
    char tag[4] = {};
    if (in->read(tag, 1, 4) < 4) return;
    if (!memcmp(tag, "moov", 4) || !memcmp(tag, "udta", 4) || !memcmp(tag, "CNTH", 4))
      parse_qt(save + size);
    if (!memcmp(tag, "CNDA", 4)) parse_jpeg(in->tell());
    // An absolute seek, since the nested parsers leave the stream wherever they stopped.
    in->seek(save + size, SEEK_SET);
  }
}

int Corvid::parse_jpeg(long long offset) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_image_sizes_t& S = imgdata.sizes;
  in->seek(offset, SEEK_SET);
  if (in->get_char() != 0xFF || in->get_char() != 0xD8) return 0;
  const long long fsize = in->size();
  while (in->get_char() == 0xFF) {
    const int mark = in->get_char();
    if (mark == 0xDA || mark < 0) break;
    // Set again for every marker, because the segment's own byte order is stored further down.
    unpacker_data.byte_order = 0x4D4D;
    const int len = get2();
    const long long save = in->tell();
    // These frame headers hold one precision byte, then the height before the width.
    if (mark == 0xC0 || mark == 0xC3 || mark == 0xC9) {
      in->get_char();
      S.raw_height = get2();
      S.raw_width = get2();
    }
    unpacker_data.byte_order = (short)get2();
    const long long hlen = get4();
    // The header length is used as an offset from the segment's data and must land inside the
    // file. The marker length counts its own two bytes: 1000 with a header of 26 leaves 972 for
    // the CIFF data.
    if (get4() == 0x48454150 && save + hlen >= 0 && save + hlen < fsize)
      parse_ciff(save + hlen, (int)(len - hlen - 2), 0);
    // The TIFF header of an Exif segment follows a six-byte identifier.
    if (parse_tiff(save + 6)) apply_tiff();
    // A marker length below 2 would not move on.
    if (len < 2) break;
    in->seek(save + len - 2, SEEK_SET);
  }
  return 1;
}

void Corvid::parse_smal(long long offset, long long fsize) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  in->seek(offset + 2, SEEK_SET);
  unpacker_data.byte_order = 0x4949;
  const int ver = in->get_char();
  if (ver == 6) in->seek(5, SEEK_CUR);
  // The header repeats the file size; a mismatch means another format, and no size, make or loader
  // is set.
  if ((long long)get4() != fsize) return;
  if (ver > 6) unpacker_data.data_offset = get4();
  S.raw_height = S.height = get2();
  S.raw_width = S.width = get2();
  set_text(I.make, sizeof I.make, "SMaL");
  snprintf(I.model, sizeof I.model, "v%d %dx%d", ver, S.width, S.height);
  if (ver == 6) load_raw = &Corvid::smal_v6_load_raw;
  if (ver == 9) load_raw = &Corvid::smal_v9_load_raw;
}

void Corvid::parse_riff(int depth) {
  // The depth counts down with each nested list, and running out raises an error instead of
  // returning quietly.
  if (depth < 1)
    corvid_fail(CORVID_EXC_END_OF_DATA, internal_data.input->tell(), "RIFF: chunks nested too deep");
  Corvid_abstract_datastream* in = internal_data.input;
  static const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  unpacker_data.byte_order = 0x4949;
  char tag[4] = {};
  in->read(tag, 4, 1);
  const unsigned size = get4();
  const long long end = in->tell() + size;
  // Reads the fields as local time, leaves daylight saving to the C library and ignores a date
  // that cannot be converted or is not after 1970.
  auto stamp = [this](struct tm& t) {
    t.tm_isdst = -1;
    const time_t s = mktime(&t);
    if (s > 0) imgdata.exposure.timestamp = (long long)s;
  };
  if (!memcmp(tag, "RIFF", 4) || !memcmp(tag, "LIST", 4)) {
    get4();
    int chunks = 0;
    while (in->tell() + 7 < end && !in->eof() && chunks++ < kRiffMaxChunks) parse_riff(depth - 1);
  } else if (!memcmp(tag, "nctg", 4)) {
    while (!in->eof()) {
      const unsigned i = get2();
      const unsigned sz = get2();
      // Matches tags 19 and 20 alike: (19 + 1) >> 1 and (20 + 1) >> 1 are both 10.
      if ((i + 1) >> 1 == 10 && sz == 20) {
        char date[20] = {};
        // Takes 19 of the 20 bytes so that the last array element stays a terminator; the seek
        // below skips the remaining one.
        in->read(date, 1, 19);
        struct tm t;
        memset(&t, 0, sizeof t);
        if (sscanf(date, "%d:%d:%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                   &t.tm_min, &t.tm_sec) == 6) {
          t.tm_year -= 1900;
          t.tm_mon -= 1;
          stamp(t);
        }
        in->seek(sz - 19, SEEK_CUR);
      } else {
        in->seek(sz, SEEK_CUR);
      }
      if (in->tell() + 7 >= end) break;
    }
  } else if (!memcmp(tag, "IDIT", 4) && size < 64) {
    char date[64] = {};
    in->read(date, 1, 64);
    date[size] = 0;
    char month[64] = {};
    struct tm t;
    memset(&t, 0, sizeof t);
    // Skips the weekday and expects text such as "Mon Jan 05 10:20:30 2009".
    if (sscanf(date, "%*s %63s %d %d:%d:%d %d", month, &t.tm_mday, &t.tm_hour, &t.tm_min,
               &t.tm_sec, &t.tm_year) == 6) {
      int m = 0;
      while (m < 12 && strncasecmp(kMonths[m], month, 3)) m++;
      t.tm_mon = m;
      t.tm_year -= 1900;
      stamp(t);
    }
  } else {
    in->seek(size, SEEK_CUR);
  }
}

// A text header of KEY=value lines up to "EOHD" or an empty line; the
// reading stops at the end of the stream.
void Corvid::parse_rollei() {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  struct tm t;
  memset(&t, 0, sizeof t);
  in->seek(0, SEEK_SET);
  unsigned tw = 0, th = 0;
  char line[128];
  while (true) {
    memset(line, 0, sizeof line);
    if (!in->gets(line, sizeof line)) break;
    // Cutting the line end first makes a blank line an empty string, which ends the header like
    // "EOHD".
    line[strcspn(line, "\r\n")] = 0;
    if (!strcmp(line, "EOHD") || !line[0]) break;
    // Splits the line in place at the first '='. Without one the value is an empty string, which
    // the number conversions read as 0. Keys are compared with their padding blanks.
    char* eq = strchr(line, '=');
    if (eq)
      *eq++ = 0;
    else
      eq = line + strlen(line);
    if (!strcmp(line, "DAT")) sscanf(eq, "%d.%d.%d", &t.tm_mday, &t.tm_mon, &t.tm_year);
    if (!strcmp(line, "TIM")) sscanf(eq, "%d:%d:%d", &t.tm_hour, &t.tm_min, &t.tm_sec);
    if (!strcmp(line, "HDR")) U.thumb_offset = atoi(eq);
    if (!strcmp(line, "X  ")) S.raw_width = (unsigned short)atoi(eq);
    if (!strcmp(line, "Y  ")) S.raw_height = (unsigned short)atoi(eq);
    if (!strcmp(line, "TX ")) tw = U.thumb_width = (unsigned short)atoi(eq);
    if (!strcmp(line, "TY ")) th = U.thumb_height = (unsigned short)atoi(eq);
    if (!strcmp(line, "APT")) imgdata.exposure.aperture = (float)atof(eq);
    if (!strcmp(line, "SPE")) imgdata.exposure.shutter = (float)atof(eq);
    if (!strcmp(line, "FOCLEN")) imgdata.exposure.focal_length = (float)atof(eq);
    if (!strcmp(line, "BLKOFS")) imgdata.color.black = (unsigned)atoi(eq) + 1;
    if (!strcmp(line, "ORI")) {
      switch (atoi(eq)) {
        case 1: S.flip = 6; break;
        case 2: S.flip = 3; break;
        case 3: S.flip = 5; break;
        default: break;
      }
    }
    if (!strcmp(line, "CUTRECT")) {
      // Read into a temporary, so a line with fewer than four numbers leaves the crop unchanged.
      unsigned short v[4] = {};
      if (sscanf(eq, "%hu %hu %hu %hu", &v[0], &v[1], &v[2], &v[3]) == 4) {
        S.raw_inset_crops[0].left = v[0];
        S.raw_inset_crops[0].top = v[1];
        S.raw_inset_crops[0].width = v[2];
        S.raw_inset_crops[0].height = v[3];
      }
    }
    if (in->eof()) break;
  }
  // The raw data follows the preview, which takes two bytes a pixel: 160 by 120 adds 38400 bytes.
  U.data_offset = U.thumb_offset + (long long)tw * th * 2;
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  t.tm_isdst = -1;
  const time_t s = mktime(&t);
  if (s > 0) imgdata.exposure.timestamp = (long long)s;
  set_text(imgdata.identity.make, sizeof imgdata.identity.make, "Rollei");
  set_text(imgdata.identity.model, sizeof imgdata.identity.model, "d530flex");
  // Makes unpack_thumb decode the preview as RGB565, in line with the two bytes a pixel above.
  U.thumb_format = 6;
}

void Corvid::parse_sinar_ia() {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_identity_t& I = imgdata.identity;
  unpacker_data_t& U = unpacker_data;
  U.byte_order = 0x4949;
  in->seek(4, SEEK_SET);
  const unsigned entries = get4();
  // Bounds the directory loop before the count is used.
  if (entries < 1 || entries > 8192) return;
  in->seek(get4(), SEEK_SET);
  for (unsigned i = 0; i < entries; i++) {
    const long long off = get4();
    get4();
    // One byte more than is read, so a name that fills all eight characters is still terminated.
    char name[9] = {};
    in->read(name, 8, 1);
    if (!strcmp(name, "META")) U.meta_offset = off;
    if (!strcmp(name, "THUMB")) U.thumb_offset = off;
    if (!strcmp(name, "RAW0")) U.data_offset = off;
  }
  in->seek(U.meta_offset + 20, SEEK_SET);
  memset(I.make, 0, sizeof I.make);
  in->read(I.make, 1, 64);
  I.make[63] = 0;
  char* blank = strchr(I.make, ' ');
  // The first word stays as the make and the rest becomes the model: "AB CD 12" gives "AB" and "CD
  // 12".
  if (blank) {
    snprintf(I.model, sizeof I.model, "%s", blank + 1);
    *blank = 0;
  }
  imgdata.sizes.raw_width = get2();
  imgdata.sizes.raw_height = get2();
  load_raw = &Corvid::unpacked_load_raw;
  get4();
  U.thumb_width = get2();
  U.thumb_height = get2();
  U.thumb_format = 7;
  imgdata.color.maximum = 0x3FFF;
}

void Corvid::parse_kyocera() {
  Corvid_abstract_datastream* in = internal_data.input;
  static const int kIso[13] = {25, 32, 40, 50, 64, 80, 100, 125, 160, 200, 250, 320, 400};
  corvid_exposure_info_t& E = imgdata.exposure;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  in->seek(33, SEEK_SET);
  get_timestamp(1);
  in->seek(52, SEEK_SET);
  const unsigned iso = get4();
  // Codes 7 to 19 index the table, so 13 gives ISO 100; other codes leave the speed alone.
  if (iso >= 7 && iso <= 19) E.iso_speed = (float)kIso[iso - 7];
  const double e = get4() / 8.0;
  // A code of 56 is 7 steps: 2 to the 7th over 16000 is 0.008 s. Exponents above 64 count as
  // unknown and give 0.
  E.shutter = e > 64 ? 0.f : (float)(std::pow(2.0, e) / 16000);
  // The file stores the last two multipliers the other way round.
  static const int kOrder[4] = {0, 1, 3, 2};
  for (int c : kOrder) imgdata.color.camera_multipliers[c] = (float)get4();
  in->seek(88, SEEK_SET);
  double a = get4() / 16.0;
  E.aperture = a > 64 ? 0.f : (float)std::pow(2.0, a);
  in->seek(112, SEEK_SET);
  E.focal_length = (float)get4();
  in->seek(104, SEEK_SET);
  a = get4() / 16.0;
  L.max_ap = a > 64 ? 0.f : (float)std::pow(2.0, a);
  in->seek(124, SEEK_SET);
  char lens[33] = {};
  stread(lens, 33, in);
  snprintf(L.lens, sizeof L.lens, "%s", lens);
  L.camera_format = 2;
  L.camera_mount = 7;
  // Lens format and mount are claimed only when the file names a lens.
  if (L.lens[0]) {
    L.lens_format = 2;
    L.lens_mount = 7;
  }
}

namespace {

// The colour pattern of a Broadcom header's Bayer order.
unsigned broadcom_pattern(unsigned order) {
  static const unsigned kPatterns[4] = {0x94949494, 0x49494949, 0x16161616, 0x61616161};
  // An order above 3 falls back to the third pattern.
  return order <= 3 ? kPatterns[order] : 0x16161616;
}

}  // namespace

// A directory of a thumbnail's offset and length: the maker-note limits
// apply, and only single values are taken (a value stored elsewhere in the
// file is no offset or length).
void Corvid::parse_thumb_note(long long base, unsigned offset_tag, unsigned length_tag) {
  corvid_ifd_walk_t dir;
  if (!ifd_begin(dir, base, makernote_rules())) return;
  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    if (e.count != 1) continue;
    // The stored offset is relative to the note's base; the length is taken as it is.
    if (e.tag == offset_tag) unpacker_data.thumb_offset = get4() + base;
    if (e.tag == length_tag) unpacker_data.thumb_length = get4();
  }
}

void Corvid::parse_broadcom() {
  Corvid_abstract_datastream* in = internal_data.input;
  in->seek(144, SEEK_CUR);
  unsigned char h[72] = {};
  if (in->read(h, 1, 72) < 72) return;
  corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned width = sget2(h + 32), height = sget2(h + 34), pad_right = sget2(h + 36);
  S.raw_width = S.width = (unsigned short)width;
  S.raw_height = S.height = (unsigned short)height;
  // Four pixels take five bytes, and the row is rounded up to a multiple of 32: 3280 pixels give
  // 4100 bytes, stored as 4128.
  unpacker_data.stored_row_bytes =
      (unsigned short)(((((width + pad_right) * 5 + 3) >> 2) + 31) & ~31u);
  imgdata.identity.filters = broadcom_pattern(h[68]);
}

void Corvid::parse_raspberrypi() {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  const long long pos = in->tell();
  // With enough data in front of the current position, all of it is taken as the preview.
  // thumb_at_zero_allowed tests the flag set here, since offset 0 otherwise means no preview.
  if (pos > 22) {
    U.thumb_offset = 0;
    U.thumb_length = (unsigned)pos;
    U.thumb_width = U.thumb_height = 0;
    U.load_flags |= 0x4000;  // the JPEG in front is the preview, at offset 0
  }
  char tag[4] = {};
  if (in->read(tag, 1, 4) < 4 || memcmp(tag, "BRCM", 4)) return;
  S.width = S.raw_width;
  // Counted after the four tag bytes, so the raw data begins 32768 bytes from the start of the
  // tag.
  U.data_offset = in->tell() + 32764;
  in->seek(172, SEEK_CUR);
  unsigned char h[72] = {};
  if (in->read(h, 1, 72) < 72) return;
  const unsigned width = sget2(h + 32), height = sget2(h + 34), pad_right = sget2(h + 36);
  const unsigned format = sget2(h + 66);
  const unsigned order = h[68], bit_format = h[69];
  I.filters = broadcom_pattern(order);
  if (format != 33) return;
  const unsigned w = width + pad_right;
  unsigned stride;
  // Each case pairs a loader with its row size, rounded up to 32 bytes. For 4064 pixels at three
  // bytes per two pixels that is 6096, stored as 6112. An unknown code returns before the sizes
  // and the image count are set.
  switch (bit_format) {
    case 2: load_raw = &Corvid::rpi_load_raw8; stride = (w + 31) & ~31u; break;
    case 3: load_raw = &Corvid::nokia_load_raw; stride = (((w * 5 + 3) >> 2) + 31) & ~31u; break;
    case 4: load_raw = &Corvid::rpi_load_raw12; stride = (((w * 3 + 1) >> 1) + 31) & ~31u; break;
    case 5: load_raw = &Corvid::rpi_load_raw14; stride = (((w * 7 + 3) >> 2) + 31) & ~31u; break;
    case 6: load_raw = &Corvid::rpi_load_raw16; stride = (w * 2 + 31) & ~31u; break;
    default: return;
  }
  U.stored_row_bytes = (unsigned short)stride;
  S.raw_width = S.width = (unsigned short)width;
  S.raw_height = S.height = (unsigned short)height;
  I.raw_count = 1;
  U.byte_order = 0x4D4D;
}
