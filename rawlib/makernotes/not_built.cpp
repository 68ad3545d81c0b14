// Maker-note parsers whose Parts are not built yet: harmless
// no-ops, so files still identify. When a parser's Part is built, its
// definition goes to rawlib/makernotes/<maker>.cpp and its line here is
// deleted.
#include "rawlib/core/corvid_class.h"

void Corvid::parse_phase_one(long long) {}
void Corvid::parse_fuji(long long) {}
void Corvid::parse_fuji_thumbnail(long long) {}
int Corvid::parse_minolta(long long) { return 0; }
void Corvid::parseHassyModel() {}
void Corvid::parse_makernote(long long, int) {}
void Corvid::parse_makernote_0xc634(long long, int, unsigned) {}
int Corvid::parse_kodak_ifd(long long) { return 0; }
void Corvid::parse_mos(long long) {}
void Corvid::parseAdobePanoMakernote() {}
void Corvid::parseAdobeRAFMakernote() {}
void Corvid::parseSonySR2(unsigned char*, unsigned, unsigned, unsigned) {}
void Corvid::parseSonySRF(unsigned) {}
void Corvid::sony_decrypt(unsigned*, int, int, int) {}
void Corvid::setCanonBodyFeatures(unsigned long long id) {
  imgdata.lens.makernotes.cam_id = id;
}
void Corvid::Canon_CameraSettings(unsigned) {}
void Corvid::Canon_WBpresets(int, int) {}
