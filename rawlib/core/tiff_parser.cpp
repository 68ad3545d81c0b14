// TIFF directory parser: the header and its chain of directories, the
// directory table, the baseline TIFF and EXIF tags of a directory and the
// descents into sub-directories and private blocks. The DNG and colour tags
// are in dng_tags.cpp, the maker-private tags in maker_private_tags.cpp.
#include <cmath>
#include <cstring>
#include <utility>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tiff_tags.h"
#include "rawlib/core/tiff_values.h"
#include "rawlib/core/tracked_block.h"
#include "rawlib/decoders/lossless_jpeg.h"

using corvid_tiff::starts_with;
using corvid_tiff::kMaxSonyBlock;
using corvid_tiff::to_int;

namespace {

// Largest number of values kept in a strip table.
constexpr unsigned kMaxStripTable = 16383;
// Largest entry count of a directory that is walked.
constexpr unsigned kMaxDirectoryEntries = 512;
// Largest XMP packet kept, in bytes.
constexpr unsigned kMaxXmp = 5099999;

}  // namespace

// Returns 0 only when the byte-order mark is neither II nor MM; a chain that ends early still
// gives 1. Both marks consist of two equal bytes, so get2 reads them alike whatever order was set
// before. The new byte_order stays in force after the return, which is why callers that go on
// reading the outer file save and restore it.
int Corvid::parse_tiff(long long base) {
  Corvid_abstract_datastream* in = internal_data.input;
  in->seek(base, SEEK_SET);
  unpacker_data.byte_order = (short)get2();
  if (unpacker_data.byte_order != 0x4949 && unpacker_data.byte_order != 0x4D4D) return 0;
  get2();  // magic number, not tested
  while (true) {
    // The link counts from base, not from the start of the stream. Through the int cast a value of
    // 0x80000000 or more turns negative, and tiff_seek_directory refuses it once the sum falls
    // below zero.
    const long long doff = (int)get4();
    if (!doff || !tiff_seek_directory(base + doff)) break;
    if (parse_tiff_ifd(base)) break;
  }
  return 1;
}

// Moves the stream only if the two bytes of an entry count fit at that position: in a stream of
// 100 bytes, 98 is accepted and 99 refused. On false the position is unchanged, so the caller has
// to skip its parser.
bool Corvid::tiff_seek_directory(long long at) {
  Corvid_abstract_datastream* in = internal_data.input;
  if (at < 0 || at + 2 > in->size()) return false;
  in->seek(at, SEEK_SET);
  return true;
}

// Comparator in the qsort style that puts the largest size first. The local struct has to match
// the layout of the sorted elements. Sizes are compared rather than subtracted because a long long
// difference may not fit the int result.
int Corvid::ifd_size_t_cmp(const void* a, const void* b) {
  struct frame_size_t {
    unsigned code;
    long long size;
  };
  if (!a || !b) return 0;
  const long long sa = static_cast<const frame_size_t*>(a)->size;
  const long long sb = static_cast<const frame_size_t*>(b)->size;
  return sa > sb ? -1 : (sa < sb ? 1 : 0);
}

