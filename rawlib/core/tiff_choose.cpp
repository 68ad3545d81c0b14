// Choosing, from the parsed TIFF directories, the directory that holds the
// raw image, its loader, whether the file counts as raw at all, and the
// best embedded thumbnail with the list of all thumbnails.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tiff_values.h"

using corvid_tiff::starts_with;
using corvid_tiff::starts_with_ci;

namespace {

// The upper bound is the largest unsigned short, so a directory that passes can have its sizes
// cast to the 16-bit raw_width and raw_height without loss.
bool in_size_range(int v) { return v >= 1 && v <= 65535; }

// Bits of a Sony white level: the bit length of w, with 14 for 0 and for
// 32768 and above.
int sony_bits_of_white(int w) {
  if (w == 0 || w >= 32768) return 14;
  // A negative value has to leave before the loop: an arithmetic right shift keeps the sign, so w
  // would settle at -1 and never reach 0.
  if (w < 0) return 0;
  int bits = 0;
  // Counts shifts until nothing is left: 4095 gives 12 and 16383 gives 14.
  while (w) {
    bits++;
    w >>= 1;
  }
  return bits;
}

// Pairs a frame code with its sort key. qsort passes bare pointers to Corvid::ifd_size_t_cmp, so
// the layout here has to agree with what that comparator reads.
struct frame_size_t {
  unsigned code;
  long long size;
};

}  // namespace

// The order of the steps matters. The raw directory is chosen first because its index drives the
// rest; the Nikon bit depth is corrected before the loader is picked by bits; the raw test follows
// the loader, which may have changed sample_bits (an 8-bit Sony directory can become 14 and so
// pass). Thumbnails come last, since they need both the raw index to skip and max_samples to
// match.
void Corvid::apply_tiff() {
  corvid_exposure_info_t& ex = imgdata.exposure;
  unpacker_data_t& U = unpacker_data;
  // Directories past the tenth are ignored, here and in the other passes over ifds.
  const int n = U.ifd_count < 10 ? U.ifd_count : 10;

  // During thumbnail selection thumb_misc holds the bits per sample of the best thumbnail so far.
  // 16 is the assumption until a JPEG header at the known offset gives the real depth and size;
  // the header array has the height before the width.
  U.thumb_misc = 16;
  if (U.thumb_offset) {
    internal_data.input->seek(U.thumb_offset, SEEK_SET);
    int jh[5];
    if (tiff_jpeg_strip_info(jh) && jh[0] <= 16 && jh[1] <= 65535 && jh[2] <= 65535) {
      U.thumb_misc = (unsigned)jh[0];
      U.thumb_width = (unsigned short)jh[2];
      U.thumb_height = (unsigned short)jh[1];
    }
  }
  // Runs from last to first so that a directory without a shutter time inherits the one from the
  // nearest later directory that has it. With times 0, 1/60, 0 and nothing known before, directory
  // 0 receives 1/60, directory 2 stays 0, and the exposure ends at 1/60.
  for (int i = n - 1; i >= 0; i--) {
    if (ifds[i].shutter != 0)
      ex.shutter = ifds[i].shutter;
    else
      ifds[i].shutter = ex.shutter;
  }
  int max_samples = 0;
  // raw is an index into ifds, or -1 when no directory qualified; the code below has to test it
  // before indexing.
  const int raw = imgdata.identity.dng_version ? apply_tiff_dng_raw(max_samples)
                                               : apply_tiff_other_raw(max_samples);
  if (U.nikon_transfer && raw >= 0) {
    tiff_ifd_t& d = ifds[raw];
    if (d.bits == 8 && d.compression == 1) {
      // The value 2 is read again later: it leads Nikon files to the Coolscan loader and exempts
      // the file from the 8-bit rejection in apply_tiff_raw_test.
      U.nikon_transfer = 2;
      imgdata.options.coolscan_nef_gamma = 2.2f;
    }
    if (d.bits == 16 && d.compression == 1) {
      // Tells packed 12-bit data, at 1.5 bytes per sample, from wider storage. For 4000 x 3000,
      // 18,000,000 bytes gives 36,000,000 on both sides and so 12 bits; 24,000,000 bytes gives 14.
      // The 3LL keeps the product out of int range limits.
      const long long area3 = 3LL * imgdata.sizes.raw_width * imgdata.sizes.raw_height;
      U.sample_bits = d.bits = area3 == 2 * d.bytes ? 12 : 14;
    }
  }
  // Zero means no tile size was recorded. INT_MAX is larger than any 16-bit raw size, so the
  // picture counts as a single tile. This has to follow the raw choice, which overwrites both
  // fields.
  if (!U.tile_width) U.tile_width = INT_MAX;
  if (!U.tile_length) U.tile_length = INT_MAX;
  // Going backwards lets the lowest-numbered directory with a nonzero flip win, even over the flip
  // copied from the raw directory. If all are zero, the earlier value stays.
  for (int i = n - 1; i >= 0; i--)
    if (ifds[i].flip) imgdata.sizes.flip = ifds[i].flip;
  // A loader that was set before this point is kept.
  if (raw >= 0 && !load_raw) apply_tiff_loader(raw);
  if (!imgdata.identity.dng_version) apply_tiff_raw_test(raw);
  apply_tiff_thumbnails(raw, max_samples);
}

