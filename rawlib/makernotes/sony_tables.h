#pragma once
// Constant data of the Sony parsers: the byte substitution of the enciphered
// maker-note blocks, the body table by model ID and the white-balance lists
// of the private directories.
#include <cmath>
#include <cstddef>

// The byte substitution: the inverse of b -> b^3 mod 249 for b below 249;
// bytes 249 to 255 stand for themselves.
extern const unsigned char sony_sub_table[256];
inline unsigned char sony_sub(unsigned char b) { return sony_sub_table[b]; }

// One body: its classes and where its values sit inside the enciphered
// blocks (0xFFFF: not present).
struct sony_body_row_t {
  unsigned short id;
  unsigned short body_format;
  unsigned short body_mount;
  unsigned short camera_type;
  unsigned short lens_mount;  // fixed-lens bodies; 0 for none
  unsigned short group2010;
  unsigned short iso_offset;
  unsigned short metering_offset;
  unsigned short program_offset;
  unsigned short drive_offset;
  unsigned short shutter_count_offset;
};
extern const sony_body_row_t sony_body_table[];
extern const size_t sony_body_table_count;
const sony_body_row_t* sony_find_body(unsigned long long id);

// A white-balance list: preset codes (255 or less) or colour temperatures.
struct sony_wb_list_t {
  const int* values;
  int count;
};
extern const sony_wb_list_t Sony_SR2_wb_list;
extern const sony_wb_list_t Sony_SR2_wb_list1;
extern const sony_wb_list_t Sony_SRF_wb_list;

// 2 to the power x, or 0 when x lies outside -64 to 64 (the blocks' apertures
// and ISO speeds).
inline double sony_pow2(double x) { return (x < -64 || x > 64) ? 0.0 : std::pow(2.0, x); }
