// Identification: the per-file reset, the header and signature tests, the
// size limits, the headerless search by file size and the name clean-up.
// The steps that settle sizes, loaders, levels and orientation follow in
// identify_complete.cpp.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/identify_tables.h"
#include "rawlib/core/tiff_values.h"

using corvid_tiff::starts_with;
using corvid_tiff::starts_with_ci;

namespace {

// Sizes the table in identify and is also the limit given to parse_custom_cameras, so the two must
// stay equal.
constexpr int kMaxCustomRows = 64;
constexpr long long k2GiB = 1LL << 31;
constexpr long long k4GiB = 1LL << 32;

// The array size is deduced, so the copy cannot outgrow dest. The limit serves sources that may
// fill their field without a terminator, such as the names in a size row.
template <size_t N>
void set_text(char (&dest)[N], const char* src, size_t limit = N - 1) {
  size_t len = ::strnlen(src, limit < N - 1 ? limit : N - 1);
  memmove(dest, src, len);
  dest[len] = 0;
}

// Compares raw bytes, so signatures may contain zeros. The caller keeps at + len within the 64
// header bytes.
bool head_is(const char* head, size_t at, const char* text, size_t len) {
  return !memcmp(head + at, text, len);
}

// Distances from the end of the file at which a Raspberry Pi raw block is
// looked for, by model group.
constexpr long long kRpiImx477[] = {3375104, 4751360, 18711040, 1015808};
// Each list is tried in order and the first hit ends the search. The element counts are repeated
// in identify_raspberrypi_trailer and must follow changes here.
constexpr long long kRpiImx[] = {10270208, 2678784, 2628608, 1963008, 1233920, 445440};
constexpr long long kRpiOv[] = {6404096, 2717696, 1625600, 1233920, 445440};

}  // namespace

// Control runs from reset to header, signature parser, size search when no make was found, name
// clean-up and finally identify_complete. Failures leave through corvid_fail.
void Corvid::identify() {
  corvid_custom_camera_t table[kMaxCustomRows + 147];
  const int custom =
      parse_custom_cameras(kMaxCustomRows, table, imgdata.options.custom_camera_strings);
  const size_t builtin = kFileSizeCamerasCount < 147 ? kFileSizeCamerasCount : 147;
  // Custom rows come first, and the search takes the first row of equal size, so a user's row wins
  // over a built-in one.
  memcpy(table + custom, kFileSizeCameras, builtin * sizeof(table[0]));
  const int rows = custom + (int)builtin;

  identify_reset();
  char head[64] = {};
  long long fsize = 0;
  unsigned hlen = 0;
  identify_header(head, fsize, hlen);
  identify_by_signature(head, fsize, hlen);
  // This limit has to wait for the signature parsers, since dng_version is 0 until one of them
  // sets it. A DNG may go up to the 4 GiB limit of identify_header.
  if (!imgdata.identity.dng_version && fsize >= k2GiB)
    corvid_fail(CORVID_EXC_TOO_BIG, -1, "file of %lld bytes: 2 GiB or more and not a DNG", fsize);

  // Stays 0 for a file whose header gave a make, which tells identify_complete whether the size
  // search was used.
  long long size_key = 0;
  if (!imgdata.identity.make[0]) {
    size_key = fsize;
    identify_headerless(table, rows, fsize);
  }
  identify_names();
  identify_complete(head, size_key, fsize);

  // A non-zero result from the callback cancels the run.
  if (callbacks.progress_cb &&
      (*callbacks.progress_cb)(callbacks.progresscb_data, CORVID_PROGRESS_IDENTIFY, 1, 2))
    corvid_fail(CORVID_EXC_CANCELLED, -1, "cancelled by the progress callback");
}