// Copies the raw directory's sizes and data description to the file.
void Corvid::apply_tiff_take_raw(int raw) {
  const tiff_ifd_t& d = ifds[raw];
  unpacker_data_t& U = unpacker_data;
  // The casts lose nothing because both callers pass only directories that met in_size_range.
  // apply_tiff_other_raw may call this several times, and the sizes and bits written here are then
  // the mark the next candidate has to beat.
  imgdata.sizes.raw_width = (unsigned short)d.width;
  imgdata.sizes.raw_height = (unsigned short)d.height;
  U.sample_bits = d.bits;
  U.compression = d.compression;
  U.raw_sample_format = d.sample_format;
  U.data_offset = d.offset;
  U.data_size = d.bytes;
  imgdata.sizes.flip = d.flip;
  U.raw_samples = d.samples;
  U.tile_width = d.tile_width;
  U.tile_length = d.tile_length;
}

// Collects the usable directories as frame codes, orders them by size on request, publishes them
// in dng_frame_table and copies the one picked by shot_select. Returns its index in ifds, or -1
// with raw_count set to 0. max_samples comes back within 1 to 3 for the thumbnail pass.
int Corvid::apply_tiff_dng_raw(int& max_samples) {
  unpacker_data_t& U = unpacker_data;
  const unsigned opt = imgdata.options.options;
  const int n = U.ifd_count < 10 ? U.ifd_count : 10;
  // Ten directories with at most two codes each fit exactly.
  unsigned codes[20];
  int frames = 0;
  for (int i = 0; i < n; i++) {
    const tiff_ifd_t& d = ifds[i];
    if (!in_size_range(d.width) || !in_size_range(d.height)) continue;
    // A two-sample directory counts as one sample here, because its samples are offered as
    // separate frames below. The maximum is taken before the raw checks, so previews contribute to
    // it too.
    const int s = d.samples == 2 ? 1 : d.samples;
    if (s > max_samples) max_samples = s;
    const int t = d.new_subfile_type;
    const bool cfa_or_linear = d.photometric == 32803 || d.photometric == 34892;
    if (!((cfa_or_linear && (t == 0 || t == 1 || t == 16)) || t == 4)) continue;
    // Subfile type 0 is a frame without any option; types 16, 4 and 1 each need their own option
    // bit.
    const bool frame = t == 0 || (t == 16 && (opt & 0x200)) || (t == 4 && (opt & 0x400000)) ||
                       (t == 1 && (opt & 0x400));
    if (!frame) continue;
    // A code holds the subfile type from bit 16 up, the directory index in bits 8 to 15 and the
    // sample number in the low byte. Type 16 in directory 2 is 0x100200; a two-sample type 0
    // directory 3 yields 0x300 and 0x301.
    if (frames < 20) codes[frames++] = (unsigned)t << 16 | (unsigned)i << 8;
    if (t == 0 && d.samples == 2 && frames < 20) codes[frames++] = (unsigned)i << 8 | 1;
  }
  max_samples = max_samples < 1 ? 1 : (max_samples > 3 ? 3 : max_samples);
  if (frames > 1 && (opt & 0x800)) {
    frame_size_t sizes[20];
    for (int k = 0; k < frames; k++) {
      const tiff_ifd_t& d = ifds[(codes[k] >> 8) & 0xFF];
      // In doubles: the bits of a hostile directory may be any int.
      double size = (double)d.width * d.height * d.samples * d.bits + 256 - (codes[k] & 0xFF);
      if (d.photometric == 4) size /= 4;
      // Converting a double outside the range of long long is undefined, hence the clamp first.
      // The 256 minus the low byte gives the two codes of one directory different keys, 256 and
      // 255 above the same product.
      sizes[k] = frame_size_t{codes[k], (long long)std::max(-9e18, std::min(size, 9e18))};
    }
    qsort(sizes, (size_t)frames, sizeof sizes[0], &Corvid::ifd_size_t_cmp);
    for (int k = 0; k < frames; k++) codes[k] = sizes[k].code;
  }
  // The table is cleared before copying so that slots past the last frame read as 0. It keeps the
  // final order, the same one shot_select indexes.
  memset(U.dng_frame_table, 0, sizeof U.dng_frame_table);
  memcpy(U.dng_frame_table, codes, sizeof(unsigned) * (size_t)frames);
  if (!frames) {
    imgdata.identity.raw_count = 0;
    return -1;
  }
  const unsigned shot = imgdata.options.shot_select;
  // A selection past the end falls back to the last frame: with 3 frames, shot 7 picks index 2.
  const int chosen = shot < (unsigned)frames ? (int)shot : frames - 1;
  const int raw = (int)((codes[chosen] >> 8) & 0xFF);
  apply_tiff_take_raw(raw);
  const tiff_ifd_t& d = ifds[raw];
  internal_output_params.fuji_width = (unsigned short)d.fuji_width;
  // For a two-sample directory the filters, visible area, shutter and maximum keep the values they
  // had before.
  if (d.samples != 2) {
    corvid_identity_t& id = imgdata.identity;
    if (d.photometric == 34892) {
      id.filters = 0;
    } else if (d.photometric == 32803) {
      id.filters = d.filters;
      // A mosaic directory without its own filter pattern borrows the one from directory 0,
      // provided that one is a mosaic as well.
      if (raw != 0 && !d.filters && ifds[0].photometric == 32803 && ifds[0].filters)
        id.filters = ifds[0].filters;
      if (raw == 0) id.filters = ifds[0].filters;
    }
    imgdata.sizes.width = (unsigned short)d.visible_width;
    imgdata.sizes.height = (unsigned short)d.visible_height;
    imgdata.sizes.top_margin = (unsigned short)d.top_margin;
    imgdata.sizes.left_margin = (unsigned short)d.left_margin;
    imgdata.exposure.shutter = d.shutter;
    // A recorded white level wins; otherwise integer data uses full scale, so 14 bits gives 16383.
    // The limit of 31 bits keeps the shift defined. Floating-point data gets 1, and anything else
    // leaves the maximum alone.
    if (d.dng_levels.white[0])
      imgdata.color.maximum = (unsigned)d.dng_levels.white[0];
    else if (d.sample_format <= 2 && d.bits >= 1 && d.bits <= 31)
      imgdata.color.maximum = (1u << d.bits) - 1;
    else if (d.sample_format == 3)
      imgdata.color.maximum = 1;
  }
  imgdata.identity.raw_count = (unsigned)frames;
  return raw;
}