// Parses the directory at the current stream position into the next free record. A result of 1
// tells the caller to stop following its chain or list, 0 to go on. Sub-directories come back here
// through tiff_ifd_entry and tiff_descent_tag, so calls nest and share ifd_count and ifd_start.
int Corvid::parse_tiff_ifd(long long base) {
  if (unpacker_data.ifd_count >= 10) return 1;
  // A directory already parsed in this file is a loop in the chain or in
  // the sub-directories: the walk stops there as at a full table.
  Corvid_abstract_datastream* in = internal_data.input;
  const long long start = in->tell();
  for (int i = 0; i < unpacker_data.ifd_count; i++)
    if (unpacker_data.ifd_start[i] == start) return 1;
  // The index is kept in a local because nested directories raise ifd_count while this one is
  // still being walked; later entries must still reach this record. The record stays taken even if
  // ifd_begin then refuses the directory.
  int ifd = unpacker_data.ifd_count++;
  unpacker_data.ifd_start[ifd] = start;
  if (unpacker_data.first_ifd_base == -1) unpacker_data.first_ifd_base = base;

  // Gathers values that mean something only together, such as the offset, length and key of the
  // Sony block. They arrive in separate entries, so they are used after the loop.
  tiff_ifd_work_t w;
  tiff_colour_work_init(w);

  corvid_ifd_rules_t rules;
  rules.max_entries = kMaxDirectoryEntries;
  corvid_ifd_walk_t dir;
  if (!ifd_begin(dir, base, rules)) return 1;
  for (corvid_ifd_entry_t entry; ifd_next(dir, entry);) {
    tiff_entry_t e;
    e.tag = entry.tag;
    e.type = entry.type;
    e.count = entry.count;
    e.value_pos = entry.value_pos;
    e.base = base;
    e.ifd = ifd;
    // The high bits tell the receiver which directory a tag came from: tag 0x0111 is reported as
    // 0x100111 from record 0, as 0x300111 from record 2, and as 0x30111 in Panasonic mode.
    ifd_report(false, e.tag | (unpacker_data.pana_raw ? 0x30000 : (ifd + 1) * 0x100000), entry, base);
    // The Sony A100 keeps the rest of its first directory in the next
    // record of the table.
    if (e.tag == tiff_tag::kSubIfds && !strcmp(imgdata.identity.model, "DSLR-A100") &&
        ifds[ifd].width == 3872) {
      load_raw = &Corvid::sony_arw_load_raw;
      unpacker_data.data_offset = get4() + base;
      // Tested before the index moves: from record 9 the next would be 10, one past the last index
      // that the directory limit allows.
      if (ifd + 1 >= 10) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "TIFF: more than 10 directories");
      ifd++;
    } else {
      tiff_ifd_entry(e, w);
    }
  }
  tiff_sony_private_block(w);
  tiff_colour_fold(w);
  return 0;
}

// Offers one entry to the handlers in turn until one claims it. In Panasonic mode the maker's own
// meaning of a number comes first, and what it leaves falls through to the ordinary tags. The
// order therefore decides who gets a number that two tag families share.
void Corvid::tiff_ifd_entry(const tiff_entry_t& e, tiff_ifd_work_t& w) {
  if (unpacker_data.pana_raw) {
    if (tiff_panasonic_tag(e)) return;
  } else {
    switch (e.tag) {
      case tiff_private_tag::kPanasonicVersion:
        if (e.count == 4) {
          // Takes effect from the next entry on: a nonzero version sends the rest of the directory
          // through tiff_panasonic_tag first.
          unpacker_data.pana_raw = (int)get4();
          return;
        }
        break;
      case tiff_private_tag::kPanasonicSoftware: {
        // The entry is copied under the baseline number so that the software text gets the same
        // test for converter names as a normal Software tag.
        tiff_entry_t software = e;
        software.tag = tiff_tag::kSoftware;
        tiff_baseline_tag(software, w);
        return;
      }
      case tiff_private_tag::kBlackRed:
      case tiff_private_tag::kBlackGreen:
      case tiff_private_tag::kBlackBlue:
        // 0x001C, 0x001D and 0x001E land in slots 0, 1 and 2. Slot 3, the second green, is
        // refreshed from slot 1 each time, so it ends up right in whatever order the three tags
        // come.
        imgdata.color.black_table[e.tag - tiff_private_tag::kBlackRed] = get2();
        imgdata.color.black_table[3] = imgdata.color.black_table[1];
        return;
      default: break;
    }
  }
  // The baseline and descent handlers read nothing before they return false, so the handler after
  // them still finds the stream at the value.
  if (tiff_baseline_tag(e, w) || tiff_descent_tag(e) || tiff_dng_tag(e, w) ||
      tiff_cfa_tag(e, w))
    return;
  tiff_maker_private_tag(e, w);
}

