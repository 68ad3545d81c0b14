// The DNG bridge: which opened DNGs go to the caller's DNG host, and how the
// host's decoded image is taken over into the raw buffers. Nothing thrown
// by the host leaves these operations, except a stop asked by the host's
// abort sniffer: that ends the unpack as cancelled.
#include <algorithm>
#include <cstring>
#include <memory>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tracked_block.h"
#include "rawlib/core/dng_host.h"

using namespace corvid_dng;

namespace {

// The host's reading of a DNG: directories, then the negative. Null when the
// file is not a valid DNG for the host.
std::unique_ptr<dng_negative> parse_with_host(dng_host& host, dng_stream& stream, dng_info& info) {
  // The order matters: the negative is created first but parses last, once info is filled and
  // judged valid. On an invalid DNG the unique_ptr frees the negative as the function returns
  // null.
  std::unique_ptr<dng_negative> negative = host.Make_dng_negative();
  host.ParseInfo(info, stream);
  host.PostParseInfo(info);
  if (!info.IsValidDNG()) return nullptr;
  negative->Parse(stream, info);
  negative->PostParse(stream, info);
  return negative;
}

// Bits OR-ed into process_warnings. The two STAGE bits don't mark failure: they record that the
// image came from stage 2 or went on to stage 3.
enum : unsigned {
  WARN_DNG_SDK_FAILED = 0x04000000,
  WARN_DNG_LOSSY_TEST_FAILED = 0x08000000,
  WARN_DNG_STAGE2 = 0x00080000,
  WARN_DNG_STAGE3 = 0x00100000,
};
// Bits tested in imgdata.options.options. The plain OPCODE2 and STAGE3 bits force their step,
// while the IF_PRESENT ones take effect when the directory carries an opcode list.
enum : unsigned {
  OPT_FLOAT_TO_INT = 0x2,
  OPT_ZERO_COPY = 0x80,
  OPT_RAW_IN_PREVIEW = 0x400,
  OPT_OPCODE2 = 0x1000,
  OPT_STAGE3 = 0x2000,
  OPT_OTHER_SIZE = 0x4000,
  OPT_OPCODE2_IF_PRESENT = 0x100000,
  OPT_STAGE3_IF_PRESENT = 0x200000,
  OPT_OPCODES_FOR_LOSSY = 0x8000000,
};

// The library's input stream as the host reads it; restores the stream's
// buffering and position when it goes.
class corvid_dng_stream : public dng_stream {
 public:
  // The position and buffering state are saved before buffering is switched off, so the destructor
  // can put both back. A null input is accepted and acts as an empty stream of length 0.
  explicit corvid_dng_stream(Corvid_abstract_datastream* in)
      : in_(in), pos_(in ? in->tell() : 0), buffered_(in && in->is_buffered()) {
    if (in_) in_->buffering_off();
  }
  // Runs on every way out of the caller's try block, exceptions included. Buffering comes back
  // before the seek, so the old position is restored in the mode the library was using.
  ~corvid_dng_stream() override {
    if (!in_) return;
    if (buffered_) in_->buffering_on();
    in_->seek(pos_, SEEK_SET);
  }
  uint64_t DoGetLength() override { return in_ ? (uint64_t)in_->size() : 0; }
  // Seeks on each call, so a read doesn't depend on where the last one ended. A short read returns
  // the smaller count, and a negative result from the input becomes 0.
  uint32_t DoRead(void* data, uint32_t count, uint64_t offset) override {
    if (!in_) return 0;
    in_->seek((long long)offset, SEEK_SET);
    return (uint32_t)std::max(in_->read(data, 1, count), 0);
  }