// Scans for the largest acceptable directory, using the raw sizes in imgdata as the running best,
// so sizes known before the call compete too. Returns the index taken last, or -1 if none beat or
// matched them as required.
int Corvid::apply_tiff_other_raw(int& max_samples) {
  unpacker_data_t& U = unpacker_data;
  corvid_image_sizes_t& S = imgdata.sizes;
  const char* make = imgdata.identity.make;
  const bool sony = starts_with_ci(make, "Sony");
  const int n = U.ifd_count < 10 ? U.ifd_count : 10;
  // Has to run before the selection, which drops directories above 32 bits. An oversized bit count
  // on a one-sample directory is replaced by the length of its white level, so 16383 gives 14.
  if (sony)
    for (int i = 0; i < n; i++)
      if (ifds[i].bits > 33 && ifds[i].samples == 1)
        ifds[i].bits = sony_bits_of_white(ifds[i].dng_levels.white[0]);
  int raw = -1;
  unsigned ns = 0;
  for (int i = 0; i < n; i++) {
    const tiff_ifd_t& d = ifds[i];
    if (!in_size_range(d.width) || !in_size_range(d.height)) continue;
    // Counted before the rejections below, so previews that can never be the raw image still set
    // the sample count that thumbnails are matched against.
    if (d.samples > max_samples) max_samples = d.samples > 3 ? 3 : d.samples;
    if (d.photometric == 2 && d.samples > 3 && d.extra_samples) continue;
    if (sony && d.photometric == 6 && d.bits == 8 && d.samples == 3 && d.compression == 7 &&
        d.new_subfile_type == 1)
      continue;
    // Three-sample data with compression 6 is passed over, except for Sony at 12 bits or more,
    // which apply_tiff_loader can hand to the YCbCr loader.
    if (d.samples == 3 && d.compression == 6 && !(sony && d.bits >= 12)) continue;
    if (d.bits > 32 || d.samples > 12) continue;
    long long size = (long long)d.width * d.height;
    long long current = (long long)S.raw_width * S.raw_height;
    // Once a depth is known, the comparison is by total bits instead of pixels: 6000 x 4000 at 14
    // bits (336,000,000) beats the same size at 8 bits (192,000,000).
    if (U.sample_bits) {
      size *= d.bits;
      current *= U.sample_bits;
    }
    if (size <= 0) continue;
    bool take = false;
    if (size > current) {
      take = true;
      ns = 1;
    } else if (size == current) {
      // ns is the number of directories seen at the current best size, so it is also the index of
      // this one among its equals. With three equal directories and shot_select 1, the first is
      // taken as larger, the second replaces it and the third is only counted.
      take = ns == imgdata.options.shot_select;
      ns++;
    }
    if (take) {
      apply_tiff_take_raw(i);
      imgdata.exposure.shutter = d.shutter;
      raw = i;
    }
  }
  // Equal-sized directories are reported as several frames only if the count was still 1; a count
  // set otherwise is respected.
  if (ns > 0 && imgdata.identity.raw_count == 1) imgdata.identity.raw_count = ns;
  return raw;
}

