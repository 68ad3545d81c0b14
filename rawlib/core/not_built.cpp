// Core operations whose Parts come with later issues. Each is harmless
// until built: delete its definition here when its Part arrives.
#include "rawlib/core/corvid_class.h"

// Identification. Until built, only the per-file reset runs and
// no camera is recognised, so opening answers -2.
void Corvid::identify() {
  initdata();
  imgdata.identity.raw_count = 0;
}

// Masked-border crop.
void Corvid::crop_masked_pixels() {}

// Date and time texts of directory entries.
void Corvid::get_timestamp(int) {}