 private:
  Corvid_abstract_datastream* in_;
  long long pos_;
  bool buffered_;
};

// Compares the library's data offset with the place of the offsets table, or with the first offset
// itself when there is exactly one or more than 32. With 4 tiles, the first at 5000, a wanted 5000
// matches only if offsets_position is 5000.
bool ifd_matches(const dng_ifd& d, uint64_t want) {
  if (d.offsets_position == want) return true;
  if (d.tile_offsets.size() == 1 && d.tile_offsets[0] == want) return true;
  return d.tile_offsets.size() > 32 && d.tile_offsets[0] == want;
}

// The raw directory in the host's parse: main list (with its index), then
// the chained list, then the sub-directory lists (index -1).
const dng_ifd* find_raw_ifd(const dng_info& info, uint64_t want, int* index) {
  *index = -1;
  // The index matters as much as the pointer: choose_dng_image builds stage images only for k >=
  // 0, so a directory found in the chained or sub lists, with -1, is read directly. The pointer
  // refers into info, which must outlive it.
  for (size_t i = 0; i < info.main.size(); i++)
    if (ifd_matches(info.main[i], want)) {
      *index = (int)i;
      return &info.main[i];
    }
  for (const dng_ifd& d : info.chained)
    if (ifd_matches(d, want)) return &d;
  for (const auto& list : info.sub)
    for (const dng_ifd& d : list)
      if (ifd_matches(d, want)) return &d;
  return nullptr;
}

}  // namespace

// Kept as an untyped pointer and cast straight back to dng_host* on use, so a pointer to a derived
// host must be converted to dng_host* before it is passed. release_dng_objects leaves it alone, so
// ownership stays with the caller.
void Corvid::set_dng_host(void* host) { dnghost = host; }

// The tests run in order and the first that decides wins. The early ones ignore dng_sdk_flags;
// after them each flag bit admits one kind of file. Bit 0x10 is the broadest and comes last, so
// two-sample files and those with fuji_width set are refused before it. With flags 0x10, a
// one-sample file without fuji_width that passed the early tests is accepted.
bool Corvid::valid_for_dngsdk() {
  const corvid_identity_t& I = imgdata.identity;
  const unpacker_data_t& U = unpacker_data;
  if (!I.dng_version) return false;
  if (U.compression == 52546) return true;
  if (internal_data.input && internal_data.input->size() > 2147483647LL) return true;
  // For this make with compression 7, more than 8 bits is refused outright, while 8 bits or fewer
  // skips the next two tests and is left to the flags.
  const bool blackmagic = !strcasecmp(I.make, "Blackmagic");
  if (blackmagic && U.compression == 7 && U.sample_bits > 8) return false;
  if (!(blackmagic && U.compression == 7)) {
    if (U.compression == 9) return true;
    if (U.compression == 34892 && U.sample_bits == 8 &&
        (U.raw_samples == 1 || U.raw_samples == 3 || U.raw_samples == 4) &&
        loader_id() == corvid_loader_id::lossy_dng)
      return lossy_dng_for_host();
  }
  const unsigned use = imgdata.options.dng_sdk_flags;
  if (!use || loader_id() == corvid_loader_id::lossy_dng) return false;
  if (U.raw_sample_format == 3 && (use & 1)) return true;
  if (!I.filters && (use & 2)) return true;
  if (U.sample_bits == 8 && (use & 0x20)) return true;
  if (U.compression == 8 && (use & 4)) return true;
  if (U.raw_samples == 2) return false;
  if (I.filters == 9 && (use & 8)) return true;
  if (internal_output_params.fuji_width) return false;
  return (use & 0x10) != 0;
}

// A trial parse that reads no image: it accepts the file when the host finds the same raw
// directory at the same size. Failures set a warning and return false, whereas a missing host or a
// directory mismatch returns false without one.
bool Corvid::lossy_dng_for_host() {
  dng_host* host = static_cast<dng_host*>(dnghost);
  if (!host) return false;
  try {
    corvid_dng_stream stream(internal_data.input);
    dng_info info;
    std::unique_ptr<dng_negative> negative = parse_with_host(*host, stream, info);
    if (!negative) {
      imgdata.process_warnings |= WARN_DNG_LOSSY_TEST_FAILED;
      return false;
    }
    int k;
    const dng_ifd* ifd = find_raw_ifd(info, (uint64_t)unpacker_data.data_offset, &k);
    if (!ifd || ifd->width != imgdata.sizes.raw_width || ifd->length != imgdata.sizes.raw_height)
      return false;
    // The directory must be the host's own main image, or, with OPT_RAW_IN_PREVIEW, any entry of
    // the main list. One from the chained or sub lists has k of -1 and fails that second test.
    return k == info.main_index ||
           ((imgdata.options.options & OPT_RAW_IN_PREVIEW) && k != -1);
  } catch (...) {
    imgdata.process_warnings |= WARN_DNG_LOSSY_TEST_FAILED;
    return false;
  }
}

