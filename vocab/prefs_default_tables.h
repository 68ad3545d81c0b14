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

extern const i_default_t kIntDefaults[];
extern const size_t kIntDefaultsCount;
extern const f_default_t kFloatDefaults[];
extern const size_t kFloatDefaultsCount;
extern const s_default_t kStringDefaults[];
extern const size_t kStringDefaultsCount;
// Text preferences without a default, loaded when the store holds them.
extern const char* const kStringListKeys[];
extern const size_t kStringListKeysCount;
