// Opening a file: the stream openers and open_datastream.
// The corrections that follow identify() arrive with identification; this
// file holds the binding, the checks, the callbacks and the conversion of
// errors.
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

int Corvid::corvid_openfile_tail(Corvid_abstract_datastream* stream) {
  if (!stream->valid()) {
    delete stream;
    return CORVID_IO_ERROR;
  }
  internal_data.input_internal = 0;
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
  recycle();
  try {
    if (callbacks.pre_identify_cb && (*callbacks.pre_identify_cb)(this) == 1) {
      // The callback filled the data block itself; no stream is bound.
    } else {
      internal_data.input = stream;
      imgdata.progress_flags = CORVID_PROGRESS_OPEN;
      unpacker_data.nested_parse_count = 0;
      identify();
      // The per-maker corrections after identification arrive with it.
      imgdata.lens.lens[sizeof(imgdata.lens.lens) - 1] = 0;
      if (callbacks.post_identify_cb) (*callbacks.post_identify_cb)(this);
      if (!imgdata.identity.raw_count) throw CORVID_EXC_UNSUPPORTED;
      imgdata.progress_flags |= CORVID_PROGRESS_IDENTIFY | CORVID_PROGRESS_SIZE_ADJUST;
    }
    memmove(&imgdata.raw.identity, &imgdata.identity, sizeof(imgdata.identity));
    memmove(&imgdata.raw.sizes, &imgdata.sizes, sizeof(imgdata.sizes));
    memmove(&imgdata.raw.output_internals, &internal_output_params,
            sizeof(internal_output_params));
    memmove(&imgdata.raw.color, &imgdata.color, sizeof(imgdata.color));
    return CORVID_SUCCESS;
  }
  CORVID_ENTRY_CATCH
}

int Corvid::open_bayer(const unsigned char*, unsigned, unsigned short, unsigned short,
                       unsigned short, unsigned short, unsigned short, unsigned short,
                       unsigned char, unsigned char, unsigned, unsigned, unsigned) {
  // The Bayer opener is not built yet.
  return CORVID_NOT_IMPLEMENTED;
}
