// Unpacking: the order checks, the decoders tried before the library's own
// loaders (the caller's DNG host, then the current and the old rawspeed
// generation), the buffers for the loaders with the raw-memory limit, the
// loader call and the finish.
#include <algorithm>
#include <climits>
#include <cstring>
#include <strings.h>

#include "rawlib/core/camera_makers.h"
#include "rawlib/core/corvid_class.h"
#include "rawlib/core/large_block.h"
#include "rawlib/core/tracked_block.h"
#include "rawlib/core/entry.h"

namespace {
inline bool ieq(const char* a, const char* b) {
  for (; *a && *b; a++, b++)
    if ((*a | 32) != (*b | 32)) return false;
  return *a == *b;
}
}  // namespace

int Corvid::unpack() {
  forget_failure();
  try {
    if (const int refused = unpack_refusal()) return refused;
    corvid_image_sizes_t& S = imgdata.sizes;
    release_unpacked_buffers();

    corvid_decoder_info_t info;
    get_decoder_info(&info);
    const unsigned short save_iheight = S.image_height, save_iwidth = S.image_width,
                         save_shrink = internal_output_params.shrink;
    auto finish = [&] { return finish_unpack(save_iheight, save_iwidth, save_shrink); };

    unpack_geometry_t g;
    g.rwidth = S.raw_width;
    g.rheight = S.raw_height;
    if (!internal_output_params.fuji_width) {
      g.rwidth = std::max<unsigned>(S.raw_width, (unsigned)S.left_margin + S.width);
      g.rheight = std::max<unsigned>(S.raw_height, (unsigned)S.top_margin + S.height);
    }
    if (g.rwidth > 65535 || g.rheight > 65535)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "raw area %ux%u above 65535", g.rwidth, g.rheight);
    g.maxw = std::max<unsigned>(S.raw_width, S.width);
    g.maxh = std::max<unsigned>(S.raw_height, S.height);

    imgdata.raw.raw_image = nullptr;
    imgdata.raw.color4_image = nullptr;
    imgdata.raw.color3_image = nullptr;
    imgdata.raw.float_image = nullptr;
    imgdata.raw.float3_image = nullptr;

    const unsigned flags = info.decoder_flags;
    if (try_delegated_decoders(flags, g)) return finish();
    // Decided before the loader runs: a loader may change the colour count.
    g.full_colour = !(imgdata.identity.filters || imgdata.identity.colors == 1);
    if (lend_input_frame(g)) {
      crop_masked_pixels();
      return finish();
    }
    const bool temp_raw = allocate_loader_buffers(flags, g);
    if (kept_raw.in_use && imgdata.raw.raw_alloc == kept_raw.block)
      run_loader_on_kept_block(kept_raw.bytes);
    else
      run_chosen_loader();
    if (temp_raw) imgdata.raw.raw_image = nullptr;
    if (!(flags & CORVID_DECODER_OWNALLOC)) adopt_full_colour_buffer(flags, g.full_colour);

    if (imgdata.raw.raw_image) crop_masked_pixels();
    return finish();
  }
  CORVID_ENTRY_CATCH
}

// Why unpack cannot run now, as its return code, or 0: not opened or already
// unpacked, no stream, a shot past the raw count or no loader. A progress
// callback that asks to stop cancels.
int Corvid::unpack_refusal() {
  const unsigned stage = imgdata.progress_flags & CORVID_PROGRESS_THUMB_MASK;
  if (stage < CORVID_PROGRESS_IDENTIFY || stage >= CORVID_PROGRESS_LOAD_RAW) return CORVID_OUT_OF_ORDER_CALL;
  if (!internal_data.input) return CORVID_INPUT_CLOSED;
  if (callbacks.progress_cb && (*callbacks.progress_cb)(callbacks.progresscb_data, CORVID_PROGRESS_LOAD_RAW, 0, 2))
    corvid_fail(CORVID_EXC_CANCELLED, -1, "cancelled by the progress callback");
  if (imgdata.options.shot_select >= imgdata.identity.raw_count) return CORVID_REQUEST_FOR_NONEXISTENT_IMAGE;
  if (!load_raw) return CORVID_UNSPECIFIED_ERROR;
  return 0;
}