// Needs a valid index whose data apply_tiff_take_raw has already copied. The compression picks the
// branch, and within it the byte count is compared with the pixel count to tell storage layouts
// apart. Some branches leave load_raw null or clear raw_count.
void Corvid::apply_tiff_loader(int raw) {
  unpacker_data_t& U = unpacker_data;
  corvid_identity_t& id = imgdata.identity;
  const tiff_ifd_t& d = ifds[raw];
  const char* make = id.make;
  const char* model = id.model;
  const bool dng = id.dng_version != 0;
  const bool sony4 = starts_with_ci(make, "Sony");
  const long long area = (long long)imgdata.sizes.raw_width * imgdata.sizes.raw_height;
  const long long bytes = d.bytes;
  const bool olympus = starts_with_ci(make, "OLYMPUS") || starts_with_ci(make, "OM Digi") ||
                       (starts_with_ci(make, "CLAUSS") && starts_with_ci(model, "piX 5oo"));
  int comp = U.compression;
  // Uncompressed, packed and deflated data share the branch by bits.
  auto by_bits = [&]() {
    // Reads sample_bits when called, so a branch that corrects the depth has to do so first.
    // Depths not listed leave load_raw unchanged.
    switch (U.sample_bits) {
      case 8: load_raw = &Corvid::eight_bit_load_raw; break;
      case 12:
        if (d.photometric == 2) U.load_flags = 6;
        // Two bytes per pixel in the file shows that the 12-bit samples are not packed.
        if (starts_with_ci(make, "NIKON") && starts_with_ci(model, "COOLPIX A1000") &&
            area * 2 == U.data_size)
          load_raw = &Corvid::unpacked_load_raw;
        else
          load_raw = &Corvid::packed_load_raw;
        break;
      // Drops any flags the calling branch set, then shares the 16-bit choice, which keeps them.
      case 14: U.load_flags = 0; [[fallthrough]];
      case 16:
        load_raw = &Corvid::unpacked_load_raw;
        if (olympus && area < 7 * bytes)
          load_raw = imgdata.makernotes.olympus.valid_bits == 14 ? &Corvid::olympus14_load_raw
                                                                 : &Corvid::olympus_load_raw;
        break;
      default: break;
    }
  };
  switch (comp) {
    case 0:
    case 1:
      // Exactly two bytes per pixel decides the layout whatever depth the directory states. The
      // next test is the same idea for four samples: eight bytes per pixel.
      if (!dng && sony4 && area * 2 == bytes) {
        U.sample_bits = 14;
        load_raw = &Corvid::unpacked_load_raw;
      } else if (!dng && sony4 && d.samples == 4 && area * 8 == bytes) {
        U.raw_samples = 4;
        U.sample_bits = 14;
        load_raw = &Corvid::sony_arq_load_raw;
        id.filters = 0;
        strcpy(id.color_desc, "RGBG");
      } else if (dng && U.raw_sample_format == 3 &&
                 (U.sample_bits == 16 || U.sample_bits == 24 || U.sample_bits == 32)) {
        load_raw = &Corvid::uncompressed_fp_dng_load_raw;
      } else if (starts_with_ci(make, "Nikon") &&
                 (starts_with(id.software, "Nikon Scan") || U.nikon_transfer == 2 ||
                  strcasestr(id.model, "COOLSCAN"))) {
        load_raw = &Corvid::nikon_coolscan_load_raw;
        internal_output_params.raw_color = 1;
        id.colors = U.raw_samples == 3 ? 3 : 1;
        id.filters = 0;
      } else {
        if (olympus && bytes * 2 == area * 3) U.load_flags = 24;
        // 1.6 bytes per pixel means ten pixels in 16 bytes: 4000 x 3000 takes 19,200,000. The
        // depth is set to 12 before by_bits so that its packed branch is reached.
        if (!dng && bytes * 5 == area * 8) {
          U.load_flags = 81;
          U.sample_bits = 12;
        }
        by_bits();
      }
      break;
    case 32770:
    case 32773: by_bits(); break;
    case 32769:
      // The increment comes before by_bits, which may replace it: 14-bit data resets the flags to
      // 0 and 12-bit data with photometric 2 sets them to 6.
      U.load_flags++;
      by_bits();
      break;
    case 6:
    case 7:
    case 99:
      if (dng) {
        load_raw = &Corvid::lossless_jpeg_load_raw;
      } else if (!strcasecmp(make, "SONY")) {
        if (comp == 7) {
          const bool ljpeg_models = !strcasecmp(model, "ILCE-1") ||
                                    starts_with_ci(model, "ILCE-7") || starts_with_ci(model, "ILCE-9");
          load_raw = ljpeg_models && U.sample_bits == 14 && U.raw_samples == 1
                         ? &Corvid::sony_ljpeg_load_raw
                         : &Corvid::lossless_jpeg_load_raw;
        } else if (d.photometric == 6 && U.sample_bits > 11 && U.raw_samples == 3) {
          load_raw = &Corvid::sony_ycbcr_load_raw;
          id.colors = 3;
          id.filters = 0;
        } else {
          load_raw = &Corvid::sony_ljpeg_load_raw;
        }
      } else {
        load_raw = &Corvid::lossless_jpeg_load_raw;
      }
      break;
    case 8:
    case 32867:
    // No loader is set for these, but raw_count stays, unlike in the default case, which marks the
    // file as not raw.
    case 34892: break;
    case 9:
    case 52546:
      if (!dng) id.raw_count = 0;
      break;
    case 262: load_raw = &Corvid::kodak_262_load_raw; break;
    case 32767:
      // The tests run from one byte per pixel to two, then to an exact fit of the stated depth.
      // Only data matching none of them goes to the ARW loader.
      if (!dng && bytes == area) {
        U.sample_bits = 14;
        load_raw = &Corvid::sony_arw2_load_raw;
      } else if (!dng && sony4 && bytes == area * 2) {
        U.sample_bits = 14;
        load_raw = &Corvid::unpacked_load_raw;
      } else if (bytes * 8 == area * U.sample_bits) {
        U.load_flags = 80;
        by_bits();
      } else {
        // From here on raw_height is 8 rows more than the directory states; area was computed
        // earlier and does not include them.
        imgdata.sizes.raw_height += 8;
        load_raw = &Corvid::sony_arw_load_raw;
      }
      break;
    case 34713: apply_tiff_nikon_loader(d); break;
    case 65000:
      if (d.photometric == 32803) load_raw = &Corvid::kodak_65000_load_raw;
      if (d.photometric == 6) {
        load_raw = &Corvid::kodak_ycbcr_load_raw;
        id.filters = 0;
      }
      if (d.photometric == 2) {
        load_raw = &Corvid::kodak_rgb_load_raw;
        id.filters = 0;
      }
      break;
    case 65535: load_raw = &Corvid::pentax_load_raw; break;
    default: id.raw_count = 0; break;
  }
}

