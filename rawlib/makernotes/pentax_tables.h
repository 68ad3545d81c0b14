#pragma once
// Constant tables of the Pentax maker note.
#include <cstddef>

struct pentax_iso_code_t {
  unsigned short code;
  unsigned iso;
};
extern const pentax_iso_code_t pentax_iso_codes[];
extern const size_t pentax_iso_code_count;

// White-balance preset rows of tags 0x020D to 0x0214, and of the index bytes
// inside tag 0x022D.
extern const int Pentax_wb_list1[8];
extern const int Pentax_wb_list2[9];

// Body class and mount by model ID.
struct pentax_body_class_t {
  const unsigned* ids;
  size_t count;
  unsigned short body_format, body_mount;
  unsigned short lens_format, lens_mount;  // 0: left alone
  short focal_type;                        // 0: left alone
};
extern const pentax_body_class_t pentax_body_classes[];
extern const size_t pentax_body_class_count;
