// Loaders and decoder services whose Parts are not built yet.
// Every loader here raises CORVID_EXC_NOT_IMPLEMENTED, which unpack turns
// into -8 ("Decoder not implemented for this data format"). When a loader's
// Part is built, its definition goes to rawlib/decoders/<family>.cpp and its
// line here is deleted.
#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/scratch.h"

#define CORVID_LOADER_NOT_BUILT(name) \
  void Corvid::name() { throw CORVID_EXC_NOT_IMPLEMENTED; }



// ---- the overridable loops (slots 18 to 21): no units until built ----
