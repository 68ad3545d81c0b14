/*
 * Exercises file renaming by pattern, from text to finished name. parseRenameLine splits a pattern
 * at its slashes into literal texts and tokens, using lookup_token for the names, and
 * applyRenameLine builds the new base name from that list, the old name, the shot time and a
 * running counter. The counter is passed by reference and carries over from one file to the next.
 * The fixture fixes the time zone so that the expected dates and times hold on any machine.
 */
#include "vocab/rename_tokens.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <QStringList>


namespace {

// Local time one hour east of UTC, without daylight saving.
class RenameTokens : public ::testing::Test {
 protected:
  // POSIX zone strings count hours west of UTC, hence the minus sign for a zone to the east. As a
  // fixture member it is in place before a test body starts.
  const kmo::test::FixedTimeZone zone{"CET-1"};

  // Parses and applies in one step, for patterns that must be free of errors. The default ms of -1
  // stands for unknown milliseconds.
  static QString apply(const QString& pattern, const QString& base, int& counter, unsigned int time = 0,
                       int ms = -1) {
    bool ok = false;
    const QList<rename_token_t> tokens = parseRenameLine(pattern, ok);
    EXPECT_TRUE(ok) << pattern.toStdString();
    return applyRenameLine(base, tokens, time, ms, counter);
  }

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
  // A sequence token keeps the last digits when the counter is too long for it: 12345 as 3d gives
  // 345, yet the counter goes on to 12346. NFF picks a group of digits from the old name, so
  // DSC_0042-3 has 0042 as the first and 3 as the second, and asking for a third gives an empty
  // text. After 99999999 the counter starts again at 1.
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
      {"/8d/", "f", 99999998, "99999998", 99999999},
      {"holiday", "f", 3, "holiday", 3},
      {"", "f", 3, "", 3},
  };
  for (const Case& c : cases) {
    // A copy, since applying the pattern advances it.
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
  // Elements counts what is kept despite the error. In a//b the empty token is dropped and both
  // texts stay; in x/3d/y/zz the unclosed zz is dropped and the three elements before it stay.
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
  // 6 is the id of the three-digit sequence token.
  EXPECT_EQ(kept.at(1).type, 6);
  EXPECT_EQ(kept.at(2).text, "y");
}

// Names missing from the table are tried by prefix, and the rest of the name becomes the
// parameter. DI needs something after it to count as a date format: DIyyyy gives the format yyyy,
// while DI alone is read as the prefix D with the parameter I. NFF12 asks for group 12, and the
// plain NumFromFile leaves number at 0.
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
  // Milliseconds outside 0 to 999 print as 000, both the unknown -1 and the too large 1000.
  for (const Ms& m :
       {Ms{42, "231320.042"}, Ms{999, "231320.999"}, Ms{-1, "231320.000"}, Ms{1000, "231320.000"},
        Ms{1, "231320.001"}, Ms{0, "231320.000"}})
    EXPECT_EQ(apply("/DIhhmmss.zzz/", "f", counter, kShot, m.ms), QString::fromLatin1(m.text)) << m.ms;
  // The month name comes from the system locale.
  EXPECT_EQ(apply("/DMMMM/", "f", counter, kShot), QLocale::system().monthName(11, QLocale::LongFormat));
  EXPECT_EQ(apply("/DI/", "f", counter, kShot), "I");
  EXPECT_EQ(counter, 1);
}

// Every row of the token table by its title and its short name: the id it
// resolves to, its title back, whether it is offered, and what it makes of
// one old name at one shot time.
TEST_F(RenameTokens, EveryTableRowResolvesAndMakesItsText) {
  struct Row {
    int id;
    const char* text;  // for the old name "Ab_12x34", counter 7, at kShot
    bool hidden;
    bool caseSensitive;
  };
  const Row rows[] = {
      {1, "Ab_12x34", false, true},    {2, "AB_12X34", false, true},    {3, "ab_12x34", false, true},
      {4, "12", false, true},          {5, "07", false, false},         {6, "007", false, false},
      {7, "0007", false, false},       {8, "00007", false, false},      {9, "000007", true, false},
      {10, "0000007", true, false},    {11, "00000007", true, false},   {12, "1411", false, false},
      {13, "1114", false, false},      {14, "141123", false, false},    {15, "111423", false, false},
      {16, "14112023", false, false},  {17, "11142023", false, false},  {18, "231114", false, false},
      {19, "20231114", false, false},  {20, "2313", false, false},      {21, "231320", false, false},
  };
  // Counts the token rows alone; group headers have a negative id and are skipped by the continue
  // below, so they take no place in the expected rows.
  int seen = 0;
  for (const rename_tokeninfo_t& info : kRenameTokens) {
    SCOPED_TRACE(info.title);
    if (info.id < 0) {
      // A group header: offered in the list, no short name, never a token.
      EXPECT_TRUE(QLatin1String(info.title).startsWith(QLatin1String("-- ")));
      EXPECT_FALSE(info.hidden);
      EXPECT_FALSE(info.caseSensitive);
      EXPECT_STREQ(info.shortName, "");
      QString param;
      int number = -1;
      EXPECT_EQ(lookup_token(QString::fromLatin1(info.title), param, number), -1);
      continue;
    }
    // Stops before a row added to the token table could index past the expected ones; the check
    // after the loop catches a removed row.
    ASSERT_LT(seen, int(sizeof rows / sizeof rows[0]));
    const Row& row = rows[seen++];
    EXPECT_EQ(info.id, row.id);
    EXPECT_EQ(info.hidden, row.hidden);
    EXPECT_EQ(info.caseSensitive, row.caseSensitive);
    EXPECT_EQ(tokenTitleForId(row.id), QString::fromLatin1(info.title));
    // Both spellings have to lead to the same id. A row without a short name is tested by its
    // title alone.
    QStringList names{QString::fromLatin1(info.title)};
    if (*info.shortName) names << QString::fromLatin1(info.shortName);
    for (const QString& name : names) {
      SCOPED_TRACE(name.toStdString());
      QString param;
      int number = -1;
      EXPECT_EQ(lookup_token(name, param, number), row.id);
      int counter = 7;
      EXPECT_EQ(apply(QLatin1Char('/') + name + QLatin1Char('/'), QStringLiteral("Ab_12x34"), counter, kShot),
                QString::fromLatin1(row.text));
      // Sequence tokens are the ones that use up a number, so 7 becomes 8 for them and stays 7 for
      // names, dates and times.
      EXPECT_EQ(counter, isSequenceToken(row.id) ? 8 : 7);
    }
  }
  EXPECT_EQ(seen, int(sizeof rows / sizeof rows[0]));
  EXPECT_EQ(tokenTitleForId(-1), QStringLiteral("-- Original filename"));
}