// Parses, finds the raw directory, lets the host decode it and hands the result to take_dng_image.
// The result is 0 on success, -1 for no host or a failed decode, and CORVID_DATA_ERROR for a file
// or size that doesn't fit.
int Corvid::try_dngsdk() {
  dng_host* host = static_cast<dng_host*>(dnghost);
  if (!host) return -1;
  try {
    corvid_dng_stream stream(internal_data.input);
    dng_info info;
    std::unique_ptr<dng_negative> negative = parse_with_host(*host, stream, info);
    if (!negative) return CORVID_DATA_ERROR;
    int k;
    const dng_ifd* ifd = find_raw_ifd(info, (uint64_t)unpacker_data.data_offset, &k);
    corvid_image_sizes_t& S = imgdata.sizes;
    if (!ifd || ifd->width != S.raw_width || ifd->length != S.raw_height) {
      imgdata.process_warnings |= WARN_DNG_SDK_FAILED;
      return CORVID_DATA_ERROR;
    }
    std::unique_ptr<dng_image> direct(new dng_image());
    // The result is either &direct or an image inside the negative, so the negative must stay
    // alive until take_dng_image has finished. Comparing the pointers tells the two cases apart.
    dng_image* image = choose_dng_image(*host, *negative, info, *ifd, k, stream, *direct);
    bool kept = false;
    const int ret = take_dng_image(image, image == direct.get(), &kept);
    if (kept) {
      // The raw buffers point into the host's image: keep it and its
      // negative until recycle.
      dngnegative = negative.release();
      dngimage = direct.release();
    }
    return ret;
  } catch (const dng_exception& e) {
    // An exception leaving this handler isn't caught by the catch (...) beside it, so a
    // cancellation reaches the caller instead of turning into -1.
    if (e.ErrorCode() == dng_error_user_canceled)
      corvid_fail(CORVID_EXC_CANCELLED, -1, "cancelled by the progress callback");
    imgdata.process_warnings |= WARN_DNG_SDK_FAILED;
    return -1;
  } catch (...) {
    imgdata.process_warnings |= WARN_DNG_SDK_FAILED;
    return -1;
  }
}