// Raises CORVID_EXC_TOO_BIG when a buffer of `bytes` beside the maker's
// metadata block would pass the raw-memory limit.
void Corvid::check_raw_memory(unsigned long long bytes) const {
  const unsigned long long limit = (unsigned long long)imgdata.options.max_raw_memory_mb * 1048576ULL;
  if (bytes + unpacker_data.meta_length > limit)
    corvid_fail(CORVID_EXC_TOO_BIG, -1, "raw buffers of %llu bytes above the memory limit",
                bytes + unpacker_data.meta_length);
}

// Frees the buffers of an earlier decode and allocates the metadata block
// the loader fills.
void Corvid::release_unpacked_buffers() {
  corvid_drop(*this, imgdata.image);
  release_raw_alloc();
  const unsigned long long meta = unpacker_data.meta_length;
  if (!meta) return;
  check_raw_memory(0);
  corvid_replace(*this, internal_data.meta_data, corvid_block<char>(*this, meta, corvid_uncleared));
}

// The caller's DNG host for the DNGs it should take, then the current and
// the old rawspeed generation, each where the file and the options allow it
// and no earlier one produced data. True when one of them filled a raw
// buffer (masked borders already cropped).
bool Corvid::try_delegated_decoders(unsigned flags, const unpack_geometry_t& g) {
  const unsigned comps = (imgdata.identity.filters || imgdata.identity.colors == 1)
                             ? 1
                             : std::min(4, std::max(3, (int)imgdata.identity.colors));
  const unsigned long long maxw = g.maxw, maxh = g.maxh;

  if (imgdata.identity.dng_version && dnghost && unpacker_data.raw_samples != 2 && valid_for_dngsdk() &&
      loader_id() != corvid_loader_id::pentax_4shot) {
    check_raw_memory(comps * maxw * maxh * (unpacker_data.raw_sample_format == 3 ? 4 : 2));
    try_dngsdk();
    if (any_raw_buffer()) imgdata.process_warnings |= 0x20000;
  }
  if (imgdata.raw.raw_image) crop_masked_pixels();
  if (any_raw_buffer()) return true;

  // rawspeed starts no check of the cancel request while it decodes: a
  // request made meanwhile is taken up as soon as it returns.
  if (rawspeed3_allowed(flags)) {
    check_raw_memory(comps * maxw * maxh * 2);
    try_rawspeed3();
    checkCancel();
  }
  if (!any_raw_buffer() && old_rawspeed_allowed(flags)) {
    check_raw_memory(comps * maxw * maxh * 2);
    try_rawspeed();
    checkCancel();
  }
  if (!any_raw_buffer()) return false;
  if (imgdata.raw.raw_image) crop_masked_pixels();
  return true;
}

// The current generation takes single-shot files (and a Canon file's first
// of two shots) of the loaders it may stand in for, while no decoder has
// produced three-component or floating-point data, when the options ask
// for it. Diagonal Fujifilm sensors are left to the library.
bool Corvid::rawspeed3_allowed(unsigned flags) const {
  const corvid_raw_buffers_t& R = imgdata.raw;
  const corvid_identity_t& I = imgdata.identity;
  if (!rawspeed_available() || R.color3_image || R.float_image || R.float3_image || R.float4_image) return false;
  const bool one_shot = I.raw_count == 1 ||
                        (I.raw_count == 2 && I.maker_index == (unsigned)corvid_maker::Canon &&
                         imgdata.options.shot_select == 0);
  return internal_data.input->size() <= 2147483614LL && !internal_output_params.fuji_width && one_shot &&
         (imgdata.options.rawspeed_flags & 0x100) && (flags & CORVID_DECODER_TRYRAWSPEED3);
}

