#pragma once
// How the option bits of a decoder object map onto the library's option
// words.
#include <QMap>
#include <QString>
#include <QtGlobal>

struct CorvidOptionWords {
  unsigned options = 0;   // the library's processing-option word
  unsigned rawspeed = 0;  // its rawspeed-use word
  int p1Correction = 0;   // its Phase One correction switch
};

// Always 0x40088, plus the words of each bit set.
CorvidOptionWords corvidOptionWords(quint32 bits);

// "vendor:value;vendor:value" as a map from lower-case vendor to value.
// Empty parts are dropped; a part that does not split into exactly two
// non-empty pieces is ignored; a value that is not an unsigned decimal
// number is 0; a later vendor replaces an earlier one.
QMap<QString, quint32> parseVendorDNGOptions(const QString& text);

// Extra options for a DNG whose normalised maker (lower-cased) is `maker`:
// the first vendor key, in ascending order, found inside the maker's name
// gives (value & 7) << 12; 0 when none is found.
unsigned vendorDNGExtraOptions(const QMap<QString, quint32>& vendors, const QString& maker);
