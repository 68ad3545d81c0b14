/*
 * Turns the frame header into a component list that the scan header then completes with Huffman
 * table selectors, so parse_sof has to run before parse_sos, which gives up while line_width is
 * still 0.
 */
#include "rawlib/decoders/ljpeg_sof_info.h"

#include "rawlib/decoders/ljpeg_byte_stream.h"

bool Corvid_SOFInfo::parse_sof(ByteStreamBE& s) {
  const unsigned length = s.get_u16();
  precision = s.get_u8();
  lines = s.get_u16();
  line_width = s.get_u16();
  component_count = s.get_u8();
  if (precision > 16 || component_count < 1 || component_count > 4 ||
      length != 8 + 3 * component_count)
    return false;
  components.clear();
  for (unsigned i = 0; i < component_count; i++) {
    const int id = s.get_u8();
    const int sampling = s.get_u8();
    s.get_u8();  // quantisation selector
    // A sampling byte of 0x21 gives h_samp 2 and v_samp 1.
    components.push_back({id, (int)i, 0, sampling >> 4, sampling & 15});
  }
  return true;
}

bool Corvid_SOFInfo::parse_sos(ByteStreamBE& s, int* point_transform) {
  if (!line_width) return false;
  s.get_u16();  // length
  const unsigned count = s.get_u8();
  if (count != component_count) return false;
  for (unsigned i = 0; i < count; i++) {
    const int selector = s.get_u8();
    const int table = s.get_u8();
    ljpeg_component_t* match = nullptr;
    for (ljpeg_component_t& c : components)
      if (match_by_index ? c.index == (int)i : c.id == selector) {
        match = &c;
        break;
      }
    // The selector is the high four bits, so the limit of 63 keeps dc_table within 0 to 3: 0x10
    // gives 1, 0x40 is refused.
    if (!match || table > 63) return false;
    match->dc_table = table >> 4;
  }
  s.get_u8();  // predictor selection: the decoders always predict from the left
  s.get_u8();
  *point_transform = s.get_u8() & 15;
  return true;
}