// Reads at most limit bytes into a cleared buffer. With count 5 and limit 64, the 59 bytes behind
// the text stay zero and end the string; from count 64 on, the clearing no longer supplies that
// end.
void Corvid::tiff_read_text(char* dest, size_t limit, unsigned count) {
  memset(dest, 0, limit);
  const size_t n = count < limit ? count : limit;
  stread(dest, n, internal_data.input);
}

// Returns true for each tag it knows, even when it discards the value, so that no later handler
// interprets it again. Getters advance the stream, so a case that needs its value twice seeks back
// to value_pos.
bool Corvid::tiff_baseline_tag(const tiff_entry_t& e, tiff_ifd_work_t&) {
  Corvid_abstract_datastream* in = internal_data.input;
  tiff_ifd_t& d = ifds[e.ifd];
  corvid_identity_t& id = imgdata.identity;
  corvid_exposure_info_t& ex = imgdata.exposure;
  corvid_lens_info_t& lens = imgdata.lens;
  corvid_metadata_common_t& common = imgdata.makernotes.common;
  const int type = (int)e.type;
  switch (e.tag) {
    case tiff_tag::kNewSubfileType: d.new_subfile_type = to_int(getreal(type)); return true;
    case tiff_tag::kImageWidth:
    case tiff_tag::kFujiRawWidth: d.width = (int)getint(type); return true;
    case tiff_tag::kImageLength:
    case tiff_tag::kFujiRawHeight: d.height = (int)getint(type); return true;
    case tiff_tag::kBitsPerSample:
    case tiff_tag::kFujiRawBitsPerSample:
      // The number of values stands in for the sample count until SamplesPerPixel is known: three
      // values give 3 samples. The Fuji tag replaces an earlier count. Only the first value
      // becomes bits, and sample_bits keeps the largest depth met so far.
      if (e.tag == tiff_tag::kFujiRawBitsPerSample || !d.samples) d.samples = (int)(e.count & 7);
      d.bits = (int)getint(type);
      if (unpacker_data.sample_bits < d.bits) unpacker_data.sample_bits = d.bits;
      return true;
    case tiff_tag::kCompression: d.compression = (int)getint(type); return true;
    case tiff_tag::kPhotometric: d.photometric = get2(); return true;
    case tiff_tag::kImageDescription: tiff_read_text(ex.description, sizeof ex.description, sizeof ex.description); return true;
    case tiff_tag::kMake: in->gets(id.make, 64); return true;
    case tiff_tag::kModel:
      // A Hasselblad model name that is already set is kept unless the format is 3, so a later
      // directory does not overwrite it.
      if (starts_with(id.make, "Hasselblad") && id.model[0] &&
          imgdata.makernotes.hasselblad.format != 3)
        return true;
      in->gets(id.model, 64);
      return true;
    case tiff_tag::kStripOffsets:
    case tiff_tag::kJpegOffset:
    case tiff_tag::kFujiRawStripOffset: tiff_strip_offsets(e, true); return true;
    // Maps the TIFF orientation to the flip code by position in the string: 1 gives 0, 3 gives 3,
    // 6 gives 6, and 8 wraps to index 0 and gives 5. The mask keeps the index inside the eight
    // characters.
    case tiff_tag::kOrientation: d.flip = "50132467"[get2() & 7] - '0'; return true;
    case tiff_tag::kSamplesPerPixel: d.samples = (int)(getint(type) & 7); return true;
    case tiff_tag::kRowsPerStrip: d.rows_per_strip = (int)getint(type); return true;
    case tiff_tag::kStripByteCounts:
      if (e.count >= 2 && e.count <= kMaxStripTable) {
        // The old table goes and its count is zeroed before the new one is allocated, so a failed
        // allocation cannot leave a count without its table. A directory may repeat the tag, hence
        // the drop.
        corvid_drop(*this, d.strip_byte_counts);
        d.strip_byte_counts_count = 0;
        corvid_block<long long> table(*this, e.count);
        for (unsigned i = 0; i < e.count; i++) table[i] = getint(type);
        corvid_replace(*this, d.strip_byte_counts, std::move(table));
        d.strip_byte_counts_count = (int)e.count;
        // The loop has consumed the values; going back makes the getint below return the first
        // strip's length. With fewer than two values, or too many, that single length is all that
        // is stored.
        in->seek(e.value_pos, SEEK_SET);
      }
      d.bytes = getint(type);
      return true;
    case tiff_tag::kSoftware:
      in->gets(id.software, 64);
      if (starts_with(id.software, "Adobe") || starts_with(id.software, "UFRaw") ||
          starts_with(id.software, "Bibble") || !strcmp(id.software, "Digital Photo Professional"))
        id.raw_count = 0;
      return true;
    case tiff_tag::kDateTime: get_timestamp(0); return true;
    case tiff_tag::kArtist: tiff_read_text(ex.artist, sizeof ex.artist, sizeof ex.artist); return true;
    case tiff_tag::kPredictor: d.predictor = (int)getint(type); return true;
    case tiff_tag::kTileWidth: d.tile_width = (int)getint(type); return true;
    case tiff_tag::kTileLength: d.tile_length = (int)getint(type); return true;
    case tiff_tag::kTileOffsets:
      // With one tile, offset is the stored value; with two or more it is the position of the
      // table of offsets. A single tile also clears the tile size, which works because TIFF sorts
      // entries by tag and the size tags come before this one.
      d.offset = e.count < 2 ? (long long)get4() : e.value_pos;
      if (e.count == 1) d.tile_width = d.tile_length = 0;
      if (e.count == 4) {
        load_raw = &Corvid::sinar_4shot_load_raw;
        id.raw_count = 5;
      }
      return true;
    case tiff_tag::kTileByteCounts: d.bytes = e.count < 2 ? (long long)get4() : e.value_pos; return true;
    // Adding 1024 keeps a stored 0 apart from an absent tag: a cleared record holds 0, a tag value
    // of 0 gives 1024, and 2 gives 1026.
    case tiff_tag::kExtraSamples: d.extra_samples = (int)(getint(type) & 0xFF) + 1024; return true;
    case tiff_tag::kSampleFormat: d.sample_format = (int)getint(type); return true;
    case tiff_tag::kJpegLength:
    case tiff_tag::kFujiRawStripByteCount: d.bytes = get4(); return true;
    case tiff_tag::kXmp:
      // The accepted types are the one-byte ones, so count is a length in bytes. The upper bound
      // also keeps count + 1 from wrapping.
      if (e.count >= 2 && e.count <= kMaxXmp &&
          (type == 1 || type == 2 || type == 6 || type == 7)) {
        corvid_drop(*this, id.xmp_data);
        id.xmp_length = 0;
        corvid_block<char> xmp(*this, e.count + 1);
        in->read(xmp.get(), 1, e.count);
        xmp[e.count] = 0;
        corvid_replace(*this, id.xmp_data, std::move(xmp));
        // The length includes the added zero byte: a packet of 10 bytes is stored with length 11.
        id.xmp_length = e.count + 1;
      }
      return true;
    case tiff_tag::kExposureTime:
      ex.shutter = (float)getreal(type);
      d.shutter = ex.shutter;
      return true;
    case tiff_tag::kFNumber: ex.aperture = (float)getreal(type); return true;
    case tiff_tag::kIccProfile:
    case dng_tag::kAsShotIccProfile:
      internal_data.profile_offset = e.value_pos;
      imgdata.color.profile_length = e.count;
      return true;
    case exif_tag::kCompressedBitsPerPixel: unpacker_data.compressed_bits_per_pixel = (int)get4(); return true;
    case exif_tag::kMaxApertureValue: {
      // The tag holds an APEX value, and the f-number is 2 to the power of half of it: 4 gives v =
      // 2 and f/4. Beyond 64 either way the value is taken as unusable and 0 is stored.
      const double v = getreal(type) / 2;
      lens.exif_max_ap = (v < -64 || v > 64) ? 0.f : (float)pow(2.0, v);
      return true;
    }
    case exif_tag::kFocalLength: ex.focal_length = (float)getreal(type); return true;
    case exif_tag::kImageNumber: ex.shot_order = getint(type); return true;
    case exif_tag::kExposureIndex: common.exif_exposure_index = (float)getreal(type); return true;
    case exif_tag::kTemperature: {
      common.exif_ambient_temperature = (float)getreal(type);
      const unsigned long long uid = imgdata.makernotes.unique_camera_id;
      // For these three camera ids the sensor temperature is an offset from the ambient one, so
      // the sum makes it absolute. It must have been read before this tag; the test against
      // absolute zero skips a value that is not set.
      if (common.sensor_temperature > -273.15f &&
          (uid == 0x4434353933ULL || uid == 0x4434363033ULL || uid == 0x4434363035ULL))
        common.sensor_temperature += common.exif_ambient_temperature;
      return true;
    }
    case exif_tag::kHumidity: common.exif_humidity = (float)getreal(type); return true;
    case exif_tag::kPressure: common.exif_pressure = (float)getreal(type); return true;
    case exif_tag::kWaterDepth: common.exif_water_depth = (float)getreal(type); return true;
    case exif_tag::kAcceleration: common.exif_acceleration = (float)getreal(type); return true;
    case exif_tag::kCameraElevationAngle: common.exif_camera_elevation_angle = (float)getreal(type); return true;
    case exif_tag::kFocalLengthIn35mm: lens.focal_length_35mm = get2(); return true;
    case exif_tag::kImageUniqueId:
      tiff_read_text(imgdata.color.image_unique_id, sizeof imgdata.color.image_unique_id, e.count);
      return true;
    case exif_tag::kBodySerialNumber:
    case dng_tag::kCameraSerialNumber:
      tiff_read_text(imgdata.shooting.body_serial, sizeof imgdata.shooting.body_serial, e.count);
      return true;
    case exif_tag::kLensSpecification:
    case dng_tag::kLensInfo:
      // Four consecutive values, each getreal moving to the next: the order of these statements is
      // the order in the file and must not change.
      lens.min_focal = (float)getreal(type);
      lens.max_focal = (float)getreal(type);
      lens.max_ap_min_focal = (float)getreal(type);
      lens.max_ap_max_focal = (float)getreal(type);
      return true;
    case exif_tag::kLensMake: tiff_read_text(lens.lens_make, sizeof lens.lens_make, e.count); return true;
    case exif_tag::kLensModel:
      tiff_read_text(lens.lens, sizeof lens.lens, e.count);
      // A run of dashes stands for no lens name and is stored as an empty string.
      if (starts_with(lens.lens, "----")) lens.lens[0] = 0;
      return true;
    case exif_tag::kLensSerialNumber: tiff_read_text(lens.lens_serial, sizeof lens.lens_serial, e.count); return true;
    case tiff_private_tag::kKodakModelExtra:
    case tiff_private_tag::kKodakModelExtra2:
      if (e.tag == tiff_private_tag::kKodakModelExtra2 && type != 2) return true;
      in->gets(imgdata.color.model_extra, 64);
      return true;
    default: return false;
  }
}

