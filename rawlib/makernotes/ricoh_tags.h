#pragma once
// Tag numbers of the Ricoh maker note and its sub-directories.

namespace ricoh_tag {
// The GXR lens unit's directory: its entry that points at four 16-byte
// records (lens and body serials, firmware).
constexpr unsigned kLensUnitRecords = 44;
}  // namespace ricoh_tag