// Nikon compressed, packed, YUV and striped data (compression 34713).
void Corvid::apply_tiff_nikon_loader(const tiff_ifd_t& d) {
  unpacker_data_t& U = unpacker_data;
  corvid_identity_t& id = imgdata.identity;
  const long long rw = imgdata.sizes.raw_width, rh = imgdata.sizes.raw_height;
  const long long area = rw * rh;
  const long long bytes = d.bytes;
  // Bytes of a packed 12-bit row rounded up to a multiple of 16: a width of 6010 needs 9015 bytes
  // and becomes 9024.
  const long long padded_row = ((rw * 3 / 2) + 15) / 16 * 16;
  // Layouts with a fixed size are recognised by an exact byte count. This one gives every started
  // group of ten pixels 16 bytes, so a 4288-pixel row takes 6864.
  if ((rw + 9) / 10 * 16 * rh == bytes) {
    load_raw = &Corvid::packed_load_raw;
    U.load_flags = 1;
  } else if (bytes * 2 == area * 3) {
    load_raw = &Corvid::packed_load_raw;
    if (id.model[0] == 'N') U.load_flags = 80;
  } else if (bytes == area * 3) {
    load_raw = &Corvid::nikon_yuv_load_raw;
    gamma_curve(1 / 2.4, 12.92, 1, 4095);
    memset(imgdata.color.black_table, 0, sizeof imgdata.color.black_table);
    id.filters = 0;
  } else if (bytes == area * 2) {
    load_raw = &Corvid::unpacked_load_raw;
    U.load_flags = 4;
    // 0x4D4D is the TIFF mark for big-endian data and overrides the byte order in use so far.
    U.byte_order = 0x4D4D;
  } else if (d.rows_per_strip && d.strip_offsets_count &&
             d.strip_offsets_count == d.strip_byte_counts_count && d.strip_byte_counts) {
    // Strips are regular if each holds exactly its rows in packed 12-bit form: 8256 pixels by 16
    // rows is 198,144 bytes. The last strip is not checked, since it may hold fewer rows.
    bool regular = true;
    for (int i = 0; i + 1 < d.strip_offsets_count; i++)
      regular = regular && d.strip_byte_counts[i] == rw * d.rows_per_strip * 3 / 2;
    load_raw = d.strip_offsets_count == 1 || regular ? &Corvid::nikon_load_striped_packed_raw
                                                     : &Corvid::nikon_load_raw;
  } else if (bytes == padded_row * rh) {
    load_raw = &Corvid::nikon_load_padded_packed_raw;
    // Here load_flags carries the padded row length in bytes to the loader.
    U.load_flags = (unsigned)padded_row;
  } else if ((starts_with(id.model, "NIKON Z 9") || starts_with(id.model, "NIKON Z 8") ||
              !strcmp(id.model, "NIKON Z f")) &&
             U.data_offset) {
    Corvid_abstract_datastream* in = internal_data.input;
    // The stream position is saved and restored around the peek at the data. The zeroed buffer
    // makes a short read compare as no match instead of against leftover memory.
    const long long pos = in->tell();
    char mark[16] = {};
    in->seek(U.data_offset + 6, SEEK_SET);
    in->read(mark, 1, 16);
    in->seek(pos, SEEK_SET);
    load_raw = !memcmp(mark, "CONTACT_INTOPIX", 15) ? &Corvid::nikon_he_load_raw
                                                     : &Corvid::nikon_load_raw;
  } else {
    load_raw = &Corvid::nikon_load_raw;
  }
}