// StripOffsets (0x0111), JPEGInterchangeFormat (0x0201) and 0xF007: the
// strip table, the data offset, and the JPEG stream test of a strip whose
// bits are not known yet.
void Corvid::tiff_strip_offsets(const tiff_entry_t& e, bool sony_cases) {
  Corvid_abstract_datastream* in = internal_data.input;
  tiff_ifd_t& d = ifds[e.ifd];
  const int type = (int)e.type;
  if (e.tag == tiff_tag::kStripOffsets && e.count >= 2 && e.count <= kMaxStripTable) {
    corvid_drop(*this, d.strip_offsets);
    d.strip_offsets_count = 0;
    corvid_block<long long> table(*this, e.count);
    // The table holds absolute positions, with base already added, so readers of it must not add
    // base again.
    for (unsigned i = 0; i < e.count; i++) table[i] = e.base + getint(type);
    corvid_replace(*this, d.strip_offsets, std::move(table));
    d.strip_offsets_count = (int)e.count;
    in->seek(e.value_pos, SEEK_SET);
  }
  d.offset = e.base + getint(type);
  // A known bit depth means the directory has described the image itself. Since BitsPerSample
  // sorts before StripOffsets, only a directory without it goes on to probe the data for a JPEG
  // header.
  if (d.bits || d.offset <= 0) return;
  in->seek(d.offset, SEEK_SET);
  int jh[5];  // precision, lines, line width, components, sRAW mark
  if (!tiff_jpeg_strip_info(jh)) return;
  const bool sony = sony_cases && !imgdata.identity.dng_version &&
                    !strcasecmp(imgdata.identity.make, "SONY");
  // Sony JPEG-compressed sensor data, where 32803 marks a colour filter array. Only compression,
  // depth and samples are changed; width and height stay as the directory gives them, because the
  // size in the JPEG header is not used here.
  if (sony && d.photometric == 32803 && d.compression == 7) {
    d.compression = 6;
    d.bits = jh[0];
    d.samples = 1;
    return;
  }
  if (sony && d.photometric == 6 && d.compression == 7 && d.samples == 3) {
    d.compression = 6;
    d.bits = jh[0];
    return;
  }
  d.compression = 6;
  d.bits = jh[0];
  d.width = jh[2];
  d.height = jh[1];
  d.samples = jh[3];
  // With an even number of components and no sRAW mark, each component is a sensor column, so the
  // true width is the line width times the components.
  if (!jh[4] && !(jh[3] & 1)) d.width *= jh[3];
  // A frame more than four times as wide as high is taken to hold two rows per line. Example: 4
  // components, line width 2000 and 1500 lines give 8000 by 1500, which exceeds 6000 and becomes
  // 4000 by 3000.
  if (d.width > 4 * d.height && !(jh[3] & 1)) {
    d.width /= 2;
    d.height *= 2;
  }
  const short order = unpacker_data.byte_order;
  // A JPEG that opens with an EXIF segment has its TIFF header 12 bytes in: 2 for the start
  // marker, 4 for the segment marker and length, 6 for the EXIF signature. If something else is
  // there, parse_tiff has still overwritten byte_order, hence the restore.
  parse_tiff(d.offset + 12);
  unpacker_data.byte_order = order;
}

