// The X3F file model: header, directory, section headers, property lists,
// thumbnails and the dispatch of raw images to their decoders.
#include "rawlib/decoders/x3f_model.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "rawlib/core/corvid_const.h"
#include "rawlib/core/datastream.h"
#include "rawlib/core/errors.h"

namespace {

// Builds the model of an X3F file and loads its sections on request. x3f_new_from_file reads the
// header, finds the directory through the last four bytes of the file and reads each section's own
// header; x3f_load_data later fetches the body of a chosen entry. The lookup functions return
// pointers into the model's directory vector, valid until x3f_delete. The functions share one
// stream position, so a loader must seek to its section before x3f_get4 or x3f_read_body continues
// from there. The stream belongs to the caller and is not freed with the model.
constexpr uint32_t kFOVb = 0x62564F46;  // "FOVb"
// Six 32-bit values: identifier, version and the four fields that read_section_header takes for a
// property list.
constexpr uint32_t kPropertyHeaderSize = 24;

// Reads a block of the header until complete; an empty read is corrupt.
void read_block(Corvid_abstract_datastream* in, void* dest, size_t size) {
  auto* p = static_cast<uint8_t*>(dest);
  size_t done = 0;
  while (done < size) {
    // A read may deliver less than asked, so the loop goes on from what has arrived; only a read
    // that brings nothing ends it with an error.
    const int got = in->read(p + done, 1, size - done);
    if (got <= 0) corvid_fail(CORVID_EXC_CORRUPT_DATA, in->tell(), "X3F: header cut short");
    done += (size_t)got;
  }
}

bool is_thumbnail(uint32_t kind) { return kind == X3F_IMAGE_THUMB_PLAIN || kind == X3F_IMAGE_THUMB_JPEG; }

// These kinds go to x3f_load_huffman, where the row stride then selects packed or coded rows.
bool is_huffman(uint32_t kind) {
  return kind == X3F_IMAGE_RAW_HUFFMAN_X530 || kind == X3F_IMAGE_RAW_HUFFMAN_10BIT;
}

bool is_true(uint32_t kind) {
  switch (kind) {
    case X3F_IMAGE_RAW_TRUE:
    case X3F_IMAGE_RAW_MERRILL:
    case X3F_IMAGE_RAW_QUATTRO:
    case X3F_IMAGE_RAW_SDQ:
    case X3F_IMAGE_RAW_SDQH:
    case X3F_IMAGE_RAW_SDQH2:
      return true;
    default:
      return false;
  }
}

void read_section_header(x3f_s* x3f, x3f_directory_entry_s& de) {
  de.identifier = x3f_get4(x3f);
  de.version = x3f_get4(x3f);
  // The section's own identifier decides, not the type noted in the directory. After a short read
  // it is 0xFFFFFFFF, which matches no case, so the entry stays but cannot be loaded.
  switch (de.identifier) {
    case X3F_SECp: {
      x3f_property_list_t& pl = de.property_list;
      pl.num_properties = x3f_get4(x3f);
      pl.character_format = x3f_get4(x3f);
      pl.reserved = x3f_get4(x3f);
      pl.total_length = x3f_get4(x3f);
      break;
    }
    case X3F_SECi: {
      x3f_image_data_t& id = de.image_data;
      id.type = x3f_get4(x3f);
      id.format = x3f_get4(x3f);
      // Type 1 with format 0x23 gives 0x10023, the Quattro kind; all later choices of decoder rest
      // on this value.
      id.type_format = (id.type << 16) + id.format;
      id.columns = x3f_get4(x3f);
      id.rows = x3f_get4(x3f);
      id.row_stride = x3f_get4(x3f);
      break;
    }
    case X3F_SECc:
      de.camf.type = x3f_get4(x3f);
      for (uint32_t& v : de.camf.values) v = x3f_get4(x3f);
      break;
    default:
      break;
  }
}

// With several sections of one kind, the first in directory order wins.
x3f_directory_entry_s* first_section(x3f_s* x3f, uint32_t identifier) {
  if (!x3f) return nullptr;
  for (x3f_directory_entry_s& de : x3f->directory_entry)
    if (de.identifier == identifier) return &de;
  return nullptr;
}

// The identifier is tested as well because type_format is filled in only for image sections and
// stays 0 in others.
x3f_directory_entry_s* first_image(x3f_s* x3f, uint32_t kind) {
  if (!x3f) return nullptr;
  for (x3f_directory_entry_s& de : x3f->directory_entry)
    if (de.identifier == X3F_SECi && de.image_data.type_format == kind) return &de;
  return nullptr;
}

void load_property_list(x3f_s* x3f, x3f_directory_entry_s* de) {
  x3f_property_list_t& pl = de->property_list;
  // Each property takes 8 bytes of the section after its header.
  if ((unsigned long long)pl.num_properties * 8 + kPropertyHeaderSize > de->size)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, de->offset, "X3F properties: %u entries overflow the section",
                pl.num_properties);
  x3f->input->seek((long long)de->offset + kPropertyHeaderSize, SEEK_SET);
  pl.properties.assign(pl.num_properties, x3f_property_t{});
  for (x3f_property_t& p : pl.properties) {
    p.name_offset = x3f_get4(x3f);
    p.value_offset = x3f_get4(x3f);
  }
  std::vector<uint8_t> bytes;
  // The stream now stands behind the offset pairs, so the body is the string data up to the
  // section end.
  x3f_read_body(x3f, de, 0, bytes);
  pl.data_size = (uint32_t)bytes.size();
  pl.data.assign(bytes.size() / 2, 0);
  // Units are put together from bytes, which gives the same text on any host byte order; an odd
  // last byte is dropped.
  for (size_t i = 0; i < pl.data.size(); i++) pl.data[i] = (uint16_t)(bytes[2 * i] | bytes[2 * i + 1] << 8);
  // The highest offset allowed leaves at least two units: 10 bytes are 5 units, so offsets 0 to 3
  // pass. It is signed because data of fewer than two units gives a negative limit, which refuses
  // every offset.
  const long long last = (long long)(pl.data_size / 2) - 2;
  for (x3f_property_t& p : pl.properties) {
    if ((long long)p.name_offset > last || (long long)p.value_offset > last)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, de->offset, "X3F properties: text past the section");
    // These point into pl.data, so that vector must not be resized while the properties are in
    // use.
    p.name = pl.data.data() + p.name_offset;
    p.value = pl.data.data() + p.value_offset;
  }
}

