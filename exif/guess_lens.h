#pragma once
// Lens identification: one answer from whatever the raw-decoding library
// found about the mounted lens (lens IDs and names of the maker notes, the
// focal ranges and apertures of the EXIF data, the DNG lens information and
// the maker notes), searched in the lens tables.
class Corvid;
struct lens_table_set_t;

// Fills the focal length and f-number of the shot, the lens's focal range,
// its largest aperture at the short and long end, the extender factor (1
// without one) and the lens name (at most 127 characters and a terminating
// zero in a 128-byte buffer; empty when no table names the lens). maxFocal
// -99 marks a lens the camera reports but cannot describe. Missing data
// leaves zeros. The library's records are only read.
void guess_lens(const Corvid* corvid, float& focal, float& fNumber, float& minFocal, float& maxFocal,
                float& maxApMin, float& maxApMax, float& extender, char* name);
// The same with the given tables in place of the program's own.
void guess_lens_in(const lens_table_set_t& tables, const Corvid* corvid, float& focal, float& fNumber,
                   float& minFocal, float& maxFocal, float& maxApMin, float& maxApMax, float& extender,
                   char* name);