// Follows the tags whose value leads to another directory or block. Offsets are relative to the
// base of the entry's directory, while parse_minolta and parse_mos start at the value itself. A
// target that cannot be reached is skipped, and the tag still counts as handled.
bool Corvid::tiff_descent_tag(const tiff_entry_t& e) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_identity_t& id = imgdata.identity;
  switch (e.tag) {
    case tiff_tag::kSubIfds:
      if (starts_with(id.make, "Hasselblad") && unpacker_data.hasselblad_ifd_parsed) {
        if (e.count >= 2) {
          // Passes over the first offset; for these files only the second sub-directory is
          // followed.
          get4();
          if (tiff_seek_directory(get4() + e.base)) parse_tiff_ifd(e.base);
        }
        return true;
      }
      for (unsigned i = 0; i < e.count && i < 1000; i++) {
        // Parsing a sub-directory moves the stream, so the place in the offset list is remembered
        // and the next offset read 4 bytes further on. A bad offset skips one item, while a full
        // table or a repeated directory ends the list.
        const long long pos = in->tell();
        if (tiff_seek_directory(get4() + e.base) && parse_tiff_ifd(e.base)) break;
        in->seek(pos + 4, SEEK_SET);
      }
      return true;
    case tiff_tag::kFujiRawIfd:
      if (tiff_seek_directory(get4() + e.base)) parse_tiff_ifd(e.base);
      return true;
    case tiff_private_tag::kKodakIfd:
    case tiff_private_tag::kKodakIfd2:
      if (tiff_seek_directory(get4() + e.base)) parse_kodak_ifd(e.base);
      return true;
    case tiff_private_tag::kMinoltaRawData:
      parse_minolta(e.value_pos);
      imgdata.sizes.raw_width = 0;
      return true;
    case tiff_private_tag::kLeafData:
      parse_mos(e.value_pos);
      strcpy(id.make, "Leaf");
      return true;
    case tiff_tag::kExifIfd:
      if (tiff_seek_directory(get4() + e.base)) parse_exif(e.base);
      return true;
    case tiff_tag::kGpsIfd: {
      const long long p = get4() + e.base;
      if (!tiff_seek_directory(p)) return true;
      parse_gps(e.base);
      // parse_gps has moved the stream, and the second parser reads the same directory from its
      // start.
      in->seek(p, SEEK_SET);
      parse_gps_corvid(e.base);
      return true;
    }
    case tiff_private_tag::kHasselbladIfd: {
      if (unpacker_data.hasselblad_ifd_parsed) return false;  // read as DNGVersion
      // Set before the descent, so that the same tag inside the nested directories is not followed
      // again.
      unpacker_data.hasselblad_ifd_parsed = 1;
      const short order = unpacker_data.byte_order;
      const int count = unpacker_data.ifd_count;
      const long long p = e.value_pos;
      unpacker_data.byte_order = (short)get2();
      get2();
      // The block is a small TIFF of its own with an order mark, a magic number and a first
      // offset, so its offsets count from p and not from the outer base.
      if (tiff_seek_directory(p + get4())) parse_tiff_ifd(p);
      imgdata.color.maximum = 0xFFFF;
      // The records of the Hasselblad directory are given back: clear them
      // so that the directories parsed next start from nothing.
      for (int i = count; i < unpacker_data.ifd_count && i < 10; i++) {
        corvid_drop(*this, ifds[i].strip_offsets);
        corvid_drop(*this, ifds[i].strip_byte_counts);
        // The tables are released first, since clearing the record erases the pointers to them.
        // The two values set afterwards have a neutral state other than zero: 0xFFFF for an
        // illuminant and 1.0 for a balance factor.
        memset(&ifds[i], 0, sizeof ifds[i]);
        ifds[i].dng_color[0].illuminant = ifds[i].dng_color[1].illuminant = 0xFFFF;
        for (int c = 0; c < 4; c++) ifds[i].dng_levels.analog_balance[c] = 1.0f;
      }
      unpacker_data.ifd_count = count;
      unpacker_data.byte_order = order;
      return true;
    }
    default: return false;
  }
}

