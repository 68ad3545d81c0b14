// The filter record: equality, emptiness, "needs metadata", copies that
// compile anew and the forms its pattern compiles to.
#include <gtest/gtest.h>

#include "thumbnails/base/filter_settings.h"

namespace {

// Builds filter records by hand or through this helper, which sets the pattern before compiling
// it, and checks what the record reports about itself. Criteria codes carry their group in the
// bits above the low byte, so 0x203 belongs to group 2. Tests that assign the pattern field
// directly never compile it, since they look only at emptiness or equality.
filterSettings withPattern(const QString& pattern) {
  filterSettings f;
  f.pattern = pattern;
  f.compilePattern();
  return f;
}

TEST(FilterSettings, EqualityIgnoresTheCompiledPatternButNotInvert) {
  filterSettings a = withPattern(QStringLiteral("*.nef"));
  a.addCode(0x203);
  filterSettings b = a;
  b.compiled = QRegExp(QStringLiteral("something else"));
  EXPECT_TRUE(a == b);
  b.invert = true;
  EXPECT_TRUE(a != b);
  // Start again from a, or the invert flag set above would make the next comparison unequal by
  // itself.
  b = a;
  b.addCode(0x204);
  EXPECT_FALSE(a == b);
  b = a;
  b.pattern = QStringLiteral("*.cr2");
  EXPECT_FALSE(a == b);
}

TEST(FilterSettings, EmptyMeansNoGroupAndNoPattern) {
  filterSettings f;
  EXPECT_TRUE(f.isEmpty());
  f.invert = true;  // invert alone filters nothing
  EXPECT_TRUE(f.isEmpty());
  f.pattern = QStringLiteral("x");
  EXPECT_FALSE(f.isEmpty());
  f.pattern.clear();
  f.addCode(0x108);
  EXPECT_FALSE(f.isEmpty());
}

TEST(FilterSettings, StoredCodesFillTheirGroupsAndAnEmptyTextRestoresNoFilter) {
  filterSettings f;
  f.deserializeCriteria(QStringLiteral("513;2"));
  // 513 is 0x201, so its high byte picks group 2 and the whole code is stored; 2 has a zero high
  // byte and lands in group 0.
  EXPECT_EQ(f.criteria.value(2), QSet<quint32>{513});
  EXPECT_EQ(f.criteria.value(0), QSet<quint32>{2});
  // The record still holds both codes here, so this passes only if loading clears the old criteria
  // first.
  f.deserializeCriteria(QString());
  EXPECT_TRUE(f.isEmpty());
}

TEST(FilterSettings, OnlyGroupOneNeedsNoMetadata) {
  struct Case {
    QList<quint32> codes;
    bool needs;
  };
  // The last case mixes groups: one code outside group 1 is enough to need metadata.
  const Case cases[] = {{{}, false},     {{0x107, 0x108}, false}, {{0x201}, true},
                        {{0x302}, true}, {{0x407}, true},         {{0x108, 0x203}, true}};
  for (const Case& c : cases) {
    filterSettings f;
    for (quint32 code : c.codes) f.addCode(code);
    SCOPED_TRACE(f.serializeCriteria().toStdString());
    EXPECT_EQ(f.needsMetadata(), c.needs);
  }
}

TEST(FilterSettings, PatternFormsMatchAsExpected) {
  const filterSettings expr = withPattern(QStringLiteral("/^img_[0-9]+"));
  EXPECT_EQ(expr.compiled.patternSyntax(), QRegExp::RegExp2);
  EXPECT_EQ(expr.compiled.caseSensitivity(), Qt::CaseInsensitive);
  // The leading slash only marks an expression; were it part of the pattern, nothing would match
  // at index 0.
  EXPECT_EQ(expr.compiled.indexIn(QStringLiteral("IMG_0001.CR2")), 0);
  EXPECT_TRUE(withPattern(QStringLiteral("nef")).compiled.isEmpty());  // substring test applies
  EXPECT_TRUE(withPattern(QString()).compiled.isEmpty());
  EXPECT_FALSE(withPattern(QStringLiteral("/[")).compiled.isValid());
  // A lower-cased expression turns an upper-case escape class into its
  // lower-case form: "\D" (not a digit) becomes "\d" (a digit).
  const filterSettings lowered = withPattern(QStringLiteral("/^img_\\D").toLower());
  EXPECT_EQ(lowered.compiled.indexIn(QStringLiteral("IMG_1")), 0);
  EXPECT_EQ(lowered.compiled.indexIn(QStringLiteral("IMG_A")), -1);
}

TEST(FilterSettings, ACopyCompilesItsOwnPattern) {
  filterSettings f = withPattern(QStringLiteral("*.nef"));
  // Makes the compiled form disagree with the pattern text, so a plain member copy would show up
  // below.
  f.compiled = QRegExp(QStringLiteral("changed by hand"));
  const filterSettings copy(f);
  EXPECT_EQ(copy.compiled.pattern(), QStringLiteral("*.nef"));
  EXPECT_EQ(copy.compiled.patternSyntax(), QRegExp::Wildcard);
  filterSettings assigned;
  assigned = f;
  EXPECT_EQ(assigned.compiled.pattern(), QStringLiteral("*.nef"));
}

}  // namespace
