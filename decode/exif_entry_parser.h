#pragma once
// The raw library's EXIF callback: every directory entry the library meets
// while parsing a raw file goes into an EXIF_Table, in the same record form
// as the tags of a JPEG file. Plus the byte-order readers it uses.
#include <QtGlobal>

class Corvid_abstract_datastream;

// `data` is the EXIF_Table; `tag` carries the library's directory marker
// (only its low 20 bits are kept as the key); `stream` (a
// Corvid_abstract_datastream*) stands at the entry's first value and is
// only read forward. `base` is not used. Entries with no values or more
// than 65536 are not stored; a later entry under the same key replaces an
// earlier one.
void exif_entry_parser(void* data, int tag, int type, int count, unsigned int byteOrder,
                       void* stream, long long base);

// Values from memory: little-endian when order is 0x4949, else big-endian.
quint16 sget2(quint32 order, const quint8* p);
quint32 sget4(quint32 order, const quint8* p);
// Values from a stream; bytes a short read leaves missing read as 0xFF.
quint16 get2(Corvid_abstract_datastream* s, quint32 order);
quint32 get4(Corvid_abstract_datastream* s, quint32 order);
float getfloat(Corvid_abstract_datastream* s, quint32 order);