// The Sony private block named by tags 0x7200, 0x7201 and 0x7221: read,
// deciphered and handed to the Sony parser.
void Corvid::tiff_sony_private_block(const tiff_ifd_work_t& w) {
  if (w.sony_length < 1 || w.sony_length > kMaxSonyBlock) return;
  corvid_block<unsigned char> block;
  try {
    block = corvid_block<unsigned char>(*this, w.sony_length);
  } catch (Corvid_exceptions kind) {
    // Only a lack of memory is tolerated: the directory is then kept without the private block.
    // Other exceptions pass on to the caller.
    if (kind != CORVID_EXC_OUT_OF_MEMORY) throw;
    return;
  }
  Corvid_abstract_datastream* in = internal_data.input;
  in->seek(w.sony_offset, SEEK_SET);
  in->read(block.get(), 1, w.sony_length);  // a short read leaves zeros
  // The cipher works on 32-bit words, so a tail of one to three bytes stays as read: a length of
  // 10 deciphers 2 words, or 8 bytes.
  sony_decrypt(reinterpret_cast<unsigned*>(block.get()), (int)(w.sony_length / 4), 1, (int)w.sony_key);
  parseSonySR2(block.get(), w.sony_offset, w.sony_length, 0);
}

// Reads the JPEG header at the current position, so the caller has to seek first. If ljpeg_start
// refuses the data, the result is 0 and info is left untouched.
int Corvid::tiff_jpeg_strip_info(int info[5]) {
  jhead jh;
  if (!ljpeg_start(&jh, 1)) return 0;
  info[0] = jh.precision;
  info[1] = jh.lines;
  info[2] = jh.line_width;
  info[3] = jh.components;
  info[4] = jh.extra_luma;
  return 1;
}