void load_image(x3f_s* x3f, x3f_directory_entry_s* de) {
  x3f_image_data_t& id = de->image_data;
  // The cap also keeps the 4 * rows trailer in x3f_load_huffman within 32 bits.
  if (id.rows > 65535 || id.columns > 65535)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, de->offset, "X3F image: %ux%u above the largest", id.columns,
                id.rows);
  x3f->input->seek((long long)de->offset + X3F_IMAGE_HEADER_SIZE, SEEK_SET);
  if (is_thumbnail(id.type_format)) {
    // A thumbnail is read once and later calls keep it, whereas a raw image is decoded anew on
    // each call.
    if (!id.data_loaded) {
      x3f_read_body(x3f, de, 0, id.data);
      // Set only after the whole body has arrived, so a load that threw is tried again next time.
      id.data_loaded = true;
    }
  } else if (is_huffman(id.type_format)) {
    // 10 bits per difference means a value map of 1024 entries.
    x3f_load_huffman(x3f, de, 10);
  } else if (is_true(id.type_format)) {
    x3f_load_true(x3f, de);
  } else {
    corvid_fail(CORVID_EXC_CORRUPT_DATA, de->offset, "X3F image: unknown format 0x%X", id.type_format);
  }
}

}  // namespace

uint32_t x3f_get4(x3f_s* x3f) {
  uint8_t b[4];
  // The caller cannot tell a short read from a stored 0xFFFFFFFF, so values read here need a range
  // check before they are used as counts or offsets.
  if (x3f->input->read(b, 1, 4) != 4) return 0xFFFFFFFFu;
  return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

uint16_t x3f_get2(x3f_s* x3f) {
  uint8_t b[2];
  if (x3f->input->read(b, 1, 2) != 2) return 0xFFFF;
  return (uint16_t)(b[0] | b[1] << 8);
}

x3f_s* x3f_new_from_file(Corvid_abstract_datastream* stream) {
  if (!stream) return nullptr;
  x3f_s* x3f = new (std::nothrow) x3f_s();
  if (!x3f) corvid_fail(CORVID_EXC_OUT_OF_MEMORY, -1, "X3F: no memory for the file model");
  // From here the model is owned by a raw pointer: each early return deletes it itself, and the
  // handler below does so for exceptions before passing them on.
  try {
    x3f->input = stream;
    x3f->file_size = stream->size();
    stream->seek(0, SEEK_SET);
    x3f->identifier = x3f_get4(x3f);
    if (x3f->identifier != kFOVb) {
      delete x3f;
      return nullptr;
    }
    x3f->version = x3f_get4(x3f);
    read_block(stream, x3f->unique_identifier, sizeof x3f->unique_identifier);
    const uint32_t v = x3f->version;
    // Versions from 0x40000 on have none of these fields read, and they keep their zeros.
    if (v < 0x40000) {
      x3f->mark_bits = x3f_get4(x3f);
      x3f->columns = x3f_get4(x3f);
      x3f->rows = x3f_get4(x3f);
      x3f->rotation = x3f_get4(x3f);
      if (v > 0x20000) {
        read_block(stream, x3f->white_balance, sizeof x3f->white_balance);
        if (v > 0x20002) read_block(stream, x3f->color_mode, sizeof x3f->color_mode);
        // Version 0x20003 reads both text blocks and 32 types with 32 values, version 0x30000 64
        // of each. All type bytes come first, then the values; unused array slots stay zero.
        const size_t n = v < 0x30000 ? 32 : 64;
        read_block(stream, x3f->extended_types, n);
        for (size_t i = 0; i < n; i++) x3f->extended_data[i] = x3f_get4(x3f);
      }
    }

    // The last four bytes of the file hold the position of the directory.
    stream->seek(-4, SEEK_END);
    stream->seek(x3f_get4(x3f), SEEK_SET);
    x3f->directory_identifier = x3f_get4(x3f);
    x3f->directory_version = x3f_get4(x3f);
    x3f->num_directory_entries = x3f_get4(x3f);
    // Tested before the resize, so a bad count allocates nothing; a count cut short reads as
    // 0xFFFFFFFF and is refused too.
    if (x3f->num_directory_entries > X3F_MAX_DIRECTORY_ENTRIES) {
      delete x3f;
      return nullptr;
    }
    // The vector gets its final size once, which keeps the entry pointers handed out later valid.
    x3f->directory_entry.resize(x3f->num_directory_entries);
    for (x3f_directory_entry_s& de : x3f->directory_entry) {
      de.offset = x3f_get4(x3f);
      de.size = x3f_get4(x3f);
      de.type = x3f_get4(x3f);
      // A loose bound: in a file of 1000 bytes an entry ending at 1500 passes here, and
      // x3f_read_body refuses it when it is loaded. The sum is taken in 64 bits, so it cannot
      // wrap.
      if ((long long)de.offset + de.size > 2 * x3f->file_size) {
        delete x3f;
        return nullptr;
      }
      // Reading the section header moves the stream away, so the place of the next directory
      // record is kept and restored.
      const long long next = stream->tell();
      stream->seek(de.offset, SEEK_SET);
      read_section_header(x3f, de);
      stream->seek(next, SEEK_SET);
    }
  } catch (...) {
    delete x3f;
    throw;
  }
  return x3f;
}

int x3f_delete(x3f_s* x3f) {
  if (!x3f) return 1;
  delete x3f;
  return 0;
}

// Takes an untyped pointer, which must be the address of an x3f_s, since the cast checks nothing.
int x3f_clear(void* x3f) { return x3f_delete(static_cast<x3f_s*>(x3f)); }

x3f_directory_entry_s* x3f_get_raw(x3f_s* x3f) {
  static const uint32_t kinds[] = {X3F_IMAGE_RAW_HUFFMAN_X530, X3F_IMAGE_RAW_HUFFMAN_10BIT, X3F_IMAGE_RAW_TRUE,
                                   X3F_IMAGE_RAW_MERRILL,      X3F_IMAGE_RAW_QUATTRO,       X3F_IMAGE_RAW_SDQ,
                                   X3F_IMAGE_RAW_SDQH,         X3F_IMAGE_RAW_SDQH2};
  // The order of the kinds decides before the order of the directory: a Huffman image is returned
  // even if a Quattro one is listed earlier.
  for (uint32_t kind : kinds)
    if (x3f_directory_entry_s* de = first_image(x3f, kind)) return de;
  return nullptr;
}

x3f_directory_entry_s* x3f_get_thumb_jpeg(x3f_s* x3f) { return first_image(x3f, X3F_IMAGE_THUMB_JPEG); }
x3f_directory_entry_s* x3f_get_thumb_plain(x3f_s* x3f) { return first_image(x3f, X3F_IMAGE_THUMB_PLAIN); }
x3f_directory_entry_s* x3f_get_prop(x3f_s* x3f) { return first_section(x3f, X3F_SECp); }
x3f_directory_entry_s* x3f_get_camf(x3f_s* x3f) { return first_section(x3f, X3F_SECc); }

int x3f_load_data(x3f_s* x3f, x3f_directory_entry_s* de) {
  if (!de) return 1;
  switch (de->identifier) {
    case X3F_SECp:
      load_property_list(x3f, de);
      return 0;
    case X3F_SECi:
      load_image(x3f, de);
      return 0;
    default:
      // Calibration sections end here too, as only their header fields are read, when the model is
      // built.
      return 4;
  }
}

long long x3f_load_data_size(x3f_s*, x3f_directory_entry_s* de) {
  if (!de) return -1;
  if (de->identifier != X3F_SECi || !is_thumbnail(de->image_data.type_format)) return 0;
  // The directory size includes the 28-byte image header: an entry of 1028 bytes has a body of
  // 1000. This matches what load_image reads for a thumbnail.
  return (long long)de->size - X3F_IMAGE_HEADER_SIZE;
}

void x3f_read_body(x3f_s* x3f, const x3f_directory_entry_s* de, uint32_t trailer, std::vector<uint8_t>& out) {
  Corvid_abstract_datastream* in = x3f->input;
  const long long start = in->tell();
  // Signed 64-bit arithmetic lets a trailer larger than the section show up as end < start. For
  // offset 100, size 128, no trailer and the stream at 128, the body is 228 - 128 = 100 bytes.
  const long long end = (long long)de->offset + de->size - trailer;
  if (end < start) corvid_fail(CORVID_EXC_CORRUPT_DATA, start, "X3F section: too small for its headers");
  // Comes before the allocation, so the buffer can never be larger than the file.
  if (end > x3f->file_size)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, start, "X3F section: data past the end of the file");
  out.assign((size_t)(end - start), 0);
  size_t done = 0;
  while (done < out.size()) {
    const int got = in->read(out.data() + done, 1, out.size() - done);
    if (got <= 0)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, start + (long long)done, "X3F section: data cut short");
    done += (size_t)got;
  }
}

void x3f_allocate_area(const x3f_s* x3f, x3f_area16_t& area, uint32_t rows, uint32_t columns, uint32_t channels) {
  const unsigned long long bytes = (unsigned long long)rows * columns * channels * 2;
  // Refused before the area is touched, so it keeps its former size and data.
  if (x3f->max_area_bytes && bytes > x3f->max_area_bytes)
    corvid_fail(CORVID_EXC_TOO_BIG, -1, "X3F: image area of %llu bytes above the memory limit", bytes);
  area.rows = rows;
  area.columns = columns;
  area.channels = channels;
  area.row_stride = columns * channels;
  // The zero fill matters: rows that decode_packed_rows does not reach, and a channel no plane is
  // written to, keep this value.
  area.data.assign((size_t)rows * columns * channels, 0);
}