// Everything identification fills starts from its not-set value.
void Corvid::identify_reset() {
  initdata();
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_identity_t& I = imgdata.identity;
  corvid_colordata_t& C = imgdata.color;
  corvid_exposure_info_t& E = imgdata.exposure;
  unpacker_data_t& U = unpacker_data;

  S.flip = -1;
  // All ones means not set yet, which differs from 0, the value for no mosaic; finetune_kodak
  // relies on the difference.
  I.filters = 0xFFFFFFFFu;
  I.maker_index = 0;
  I.dng_version = 0;
  I.is_foveon = 0;
  I.software[0] = 0;
  C.model_extra[0] = 0;
  imgdata.makernotes.unique_camera_id = 0;
  internal_output_params.fuji_width = 0;
  internal_output_params.zero_is_bad = 0;
  U.fuji_layout = 0;
  U.thumb_width = U.thumb_height = 0;
  U.sample_bits = U.raw_samples = U.compression = 0;
  U.camera_matrix_found = 0;  // no table colour matrix applied yet
  E.timestamp = 0;
  E.shot_order = 0;
  memset(&E.parsed_gps, 0, sizeof E.parsed_gps);
  C.black = 0;

  I.raw_count = 1;
  internal_output_params.raw_color = 1;
  S.pixel_aspect = 1.0;
  I.colors = 3;

  // Camera multipliers start as 0, 1, 0, 0, so a zero in the first one shows that no white balance
  // was found, as finetune_leaf tests. The pre-multipliers start as 1, 1, 1, 0.
  for (int c = 0; c < 4; c++) {
    C.camera_multipliers[c] = c == 1 ? 1.f : 0.f;
    C.pre_multipliers[c] = c < 3 ? 1.f : 0.f;
  }
  memset(C.camera_matrix, 0, sizeof C.camera_matrix);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 4; j++) C.rgb_from_camera[i][j] = i == j ? 1.f : 0.f;

  corvid_metadata_common_t& common = imgdata.makernotes.common;
  // Zero is a real temperature, so a value no sensor reports marks a missing one.
  const float not_measured = -1000.f;
  common.camera_temperature = common.sensor_temperature = common.sensor_temperature2 =
      common.lens_temperature = common.ambient_temperature = common.battery_temperature =
          common.exif_ambient_temperature = not_measured;
}

// Byte order, header length, the first 64 bytes and the file size.
void Corvid::identify_header(char head[64], long long& fsize, unsigned& hlen) {
  Corvid_abstract_datastream* in = internal_data.input;
  in->seek(0, SEEK_SET);
  // The first two bytes must be stored as the byte order before get4 reads the header length,
  // which depends on it.
  unpacker_data.byte_order = (short)get2();
  hlen = get4();
  in->seek(0, SEEK_SET);
  if (in->read(head, 1, 64) < 64) corvid_fail(CORVID_EXC_END_OF_DATA, 0, "file shorter than 64 bytes");
  imgdata.makernotes.fuji.raf_offset = 0;
  imgdata.makernotes.fuji.raf_length = 0;
  in->seek(0, SEEK_END);
  fsize = in->tell();
  if (fsize >= k4GiB) corvid_fail(CORVID_EXC_TOO_BIG, -1, "file of %lld bytes: 4 GiB or more", fsize);
}