// The old generation, when the options ask for it, takes the files of the
// loaders it may stand in for except those it is known to decode wrongly or
// not at all: multi-shot and two-sample DNGs, Nikon Transfer files,
// Panasonic encoding 5 (and above 4 with the Panasonic loader), files of
// "Magic" software, the Canon 6D Mark II, large and SH-/TG- Olympus frames,
// 8-bit full-colour DNGs, small raws the options keep from it, Nikon's
// packed E/COOLPIX B/P9/P1000 and Z/D780/D6 compressed files, and Kodak's
// EOS D2000/D6000 JPEG data.
bool Corvid::old_rawspeed_allowed(unsigned flags) {
  using L = corvid_loader_id;
  const corvid_identity_t& I = imgdata.identity;
  const unpacker_data_t& U = unpacker_data;
  const unsigned maker = I.maker_index;
  const char* model = I.model;
  auto begins = [model](const char* prefix) { return !strncmp(model, prefix, strlen(prefix)); };
  const L loader = loader_id();
  if (!rawspeed_available() || internal_data.input->size() > 2147483614LL) return false;
  const bool refused =
      (I.dng_version && (U.raw_samples == 2 || I.raw_count >= 2)) || U.nikon_transfer || I.raw_count > 1 ||
      U.pana_encoding == 5 || !strncasecmp(I.software, "Magic", 5) ||
      (maker == (unsigned)corvid_maker::Canon && U.camera_model_id == 0x80000406ULL) ||
      (maker == (unsigned)corvid_maker::Olympus && (imgdata.sizes.raw_width > 6000 || begins("SH-") || begins("TG-"))) ||
      (I.dng_version && I.filters == 0 && U.sample_bits == 8) || (loader == L::panasonic && U.pana_encoding > 4);
  const bool nikon = maker == (unsigned)corvid_maker::Nikon;
  const bool skipped =
      (loader == L::packed && nikon &&
       (begins("E") || begins("COOLPIX B") || begins("COOLPIX P9") || begins("COOLPIX P1000"))) ||
      (loader == L::nikon && nikon && (begins("Z") || begins("D780") || !strcmp(model, "D6"))) ||
      (loader == L::lossless_jpeg && maker == (unsigned)corvid_maker::Kodak &&
       imgdata.makernotes.canon.record_mode != 0 && (begins("EOS D2000") || begins("EOS D6000")));
  const bool small_raw_kept = is_sraw() && (imgdata.options.specials & 0xC0);
  return !refused && !skipped && !small_raw_kept && (imgdata.options.rawspeed_flags & 0x1) &&
         (flags & CORVID_DECODER_TRYRAWSPEED) && rawspeed_camerameta;
}

// A frame the shared file already holds as the loader would write it
// becomes the raw image without a copy: the loader does not run and no raw
// buffer is allocated. Only when the frame is all a reader of the raw image
// touches (no margins past it) and its rows have the raw buffer's pitch.
bool Corvid::lend_input_frame(const unpack_geometry_t& g) {
  corvid_image_sizes_t& S = imgdata.sizes;
  if (!shared_input || loader_id() != corvid_loader_id::packed_dng || g.full_colour ||
      g.rwidth != S.raw_width || g.rheight != S.raw_height ||
      (S.raw_pitch && S.raw_pitch != S.raw_width * 2u))
    return false;
  unsigned short* frame = dng_frame_in_input();
  if (!frame) return false;
  imgdata.raw.raw_image = frame;
  S.raw_pitch = S.raw_width * 2;
  return true;
}

