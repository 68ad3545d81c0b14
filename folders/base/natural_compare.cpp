/*
 * Walks both names in step and returns -1, 0 or 1 at the first difference. At each position
 * skipped characters are passed over first, then digit runs are compared as a whole, and other
 * characters by class and then by case-folded code. A result of 0 does not mean equal strings:
 * "IMG007" and "img7" tie when numeric is set.
 */
#include "folders/base/natural_compare.h"

namespace {

bool skipped(QChar c, bool ignorePunctuation) { return ignorePunctuation && (c.isPunct() || c.isSpace()); }

int charClass(QChar c) {
  if (c.isSpace()) return 0;
  if (c.isPunct()) return 1;
  if (c.isSymbol()) return 2;
  if (c.isDigit()) return 3;
  return 4;
}

int sign(int v) { return (v > 0) - (v < 0); }

// Compares the digit runs starting at a[i] and b[j] by value and moves both
// indexes past them.
int compareDigitRuns(const QString& a, int& i, const QString& b, int& j) {
  while (i < a.size() && a[i] == QLatin1Char('0') && i + 1 < a.size() && a[i + 1].isDigit()) ++i;
  while (j < b.size() && b[j] == QLatin1Char('0') && j + 1 < b.size() && b[j + 1].isDigit()) ++j;
  // The leading zeros are gone except for a last digit, so the longer run is the larger number: 12
  // beats 9 by length. Digits are never gathered into an integer, so long runs cannot overflow.
  int ei = i, ej = j;
  while (ei < a.size() && a[ei].isDigit()) ++ei;
  while (ej < b.size() && b[ej].isDigit()) ++ej;
  int r = sign((ei - i) - (ej - j));
  for (int k = 0; r == 0 && k < ei - i; ++k) r = sign(a[i + k].digitValue() - b[j + k].digitValue());
  i = ei;
  j = ej;
  return r;
}

}  // namespace

int naturalCompare(const QString& a, const QString& b, bool numeric, bool ignorePunctuation) {
  int i = 0, j = 0;
  for (;;) {
    while (i < a.size() && skipped(a[i], ignorePunctuation)) ++i;
    while (j < b.size() && skipped(b[j], ignorePunctuation)) ++j;
    // The name that ends first sorts first; if both end here they tie.
    if (i >= a.size() || j >= b.size()) return sign(int(i < a.size()) - int(j < b.size()));
    const QChar ca = a[i], cb = b[j];
    if (numeric && ca.isDigit() && cb.isDigit()) {
      const int r = compareDigitRuns(a, i, b, j);
      if (r != 0) return r;
      continue;
    }
    const int classes = sign(charClass(ca) - charClass(cb));
    if (classes != 0) return classes;
    const int chars = sign(int(ca.toCaseFolded().unicode()) - int(cb.toCaseFolded().unicode()));
    if (chars != 0) return chars;
    ++i;
    ++j;
  }
}
