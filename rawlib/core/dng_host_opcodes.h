#pragma once
// DNG opcode lists as our own DNG host applies them to its stage images.
#include <cstdint>
#include <vector>

#include "rawlib/core/dng_host.h"

namespace corvid_dng {

// Applies a stored opcode list (big-endian) to an image of 16-bit or float
// samples. An opcode this host cannot apply is skipped when the list marks
// it optional; otherwise the list fails (std::runtime_error) and the image
// may be partly processed.
void apply_opcode_list(const std::vector<uint8_t>& list, dng_image& image);

}  // namespace corvid_dng
