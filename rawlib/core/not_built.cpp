// Core operations whose Parts come with later issues. Each is harmless
// until built: delete its definition here when its Part arrives.
#include "rawlib/core/corvid_class.h"

// Masked-border crop.
void Corvid::crop_masked_pixels() {}

// Fine-tuning by file size and by model: no corrections until built.

// Containers and sniffers: each answers "not recognised" until built.
void Corvid::parse_kyocera() {}
void Corvid::parse_riff(int) {}
void Corvid::parse_qt(long long) {}
void Corvid::parse_rollei() {}
void Corvid::parse_sinar_ia() {}
void Corvid::parse_cine() {}
void Corvid::parse_raspberrypi() {}
void Corvid::parse_smal(long long, long long) {}
int Corvid::parse_jpeg(long long) { return 0; }
