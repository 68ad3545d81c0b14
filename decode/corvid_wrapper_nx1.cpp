// The loader that takes the place of the library's Samsung loader for NX1
// compressed files: the whole file is read into memory and its strip is
// decoded into the raw image.
#include "decode/corvid_data_wrapper.h"
#include "decode/nx1_decoder.h"

namespace {

// Frees the file image and the decoder planes however the loader ends.
struct Nx1Buffers {
  Corvid& owner;
  DecoderParam& param;
  void* image = nullptr;
  ~Nx1Buffers() {
    CloseDecoderSeq(&param);
    if (image) owner.free(image);
  }
};

}  // namespace

void CorvidData_wrapper::samsung_nx1_load_raw() {
  Corvid_abstract_datastream* stream = internal_data.input;
  const long long size = stream ? stream->size() : 0;
  if (!stream || unpacker_data.data_offset < 0 || unpacker_data.data_size < 0 ||
      unpacker_data.data_offset + unpacker_data.data_size > size)
    throw CORVID_EXC_CORRUPT_DATA;
  if (size <= 0 || size > 0xFFFFFFFFll) throw CORVID_EXC_CORRUPT_DATA;

  DecoderParam param;
  MetaDataParam meta;
  Nx1Buffers buffers{*this, param};
  buffers.image = malloc(size_t(size));
  const long long position = stream->tell();
  stream->seek(0, SEEK_SET);
  const long long got = stream->read(buffers.image, 1, size_t(size));
  stream->seek(position, SEEK_SET);
  if (got != size) throw CORVID_EXC_CORRUPT_DATA;

  param.fileImage = static_cast<const uint8_t*>(buffers.image);
  param.fileSize = uint32_t(size);
  param.outputWidth = imgdata.sizes.raw_width;
  param.outputHeight = imgdata.sizes.raw_height;
  SrwParse(&param, &meta);
  if (CVDC_Decode(this, &param, imgdata.raw.raw_image) != 0) throw CORVID_EXC_BAD_RAW_DATA;
}