// The first signature that matches runs its parser.
void Corvid::identify_by_signature(char head[64], long long fsize, unsigned hlen) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_identity_t& I = imgdata.identity;
  // Copied up front, because the parsers may change the stored byte order while the chain is still
  // using it.
  const short order = unpacker_data.byte_order;
  const bool tiff_order = order == 0x4949 || order == 0x4D4D;

  // The Phase One marks are looked for anywhere in the first 32 bytes and ahead of the TIFF test,
  // since a file that starts with "IIII" also carries a valid TIFF byte order.
  const char* phase = static_cast<const char*>(memmem(head, 32, const_cast<char*>("MMMM"), 4));
  if (!phase) phase = static_cast<const char*>(memmem(head, 32, const_cast<char*>("IIII"), 4));
  if (phase) {
    const long long at = phase - head;
    parse_phase_one(at);
    // A mark further in means that something precedes the block, so the TIFF structure at the
    // start is read as well.
    if (at && parse_tiff(0)) apply_tiff();
  } else if (tiff_order && head_is(head, 6, "HEAPCCDR", 8)) {
    // This CIFF signature follows an ordinary byte order mark, so it must be tested before the
    // plain TIFF case.
    unpacker_data.data_offset = hlen;
    parse_ciff(hlen, (int)(fsize - hlen), 0);
    load_raw = &Corvid::canon_load_raw;
  } else if (tiff_order) {
    if (parse_tiff(0)) apply_tiff();
  } else if (head_is(head, 0, "\xFF\xD8\xFF\xE1", 4) && head_is(head, 6, "Exif", 4)) {
    in->seek(4, SEEK_SET);
    // The segment length counts its own two bytes but not the four before it, so a length of 1000
    // puts the end of the segment at 1004.
    unpacker_data.data_offset = get2() + 4;
    in->seek(unpacker_data.data_offset, SEEK_SET);
    // 0xFF would be the next JPEG marker. Any other byte means different data follows, and the
    // Exif block is then parsed from its TIFF header at 12.
    if (in->get_char() != 0xFF) parse_tiff(12);
    unpacker_data.thumb_offset = 0;
  } else if (head_is(head, 25, "ARECOYK", 7)) {
    set_text(I.make, "Contax");
    set_text(I.model, "N Digital");
    parse_kyocera();
  } else if (!strcmp(head, "PXN")) {
    // Since strcmp also compares the terminator, the fourth header byte must be zero.
    set_text(I.make, "Logitech");
    set_text(I.model, "Fotoman Pixtura");
  } else if (!strcmp(head, "qktk")) {
    set_text(I.make, "Apple");
    set_text(I.model, "QuickTake 100");
    load_raw = &Corvid::quicktake_100_load_raw;
  } else if (!strcmp(head, "qktn")) {
    set_text(I.make, "Apple");
    set_text(I.model, "QuickTake 150");
    load_raw = &Corvid::kodak_radc_load_raw;
  } else if (head_is(head, 0, "FUJIFILM", 8)) {
    identify_raf_header(head);
  } else if (head_is(head, 0, "RIFF", 4)) {
    in->seek(0, SEEK_SET);
    parse_riff(100);
  } else if (head_is(head, 4, "ftypqt   ", 9)) {
    in->seek(0, SEEK_SET);
    parse_qt(fsize);
    I.raw_count = 0;
  } else if (head_is(head, 0, "\0\001\0\001\0@", 6)) {
    in->seek(6, SEEK_SET);
    auto field = [in](char* dest, size_t len) {
      // One byte more than is read gets cleared, so the text is terminated even when the field is
      // full.
      memset(dest, 0, len + 1);
      in->read(dest, 1, len);
    };
    field(I.make, 8);
    field(I.model, 8);
    field(imgdata.color.model_extra, 16);
    unpacker_data.data_offset = get2();
    // Steps over two bytes between the data offset and the raw width; the reads here depend on
    // their order.
    get2();
    imgdata.sizes.raw_width = get2();
    imgdata.sizes.raw_height = get2();
    load_raw = &Corvid::nokia_load_raw;
    I.filters = 0x61616161;
  } else if (head_is(head, 0, "NOKIARAW", 8)) {
    identify_nokia_header();
  } else if (head_is(head, 0, "DSC-Image", 9)) {
    parse_rollei();
  } else if (head_is(head, 0, "FOVb", 4)) {
    parse_x3f();
  } else if (head_is(head, 0, "\0MRM", 4)) {
    parse_minolta(0);
  } else if (head_is(head, 0, "PWAD", 4)) {
    parse_sinar_ia();
  } else if (head_is(head, 0, "CI", 2)) {
    parse_cine();
  } else if (head_is(head, 0, "BRCM", 4)) {
    in->seek(0, SEEK_SET);
    set_text(I.make, "RaspberryPi");
    set_text(I.model, "Pi");
    parse_raspberrypi();
  } else if (head_is(head, 4, "ftypcrx ", 8)) {
    set_text(I.make, "Canon");
    short nesting = -1, track = -1, track_type = 0;
    char path[256] = {};
    const int err = parseCR3(0, in->size(), nesting, path, track, track_type);
    // Error -14 does not prevent the choice of a track, provided the parser found one.
    if ((err == 0 || err == -14) && track >= 0) selectCRXTrack();
  }
}