dng_image* Corvid::choose_dng_image(dng_host& host, dng_negative& negative, dng_info& info,
                                    const dng_ifd& ifd, int k, dng_stream& stream,
                                    dng_image& direct) {
  const unsigned opt = imgdata.options.options;
  const bool lossy = ifd.compression == 34892 || ifd.compression == 52546;
  const bool lists = ifd.opcode_list2 || ifd.opcode_list3;
  const bool vc5 = unpacker_data.compression == 9;
  // Stage images need an entry of the main list and a reason: 8-bit three-sample lossy data from
  // the lossy loader, a forcing option, or an opcode list that an option asks to honour.
  // OPT_STAGE3_IF_PRESENT on a directory with no lists still gives a direct read.
  const bool stage =
      !vc5 && k >= 0 &&
      ((ifd.compression == 34892 && ifd.bits_per_sample == 8 && ifd.samples_per_pixel == 3 &&
        loader_id() == corvid_loader_id::lossy_dng) ||
       (opt & (OPT_OPCODE2 | OPT_STAGE3)) ||
       ((opt & (OPT_OPCODE2_IF_PRESENT | OPT_STAGE3_IF_PRESENT)) && lists) ||
       ((opt & OPT_OPCODES_FOR_LOSSY) && lists && lossy));
  // This member outlives the call, so it is cleared here lest take_dng_image act on the previous
  // file's value.
  dng_levels_applied = false;
  if (!stage) {
    direct.width = ifd.width;
    direct.height = ifd.length;
    direct.planes = ifd.samples_per_pixel;
    direct.pixel_type = ifd.pixel_type;
    if (vc5)
      host.GprReadImage(ifd, stream, direct);
    else
      host.ReadImage(ifd, stream, direct);
    return &direct;
  }
  // The negative reads its stage 1 image from info, so the directory found by offset is made the
  // main one first.
  info.main_index = k;
  negative.ReadStage1Image(stream, info);
  // Such a directory stops at stage 1 with opcode lists applied in place. Levels count as applied
  // only if list 2 ran; otherwise the black and maximum values stay in force.
  if (ifd.new_subfile_type == 1) {
    dng_image* img = negative.Stage1Image();
    host.ApplyOpcodeList(1, negative, *img);
    if ((opt & OPT_OPCODE2) || ((opt & OPT_OPCODE2_IF_PRESENT) && ifd.opcode_list2) ||
        ((opt & OPT_OPCODES_FOR_LOSSY) && ifd.opcode_list2 && lossy)) {
      host.ApplyOpcodeList(2, negative, *img);
      dng_levels_applied = true;
    }
    return img;
  }
  negative.BuildStage2Image();
  imgdata.process_warnings |= WARN_DNG_STAGE2;
  dng_levels_applied = true;
  // With OPT_OPCODES_FOR_LOSSY on lossy data, list 3 leads to stage 3, but list 2 alone ends at
  // stage 2.
  if ((opt & OPT_STAGE3) || ((opt & OPT_STAGE3_IF_PRESENT) && ifd.opcode_list3) ||
      ((opt & OPT_OPCODES_FOR_LOSSY) && ifd.opcode_list3 && lossy)) {
    negative.BuildStage3Image(-1);
    imgdata.process_warnings |= WARN_DNG_STAGE3;
    return negative.Stage3Image();
  }
  return negative.Stage2Image();
}

// Counts the pixel memory held by a kept image, by capacity rather than size; it is 0 when the raw
// data was copied.
size_t Corvid::dng_image_bytes() const {
  return dngimage ? static_cast<const dng_image*>(dngimage)->pixels.capacity() : 0;
}

// Raw buffers used in place point into this image and dangle after the call. Clearing both
// pointers makes a second call harmless, since deleting null does nothing.
void Corvid::release_dng_objects() {
  delete static_cast<dng_image*>(dngimage);
  delete static_cast<dng_negative*>(dngnegative);
  dngimage = dngnegative = nullptr;
}

