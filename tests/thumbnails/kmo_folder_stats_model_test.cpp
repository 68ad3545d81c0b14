/*
 * Exercises the folder statistics tree, the codes worked out for one file and the proxy that hides
 * rows. Counts go in through updateStat() as a table from code to two numbers, ticks through
 * setData() or setFilterSettings(), and the tests read the outcome back through item roles, flags
 * and signals. A code such as 0x203 carries its one-based group above the low byte, while model
 * rows start at zero, so group 2 sits at row 1. A later updateStat() replaces the earlier table,
 * so a code left out of it counts zero again.
 */
#include "thumbnails/base/kmo_folder_stats_model.h"

#include <QAbstractItemModelTester>
#include <QPixmap>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

#include "metadata/kmo_exifxmp_item.h"
#include "thumbnails/base/stat_rows.h"
#include "thumbnails/base/stats_proxy_filter.h"

namespace {

// Day and locale are fixed because the expected range codes and texts such as "2/2/26" depend on
// both.
const QDate kToday(2026, 3, 18);  // a Wednesday
const QLocale kLocale(QLocale::English, QLocale::UnitedStates);

class FolderStatsModelTest : public ::testing::Test {
 protected:
  FolderStatsModelTest()
      : model(nullptr, kToday, &kLocale),
        tester(std::make_unique<QAbstractItemModelTester>(
            &model, QAbstractItemModelTester::FailureReportingMode::Fatal)) {}

  // Finds a row by its SMR_CODE instead of computing its position, because codes have gaps: group
  // 1 holds 0x101 and then 0x106 to 0x108. The group row is the group number less one.
  QModelIndex cell(unsigned code, int column = 0) const {
    const QModelIndex group = model.index(int(statGroup(code)) - 1, 0);
    for (int r = 0; r < model.rowCount(group); ++r) {
      const QModelIndex i = model.index(r, column, group);
      if (i.data(SMR_CODE).toULongLong() == code) return i;
    }
    // A code without a row gives an invalid index. Its data() is an empty QVariant, so an
    // expectation of "false" or "not valid" holds for a missing row as well.
    return QModelIndex();
  }

