#pragma once
// The toolkit's date record and the application's date-times: conversions
// both ways, ISO 8601 text both ways (a parser of our own, since the
// toolkit's C interface has none), the current time and comparison.
#include <QDateTime>
#include <QString>

#include <exempi/xmp.h>

// The date-time as a record with its UTC offset; a null or invalid
// date-time gives an all-zero record.
XmpDateTime xmpDateFromQDateTime(const QDateTime& dateTime);
// Now, in local time with its offset.
XmpDateTime xmpCurrentDateTime();
// ISO 8601 text "YYYY[-MM[-DD[THH:MM[:SS[.fraction]][Z|+HH:MM|-HH:MM]]]]";
// false, record untouched, for any other text or out-of-range parts.
bool xmpDateFromText(const QString& text, XmpDateTime& date);
// ISO 8601 text as the toolkit writes it: a record without month or day
// gives the year alone ("2024") or year and month; the time, when any of
// it is set, with its seconds and fraction only when set, and the offset
// ("Z" for UTC).
QString xmpDateToText(const XmpDateTime& date);
// Negative, 0 or positive as left is earlier than, equal to or later than
// right, offsets taken into account.
int xmpDateCompare(const XmpDateTime& left, const XmpDateTime& right);
