// Opening a file: the stream openers, open_datastream and the Bayer
// opener. The corrections that follow identify() are in open_fixes.cpp.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/entry.h"

int Corvid::open_file(const char* fname) {
  Corvid_abstract_datastream* stream;
  try {
    stream = new Corvid_bigfile_datastream(fname);
  } catch (const std::bad_alloc&) {
    recycle();
    return CORVID_UNSUFFICIENT_MEMORY;
  }
  if (stream->size() > (long long)0xFFFFFFFFLL) {
    delete stream;
    return CORVID_TOO_BIG;
  }
  return corvid_openfile_tail(stream);
}

int Corvid::open_buffer(const void* buffer, size_t size) {
  if (!buffer || buffer == (const void*)-1) return CORVID_IO_ERROR;
  if ((unsigned long long)size > 0xFFFFFFFFull) return CORVID_TOO_BIG;
  Corvid_abstract_datastream* stream;
  try {
    stream = new Corvid_buffer_datastream(buffer, size);
  } catch (const std::bad_alloc&) {
    recycle();
    return CORVID_UNSUFFICIENT_MEMORY;
  }
  return corvid_openfile_tail(stream);
}

// A frame lent from the memory is read only: the caller, and whatever it
// hands the frame to, must neither write there nor change the memory while
// the object holds it.
int Corvid::open_shared_buffer(std::shared_ptr<const void> memory, size_t size) {
  const int result = open_buffer(memory.get(), size);
  // Opening recycles the object first: the memory is taken after it.
  if (result == CORVID_SUCCESS) {
    shared_input = std::move(memory);
    shared_input_size = size;
  }
  return result;
}

bool Corvid::in_shared_input(const void* p, size_t bytes) const {
  const uintptr_t begin = reinterpret_cast<uintptr_t>(shared_input.get()),
                  at = reinterpret_cast<uintptr_t>(p);
  return begin && at >= begin && at - begin <= shared_input_size && bytes <= shared_input_size - (at - begin);
}

int Corvid::corvid_openfile_tail(Corvid_abstract_datastream* stream) {
  if (!stream->valid()) {
    delete stream;
    return CORVID_IO_ERROR;
  }
  // The stream of the file opened before is the opener's own: it goes
  // now, as the recycling inside open_datastream leaves streams alone that
  // it does not own.
  recycle_datastream();
  int ret = open_datastream(stream);
  if (ret == CORVID_SUCCESS) {
    if (internal_data.input == stream) {
      internal_data.input_internal = 1;
    } else {
      // A pre-identification callback opened the file without binding the
      // stream: nobody would ever delete it, so it goes now.
      delete stream;
    }
  } else {
    // An error of kind 8 does not recycle, so the object may still point at
    // the stream deleted below; unbind it first.
    if (internal_data.input == stream) internal_data.input = nullptr;
    delete stream;
    internal_data.input_internal = 0;
  }
  return ret;
}

int Corvid::open_datastream(Corvid_abstract_datastream* stream) {
  if (!stream) return 2;  // ENOENT
  if (!stream->valid()) return CORVID_IO_ERROR;
  if (stream->size() >= 4294967296LL) return CORVID_TOO_BIG;
  forget_failure();
  recycle();
  try {
    const bool claimed = callbacks.pre_identify_cb && (*callbacks.pre_identify_cb)(this) == 1;
    if (claimed) {
      // The callback filled the data block itself; no stream is bound.
    } else {
      internal_data.input = stream;
      imgdata.progress_flags = CORVID_PROGRESS_OPEN;
      unpacker_data.nested_parse_count = 0;
      identify();
      if (!open_fixes_after_identify())
        corvid_fail(CORVID_EXC_UNSUPPORTED, -1, "rotated sensor layout with a loader that cannot place it");
      imgdata.lens.lens[sizeof(imgdata.lens.lens) - 1] = 0;
      if (callbacks.post_identify_cb) (*callbacks.post_identify_cb)(this);
      open_corrections();
    }
    if (!imgdata.identity.raw_count) corvid_fail(CORVID_EXC_UNSUPPORTED, -1, "no raw image found");
    open_finish();
    // A file the callback claimed keeps only the progress flags it set.
    if (!claimed) imgdata.progress_flags |= CORVID_PROGRESS_SIZE_ADJUST;
    return CORVID_SUCCESS;
  }
  CORVID_ENTRY_CATCH
}