// For the filename tokens the case chooses the result: fn, Fn and FN are three different ids, and
// fN is none. Sequence and time tokens match in any case, so hhMMss still finds 21. What follows
// NFF must be a number without a sign, and the bare prefixes D and N match nothing.
TEST_F(RenameTokens, NamesMatchWithCaseOnlyWhereTheRowSaysSo) {
  struct Case {
    const char* name;
    int id;
  } cases[] = {
      {"fn", 3},   {"Fn", 1},          {"FN", 2},      {"fN", -1},     {"filename", 3}, {"NFF", 4},
      {"nFF", -1}, {"numfromfile", -1}, {"2D", 5},     {"hhMMss", 21}, {"D", -1},       {"N", -1},
      {"NFF1", 4}, {"NFFx", -1},       {"NFF-2", -1}, {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString param;
    int number = -1;
    EXPECT_EQ(lookup_token(QString::fromLatin1(c.name), param, number), c.id);
  }
}

TEST_F(RenameTokens, TheFirstErrorIsReported) {
  using K = rename_parse_error_t;
  // Two patterns hold a second error after the first: /nope///x reports the unknown name and not
  // the empty token behind it, and ///zz/x reports the empty token and not the unknown zz.
  struct Case {
    const char* pattern;
    K::kind_t kind;
    const char* text;
  } cases[] = {
      {"a//b", K::EmptyToken, ""},        {"/nope/", K::UnknownToken, "nope"},
      {"x/3d", K::Unclosed, "3d"},        {"/nope///x", K::UnknownToken, "nope"},
      {"///zz/x", K::EmptyToken, ""},     {"/NFF0/", K::UnknownToken, "NFF0"},
      {"/3d/_/fn/", K::None, "untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // The text is preset and ok starts as the opposite of the expected result, so the test shows
    // that ok gets set either way and that a pattern without errors leaves the error object alone.
    rename_parse_error_t error{K::None, QStringLiteral("untouched")};
    bool ok = c.kind != K::None;
    parseRenameLine(QString::fromLatin1(c.pattern), ok, &error);
    EXPECT_EQ(ok, c.kind == K::None);
    EXPECT_EQ(error.kind, c.kind);
    EXPECT_EQ(error.text, QString::fromLatin1(c.text));
  }
  bool ok = false;
  // Literal text does not count as a token, so a pattern made of nothing else has none.
  EXPECT_FALSE(hasRenameToken(parseRenameLine(QStringLiteral("holiday"), ok)));
  EXPECT_FALSE(hasRenameToken({}));
  EXPECT_TRUE(hasRenameToken(parseRenameLine(QStringLiteral("holiday/2d/"), ok)));
  EXPECT_TRUE(hasRenameToken(parseRenameLine(QStringLiteral("/DIyyyy/"), ok)));
  const QList<rename_token_t> nff = parseRenameLine(QStringLiteral("/NFF3/"), ok);
  ASSERT_EQ(nff.size(), 1);
  EXPECT_EQ(nff.at(0).type, kRenameNumFromFile);
  EXPECT_EQ(nff.at(0).number, 3);
  int counter = 1;
  // Built by hand with number 0, the token takes the first group of digits, just as NFF and NFF1
  // do; number 3 takes 333.
  EXPECT_EQ(applyRenameLine(QStringLiteral("a1b22c333"), {rename_token_t{kRenameNumFromFile, {}, 0}}, 0, -1, counter),
            "1");
  EXPECT_EQ(applyRenameLine(QStringLiteral("a1b22c333"), {rename_token_t{kRenameNumFromFile, {}, 3}}, 0, -1, counter),
            "333");
  // A counter beyond the limit goes back to 1 even when there is no token to use it.
  counter = kRenameCounterLimit + 5;
  applyRenameLine(QStringLiteral("a"), {}, 0, -1, counter);
  EXPECT_EQ(counter, 1);
}

}  // namespace