// Takes the fixed texts from the 64 header bytes, then follows the offsets stored behind them to
// the maker block, the raw data and the preview. apply_tiff comes last, after both TIFF structures
// have been parsed.
void Corvid::identify_raf_header(char head[64]) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_fuji_makernotes_t& F = imgdata.makernotes.fuji;
  memcpy(F.serial_signature, head + 16, 12);
  F.serial_signature[12] = 0;
  memcpy(F.sensor_id, F.serial_signature + 6, 4);
  F.sensor_id[4] = 0;
  memcpy(imgdata.identity.model, head + 28, 32);
  imgdata.identity.model[32] = 0;
  memcpy(F.raf_version, head + 60, 4);
  F.raf_version[4] = 0;
  if (isdigit((unsigned char)F.serial_signature[11])) {
    // Walks back over the trailing digits, stopping at index 1 at the latest. For "FF12B3456789"
    // it stops behind the B and the camera ID becomes 3456789.
    int i = 11;
    while (i > 1 && isdigit((unsigned char)F.serial_signature[i - 1])) i--;
    imgdata.makernotes.unique_camera_id = strtoull(F.serial_signature + i, nullptr, 10);
  }
  unpacker_data_t& U = unpacker_data;
  in->seek(84, SEEK_SET);
  U.thumb_offset = get4();
  U.thumb_length = get4();
  in->seek(92, SEEK_SET);
  parse_fuji(get4());
  // A preview that starts at or before 120 leaves no room for the second frame's offset, so that
  // field is not read.
  if (U.thumb_offset > 120) {
    in->seek(120, SEEK_SET);
    const unsigned second = get4();
    if (second) imgdata.identity.raw_count++;
    if (second && imgdata.identity.raw_count == 2 && imgdata.options.shot_select)
      parse_fuji(second);
  }
  load_raw = &Corvid::unpacked_load_raw;
  // The offset of the second frame stands at 128, that of the first at 100.
  in->seek(imgdata.options.shot_select ? 128 : 100, SEEK_SET);
  U.data_offset = get4();
  parse_tiff(U.data_offset);
  parse_tiff(U.thumb_offset + 12);
  parse_fuji_thumbnail(U.thumb_offset);
  apply_tiff();
}

void Corvid::identify_nokia_header() {
  Corvid_abstract_datastream* in = internal_data.input;
  unpacker_data_t& U = unpacker_data;
  corvid_image_sizes_t& S = imgdata.sizes;
  set_text(imgdata.identity.make, "NOKIA");
  U.byte_order = 0x4949;
  in->seek(300, SEEK_SET);
  U.data_offset = get4();
  const unsigned long long bytes = get4();
  const unsigned width = get2();
  const unsigned height = get2();
  // Computed in 64 bits. The check below bounds bytes between one and two per pixel, so the area
  // is never zero as a divisor and the depth comes out between 8 and 16.
  const unsigned long long area = (unsigned long long)width * height;
  if (width < 1 || width > 16000 || height < 1 || height > 16000 || bytes < area ||
      bytes > 2 * area)
    corvid_fail(CORVID_EXC_END_OF_DATA, 300, "Nokia header: %ux%u with %llu bytes", width, height, bytes);
  // Rounded down: 4000 by 3000 pixels in 15040000 bytes give 10 bits. Rows then take 5000 bytes,
  // and the block holds 3008 of them.
  const unsigned bits = (unsigned)(bytes * 8 / area);
  if (bits == 8)
    load_raw = &Corvid::eight_bit_load_raw;
  else if (bits == 10)
    load_raw = &Corvid::nokia_load_raw;
  const unsigned long long row_bytes = (unsigned long long)width * bits / 8;
  const unsigned long long rows = bytes / row_bytes;
  S.width = (unsigned short)width;
  S.height = (unsigned short)height;
  S.raw_height = (unsigned short)(rows > 65535 ? 65535 : rows);
  // Surplus rows count as a top margin, 8 in the example above. The difference cannot be negative,
  // because rounding the depth down never yields fewer rows than the height.
  S.top_margin = (unsigned short)(S.raw_height - height);
  S.masked_areas[0][3] = 1;
  imgdata.identity.filters = 0x61616161;
}