// The cleared buffers the library's own loaders write into, by decoder
// flags: one value per photosite for mosaic and monochrome data, four per
// pixel for three-channel and full-colour data. True when raw_image only
// borrows the full-colour buffer for the loader's run.
bool Corvid::allocate_loader_buffers(unsigned flags, const unpack_geometry_t& g) {
  if (flags & CORVID_DECODER_OWNALLOC) return false;
  corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned long long maxw = g.maxw, maxh = g.maxh;
  const unsigned rwidth = g.rwidth, rheight = g.rheight;
  const bool full_colour = g.full_colour;
  const bool three_channel = flags & CORVID_DECODER_3CHANNEL;
  if ((three_channel && imgdata.options.shot_select) || (!three_channel && !full_colour)) {
    // Samples a loader leaves unwritten on damaged or cut data end as 0,
    // never old memory: the block is cleared around the loader.
    const unsigned long long bytes = (unsigned long long)rwidth * (rheight + 8) * 2;
    check_raw_memory(bytes);
    imgdata.raw.raw_alloc = kept_or_new_raw_block((size_t)bytes);
    imgdata.raw.raw_image = static_cast<unsigned short*>(imgdata.raw.raw_alloc);
    if (!S.raw_pitch) S.raw_pitch = S.raw_width * 2;
    return false;
  }
  if (three_channel) {
    check_raw_memory((unsigned long long)rwidth * (rheight + 8) * 8);
    S.raw_pitch = S.raw_width * 8;
    imgdata.image = corvid_block<unsigned short[4]>(*this, (size_t)(maxw * (maxh + 8))).release();
    return false;
  }
  const bool copy_pixel = flags & CORVID_DECODER_ADOBECOPYPIXEL;
  if (!copy_pixel) {
    S.image_height = S.height;
    S.image_width = S.width;
    internal_output_params.shrink = 0;
    if (!S.raw_pitch) S.raw_pitch = 8u * ((flags & CORVID_DECODER_LEGACY_WITH_MARGINS) ? S.raw_width : S.width);
  } else {
    S.raw_pitch = S.raw_width * 8;
  }
  check_raw_memory(maxw * (maxh + 8) * 8);
  imgdata.image = corvid_block<unsigned short[4]>(*this, (size_t)(maxw * (maxh + 8))).release();
  if (copy_pixel) return false;
  imgdata.raw.raw_image = (unsigned short*)imgdata.image;
  return true;
}

void Corvid::release_raw_alloc() {
  void* block = imgdata.raw.raw_alloc;
  imgdata.raw.raw_alloc = nullptr;
  if (block && block == kept_raw.block)
    kept_raw.in_use = false;
  else
    corvid_drop(*this, block);
}

void* Corvid::kept_or_new_raw_block(size_t bytes) {
  if (kept_raw.block && !kept_raw.in_use && corvid_block_fits(kept_raw.bytes, bytes)) {
    kept_raw.in_use = true;
    return kept_raw.block;
  }
  // Too small, or far larger than this frame: given back, where the
  // library's keep of large blocks may hand it to a frame it fits.
  if (kept_raw.block && !kept_raw.in_use) corvid_drop(*this, kept_raw.block);
  // Not cleared: most loaders write every sample, and a new frame's pages
  // are then touched once, by the loader.
  void* block = corvid_block<unsigned char>(*this, bytes, corvid_uncleared).release();
  kept_raw = {block, bytes, true};
  return block;
}

bool Corvid::loader_writes_whole_frame() const {
  switch (loader_id()) {
    case corvid_loader_id::unpacked:
    case corvid_loader_id::packed:
      return true;
    case corvid_loader_id::packed_dng:  // strips; tiles may leave gaps
      return unpacker_data.tile_length == INT_MAX;
    case corvid_loader_id::lossless_dng:  // clears what its frames do not write
    case corvid_loader_id::canon_crw:     // these clear what they do not decode
    case corvid_loader_id::nikon:
    case corvid_loader_id::sony_arw:
    case corvid_loader_id::lossless_jpeg:  // clears what its rows do not reach
    case corvid_loader_id::panasonic:      // every group covers its columns
    case corvid_loader_id::sony_arw2:      // clears the rows and columns no block covers
    case corvid_loader_id::fuji_compressed:  // every strip writes all its lines; clears what none reaches
    case corvid_loader_id::crx:              // clears what its planes do not reach
      return true;
    default:
      return false;
  }
}

