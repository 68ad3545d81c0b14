#pragma once
// The in-memory model of an X3F file: header, section directory and the
// sections loaded on demand. All values of the file are little-endian.
#include <cstdint>
#include <vector>

#include "rawlib/decoders/x3f_directory_entry.h"

class Corvid_abstract_datastream;

struct x3f_s {
  Corvid_abstract_datastream* input = nullptr;
  long long file_size = 0;
  // Largest image area a decoder may allocate, in bytes (0: no limit).
  unsigned long long max_area_bytes = 0;

  // File header.
  uint32_t identifier = 0, version = 0;
  uint8_t unique_identifier[16] = {};
  uint32_t mark_bits = 0, columns = 0, rows = 0, rotation = 0;
  char white_balance[32] = {};
  char color_mode[32] = {};
  uint8_t extended_types[64] = {};
  uint32_t extended_data[64] = {};

  // Directory.
  uint32_t directory_identifier = 0, directory_version = 0, num_directory_entries = 0;
  std::vector<x3f_directory_entry_s> directory_entry;
};

// The largest directory a file may have.
constexpr uint32_t X3F_MAX_DIRECTORY_ENTRIES = 50;

// Reads the header and directory. Null for a null stream, a file that is
// not X3F, a directory of more than 50 entries or an entry reaching beyond
// twice the file size. An empty read of a header block is corrupt data.
x3f_s* x3f_new_from_file(Corvid_abstract_datastream* stream);
// Frees the model with everything loaded; 1 for a null model, else 0.
int x3f_delete(x3f_s* x3f);
int x3f_clear(void* x3f);

x3f_directory_entry_s* x3f_get_raw(x3f_s* x3f);
x3f_directory_entry_s* x3f_get_thumb_jpeg(x3f_s* x3f);
x3f_directory_entry_s* x3f_get_thumb_plain(x3f_s* x3f);
x3f_directory_entry_s* x3f_get_prop(x3f_s* x3f);
x3f_directory_entry_s* x3f_get_camf(x3f_s* x3f);

// Loads a property-list or image entry: 0 done, 1 null entry, 4 another
// kind of section; malformed data throws CORVID_EXC_CORRUPT_DATA.
int x3f_load_data(x3f_s* x3f, x3f_directory_entry_s* de);
// The body length of a JPEG or plain thumbnail entry; 0 for other entries,
// -1 for a null one.
long long x3f_load_data_size(x3f_s* x3f, x3f_directory_entry_s* de);

// Reads the section body from the stream position to the section end less
// `trailer` bytes into `out`; the body must end within the file.
void x3f_read_body(x3f_s* x3f, const x3f_directory_entry_s* de, uint32_t trailer, std::vector<uint8_t>& out);
// Sizes an image area, refusing one above the model's limit (CORVID_EXC_TOO_BIG).
void x3f_allocate_area(const x3f_s* x3f, x3f_area16_t& area, uint32_t rows, uint32_t columns,
                       uint32_t channels);
// Little-endian reads from the model's stream: a short read gives all bits set.
uint32_t x3f_get4(x3f_s* x3f);
uint16_t x3f_get2(x3f_s* x3f);