int Corvid::take_dng_image(dng_image* image, bool direct, bool* kept) {
  corvid_image_sizes_t& S = imgdata.sizes;
  if (!image || !image->width || !image->height || !image->planes) {
    imgdata.process_warnings |= WARN_DNG_SDK_FAILED;
    return -1;
  }
  // Another size is accepted only by option and up to 65535, the most the unsigned short fields
  // hold. The margins belonged to the old size, so they are zeroed.
  if (image->width != S.raw_width || image->height != S.raw_height) {
    if (!(imgdata.options.options & OPT_OTHER_SIZE) || image->width > 65535 ||
        image->height > 65535) {
      imgdata.process_warnings |= WARN_DNG_SDK_FAILED;
      return CORVID_DATA_ERROR;
    }
    S.width = S.raw_width = (unsigned short)image->width;
    S.height = S.raw_height = (unsigned short)image->height;
    S.top_margin = S.left_margin = 0;
  }
  corvid_colordata_t& C = imgdata.color;
  // The host has already mapped black and white, so the levels are reset to the full 16-bit range;
  // keeping the old black would subtract it twice. Several planes mean no mosaic is left, hence
  // filters 0.
  if (dng_levels_applied) {
    if (image->planes > 1) {
      imgdata.identity.filters = 0;
      imgdata.identity.colors = image->planes;
    }
    memset(C.linear_maximum, 0, sizeof C.linear_maximum);
    memset(C.black_table, 0, sizeof C.black_table);
    C.black = 0;
    C.maximum = 0xFFFF;
  }
  // Bytes are widened to 16 bits on output: 100 x 10 pixels with 3 planes give n = 3000, needing
  // 3000 bytes in and 6000 out. The size check keeps the loops and memcpy below inside the pixel
  // buffer.
  const size_t n = (size_t)image->width * image->height * image->planes;
  const unsigned value_bytes = image->pixel_type == ttFloat ? 4 : 2;
  const size_t in_bytes = image->pixel_type == ttByte ? 1 : value_bytes;
  if ((image->pixel_type != ttByte && image->pixel_type != ttShort &&
       image->pixel_type != ttFloat) ||
      image->pixels.size() < n * in_bytes) {
    imgdata.process_warnings |= WARN_DNG_SDK_FAILED;
    return -1;
  }
  const bool curve = !is_curve_linear();
  // Only a direct read that needs no conversion can be used in place.
  const bool zero_copy = direct && !dng_levels_applied &&
                         (imgdata.options.options & OPT_ZERO_COPY) &&
                         image->pixel_type != ttByte && !(image->pixel_type == ttShort && curve);
  corvid_block<unsigned char> owned;
  if (!zero_copy) owned = corvid_block<unsigned char>(*this, n * value_bytes, corvid_uncleared);
  // In place, the memory stays the image's own; otherwise owned holds it and frees it on any exit
  // before release().
  void* buffer = zero_copy ? image->pixels.data() : owned.get();
  if (!buffer) corvid_fail(CORVID_EXC_OUT_OF_MEMORY, -1, "DNG: no memory for %zu values", (size_t)n);
  if (zero_copy) {
  } else if (image->pixel_type == ttByte) {
    unsigned short* out = static_cast<unsigned short*>(buffer);
    // A byte can index only the first 256 curve entries.
    for (size_t i = 0; i < n; i++) out[i] = curve ? C.curve[image->pixels[i]] : image->pixels[i];
  } else if (image->pixel_type == ttShort && direct && curve) {
    unsigned short* out = static_cast<unsigned short*>(buffer);
    const unsigned short* in = reinterpret_cast<const unsigned short*>(image->pixels.data());
    for (size_t i = 0; i < n; i++) out[i] = C.curve[in[i]];
  } else {
    // Floats and 16-bit stage images come here unchanged, even when a curve is set.
    memcpy(buffer, image->pixels.data(), n * value_bytes);
  }
  // Bytes per row: 4000 columns of 3 planes at 2 bytes give 24000.
  S.raw_pitch = image->planes * S.raw_width * value_bytes;
  corvid_raw_buffers_t& R = imgdata.raw;
  const unsigned p = image->planes;
  // Only 1, 3 or 4 planes have a matching typed pointer. With 2 planes nothing is attached, owned
  // frees any copy, and the call ends with the failure warning.
  const bool attach = p == 1 || p == 3 || p == 4;
  if (zero_copy && attach) *kept = true;
  // raw_alloc takes ownership, and the typed pointer set below aliases it. An image used in place
  // leaves it unset, because that memory must be freed by the image.
  if (attach && !zero_copy) R.raw_alloc = owned.release();
  if (value_bytes == 2 && attach) {
    if (p == 1) R.raw_image = static_cast<unsigned short*>(buffer);
    if (p == 3) R.color3_image = static_cast<unsigned short(*)[3]>(buffer);
    if (p == 4) R.color4_image = static_cast<unsigned short(*)[4]>(buffer);
  } else if (value_bytes == 4 && attach) {
    if (p == 1) R.float_image = static_cast<float*>(buffer);
    if (p == 3) R.float3_image = static_cast<float(*)[3]>(buffer);
    if (p == 4) R.float4_image = static_cast<float(*)[4]>(buffer);
    if (imgdata.options.options & OPT_FLOAT_TO_INT) convertFloatToInt(4096, 32767, 16383);
  }
  if (R.raw_alloc || *kept) return 0;
  imgdata.process_warnings |= WARN_DNG_SDK_FAILED;
  return -1;
}
