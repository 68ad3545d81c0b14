#pragma once
// A natural name compare that needs no locale collation: case-insensitive,
// digit runs by value when numeric, punctuation and blanks skipped when asked.
// Classes order as blanks, punctuation, symbols, digits, letters.
#include <QString>

int naturalCompare(const QString& a, const QString& b, bool numeric, bool ignorePunctuation);
