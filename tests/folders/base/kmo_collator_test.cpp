#include "folders/base/kmo_collator.h"

#include <QLocale>
#include <gtest/gtest.h>

#include "folders/base/natural_compare.h"

namespace {

// The flag starts at 1; this runs before any test below sets it.
TEST(KMO_Collator, PunctuationIsIgnoredBeforeThePreferenceIsRead) { EXPECT_EQ(KMO_Collator::ignoreDashFlag.load(), 1); }

int sign(int v) { return (v > 0) - (v < 0); }

struct orderCase {
  const char* a;
  const char* b;
  bool numeric;
  int dashFlag;
  int expected;  // sign of compareAN
};

const orderCase orderCases[] = {
    {"IMG_9.CR2", "IMG_10.CR2", true, 0, -1},
    {"IMG_10.CR2", "IMG_9.CR2", false, 0, -1},
    {"IMG_2", "IMG_10", true, 0, -1},
    {"img_0001", "IMG_0001", true, 0, 0},
    {"img_0001", "IMG_0001", false, 1, 0},
    {"CR2", "JPG", true, 0, -1},
    {"DSC-0001", "DSC0001", true, 1, 0},
    {"DSC-0001", "DSC0001", false, 1, 0},
};

// Runs the table on a collator of the given locale; the dash flag is put
// back afterwards.
void checkOrder(const QLocale& locale) {
  QLocale::setDefault(locale);
  const KMO_Collator c;
  QLocale::setDefault(QLocale::system());
  const int savedFlag = KMO_Collator::ignoreDashFlag;
  for (const orderCase& t : orderCases) {
    SCOPED_TRACE(std::string(t.a) + " vs " + t.b + " numeric " + std::to_string(t.numeric) + " dash " +
                 std::to_string(t.dashFlag));
    KMO_Collator::ignoreDashFlag = t.dashFlag;
    EXPECT_EQ(sign(c.compareAN(t.a, t.b, t.numeric)), t.expected);
    EXPECT_EQ(sign(c.compareAN(t.b, t.a, t.numeric)), -t.expected);
  }
  // With the flag 0 a dash takes part in the comparison.
  KMO_Collator::ignoreDashFlag = 0;
  EXPECT_NE(c.compareAN("DSC-0001", "DSC0001", true), 0);
  KMO_Collator::ignoreDashFlag = savedFlag;
}

TEST(KMO_Collator, NaturalOrderWithTheLocaleCollation) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  QLocale::setDefault(english);
  const bool collation = KMO_Collator().usesLocaleCollation();
  QLocale::setDefault(QLocale::system());
  if (!collation) GTEST_SKIP() << "Qt has no collation library for en_US here";
  checkOrder(english);
}

// The C locale compares code points whatever QCollator's modes say: the
// program's own natural compare takes over.
TEST(KMO_Collator, NaturalOrderInTheCLocale) {
  QLocale::setDefault(QLocale::c());
  EXPECT_FALSE(KMO_Collator().usesLocaleCollation());
  checkOrder(QLocale::c());
}

// Under the process's own locale (ctest also runs this with LANG=C.UTF-8).
TEST(KMO_Collator, NaturalOrderInTheProcessLocale) { checkOrder(QLocale::system()); }

TEST(NaturalCompare, DigitRunsBlanksAndClasses) {
  EXPECT_LT(naturalCompare("a 2", "a10", true, false), 0);   // blank before digit
  EXPECT_EQ(naturalCompare("a 2", "a2", true, true), 0);     // blank skipped
  EXPECT_EQ(naturalCompare("x007", "x7", true, false), 0);   // leading zeros do not count
  EXPECT_LT(naturalCompare("x7", "x7b", true, false), 0);    // shorter first
  EXPECT_GT(naturalCompare("x99", "x100", false, false), 0); // not numeric: by character
  EXPECT_LT(naturalCompare("1", "a", true, false), 0);       // digits before letters
}

}  // namespace
