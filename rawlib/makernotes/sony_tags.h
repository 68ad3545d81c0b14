#pragma once
// Tag numbers of the Sony maker note, its SR2 private directory and the
// enciphered SRF directories.

namespace sony_srf_tag {
// Second SRF directory: the key of the third.
constexpr unsigned kKey = 0x0000;
}  // namespace sony_srf_tag
