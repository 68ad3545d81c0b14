#pragma once
// Reading single XMP values: dates (with the repair of dates written with
// colons in the date part), their conversion to date-times, and GPS
// positions.
#include <QDateTime>
#include <QString>

#include <cstdint>

#include <exempi/xmp.h>

class KMO_XmpTree;

// True when the property exists and holds a date. With fixDates it is read
// as text, repaired by fixString and converted by the ISO 8601 parser;
// without, the toolkit's date getter reads it and fills options (when
// given) with the property's option bits.
bool parseXMPDate(const KMO_XmpTree& xmpTree, const char* namespaceUri, const char* property, XmpDateTime* date,
                  uint32_t* options, bool fixDates);

// "YYYY:MM:DDT..." becomes "YYYY-MM-DDT..." (the time part unchanged); any
// other text is returned as it is.
QString fixString(const QString& text);

// The date as a date-time, through its ISO 8601 text; a record without a
// date part gives the year alone, an invalid date-time.
QDateTime xmp2date(const XmpDateTime& date);

// Finds "<deg>,<min><N|S|E|W>" anywhere in text: degrees and minutes into
// values[0] and values[1], 0 into values[2], the letter into ref. False,
// nothing written, without a match.
bool parseGPSString(const QString& text, float values[3], char& ref);
