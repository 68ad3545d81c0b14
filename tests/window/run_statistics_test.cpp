/*
 * Checks the history of normal closes, kept as one packed number per day, and the figures drawn
 * from it. The first tests pass lists and a fixed day straight to the functions, so the real date
 * plays no part. The later ones record closes in a settings file and read the history and counters
 * back.
 */
#include "window/run_statistics.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr qint64 day = 2461000;  // a Julian day number

// The day sits above the lowest ten bits, which hold the count, so a count may reach 1023 before
// it would spill into the day. Day 2461000 shifted gives 2520064000, which still fits 32 unsigned
// bits.
quint32 entry(qint64 julianDay, quint32 count) { return (static_cast<quint32>(julianDay) << 10) | count; }

QVariantList stored(std::initializer_list<quint32> values) {
  QVariantList out;
  for (quint32 v : values) out.append(QVariant(v));
  return out;
}

}  // namespace

// The order of the list is kept: today's first entry is raised in place, from 3 to 4 in the fifth
// case, and a new day goes to the end.
TEST(RunStatistics, HistoryAfterANormalClose) {
  struct Case {
    const char* what;
    QVariantList before;
    QList<quint32> after;
  } cases[] = {
      {"first close", {}, {entry(day, 1)}},
      {"second close today", stored({entry(day, 1)}), {entry(day, 2)}},
      {"count saturates", stored({entry(day, 1023)}), {entry(day, 1023)}},
      {"32 days old dropped, 31 kept", stored({entry(day - 32, 5), entry(day - 31, 4)}),
       {entry(day - 31, 4), entry(day, 1)}},
      {"second entry of today dropped", stored({entry(day, 3), entry(day - 1, 2), entry(day, 7)}),
       {entry(day, 4), entry(day - 1, 2)}},
      {"future entry kept", stored({entry(day + 3, 2)}), {entry(day + 3, 2), entry(day, 1)}},
      {"text that is no number dropped", QVariantList{QStringLiteral("junk")}, {entry(day, 1)}},
  };
  for (const Case& c : cases) EXPECT_EQ(run_stats::historyAfterClose(c.before, day), c.after) << c.what;
}

TEST(RunStatistics, SummaryCountsDayWeekAndMonth) {
  // The entries sit on the edges: six days back still counts for the week and 29 for the month,
  // while the 11 from 30 days back counts nowhere. Tomorrow's 13 is in week and month but not in
  // the day, giving 2, 18 and 30.
  const QVariantList hist = stored({entry(day, 2), entry(day - 6, 3), entry(day - 7, 5), entry(day - 29, 7),
                                    entry(day - 30, 11), entry(day + 1, 13)});
  const auto s = run_stats::summary(hist, 99, day);
  EXPECT_EQ(s.value(QStringLiteral("d")), 2);
  EXPECT_EQ(s.value(QStringLiteral("w")), 2 + 3 + 13);
  EXPECT_EQ(s.value(QStringLiteral("m")), 2 + 3 + 5 + 7 + 13);
  EXPECT_EQ(s.value(QStringLiteral("t")), 99);
  EXPECT_EQ(run_stats::summary({}, 0, day).value(QStringLiteral("w")), 0);
}

TEST(RunStatistics, RecordedClosesRoundTripThroughTheStore) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/stats.conf");
  {
    QSettings store(file, QSettings::IniFormat);
    run_stats::recordClose(store, day);
  }
  {
    QSettings store(file, QSettings::IniFormat);
    // The first store was destroyed at the end of its block and so has written its file. A history
    // of one entry must still come back as a list.
    EXPECT_EQ(run_stats::storedList(store.value(QStringLiteral("RunStatHist"))).size(), 1);
    run_stats::recordClose(store, day);
  }
  QSettings store(file, QSettings::IniFormat);
  const QVariantList hist = run_stats::storedList(store.value(QStringLiteral("RunStatHist")));
  ASSERT_EQ(hist.size(), 1);
  EXPECT_EQ(hist[0].toUInt(), entry(day, 2));
  EXPECT_EQ(store.value(QStringLiteral("SuccessfulRunCount")).toInt(), 2);
  EXPECT_EQ(store.value(QStringLiteral("LastRunVersion")).toInt(), 2097297);
  EXPECT_EQ(store.value(QStringLiteral("LastRunWasClosed")).toInt(), 2097297);
  EXPECT_EQ(run_stats::summary(hist, 2, day).value(QStringLiteral("d")), 2);
}

TEST(RunStatistics, TotalCountStopsAtItsLargestValue) {
  QTemporaryDir dir;
  QSettings store(dir.path() + QStringLiteral("/stats.conf"), QSettings::IniFormat);
  // One more close would overflow the signed counter, so it has to stay where it is.
  store.setValue(QStringLiteral("SuccessfulRunCount"), std::numeric_limits<qint32>::max());
  run_stats::recordClose(store, day);
  EXPECT_EQ(store.value(QStringLiteral("SuccessfulRunCount")).toInt(), std::numeric_limits<qint32>::max());
}
