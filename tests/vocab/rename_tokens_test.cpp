#include "vocab/rename_tokens.h"

#include <gtest/gtest.h>
#include <QLocale>

#include <time.h>

namespace {

// Local time one hour east of UTC, without daylight saving.
class RenameTokens : public ::testing::Test {
 protected:
  void SetUp() override {
    previousTz_ = qgetenv("TZ");
    qputenv("TZ", "CET-1");
    tzset();
  }
  void TearDown() override {
    if (previousTz_.isEmpty())
      qunsetenv("TZ");
    else
      qputenv("TZ", previousTz_);
    tzset();
  }

  static QString apply(const QString& pattern, const QString& base, int& counter, unsigned int time = 0,
                       int ms = -1) {
    bool ok = false;
    const QList<rename_token_t> tokens = parseRenameLine(pattern, ok);
    EXPECT_TRUE(ok) << pattern.toStdString();
    return applyRenameLine(base, tokens, time, ms, counter);
  }

 private:
  QByteArray previousTz_;
};

// 2023-11-14 22:13:20 UTC, 23:13:20 local.
constexpr unsigned int kShot = 1700000000u;

TEST_F(RenameTokens, PatternsBuildTheNewBaseNameAndAdvanceTheCounter) {
  struct Case {
    const char* pattern;
    const char* base;
    int counter;
    const char* name;
    int counterAfter;
  };
  const Case cases[] = {
      {"IMG_/3d/", "DSC_0001", 7, "IMG_007", 8},
      {"IMG_/3d/", "DSC_0001", 12345, "IMG_345", 12346},
      {"IMG_/3D/", "DSC_0001", 7, "IMG_007", 8},  // sequence names ignore case
      {"/Fn/_/FN/_/fn/", "Img_01", 1, "Img_01_IMG_01_img_01", 1},
      {"/Filename/-/FILENAME/", "a.b", 1, "a.b-A.B", 1},
      {"/NFF/", "DSC_0042-3", 1, "0042", 1},
      {"/NFF1/", "DSC_0042-3", 1, "0042", 1},
      {"/NFF2/", "DSC_0042-3", 1, "3", 1},
      {"x/NFF3/y", "DSC_0042-3", 1, "xy", 1},
      {"/2d/-/4d/", "f", 5, "05-0005", 6},  // two sequence tokens advance once
      {"/2d/", "f", 99999999, "99", 1},
      {"/8d/", "f", 99999999, "99999999", 1},
      {"holiday", "f", 3, "holiday", 3},
      {"", "f", 3, "", 3},
  };
  for (const Case& c : cases) {
    int counter = c.counter;
    EXPECT_EQ(apply(c.pattern, c.base, counter), QString::fromLatin1(c.name)) << c.pattern;
    EXPECT_EQ(counter, c.counterAfter) << c.pattern;
  }
}

TEST_F(RenameTokens, FaultyPatternsReportAnErrorAndKeepWhatParsed) {
  struct Case {
    const char* pattern;
    int elements;
  };
  const Case cases[] = {
      {"//", 0},         {"a//b", 2},   {"IMG_/3d", 1}, {"x/3d/y/zz", 3},
      {"/FiLeNaMe/", 0}, {"/NFF0/", 0}, {"/nff/", 0},
  };
  for (const Case& c : cases) {
    bool ok = true;
    const QList<rename_token_t> tokens = parseRenameLine(QString::fromLatin1(c.pattern), ok);
    EXPECT_FALSE(ok) << c.pattern;
    EXPECT_EQ(tokens.size(), c.elements) << c.pattern;
  }
  bool ok = false;
  const QList<rename_token_t> kept = parseRenameLine(QStringLiteral("x/3d/y/zz"), ok);
  ASSERT_EQ(kept.size(), 3);
  EXPECT_EQ(kept.at(0).text, "x");
  EXPECT_EQ(kept.at(1).type, 6);
  EXPECT_EQ(kept.at(2).text, "y");
}

TEST_F(RenameTokens, NamesResolveByTheTableAndThePrefixRules) {
  QString param;
  int number = -1;
  EXPECT_EQ(lookup_token(QStringLiteral("DI"), param, number), kRenameLocaleFormat);
  EXPECT_EQ(param, "I");
  EXPECT_EQ(lookup_token(QStringLiteral("DIyyyy"), param, number), kRenameDateTimeFormat);
  EXPECT_EQ(param, "yyyy");
  EXPECT_EQ(lookup_token(QStringLiteral("NFF12"), param, number), kRenameNumFromFile);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(lookup_token(QStringLiteral("NumFromFile"), param, number), kRenameNumFromFile);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(lookup_token(QStringLiteral("8 DIGIT"), param, number), 11);
  EXPECT_EQ(lookup_token(QStringLiteral("-- EXIF date"), param, number), -1);
  EXPECT_EQ(tokenTitleForId(19), "yyyyMMdd");
  EXPECT_EQ(tokenTitleForId(22), QString());
}

TEST_F(RenameTokens, DateAndTimeTokensUseTheLocalShotTime) {
  int counter = 1;
  EXPECT_EQ(apply("/yyyyMMdd/_/hhmmss/", "f", counter, kShot), "20231114_231320");
  EXPECT_EQ(apply("/ddMMyy//hhmm/", "f", counter, kShot), "1411232313");
  struct Ms {
    int ms;
    const char* text;
  };
  for (const Ms& m :
       {Ms{42, "231320.042"}, Ms{999, "231320.999"}, Ms{-1, "231320.000"}, Ms{1000, "231320.000"}})
    EXPECT_EQ(apply("/DIhhmmss.zzz/", "f", counter, kShot, m.ms), QString::fromLatin1(m.text)) << m.ms;
  // The month name comes from the system locale.
  EXPECT_EQ(apply("/DMMMM/", "f", counter, kShot), QLocale::system().monthName(11, QLocale::LongFormat));
  EXPECT_EQ(apply("/DI/", "f", counter, kShot), "I");
  EXPECT_EQ(counter, 1);
}

}  // namespace
