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

// No colour-matrix table yet; no entry found.
int Corvid::adobe_coeff(unsigned, const char*, int) {
  if (imgdata.identity.colors < 1 || imgdata.identity.colors > 4) return 1;
  return 0;
}