// Can only withdraw the raw status, by clearing raw_count; it never grants it. With raw at -1 the
// byte count is 0, which rules out the three-sample test, while the 8-bit test still applies.
void Corvid::apply_tiff_raw_test(int raw) {
  unpacker_data_t& U = unpacker_data;
  corvid_identity_t& id = imgdata.identity;
  const char* make = id.make;
  const long long bytes = raw >= 0 ? ifds[raw].bytes : 0;
  const int photometric = raw >= 0 ? ifds[raw].photometric : 0;
  const int comp = U.compression;
  // Three-sample data this deep is accepted as raw: 14 bits in general, and also 12 bits or more
  // from Sony for compression 6 with photometric 6.
  bool deep_enough;
  if (comp == 6 && photometric == 6)
    deep_enough = U.sample_bits >= 12 && (U.sample_bits == 14 || starts_with_ci(make, "Sony"));
  else
    deep_enough = U.sample_bits == 14;
  const bool three_samples = U.raw_samples == 3 && bytes != 0 &&
                             !(U.sample_bits == 16 && starts_with(make, "Leaf")) && !deep_enough &&
                             (comp < 32768 || comp > 32783);
  const bool eight_bits = !three_samples && U.sample_bits == 8 && !starts_with(make, "Phase") &&
                          !starts_with(make, "Leaf") && !strcasestr(id.make, "Kodak") &&
                          !strcasestr(imgdata.color.model_extra, "DEBUG RAW");
  const bool scanner = strcasestr(id.model, "COOLSCAN") || starts_with(id.software, "Nikon Scan") ||
                       U.nikon_transfer == 2;
  // Scanner files are exempt from both tests, because the Coolscan loader reads 8-bit and
  // three-sample data. The extra-samples test below has no such exemption.
  if ((three_samples || eight_bits) && !scanner) id.raw_count = 0;
  if (id.raw_count && raw >= 0 && ifds[raw].photometric == 2 && ifds[raw].extra_samples > 0 &&
      ifds[raw].samples >= 4)
    id.raw_count = 0;
}

