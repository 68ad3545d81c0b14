// Custom camera definitions: one text line per headerless raw format
//.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"

namespace {
// Decimal with the C rules (optional sign, digits up to the first
// non-digit, none gives 0) after skipping leading white space; wraps like
// the C conversion to the field's width.
long long field_number(const char* s) {
  while (*s && isspace((unsigned char)*s)) s++;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = (*s++ == '-');
  unsigned long long v = 0;
  while (*s >= '0' && *s <= '9') {
    v = v * 10 + (unsigned)(*s++ - '0');
    if (v > 0xFFFFFFFFFFFFull) v &= 0xFFFFFFFFFFFFull;  // only the low bits matter
  }
  return neg ? -(long long)v : (long long)v;
}

const char* skip_space(const char* s) {
  while (*s && isspace((unsigned char)*s)) s++;
  return s;
}
}  // namespace

int Corvid::parse_custom_cameras(unsigned limit, corvid_custom_camera_t table[], char** list) {
  if (!list) return 0;
  unsigned index = 0;
  for (unsigned j = 0; j < limit; j++) {
    if (!list[j]) break;
    size_t len = strlen(list[j]);
    if (len < 10) continue;
    std::vector<char> line(list[j], list[j] + len + 1);
    char* string = line.data();
    corvid_custom_camera_t& row = table[index];
    memset(&row, 0, sizeof(row));
    char* start = string;
    for (int i = 0; i < 14; i++) {
      char* end = strchr(start, ',');
      if (end) *end = 0;
      long long v = i < 11 || i == 13 ? field_number(start) : 0;
      switch (i) {
        case 0: row.fsize = (unsigned)v; break;
        case 1: row.rw = (unsigned short)v; break;
        case 2: row.rh = (unsigned short)v; break;
        case 3: row.lm = (unsigned char)v; break;
        case 4: row.tm = (unsigned char)v; break;
        case 5: row.rm = (unsigned char)v; break;
        case 6: row.bm = (unsigned char)v; break;
        case 7: row.lf = (unsigned short)v; break;
        case 8: row.cf = (unsigned char)v; break;
        case 9: row.max = (unsigned char)v; break;
        case 10: row.flags = (unsigned char)v; break;
        case 11:
          strncpy(row.t_make, skip_space(start), sizeof(row.t_make) - 1);
          break;
        case 12:
          strncpy(row.t_model, skip_space(start), sizeof(row.t_model) - 1);
          break;
        case 13: row.offset = (unsigned short)v; break;
      }
      if (!end) break;
      start = end + 1;
    }
    // A row counts when it names its maker. A zero-sized row (raw width or
    // height 0) is dropped too: identification divides the file size by
    // width x height.
    if (row.t_make[0] && row.rw && row.rh) index++;
  }
  return (int)index;
}