// Files no header named, by their size, then the SMaL and JPEG
// sniffers and the Raspberry Pi trailer.
void Corvid::identify_headerless(corvid_custom_camera_t table[], int rows, long long fsize) {
  // Only the first row of matching size is tried, even if it turns out to have no geometry.
  for (int i = 0; i < rows; i++)
    if ((long long)table[i].fsize == fsize) {
      identify_by_size_row(table[i], fsize);
      break;
    }
  corvid_identity_t& I = imgdata.identity;
  // The make is tested again after this call, so the JPEG sniffer runs only when neither the size
  // row nor the SMaL parser named the camera.
  if (!I.make[0] && fsize < 25000000) parse_smal(0, fsize);
  if (I.make[0]) return;
  parse_jpeg(0);
  if (starts_with(I.model, "ov") || starts_with(I.model, "RP_") || starts_with(I.model, "imx477"))
    identify_raspberrypi_trailer();
}

void Corvid::identify_by_size_row(const corvid_custom_camera_t& row, long long fsize) {
  // A row without geometry names a camera whose layout is not known: the
  // file stays unrecognised rather than being guessed.
  if (!row.rw || !row.rh) return;
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  set_text(I.make, row.t_make, sizeof row.t_make);
  set_text(I.model, row.t_model, sizeof row.t_model);
  // Bits from 2 upwards hold the flip and bit 1 the zero-is-bad mark: flags of 14 give a flip of 3
  // with the mark set.
  S.flip = row.flags >> 2;
  internal_output_params.zero_is_bad = row.flags & 2;
  // 0xFFFF is a marker, not an offset: data starts at 0, and a 16-bit frame gets the reversed
  // loader further down.
  U.data_offset = row.offset == 0xFFFF ? 0 : row.offset;
  S.raw_width = row.rw;
  S.raw_height = row.rh;
  S.left_margin = row.lm;
  S.top_margin = row.tm;
  // Repeats the one-byte pattern four times, so 0x61 becomes 0x61616161.
  I.filters = row.cf * 0x01010101u;
  // Each pair of bits is a colour number, and the test finds a pair equal to 3. 0x8D contains one
  // and gives 4 colours; 0x61 has none and gives 3.
  I.colors = (I.filters & (I.filters >> 1) & 0x5555) ? 4 : 3;
  U.load_flags = row.lf & 0xFF;
  if (row.lf & 0x100) {
    I.colors = 1;
    I.filters = 0;
  }
  // Margins that leave no visible area, or a data offset past the end,
  // leave the file without a loader: it is then refused as not raw.
  if (row.lm + row.rm >= row.rw || row.tm + row.bm >= row.rh || U.data_offset >= fsize) return;
  S.width = (unsigned short)(row.rw - row.lm - row.rm);
  S.height = (unsigned short)(row.rh - row.tm - row.bm);

  const long long data = fsize - U.data_offset;
  // Whole bits per pixel, rounded down: 18000000 bytes for 4000 by 3000 pixels give 12. The
  // geometry test at the top keeps the divisor from being zero.
  const int frame_bits = (int)(data * 8 / ((long long)row.rw * row.rh));
  if (frame_bits == 6) {
    load_raw = &Corvid::minolta_rd175_load_raw;
    imgdata.lens.makernotes.camera_mount = 25;
  }
  const int bits = choose_frame_loader(frame_bits, (unsigned long long)data, row.rw, row.rh, row.lf & 0xFF);
  // Must follow choose_frame_loader, which has just set the plain 16-bit loader for this depth.
  if (frame_bits == 16 && row.offset == 0xFFFF) load_raw = &Corvid::unpacked_load_raw_reversed;
  // These are the significant bits, which can be fewer than the stored 16. With 12 bits the white
  // level becomes 4095 for a row.max of 0, and 4080 for 4.
  U.sample_bits = bits;
  // Shifts are bounded so that a hostile custom row cannot overflow them.
  if (bits >= 1 && bits <= 16 && row.max < bits)
    imgdata.color.maximum = (1u << bits) - (1u << row.max);
}

