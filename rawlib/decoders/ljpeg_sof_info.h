#pragma once
// The frame of a memory-block lossless-JPEG stream: its size, precision and
// components, and the matching of scan components to frame components.
#include <vector>

class ByteStreamBE;

struct ljpeg_component_t {
  int id;        // component identifier of the frame header
  int index;     // position in the frame header, from 0
  int dc_table;  // Huffman table selector, set by the scan header
  int h_samp;
  int v_samp;
};

class Corvid_SOFInfo {
 public:
  // The frame header after its marker; false for an unusable frame.
  bool parse_sof(ByteStreamBE& s);
  // The scan header after its marker: binds tables to components and
  // returns the point transform; false when it does not fit the frame.
  bool parse_sos(ByteStreamBE& s, int* point_transform);

  unsigned line_width = 0;
  unsigned lines = 0;
  unsigned component_count = 0;
  unsigned precision = 0;
  std::vector<ljpeg_component_t> components;
  bool match_by_index = false;
};
