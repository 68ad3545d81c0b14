#pragma once
// Lens identification: one answer from whatever the raw-decoding library
// found about the mounted lens in the EXIF data, the DNG lens information
// and the maker notes.
class Corvid;

// Fills the focal length and f-number of the shot, the lens's focal range,
// its largest aperture at the short and long end, the extender factor (1
// without one) and the lens name (at most 127 characters and a terminating
// zero in a 128-byte buffer). maxFocal -99 marks a lens the camera reports
// but cannot describe. Missing data leaves zeros and an empty name.
void guess_lens(const Corvid* corvid, float& focal, float& fNumber, float& minFocal, float& maxFocal,
                float& maxApMin, float& maxApMax, float& extender, char* name);
