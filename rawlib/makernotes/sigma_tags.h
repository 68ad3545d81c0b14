#pragma once
// Tag numbers of the Sigma maker note.

namespace sigma_tag {
constexpr unsigned kLensType = 0x0027;
constexpr unsigned kLensFocalRange = 0x002A;
constexpr unsigned kLensMaxApertureRange = 0x002B;
constexpr unsigned kWbPresets = 0x0120;
}  // namespace sigma_tag
