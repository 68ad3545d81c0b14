#pragma once
// The loader table (loader_tables.cpp): one row per loader with its id, the
// member that loads, the name get_decoder_info reports and its decoder flags
// (Corvid_decoder_flags). Rows are in id order: row k has id k + 1.
#include <cstddef>

#include "rawlib/core/corvid_class.h"

struct corvid_loader_row_t {
  corvid_loader_id id;
  Corvid::loader_fn fn;
  const char* name;
  unsigned flags;
};

extern const corvid_loader_row_t corvid_loader_table[];
extern const size_t corvid_loader_table_count;

// The row of a loader function, or null when the table has none.
const corvid_loader_row_t* corvid_loader_row(Corvid::loader_fn fn);