// Output writer, working-image size and the pristine copies.
void Corvid::open_finish() {
  corvid_image_sizes_t& S = imgdata.sizes;
  write_fun = &Corvid::write_ppm_tiff;
  if (loader_id() == corvid_loader_id::kodak_ycbcr) {
    S.height = (unsigned short)((S.height + 1) & ~1);
    S.width = (unsigned short)((S.width + 1) & ~1);
  }
  const corvid_output_params_t& O = imgdata.output;
  unsigned short& shrink = internal_output_params.shrink;
  shrink = 0;
  if (imgdata.identity.filters) {
    shrink = (O.half_size || O.threshold != 0 || O.aberration[0] != 1.0 || O.aberration[2] != 1.0)
                 ? 1
                 : 0;
    if (shrink && imgdata.identity.filters >= 1000) {
      S.height &= 0xFFFE;
      S.width &= 0xFFFE;
    }
  }
  S.image_height = (unsigned short)((S.height + shrink) >> shrink);
  S.image_width = (unsigned short)((S.width + shrink) >> shrink);
  memmove(&imgdata.raw.identity, &imgdata.identity, sizeof(imgdata.identity));
  memmove(&imgdata.raw.sizes, &imgdata.sizes, sizeof(imgdata.sizes));
  memmove(&imgdata.raw.output_internals, &internal_output_params, sizeof(internal_output_params));
  memmove(&imgdata.raw.color, &imgdata.color, sizeof(imgdata.color));
}

int Corvid::open_bayer(const unsigned char* data, unsigned datalen, unsigned short _raw_width,
                       unsigned short _raw_height, unsigned short _left_margin,
                       unsigned short _top_margin, unsigned short _right_margin,
                       unsigned short _bottom_margin, unsigned char procflags,
                       unsigned char bayer_pattern, unsigned unused_bits, unsigned otherflags,
                       unsigned black_level) {
  if (!data || data == (const unsigned char*)-1) return CORVID_IO_ERROR;
  // A frame without pixels, or margins that leave nothing visible, has no
  // bits per sample to derive.
  if (!_raw_width || !_raw_height || _left_margin + _right_margin >= _raw_width ||
      _top_margin + _bottom_margin >= _raw_height)
    return CORVID_IO_ERROR;
  Corvid_abstract_datastream* stream;
  try {
    stream = new Corvid_buffer_datastream(data, datalen);
  } catch (const std::bad_alloc&) {
    recycle();
    return CORVID_UNSUFFICIENT_MEMORY;
  }
  if (!stream->valid()) {
    delete stream;
    return CORVID_IO_ERROR;
  }
  forget_failure();
  recycle();
  internal_data.input = stream;
  internal_data.input_internal = 1;
  imgdata.progress_flags = CORVID_PROGRESS_OPEN;
  try {
    initdata();
    corvid_identity_t& I = imgdata.identity;
    corvid_image_sizes_t& S = imgdata.sizes;
    unpacker_data_t& U = unpacker_data;
    strcpy(I.make, "BayerDump");
    snprintf(I.model, sizeof I.model, "%u x %u pixels", _raw_width, _raw_height);
    S.flip = procflags >> 2;
    internal_output_params.zero_is_bad = procflags & 2;
    U.data_offset = 0;
    S.raw_width = _raw_width;
    S.raw_height = _raw_height;
    S.left_margin = _left_margin;
    S.top_margin = _top_margin;
    S.width = (unsigned short)(_raw_width - _left_margin - _right_margin);
    S.height = (unsigned short)(_raw_height - _top_margin - _bottom_margin);
    I.filters = 0x01010101u * bayer_pattern;
    I.colors = (I.filters & (I.filters >> 1) & 0x5555) ? 4 : 3;
    U.load_flags = otherflags;
    const int bits = choose_frame_loader(
        (int)((unsigned long long)datalen * 8 / ((unsigned long long)_raw_width * _raw_height)), datalen,
        _raw_width, _raw_height, otherflags);
    U.sample_bits = bits;
    // The shifts are bounded: bits outside 1..31 or empty bits at or above
    // them give no white level rather than an undefined shift.
    imgdata.color.maximum =
        bits >= 1 && bits <= 31 && unused_bits < (unsigned)bits ? (1u << bits) - (1u << unused_bits)
                                                                : 0;
    imgdata.color.black = black_level;
    S.image_width = S.width;
    S.image_height = S.height;
    I.colors = 3;
    const unsigned f = I.filters;
    I.filters = f | ((((f >> 2) & 0x22222222u) | ((f << 2) & 0x88888888u)) & (f << 1));
    I.raw_count = 1;
    for (int c = 0; c < 4; c++) imgdata.color.pre_multipliers[c] = 1.0f;
    strcpy(I.color_desc, "RGBG");
    imgdata.progress_flags |= CORVID_PROGRESS_IDENTIFY;
    return CORVID_SUCCESS;
  }
  CORVID_ENTRY_CATCH
}
