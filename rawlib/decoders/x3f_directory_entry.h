#pragma once
// One entry of the X3F section directory: where its section lies, the
// section's header by kind, and what loading the section produced.
#include <cstdint>
#include <memory>
#include <vector>

#include "rawlib/decoders/x3f_codecs.h"

// Section identifiers as little-endian 32-bit values.
constexpr uint32_t X3F_SECp = 0x70434553;  // "SECp" property list
constexpr uint32_t X3F_SECi = 0x69434553;  // "SECi" image
constexpr uint32_t X3F_SECc = 0x63434553;  // "SECc" camera calibration

// Image kinds (type x 65536 + format).
constexpr uint32_t X3F_IMAGE_THUMB_PLAIN = 0x20003;
constexpr uint32_t X3F_IMAGE_THUMB_JPEG = 0x20012;
constexpr uint32_t X3F_IMAGE_RAW_HUFFMAN_X530 = 0x30005;
constexpr uint32_t X3F_IMAGE_RAW_HUFFMAN_10BIT = 0x30006;
constexpr uint32_t X3F_IMAGE_RAW_TRUE = 0x3001E;
constexpr uint32_t X3F_IMAGE_RAW_MERRILL = 0x1001E;
constexpr uint32_t X3F_IMAGE_RAW_QUATTRO = 0x10023;
constexpr uint32_t X3F_IMAGE_RAW_SDQ = 0x10025;
constexpr uint32_t X3F_IMAGE_RAW_SDQH = 0x10027;
constexpr uint32_t X3F_IMAGE_RAW_SDQH2 = 0x10029;

// Length of the image section header (identifier, version and five values).
constexpr uint32_t X3F_IMAGE_HEADER_SIZE = 28;

struct x3f_property_t {
  uint32_t name_offset = 0, value_offset = 0;  // in UTF-16 units
  const uint16_t* name = nullptr;               // into the string data
  const uint16_t* value = nullptr;
};

struct x3f_property_list_t {
  uint32_t num_properties = 0, character_format = 0, reserved = 0, total_length = 0;
  std::vector<x3f_property_t> properties;  // loaded
  std::vector<uint16_t> data;               // string data, UTF-16 units
  uint32_t data_size = 0;                   // bytes
};

struct x3f_image_data_t {
  uint32_t type = 0, format = 0, type_format = 0;
  uint32_t columns = 0, rows = 0, row_stride = 0;
  std::unique_ptr<x3f_huffman_t> huffman;
  std::unique_ptr<x3f_true_t> true_coding;
  std::unique_ptr<x3f_quattro_t> quattro;
  std::vector<uint8_t> data;  // the section body as read
  bool data_loaded = false;
};

struct x3f_camf_t {
  uint32_t type = 0;
  uint32_t values[4] = {0, 0, 0, 0};
};

struct x3f_directory_entry_s {
  uint32_t offset = 0, size = 0, type = 0;  // section place and the directory's type
  uint32_t identifier = 0, version = 0;     // the section's own header
  x3f_property_list_t property_list;
  x3f_image_data_t image_data;
  x3f_camf_t camf;
};
