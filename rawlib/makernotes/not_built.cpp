// Maker-note parsers whose Parts are not built yet: harmless
// no-ops, so files still identify. When a parser's Part is built, its
// definition goes to rawlib/makernotes/<maker>.cpp and its line here is
// deleted.
#include "rawlib/core/corvid_class.h"

int Corvid::parse_minolta(long long) { return 0; }
void Corvid::parseSonySR2(unsigned char*, unsigned, unsigned, unsigned) {}
void Corvid::parseSonySRF(unsigned) {}
void Corvid::sony_decrypt(unsigned*, int, int, int) {}
void Corvid::parseSonyMakernotes(long long, unsigned, unsigned, unsigned, unsigned,
                                 unsigned char*&, unsigned short&, unsigned char*&,
                                 unsigned short&, unsigned char*&, unsigned short&,
                                 unsigned char*&, unsigned short&, unsigned char*&,
                                 unsigned short&, unsigned char*&, unsigned short&,
                                 unsigned char*&, unsigned short&, unsigned char*&,
                                 unsigned short&, unsigned char*&, unsigned short&) {}
