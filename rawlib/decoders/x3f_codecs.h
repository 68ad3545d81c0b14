#pragma once
// Decoding states of the raw image inside an X3F image section: the
// Huffman coding of 10-bit colour triples and the TRUE coding of three
// separately coded sensor layers (with the Quattro header, two of them at
// half resolution). A state stays attached to its directory entry until the
// model is deleted.
#include <cstdint>
#include <memory>
#include <vector>

class Corvid_abstract_datastream;
struct x3f_s;
struct x3f_directory_entry_s;

// An image area: values of `channels` interleaved per pixel.
struct x3f_area16_t {
  std::vector<uint16_t> data;
  uint32_t rows = 0, columns = 0, channels = 0;
  uint32_t row_stride = 0;  // in values

  uint16_t* at(uint32_t row, uint32_t col) { return &data[(size_t)row * row_stride + (size_t)col * channels]; }
  const uint16_t* at(uint32_t row, uint32_t col) const {
    return &data[(size_t)row * row_stride + (size_t)col * channels];
  }
};

// A binary decoding tree in a fixed pool of nodes; node 0 is the root.
struct x3f_hufftree_t {
  struct node_t {
    int32_t branch[2] = {-1, -1};  // pool indices; -1 for no child
    uint32_t leaf = 0;
  };
  std::vector<node_t> nodes;
  uint32_t free_node = 0;

  explicit x3f_hufftree_t(uint32_t capacity = 0);
  // Enters a code of `length` bits (taken from bit length - 1 down to bit
  // 0) with its value; an exhausted pool is corrupt data.
  void add_code(uint32_t code, uint32_t length, uint32_t value);
  bool is_leaf(int32_t node) const { return nodes[node].branch[0] < 0 && nodes[node].branch[1] < 0; }
};

// Huffman-coded raw image (kinds 0x30005, 0x30006).
struct x3f_huffman_t {
  std::vector<uint16_t> mapping;  // value map, 2^bits entries
  std::vector<uint32_t> table;    // code table: length << 27 | code
  x3f_hufftree_t tree;
  std::vector<uint32_t> row_offsets;
  x3f_area16_t x3rgb16;
};

// TRUE-coded raw image.
struct x3f_true_t {
  uint16_t seed[4] = {0, 0, 0, 0};
  std::vector<uint8_t> table;  // (size, code) byte pairs, terminator included
  uint32_t plane_size[3] = {0, 0, 0};
  uint64_t plane_offset[3] = {0, 0, 0};  // start of each plane in the body
  x3f_hufftree_t tree;
  x3f_area16_t x3rgb16;
};

// The Quattro header: plane sizes and the layout of the areas.
struct x3f_quattro_t {
  struct plane_t {
    uint16_t columns = 0, rows = 0;
  } plane[3];
  uint32_t unknown = 0;
  int quattro_layout = 0;  // 1: lower layers at half resolution
  x3f_area16_t top16;      // the top layer, one channel, for layout 1
};

// Process-wide settings of the Huffman decoder; nothing changes them.
namespace x3f {
extern int legacy_offset;       // start value of the row accumulators (0)
extern int auto_legacy_offset;  // decode again above the lowest value met (1)
}  // namespace x3f

// The two decoders, steps of x3f_load_data for a raw image entry with the
// stream at its body (section offset + 28). Malformed data throws
// CORVID_EXC_CORRUPT_DATA.
void x3f_load_huffman(x3f_s* x3f, x3f_directory_entry_s* de, int bits);
void x3f_load_true(x3f_s* x3f, x3f_directory_entry_s* de);