// Sets the loader for a depth and returns the significant bits. An unlisted depth comes back
// unchanged and keeps the loader already set, which the 6-bit case of identify_by_size_row relies
// on.
int Corvid::choose_frame_loader(int bits, unsigned long long bytes, unsigned raw_width,
                                unsigned raw_height, unsigned flags) {
  unpacker_data_t& U = unpacker_data;
  switch (bits) {
    case 8: load_raw = &Corvid::eight_bit_load_raw; break;
    case 10:
      // Tests for three pixels in four bytes: a 3000-pixel row of 4000 bytes passes, while a
      // tightly packed one of 3750 does not.
      if (bytes / raw_height * 3 >= (unsigned long long)raw_width * 4) {
        load_raw = &Corvid::android_loose_load_raw;
        break;
      }
      if (flags & 1) {
        load_raw = &Corvid::android_tight_load_raw;
        break;
      }
      [[fallthrough]];
    case 12:
      // Added to the row's flags rather than replacing them. Ten-bit data that matched neither
      // Android layout arrives here too.
      U.load_flags |= 0x80;
      load_raw = &Corvid::packed_load_raw;
      break;
    case 16:
      U.byte_order = (flags & 1) ? 0x4D4D : 0x4949;
      U.load_flags = (flags >> 1) & 7;
      // Bits 1 to 3 of the flags are a shift and the bits from 4 up are unused depth. Flags of
      // 0x24 give 16 - 2 - 2 = 12.
      bits = 16 - (int)(flags >> 4) - (int)U.load_flags;
      load_raw = &Corvid::unpacked_load_raw;
      break;
    default: break;
  }
  return bits;
}

void Corvid::identify_raspberrypi_trailer() {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_identity_t& I = imgdata.identity;
  I.raw_count = 0;
  const long long* list = nullptr;
  size_t count = 0;
  int group = 0;
  // The imx477 names have to be tested before the RP_imx prefix, which would otherwise put
  // RP_imx477 in the second group.
  if (!strcasecmp(I.model, "RP_testc") || !strcasecmp(I.model, "imx477") ||
      !strcasecmp(I.model, "RP_imx477")) {
    list = kRpiImx477, count = 4, group = 1;
  } else if (starts_with_ci(I.model, "RP_imx")) {
    list = kRpiImx, count = 6, group = 2;
  } else if (starts_with_ci(I.model, "RP_OV") || starts_with_ci(I.model, "ov5647")) {
    list = kRpiOv, count = 5, group = 3;
  }
  const long long fsize = in->size();
  for (size_t i = 0; i < count; i++) {
    // A distance longer than the file would give a negative position.
    if (list[i] > fsize) continue;
    in->seek(fsize - list[i], SEEK_SET);
    char tag[32];
    if (in->read(tag, 1, 32) < 32 || memcmp(tag, "BRCM", 4)) continue;
    // Goes back over the tag, so that parse_raspberrypi starts at the beginning of the block.
    in->seek(-32, SEEK_CUR);
    set_text(I.make, "RaspberryPi");
    if (group == 1) {
      set_text(I.model, "RP_imx477");
      // Index 3 is the shortest distance in the list, 1015808, and its mode has a black level of
      // 64 instead of 256.
      imgdata.color.black = i == 3 ? 64 : 256;
    } else if (group == 2) {
      imgdata.color.black = 66;
    } else {
      set_text(I.model, "ov5647");
      // The old raw width becomes the visible width, so it must be saved before 2611 replaces it.
      imgdata.sizes.width = imgdata.sizes.raw_width;
      imgdata.sizes.raw_width = 2611;
      I.filters = 0x16161616;
      imgdata.color.black = 16;
    }
    parse_raspberrypi();
    break;
  }
}

// Terminated texts and the maker index.
void Corvid::identify_names() {
  corvid_identity_t& I = imgdata.identity;
  auto terminate = [this, &I]() {
    I.make[63] = I.model[63] = imgdata.color.model_extra[63] = imgdata.exposure.artist[63] = 0;
    imgdata.exposure.description[511] = 0;
  };
  // Run before simplify_make_model so that it gets terminated texts, and again afterwards because
  // it may rewrite them.
  terminate();
  unsigned index = 0;
  // A result of 0 means the maker was recognised; otherwise the index found so far is kept.
  if (simplify_make_model(&index, I.make, 64, I.model, 64) == 0) I.maker_index = index;
  terminate();
}