void Corvid::run_loader_on_kept_block(size_t bytes) {
  auto* block = static_cast<unsigned char*>(kept_raw.block);
  const bool whole = loader_writes_whole_frame();
  const size_t frame = (size_t)imgdata.sizes.raw_width * imgdata.sizes.raw_height * 2;
  if (!whole || frame > bytes) std::memset(block, 0, bytes);
  try {
    run_chosen_loader();
  } catch (...) {
    if (imgdata.raw.raw_alloc == block) std::memset(block, 0, bytes);
    throw;
  }
  if (whole && frame <= bytes && imgdata.raw.raw_alloc == block) std::memset(block + frame, 0, bytes - frame);
}

// Seeks to the raw data and runs the loader that identification chose. The
// unpacked loader of Nikon and Hasselblad files reads with the full 16-bit
// white level, which is restored afterwards.
void Corvid::run_chosen_loader() {
  internal_data.input->seek(unpacker_data.data_offset, SEEK_SET);
  const bool keep_max = loader_id() == corvid_loader_id::unpacked &&
                        (ieq(imgdata.identity.make, "Nikon") || ieq(imgdata.identity.make, "Hasselblad"));
  const unsigned saved_max = imgdata.color.maximum;
  if (keep_max) imgdata.color.maximum = 0xFFFF;
  (this->*load_raw)();
  if (keep_max) imgdata.color.maximum = saved_max;
}

// Three-channel and full-colour data become the four-colour raw buffer;
// full-colour data without margins takes the visible size as its raw size.
void Corvid::adopt_full_colour_buffer(unsigned flags, bool full_colour) {
  if (!(((flags & CORVID_DECODER_3CHANNEL) && !imgdata.options.shot_select) || full_colour)) return;
  if (imgdata.image) {
    imgdata.raw.raw_alloc = imgdata.image;
    imgdata.raw.color4_image = imgdata.image;
    imgdata.image = nullptr;
  }
  if (full_colour && !(flags & (CORVID_DECODER_ADOBECOPYPIXEL | CORVID_DECODER_LEGACY_WITH_MARGINS)) &&
      !(unpacker_data.load_flags & 0x100)) {
    corvid_image_sizes_t& S = imgdata.sizes;
    S.raw_height = S.height;
    S.raw_width = S.width;
    S.top_margin = S.left_margin = 0;
  }
}

// Every successful path: restore the image sizes, fold the common black,
// copy the record of the raw buffers and report the stage.
bool Corvid::any_raw_buffer() const {
  const corvid_raw_buffers_t& R = imgdata.raw;
  return R.raw_image || R.color4_image || R.color3_image || R.float_image || R.float3_image ||
         R.float4_image;
}

int Corvid::finish_unpack(unsigned short save_iheight, unsigned short save_iwidth,
                          unsigned short save_shrink) {
  corvid_image_sizes_t& S = imgdata.sizes;
  S.image_height = save_iheight;
  S.image_width = save_iwidth;
  internal_output_params.shrink = save_shrink;
  unsigned* bt = imgdata.color.black_table;
  unsigned m = std::min(std::min(bt[0], bt[1]), std::min(bt[2], bt[3]));
  for (int c = 0; c < 4; c++) bt[c] -= m;
  imgdata.color.black += m;
  memmove(&imgdata.raw.color, &imgdata.color, sizeof(imgdata.color));
  memmove(&imgdata.raw.sizes, &imgdata.sizes, sizeof(imgdata.sizes));
  memmove(&imgdata.raw.identity, &imgdata.identity, sizeof(imgdata.identity));
  memmove(&imgdata.raw.output_internals, &internal_output_params, sizeof(internal_output_params));
  imgdata.progress_flags |= CORVID_PROGRESS_LOAD_RAW;
  if (callbacks.progress_cb &&
      (*callbacks.progress_cb)(callbacks.progresscb_data, CORVID_PROGRESS_LOAD_RAW, 1, 2))
    corvid_fail(CORVID_EXC_CANCELLED, -1, "cancelled by the progress callback");
  return CORVID_SUCCESS;
}