  KMO_FolderStatsModel model;
  // Declared after the model so that it is built on a finished model and destroyed before it. In
  // fatal mode a broken model rule aborts the test program.
  std::unique_ptr<QAbstractItemModelTester> tester;
};

// Sets three fields and leaves the rest at their defaults, so the date-range code comes from the
// capture time unless a test also sets display.extraValue.
KMO_EXIFXMPItem record(int rating, int label, quint32 time) {
  KMO_EXIFXMPItem item;
  item.xmp.rating = rating;
  item.xmp.label = label;
  item.captureTime = time;
  return item;
}

// Noon local time lies twelve hours from either midnight, so a small shift in the time cannot move
// the record to another day.
quint32 noonOf(const QDate& day) { return quint32(QDateTime(day, QTime(12, 0)).toSecsSinceEpoch()); }

// Values outside the known scale are clamped to a row. Ratings 0 to 5 map to 0x202 to 0x207, so 7
// lands on 0x207 with 5, -1 has its own row 0x201, and the unread -2 counts as 0. Label 9 ends at
// 0x306, label -4 at 0x301, and an unusable time at 0x407.
TEST(SingleMetadataStat, CodesOfOneFile) {
  dateRangeFilter ranges;
  initStandardDataRanges(ranges, kLocale, kToday);
  const quint32 lastYear = noonOf(QDate(2025, 6, 1));
  struct Case {
    const char* what;
    KMO_EXIFXMPItem item;
    QSet<unsigned> codes;
  } cases[] = {
      {"rejected", record(-1, 1, lastYear), {0x101, 0x201, 0x302, 0x406}},
      {"rating 0", record(0, 2, lastYear), {0x101, 0x202, 0x303, 0x406}},
      {"rating unread", record(-2, 3, lastYear), {0x101, 0x202, 0x304, 0x406}},
      {"rating 7", record(7, 0, lastYear), {0x101, 0x207, 0x301, 0x406}},
      {"label 9", record(3, 9, lastYear), {0x101, 0x205, 0x306, 0x406}},
      {"label -4", record(1, -4, lastYear), {0x101, 0x203, 0x301, 0x406}},
      {"time 0", record(2, 1, 0), {0x101, 0x204, 0x302, 0x407}},
      {"time too late", record(2, 1, 0x7FFFFFFEu), {0x101, 0x204, 0x302, 0x407}},
      {"today", record(5, 5, noonOf(kToday)), {0x101, 0x207, 0x306, 0x401, 0x403, 0x404, 0x405}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(KMO_FolderStatsModel::singleMetadataStat(0, &c.item, false, ranges), c.codes);
  }
  // The Julian day of the record wins over the time.
  KMO_EXIFXMPItem dated = record(1, 1, lastYear);
  // The capture time alone would give 0x406, so 0x402 can come from nothing but this Julian day,
  // one before kToday.
  dated.display.extraValue = int(kToday.toJulianDay()) - 1;
  EXPECT_TRUE(KMO_FolderStatsModel::singleMetadataStat(0, &dated, false, ranges).contains(0x402));
  // Without a record: unread, plus the file-status rows that apply.
  EXPECT_EQ(KMO_FolderStatsModel::singleMetadataStat(1, nullptr, true, ranges),
            (QSet<unsigned>{0x101, 0x108, 0x107, 0x106}));
}

TEST_F(FolderStatsModelTest, TreeOfGroupsAndRows) {
  ASSERT_EQ(model.rowCount(), 4);
  // File rows 0x101 and 0x106 to 0x108, ratings 0x201 to 0x207, labels 0x301 to 0x306, date ranges
  // 0x401 to 0x407.
  const int rows[] = {4, 7, 6, 7};
  for (int g = 0; g < 4; ++g) EXPECT_EQ(model.rowCount(model.index(g, 0)), rows[g]) << g;
  // A name column and a count column, for the groups and their rows.
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.columnCount(model.index(1, 0)), 2);
  EXPECT_FALSE(model.index(1, 2).isValid());
  EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("XMP Rating"));
  EXPECT_EQ(cell(0x203).data().toString(), QStringLiteral("*"));
  // A row without a check box must answer with an empty variant, not Qt::Unchecked: Qt's delegates
  // draw a box for any valid check state.
  EXPECT_EQ(cell(0x101).data(Qt::CheckStateRole), QVariant());
  EXPECT_EQ(cell(0x201).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

TEST_F(FolderStatsModelTest, CountTexts) {
  // The text is "second/first" when the two numbers differ, so {12, 3} reads "3/12", and a single
  // number when they match. Row 0x106 shows its first number even though {4, 1} differ. 0x20F0 has
  // no row and must not disturb the others; 0x203 is absent and reads "0".
  model.updateStat({{0x101, {12, 12}}, {0x106, {4, 1}}, {0x202, {12, 3}}, {0x20F0, {5, 5}}});
  EXPECT_EQ(cell(0x101, 1).data().toString(), QStringLiteral("12"));
  EXPECT_EQ(cell(0x202, 1).data().toString(), QStringLiteral("3/12"));
  EXPECT_EQ(cell(0x106, 1).data().toString(), QStringLiteral("4"));
  EXPECT_EQ(cell(0x203, 1).data().toString(), QStringLiteral("0"));
  EXPECT_EQ(cell(0x202).data(SMR_COUNT).toUInt(), 12u);
  EXPECT_EQ(model.index(0, 0).data(SMR_UNREAD_COUNT).toUInt(), 4u);
  EXPECT_EQ(cell(0x202).data(SMR_COUNT_WIDTH).toInt(), 4);  // two digits, doubled
}

// New counts announce every row of each group, then the group rows
// themselves (a change signal spans one parent's children only).
TEST_F(FolderStatsModelTest, NewCountsAnnounceEachGroupsRowsAndTheGroupRows) {
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.updateStat({{0x101, {12, 12}}, {0x202, {12, 3}}});
  QStringList spans;
  for (const QList<QVariant>& args : changed) {
    const QModelIndex from = args.at(0).toModelIndex(), to = args.at(1).toModelIndex();
    // Writes a span as "parent row:top,left-bottom,right", with -1 as the parent of the group
    // rows. "1:0,0-6,1" is thus all seven rating rows in both columns. Groups 3 and 4 are
    // announced too, although the new table names none of their codes.
    spans << QStringLiteral("%1:%2,%3-%4,%5")
                 .arg(from.parent().isValid() ? from.parent().row() : -1)
                 .arg(from.row())
                 .arg(from.column())
                 .arg(to.row())
                 .arg(to.column());
  }
  EXPECT_EQ(spans, QStringList({"0:0,0-3,1", "1:0,0-6,1", "2:0,0-5,1", "3:0,0-6,1", "-1:0,0-3,1"}));
}

TEST_F(FolderStatsModelTest, PendingFontAndEnabledRowsWhileMetadataIsUnread) {
  QFont count, pending;
  count.setBold(true);
  pending.setItalic(true);
  QPixmap picture(8, 8);
  picture.fill(Qt::red);
  const QIcon edit(picture);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  model.setStyle(count, pending, edit);
  // The reset invalidates every index taken earlier, which is why the checks below call cell()
  // afresh each time.
  EXPECT_EQ(reset.count(), 1);
  // The edit picture marks the date-range rows' names only.
  EXPECT_EQ(cell(0x401).data(SMR_EDIT_ICON).value<QIcon>().cacheKey(), edit.cacheKey());
  EXPECT_FALSE(cell(0x401, 1).data(SMR_EDIT_ICON).isValid());
  EXPECT_FALSE(cell(0x101).data(SMR_EDIT_ICON).isValid());
  // A non-zero 0x106 means metadata is still unread: the zero count of 0x204 is provisional, so it
  // turns italic and its row stays enabled. The file row 0x101 is already final and keeps the bold
  // count font.
  model.updateStat({{0x101, {3, 3}}, {0x106, {1, 1}}});
  EXPECT_TRUE(cell(0x204, 1).data(Qt::FontRole).value<QFont>().italic());
  EXPECT_FALSE(cell(0x101, 1).data(Qt::FontRole).value<QFont>().italic());
  EXPECT_TRUE(cell(0x101, 1).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(cell(0x101).data(Qt::FontRole).isValid());
  EXPECT_TRUE(model.flags(cell(0x204)) & Qt::ItemIsEnabled);
  // Leaving 0x106 out ends the pending state, and 0x204 is now a real zero, shown in the normal
  // font and greyed out.
  model.updateStat({{0x101, {3, 3}}});
  EXPECT_FALSE(cell(0x204, 1).data(Qt::FontRole).value<QFont>().italic());
  EXPECT_FALSE(model.flags(cell(0x204)) & Qt::ItemIsEnabled);
  EXPECT_FALSE(model.flags(cell(0x108)) & Qt::ItemIsUserCheckable);
}

// The check-box signals carry different argument forms from each emitter:
// receivers must not rely on them.
TEST_F(FolderStatsModelTest, CheckboxChangedArgumentFormsOfEachEmitter) {
  QSignalSpy spy(&model, &KMO_FolderStatsModel::checkboxChanged);
  EXPECT_TRUE(model.setData(cell(0x201), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(model.setData(cell(0x108), Qt::Unchecked, Qt::CheckStateRole));  // value ignored: toggles
  // A group row and a role other than Qt::CheckStateRole are both refused, and neither adds a
  // signal to the four counted below.
  EXPECT_FALSE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_FALSE(model.setData(cell(0x202), Qt::Checked, Qt::DisplayRole));
  model.uncheck(0x108);
  model.uncheck(0x108);  // no longer checked: nothing
  filterSettings settings;
  settings.addCode(0x302);
  model.setFilterSettings(settings, false);
  ASSERT_EQ(spy.size(), 4);
  // setData() sends zero-based group and row number: 0x201 gives {1, 0} and 0x108 gives {0, 7}.
  // uncheck() sends them one-based, so 0x108 gives {1, 8}. setFilterSettings() sends {1, 1}
  // although it ticked 0x302, so its numbers do not name the row.
  const QList<int> expected[] = {{1, 0}, {0, 7}, {1, 8}, {1, 1}};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ((QList<int>{spy[i][0].toInt(), spy[i][1].toInt()}), expected[i]) << i;
}

TEST_F(FolderStatsModelTest, SetFilterSettingsTicksFileGroupOnlyWhenAsked) {
  filterSettings settings;
  for (quint32 code : {0x107u, 0x108u, 0x203u, 0x405u}) settings.addCode(code);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.setFilterSettings(settings, false);
  EXPECT_FALSE(cell(0x108).data(SMR_CHECKED).toBool());
  EXPECT_TRUE(cell(0x203).data(SMR_CHECKED).toBool());
  // The spy is not cleared between the calls: two signals after 0x203 and 0x405 are ticked, four
  // once 0x107 and 0x108 follow.
  EXPECT_EQ(changed.size(), 2);
  model.setFilterSettings(settings, true);
  EXPECT_TRUE(cell(0x107).data(SMR_CHECKED).toBool());
  EXPECT_TRUE(cell(0x108).data(SMR_CHECKED).toBool());
  EXPECT_EQ(changed.size(), 4);  // the newly ticked file rows repaint at once

  // A code without a row (from an old or damaged stored filter) is not
  // ticked: no check box could ever clear it.
  settings.addCode(0x2FF);
  model.setFilterSettings(settings, true);
  // Rebuilds the settings from the ticks, with full codes stored under their one-based group
  // number. The pattern comes back in lower case, so "IMG" returns as "img".
  const filterSettings back = model.currentFilterSettings(QStringLiteral("IMG"), true);
  EXPECT_EQ(back.criteria.value(2), QSet<quint32>{0x203});
  EXPECT_EQ(back.criteria.value(1), (QSet<quint32>{0x107, 0x108}));
  EXPECT_EQ(back.criteria.value(4), QSet<quint32>{0x405});
  EXPECT_EQ(back.pattern, QStringLiteral("img"));
  EXPECT_TRUE(back.invert);
}

TEST_F(FolderStatsModelTest, XmpLabelNames) {
  // The list is indexed by label number, so entry 0 is skipped, entry 1 names 0x302 and entry 2
  // names 0x303. Label 3 has no entry here and falls back to its numbered name.
  model.setXMPLabels({QStringLiteral("unused"), QStringLiteral("Red"), QStringLiteral("Green")});
  EXPECT_EQ(cell(0x302).data().toString(), QStringLiteral("Red"));
  EXPECT_EQ(cell(0x303).data().toString(), QStringLiteral("Green"));
  EXPECT_EQ(cell(0x304).data().toString(), QStringLiteral("Label 3"));
  // Five labels have rows; a sixth name makes none.
  model.setXMPLabels({"unused", "Red", "Green", "Blue", "Cyan", "Pink", "Extra"});
  EXPECT_EQ(cell(0x306).data().toString(), QStringLiteral("Pink"));
  EXPECT_EQ(model.rowCount(model.index(2, 0)), 6);
}

TEST_F(FolderStatsModelTest, EditedRangeNamesAndTickedAnswer) {
  EXPECT_EQ(cell(0x402).data().toString(), QStringLiteral("Yesterday"));
  EXPECT_TRUE(cell(0x402).data(SMR_EDIT_ICON).isValid());
  EXPECT_FALSE(cell(0x407).data(SMR_EDIT_ICON).isValid());
  const int day = int(QDate(2026, 2, 2).toJulianDay());
  // The answer tells whether the edited row is ticked, that is, whether the active filter changes
  // with it: false here, true for 0x401 once it is ticked below. With a last argument of 0 the
  // numbers are first and last Julian day; with 1 they are a number of days and the day they end
  // on.
  EXPECT_FALSE(model.setDateRange(0x402, day, day, 0));
  EXPECT_EQ(cell(0x402).data().toString(), QStringLiteral("2/2/26"));
  model.setData(cell(0x401), Qt::Checked, Qt::CheckStateRole);
  EXPECT_TRUE(model.setDateRange(0x401, 3, int(kToday.toJulianDay()), 1));
  EXPECT_EQ(cell(0x401).data().toString(), QStringLiteral("Last 3 days"));
}

TEST(FolderStatsRanges, LastThreeDaysReAnchoredAfterARestart) {
  QString stored;
  {
    KMO_FolderStatsModel first(nullptr, kToday, &kLocale);
    first.setDateRange(0x401, 3, int(kToday.toJulianDay()), 1);
    stored = first.serializeDataRanges();
  }
  // Five days on, a range kept as fixed dates would miss the new day entirely. Kept as "last 3
  // days" it covers t - 2 to t, today included, so t - 3 falls outside.
  const QDate later = kToday.addDays(5);
  KMO_FolderStatsModel second(nullptr, later, &kLocale);
  QAbstractItemModelTester tester(&second, QAbstractItemModelTester::FailureReportingMode::Fatal);
  second.deserializeDataRanges(stored);
  const int t = int(later.toJulianDay());
  EXPECT_FALSE(second.ranges().contains(0, t - 3));
  EXPECT_TRUE(second.ranges().contains(0, t - 2));
  EXPECT_TRUE(second.ranges().contains(0, t));
  // Unedited ranges follow the calendar of the new day.
  EXPECT_EQ(second.ranges().ranges[1], second.standardDateRanges().ranges[1]);
  EXPECT_EQ(second.ranges().ranges[1].from, t - 1);
}

// Group rows are headings: never selectable, never checkable. Count rows
// never have children; a row can be ticked when its catalogue entry allows
// it ("Selected" only while something is selected or it is ticked), and it
// is greyed out when it counts nothing, nothing is pending and it is not
// ticked.
TEST_F(FolderStatsModelTest, FlagsOfGroupAndCountRows) {
  model.updateStat({{0x101, {3, 3}}, {0x108, {2, 2}}, {0x202, {3, 3}}});
  const Qt::ItemFlags group = model.flags(model.index(1, 0));
  EXPECT_TRUE(group & Qt::ItemIsEnabled);
  EXPECT_FALSE(group & Qt::ItemIsSelectable);
  EXPECT_FALSE(group & Qt::ItemNeverHasChildren);
  EXPECT_FALSE(group & Qt::ItemIsUserCheckable);
  EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);

  struct Case {
    unsigned code;
    bool checkable, enabled;
  };
  // Checks both columns, since a name and its count must be enabled and checkable together. The
  // trace prints the code in decimal: 0x203 appears as 515.
  const auto expectFlags = [&](std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.code));
      for (int column : {0, 1}) {
        const Qt::ItemFlags f = model.flags(cell(c.code, column));
        EXPECT_TRUE(f & Qt::ItemNeverHasChildren);
        EXPECT_FALSE(f & Qt::ItemIsSelectable);
        EXPECT_EQ(bool(f & Qt::ItemIsUserCheckable), c.checkable) << column;
        EXPECT_EQ(bool(f & Qt::ItemIsEnabled), c.enabled) << column;
      }
    }
  };
  expectFlags({{0x101, false, true}, {0x106, false, false}, {0x108, true, true}, {0x202, true, true},
               {0x203, true, false}, {0x407, true, false}});

  // Nothing selected: "Selected" cannot be ticked; a ticked row stays
  // usable however little it counts.
  model.updateStat({{0x101, {3, 3}}});
  // The row counts zero and is disabled at this point; setData() ticks it all the same, and the
  // tick is what enables it.
  model.setData(cell(0x203), Qt::Checked, Qt::CheckStateRole);
  expectFlags({{0x108, false, false}, {0x202, true, false}, {0x203, true, true}});
  // Ticking works here even though the flags do not offer it. Once ticked, the row becomes
  // checkable, so the user can clear it again.
  model.setData(cell(0x108), Qt::Checked, Qt::CheckStateRole);
  expectFlags({{0x108, true, true}});

  // While metadata is still being read every row stays enabled.
  model.updateStat({{0x101, {3, 3}}, {0x106, {2, 2}}});
  expectFlags({{0x202, true, true}, {0x407, true, true}, {0x101, false, true}});
}

class StatsProxyTest : public FolderStatsModelTest {
 protected:
  StatsProxyTest() {
    proxy.setSourceModel(&model);
    proxyTester = std::make_unique<QAbstractItemModelTester>(
        &proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.updateStat({});
  }

  // The tests assign options and showReject as plain fields, so the proxy must be invalidated
  // before each look or it would answer from its earlier filtering. A hidden row maps to an
  // invalid index.
  bool shown(unsigned code) {
    proxy.invalidate();
    const QModelIndex source = cell(code);
    return proxy.mapFromSource(source).isValid();
  }
  bool groupShown(int group) {
    proxy.invalidate();
    return proxy.mapFromSource(model.index(group - 1, 0)).isValid();
  }

  // The model lives in the base fixture and so outlives this proxy; the tester comes after the
  // proxy and goes first.
  StatsProxyFilter proxy;
  std::unique_ptr<QAbstractItemModelTester> proxyTester;
};

TEST_F(StatsProxyTest, EmptyFolder) {
  // With no files at all, these zero rows stay visible without STATS_SHOW_ZERO. In a folder that
  // has files, a zero row such as 0x203 is hidden, as the next test shows.
  for (unsigned code : {0x101u, 0x106u, 0x202u, 0x203u, 0x301u, 0x401u, 0x407u}) {
    proxy.options = STATS_SHOW_FILE_STATUS;  // zero values not forced
    EXPECT_TRUE(shown(code)) << std::hex << code;
    EXPECT_EQ(cell(code, 1).data().toString(), QStringLiteral("0"));
  }
  EXPECT_FALSE(shown(0x107));
  EXPECT_FALSE(shown(0x201));
  proxy.showReject = true;
  EXPECT_TRUE(shown(0x201));

  // Row 0x108 needs bits 1, 2 and 8 together. Each value here lacks at least one of them, and 0xB
  // has all three.
  for (unsigned options : {0x1u, 0x8u, 0x2u, 0x9u, 0xAu, 0x3u}) {
    proxy.options = options;
    EXPECT_FALSE(shown(0x108)) << options;
  }
  proxy.options = 0xB;
  EXPECT_TRUE(shown(0x108));

  proxy.options = STATS_SHOW_FILE_STATUS | STATS_HIDE_SINGLE_VALUE;
  EXPECT_TRUE(groupShown(1));
  for (int g = 2; g <= 4; ++g) EXPECT_FALSE(groupShown(g)) << g;
  // This assignment also drops the two earlier flags: group 1 goes without STATS_SHOW_FILE_STATUS,
  // and group 2 returns without STATS_HIDE_SINGLE_VALUE.
  proxy.options = STATS_SHOW_ZERO;
  EXPECT_FALSE(groupShown(1));
  EXPECT_TRUE(groupShown(2));
}

TEST_F(StatsProxyTest, GroupsWithOneValueAndTheLockedRow) {
  // All four files share rating row 0x202, so group 2 has one value and hides. The labels split
  // two and two, so group 3 stays.
  model.updateStat({{0x101, {4, 4}}, {0x107, {4, 4}}, {0x202, {4, 4}}, {0x301, {2, 2}}, {0x302, {2, 2}}});
  proxy.options = STATS_SHOW_FILE_STATUS | STATS_HIDE_SINGLE_VALUE;
  EXPECT_FALSE(groupShown(2));
  EXPECT_TRUE(groupShown(3));
  EXPECT_FALSE(shown(0x107));  // every file locked
  EXPECT_FALSE(shown(0x203));  // zero count, folder not empty
  // A tick overrides both rules: the zero row 0x204 and its single-value group reappear, so an
  // active filter stays in sight and can be cleared.
  model.setData(cell(0x204), Qt::Checked, Qt::CheckStateRole);
  EXPECT_TRUE(groupShown(2));
  EXPECT_TRUE(shown(0x204));
  model.updateStat({{0x101, {4, 4}}, {0x107, {1, 1}}});
  EXPECT_TRUE(shown(0x107));
}

}  // namespace
