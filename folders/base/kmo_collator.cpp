#include "folders/base/kmo_collator.h"

#include <QLocale>

#include "folders/base/natural_compare.h"

std::atomic<int> KMO_Collator::ignoreDashFlag{1};

namespace {

QCollator makeCollator(bool numeric, bool ignorePunctuation) {
  QCollator c{QLocale()};
  c.setCaseSensitivity(Qt::CaseInsensitive);
  c.setNumericMode(numeric);
  c.setIgnorePunctuation(ignorePunctuation);
  return c;
}

}  // namespace

KMO_Collator::KMO_Collator()
    : collators_{makeCollator(false, false), makeCollator(true, false), makeCollator(false, true),
                 makeCollator(true, true)} {
  // The C locale (and a Qt built without a collation library) compares code
  // points whatever the modes say: then the program's own compare serves.
  localeNumeric_ = collators_[1].compare(QStringLiteral("2"), QStringLiteral("10")) < 0;
}

int KMO_Collator::compareAN(const QString& a, const QString& b, bool numeric) const {
  const bool ignorePunctuation = ignoreDashFlag.load(std::memory_order_relaxed) != 0;
  if (!localeNumeric_) return naturalCompare(a, b, numeric, ignorePunctuation);
  return collators_[(ignorePunctuation ? 2 : 0) + (numeric ? 1 : 0)].compare(a, b);
}
