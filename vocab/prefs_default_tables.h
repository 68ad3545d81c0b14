#pragma once
// The built-in defaults of every preference. Keys stand letter for letter as
// the store holds them, odd spellings included.
#include <cstddef>
#include <cstdint>

struct i_default_t {
  const char* key;
  int32_t value;
};
struct f_default_t {
  const char* key;
  float value;
};
struct s_default_t {
  const char* key;
  const char* value;  // UTF-8
};

extern const i_default_t _i_defaults[];
extern const size_t _i_defaults_count;
extern const f_default_t _f_defaults[];
extern const size_t _f_defaults_count;
extern const s_default_t _s_defaults[];
extern const size_t _s_defaults_count;
// Text preferences without a default, loaded when the store holds them.
extern const char* const _s_list[];
extern const size_t _s_list_count;
