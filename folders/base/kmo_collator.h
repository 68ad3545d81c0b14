#pragma once
// The program's natural (alphanumeric) name order: four case-insensitive
// collators of the default locale, with and without numeric order of digit
// runs, with and without ignoring punctuation. Callers choose the numeric
// switch; the punctuation switch is the program-wide ignoreDashFlag.
#include <QCollator>
#include <QString>

#include <atomic>

class KMO_Collator {
 public:
  // Built on the default locale of the moment.
  KMO_Collator();

  // Negative when a goes before b, 0 when the collator finds them equal,
  // positive when a goes after b.
  int compareAN(const QString& a, const QString& b, bool numeric) const;

  // Non-zero: punctuation (dashes among it) is ignored. Set from the
  // preferences by the main window; comparisons made before that ignore it.
  static std::atomic<int> ignoreDashFlag;

  // True when the locale's collators order digit runs by value; otherwise
  // compareAN uses the program's own natural compare (a locale without a
  // collation library behind it, such as C).
  bool usesLocaleCollation() const { return localeNumeric_; }

 private:
  // Plain, numeric, ignoring punctuation, numeric and ignoring punctuation.
  QCollator collators_[4];
  bool localeNumeric_ = false;
};
