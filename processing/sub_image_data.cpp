/*
 * Hands an image's slices back to their manager and frees its compressed-byte buffer.
 */
#include "processing/sub_image_data.h"

#include <cstdlib>

void SubImage_sliced::release(sliced_memory_manager& manager) {
  descr.reset();
  for (sliced_image_t& plane : planes) plane.release(manager);
}

SubImage_data::~SubImage_data() {
  std::free(onDemandBuffer);
}
