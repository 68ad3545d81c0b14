// Thumbnail extraction entry points. The extraction itself
// comes with its own issue; until then a file's preview answers
// "Decoder not implemented".
#include "rawlib/core/corvid_class.h"
#include "rawlib/core/entry.h"

int Corvid::unpack_thumb() {
  try {
    const unsigned stage = imgdata.progress_flags & CORVID_PROGRESS_THUMB_MASK;
    if (stage < CORVID_PROGRESS_IDENTIFY) return CORVID_OUT_OF_ORDER_CALL;
    if (!internal_data.input) return CORVID_INPUT_CLOSED;
    if (!unpacker_data.thumb_offset && !unpacker_data.thumb_length) return CORVID_NO_THUMBNAIL;
    return CORVID_NOT_IMPLEMENTED;
  }
  CORVID_ENTRY_CATCH
}

int Corvid::unpack_thumb_ex(int index) {
  if (index < 0 || index >= imgdata.thumbnail_list.count)
    return CORVID_REQUEST_FOR_NONEXISTENT_THUMBNAIL;
  return unpack_thumb();
}
