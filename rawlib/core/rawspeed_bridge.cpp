// The library's side of the rawspeed bridges: the whole file handed to one
// of the two rawspeed generations, and the decoded image taken over as the
// raw buffers. rawspeed is not packaged for this platform: the bridges are
// built only from a rawspeed source (KMO_WITH_RAWSPEED), and without it
// every entry answers "not available", so that unpack goes on to the
// library's own loaders.
//
// Warning bits the bridges leave in process_warnings: the old generation
// 0x1000 (failed), 0x2000 (camera not supported) and 0x4000 (processed); the
// current generation 0x2000 (a non-zero status), 0x1000000 (status 5, camera
// not supported), 0x200000 (an exception or a size mismatch) and 0x800000
// (it produced the raw data).
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tracked_block.h"
#ifdef KMO_WITH_RAWSPEED
#include "rawlib/rawspeed/rawspeed_bridges.h"
#endif

namespace {
constexpr unsigned kOldFailed = 0x1000;
constexpr unsigned kOldNotSupported = 0x2000;
constexpr unsigned kOldProcessed = 0x4000;
constexpr unsigned kCurrentStatus = 0x2000;
constexpr unsigned kCurrentNotSupported = 0x1000000;
constexpr unsigned kCurrentException = 0x200000;
constexpr unsigned kCurrentDecoded = 0x800000;
// The largest file either generation is handed (their buffers count bytes
// in 32-bit signed integers, with the spare bytes behind the file).
constexpr long long kOldLargestFile = 2147483615LL;
}  // namespace

void Corvid::fix_after_rawspeed() {
  if (loader_id() == corvid_loader_id::lossy_dng)
    imgdata.color.maximum = 0xFFFF;
  else if (loader_id() == corvid_loader_id::sony)
    imgdata.color.maximum = 0x3FF0;
}

// Whether the raw directory's uncompressed strips lie inside the file
// (every strip of a strip table, else the one strip); data of other kinds,
// and files without a directory of their raw data, count as inside. The old
// generation decodes an uncompressed strip cut short by the end of the file
// as if it were whole and leaves the rows it could not read as whatever its
// memory held. (Compressed strips declare byte counts of their own kind,
// and the decoders of tiles and compressed data check what they read.)
bool Corvid::raw_strips_inside_file() {
  const int k = find_ifd_by_offset(unpacker_data.data_offset);
  if (k < 0 || k >= 10) return true;
  const tiff_ifd_t& d = ifds[k];
  if (d.compression != 1 || (d.tile_width > 0 && d.tile_length > 0)) return true;
  const long long size = internal_data.input->size();
  if (d.strip_offsets && d.strip_byte_counts) {
    const int n = std::min(d.strip_offsets_count, d.strip_byte_counts_count);
    for (int i = 0; i < n; i++)
      if (d.strip_offsets[i] < 0 || d.strip_byte_counts[i] < 0 || d.strip_offsets[i] + d.strip_byte_counts[i] > size)
        return false;
    return true;
  }
  return d.bytes <= 0 || d.offset + d.bytes <= size;
}

#ifdef KMO_WITH_RAWSPEED

bool Corvid::rawspeed_available() {
  return true;
}

void Corvid::make_rawspeed_metadata() {
  rawspeed_camerameta = make_camera_metadata();
}

void Corvid::release_rawspeed_results() {
  clear_rawspeed_decoder(rawspeed_decoder);
  rawspeed_decoder = nullptr;
  rawspeed3_release(rawspeed3_handle);
}

void Corvid::close_rawspeed() {
  release_rawspeed_results();
  rawspeed3_close(rawspeed3_handle);
  rawspeed3_handle = nullptr;
  clear_camera_metadata(rawspeed_camerameta);
  rawspeed_camerameta = nullptr;
}

int Corvid::set_rawspeed_camerafile(char* path) {
  void* metadata = make_camera_metadata_from_file(path);
  if (!metadata) return -1;
  clear_camera_metadata(rawspeed_camerameta);
  rawspeed_camerameta = metadata;
  return 0;
}

// The whole file in a tracked block with `spare` bytes behind it, cleared;
// `read` is what the stream delivered (at most `size`).
static corvid_block<unsigned char> whole_file(Corvid& c, Corvid_abstract_datastream& input, long long size,
                                              size_t spare, size_t* read) {
  corvid_block<unsigned char> file(c, (size_t)size + spare, corvid_uncleared);
  input.seek(0, SEEK_SET);
  const int got = input.read(file.get(), 1, (size_t)size);
  *read = got > 0 ? (size_t)got : 0;
  memset(file.get() + *read, 0, (size_t)size + spare - *read);
  return file;
}