// Serves both the list entries and the chosen thumbnail, so their format codes agree. For
// compression 1 the depth is tested first, so 8 bits or fewer gives 7 whatever the make.
int Corvid::tiff_thumb_format(const tiff_ifd_t& d) {
  switch (d.compression) {
    case 0: return 5;
    case 1:
      if (d.bits <= 8) return 7;
      if (starts_with(imgdata.identity.make, "Imacon")) return 8;
      if (imgdata.identity.dng_version && d.photometric == 6 && d.bits == 12) return 10;
      return 1;
    case 52546: return 11;
    case 65000: return d.photometric == 6 ? 2 : 3;
    default: return 4;
  }
}

// One pass does two jobs: it keeps the best-scoring directory in the thumb fields of unpacker_data
// and appends each acceptable one to the thumbnail list, best or not. A raw of -1 excludes no
// directory.
void Corvid::apply_tiff_thumbnails(int raw, int max_samples) {
  unpacker_data_t& U = unpacker_data;
  const unsigned opt = imgdata.options.options;
  const char* make = imgdata.identity.make;
  long long limit = 0;  // 0: no limit
  // The file size becomes a limit for all files with one option bit, or only for Ricoh files and
  // Samsung DNGs with the other.
  if (opt & 0x80000)
    limit = internal_data.input->size();
  else if ((opt & 0x40000) &&
           (starts_with_ci(make, "Ricoh") ||
            (imgdata.identity.dng_version && starts_with_ci(make, "Samsung"))))
    limit = internal_data.input->size();
  corvid_thumbnail_list_t& list = imgdata.thumbnail_list;
  const int n = U.ifd_count < 10 ? U.ifd_count : 10;
  int chosen = -1;
  for (int i = 0; i < n; i++) {
    if (i == raw) continue;
    const tiff_ifd_t& d = ifds[i];
    if (d.samples != max_samples && !(d.samples == 1 && d.compression == 7)) continue;
    if (d.bits < 1 || d.bits > 32) continue;
    if (d.photometric == 32803 || d.photometric == 34892) continue;
    if (d.compression == 34892 || (d.compression == 52546 && !(opt & 0x1000000))) continue;
    if (d.width > 65535 || d.height > 65535) continue;
    if (limit) {
      bool outside = false;
      if (d.strip_offsets && d.strip_byte_counts) {
        // The two strip arrays may differ in length, so only the pairs present in both are
        // checked.
        const int k = d.strip_offsets_count < d.strip_byte_counts_count ? d.strip_offsets_count
                                                                       : d.strip_byte_counts_count;
        for (int s = 0; s < k; s++)
          outside = outside || d.strip_offsets[s] + d.strip_byte_counts[s] > limit;
      } else if (d.bytes > 0 && d.bytes + d.offset > limit) {
        outside = true;
      }
      if (outside) continue;
    }
    const long long b = U.thumb_misc;
    // Favours many pixels at low depth. 1620 x 1080 scores 26916 at 8 bits but 6807 at 16. The 1
    // added keeps the divisor above zero even when thumb_misc is 0.
    const long long score = (long long)d.width * d.height / ((long long)d.bits * d.bits + 1);
    const long long current = (long long)U.thumb_width * U.thumb_height / (b * b + 1);
    if (score > current) {
      U.thumb_width = (unsigned short)d.width;
      U.thumb_height = (unsigned short)d.height;
      U.thumb_offset = d.offset;
      U.thumb_length = (unsigned)d.bytes;
      U.thumb_misc = (unsigned)d.bits;
      chosen = i;
    }
    bool known = false;
    // Entries are unique by offset, including those already in the list, and the list stops at 8.
    for (int k = 0; k < list.count; k++) known = known || list.items[k].offset == d.offset;
    if (list.count < 8 && d.bytes >= 1 && !known) {
      corvid_thumbnail_item_t& item = list.items[list.count++];
      item.internal_format = tiff_thumb_format(d);
      item.width = (unsigned short)d.width;
      item.height = (unsigned short)d.height;
      item.flip = (unsigned short)d.flip;
      item.length = (unsigned)d.bytes;
      // Depth and sample count share one value: 8 bits with 3 samples is 8 | 96 = 104.
      item.misc = (unsigned)(d.bits | d.samples << 5);
      item.offset = d.offset;
    }
  }
  if (chosen >= 0) {
    // The sample count is added only after the loop, because the score reads thumb_misc as a plain
    // bit depth. If no directory won, the format set earlier stays.
    U.thumb_misc |= (unsigned)ifds[chosen].samples << 5;
    U.thumb_format = tiff_thumb_format(ifds[chosen]);
  }
}
