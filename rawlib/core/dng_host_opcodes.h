#pragma once
// DNG opcode lists as our own DNG host applies them to its stage images.
#include <cstdint>
#include <functional>
#include <vector>

#include "rawlib/core/dng_host.h"

namespace corvid_dng {

// Applies a stored opcode list (big-endian) to an image of 16-bit or float
// samples. An opcode this host cannot apply is skipped when the list marks
// it optional; otherwise the list fails (std::runtime_error) and the image
// may be partly processed. The per-pixel opcodes run as area tasks of the
// host (on the calling thread when there is none).
void apply_opcode_list(const std::vector<uint8_t>& list, dng_image& image, dng_host* host = nullptr);

// Calls part() on parts of the area, as an area task of the host (on the
// calling thread when host is null): parts may run at once on several
// threads, and the host's sniffer is consulted before each.
void perform_by_parts(dng_host* host, const dng_rect& area, const std::function<void(const dng_rect&)>& part);

}  // namespace corvid_dng