void Corvid::try_rawspeed3() {
  if (!rawspeed3_handle) rawspeed3_handle = rawspeed3_initdefault();
  if (!rawspeed3_handle) return;
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_raw_buffers_t& R = imgdata.raw;
  unsigned& warnings = imgdata.process_warnings;
  try {
    const long long size = internal_data.input->size();
    corvid_block<unsigned char> file;
    size_t got = 0;
    if (size > 0) file = whole_file(*this, *internal_data.input, size, 32, &got);
    rawspeed3_ret_t r;
    const int status = rawspeed3_decodefile(rawspeed3_handle, &r, file.get(), got,
                                            !(imgdata.options.rawspeed_flags & 0x200));
    if (status != rawspeed3_ok) {
      warnings |= kCurrentStatus;
      if (status == rawspeed3_not_supported) warnings |= kCurrentNotSupported;
      if (!(status == rawspeed3_ok_with_errors && (imgdata.options.rawspeed_flags & 0x400))) return;
    }
    // The image must be the frame identification measured, of 16-bit
    // samples the raw buffers can hold.
    if (r.width != S.raw_width || r.height != S.raw_height || !r.pixels || r.bpp != 2 * r.cpp ||
        r.pitch < (unsigned)r.width * r.bpp) {
      warnings |= kCurrentException;
      return;
    }
    auto* pixels = static_cast<unsigned short*>(const_cast<void*>(r.pixels));
    if (r.cpp == 1 && r.filters >= 2)
      R.raw_image = pixels;
    else if (r.cpp == 3)
      R.color3_image = reinterpret_cast<unsigned short(*)[3]>(pixels);
    else if (r.cpp == 4)
      R.color4_image = reinterpret_cast<unsigned short(*)[4]>(pixels);
    if (!any_raw_buffer()) return;
    warnings |= kCurrentDecoded;
    S.raw_pitch = r.pitch;
    // The library's Phase One loader gives samples four times the size of
    // rawspeed's for every format but 8.
    if (R.raw_image && loader_id() == corvid_loader_id::phase_one_c && imgdata.color.phase_one_data.format != 8) {
      const size_t row_samples = r.pitch / 2;
      for (size_t row = 0; row < r.height; row++) {
        unsigned short* line = R.raw_image + row * row_samples;
        for (size_t col = 0; col < row_samples; col++) line[col] = (unsigned short)(line[col] << 2);
      }
    }
  } catch (...) {
    R.raw_image = nullptr;
    R.color3_image = nullptr;
    R.color4_image = nullptr;
    warnings |= kCurrentException;
  }
}

int Corvid::try_rawspeed() {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_raw_buffers_t& R = imgdata.raw;
  unsigned& warnings = imgdata.process_warnings;
  const unsigned flags = imgdata.options.rawspeed_flags;
  const bool ignore_errors =
      (flags & 0x4) ||
      (I.dng_version && I.colors == 3 && !strcasecmp(I.software, "Adobe Photoshop Lightroom 6.1.1 (Windows)"));

  Corvid_abstract_datastream& input = *internal_data.input;
  const long long position = input.tell();
  corvid_block<unsigned char> file;
  auto fail = [&](unsigned bits) {
    warnings |= bits;
    file.reset();
    input.seek(position, SEEK_SET);
    return -1;
  };
  const long long size = input.size();
  if (size <= 0 || size > kOldLargestFile || !raw_strips_inside_file()) return fail(kOldFailed);
  size_t got = 0;
  try {
    file = whole_file(*this, input, size, 32, &got);
  } catch (...) {
    return fail(kOldFailed);
  }

  rawspeed_old_image_t image;
  const rawspeed_old_outcome_t outcome =
      rawspeed_old_decode(rawspeed_camerameta, file.get(), (uint32_t)got, (flags & 0x2) != 0, &image);
  switch (outcome) {
    case rawspeed_old_outcome_t::decoded:
      break;
    case rawspeed_old_outcome_t::cancelled:
      fail(0);
      corvid_fail(CORVID_EXC_CANCELLED, -1, "cancelled during the rawspeed decode");
    case rawspeed_old_outcome_t::not_supported:
      return fail(kOldNotSupported | kOldFailed);
    default:
      return fail(kOldFailed);
  }
  auto drop_decoder = [&] {
    clear_rawspeed_decoder(image.decoder);
    image.decoder = nullptr;
  };
  if (image.has_errors && !ignore_errors) {
    drop_decoder();
    return fail(kOldFailed);
  }
  // The visible frame identification measured must lie inside the image,
  // of 16-bit samples, for the raw buffers to take it.
  if (!image.pixels || !image.sixteen_bit || image.width > 65535 || image.height > 65535 ||
      (unsigned)S.left_margin + S.width > image.width || (unsigned)S.top_margin + S.height > image.height ||
      image.pitch < image.width * image.components * 2) {
    drop_decoder();
    return fail(kOldFailed);
  }
  auto* pixels = static_cast<unsigned short*>(const_cast<void*>(image.pixels));
  if (image.mosaic && image.components == 1) {
    R.raw_image = pixels;
  } else if (!image.mosaic && (image.components == 4 || image.components == 3)) {
    if (image.components == 4)
      R.color4_image = reinterpret_cast<unsigned short(*)[4]>(pixels);
    else
      R.color3_image = reinterpret_cast<unsigned short(*)[3]>(pixels);
    if (image.white_point > 0 && image.white_point <= 65535) imgdata.color.maximum = (unsigned)image.white_point;
  } else {
    drop_decoder();
    file.reset();
    warnings |= kOldProcessed;
    return -1;
  }
  rawspeed_decoder = image.decoder;
  S.raw_pitch = image.pitch;
  S.raw_width = (unsigned short)image.width;
  S.raw_height = (unsigned short)image.height;
  fix_after_rawspeed();
  file.reset();
  warnings |= kOldProcessed;
  input.seek(position, SEEK_SET);
  return 0;
}

#else  // not built with rawspeed

bool Corvid::rawspeed_available() {
  return false;
}
void Corvid::make_rawspeed_metadata() {}
void Corvid::release_rawspeed_results() {}
void Corvid::close_rawspeed() {}
int Corvid::set_rawspeed_camerafile(char*) {
  return -1;
}
void Corvid::try_rawspeed3() {}
int Corvid::try_rawspeed() {
  return -1;
}

#endif
