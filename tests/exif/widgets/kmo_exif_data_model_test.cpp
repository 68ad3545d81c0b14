// The EXIF table's model: its cells and roles, the label column's width and
// in-place updates of changed values.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QVector>

#include "exif/widgets/kmo_exif_data_model.h"

namespace {

using Rows = QList<QPair<QString, QString>>;

// The labels "Label 0" to "Label 9" have seven characters each, so no row stands out until a test
// lengthens one.
Rows tenRows() {
  Rows rows;
  for (int i = 0; i < 10; i++) rows.append({QStringLiteral("Label %1").arg(i), QStringLiteral("Value %1").arg(i)});
  return rows;
}

// Counts what the model announces from its construction on, so build it after the rows whose reset
// is not to be counted. The lambdas hold its address: it must stay where it is for as long as the
// model emits.
struct Changes {
  QVector<QPair<QModelIndex, QModelIndex>> ranges;
  int resets = 0;
  explicit Changes(KMO_ExifDataModel& m) {
    QObject::connect(&m, &QAbstractItemModel::dataChanged,
                     [this](const QModelIndex& a, const QModelIndex& b) { ranges.append({a, b}); });
    QObject::connect(&m, &QAbstractItemModel::modelReset, [this] { resets++; });
  }
};

TEST(KmoExifDataModel, LabelColumnWidthIsThatOfTheLabelWithTheMostCharacters) {
  KMO_ExifDataModel m;
  m.calcWidth();
  // With no rows the width is measured on a stand-by label, "Date Time", so it is not zero.
  EXPECT_EQ(m.nameWidth, m.fontMetrics.horizontalAdvance("Date Time"));
  m.setDataList({{"ISO", "100"}, {"GPS", "x"}, {"WB", "Auto"}});
  // "ISO" and "GPS" both have three characters and the first of them decides.
  EXPECT_EQ(m.nameWidth, m.fontMetrics.horizontalAdvance("ISO"));
}

// Wherever the label with the most characters stands, it gives the width;
// of labels as long as each other the first does, however wide it is drawn.
TEST(KmoExifDataModel, TheLongestLabelGivesTheWidthWhereverItStands) {
  // The pair "iii" and "WWW" tells character count from drawn width: both have three characters,
  // and each gives the width when it stands first.
  const struct {
    QList<QPair<QString, QString>> rows;
    const char* widest;
  } cases[] = {
      {{{"Exposure", "1/60"}, {"ISO", "100"}, {"WB", "Auto"}}, "Exposure"},
      {{{"ISO", "100"}, {"Exposure", "1/60"}, {"WB", "Auto"}}, "Exposure"},
      {{{"ISO", "100"}, {"WB", "Auto"}, {"Exposure", "1/60"}}, "Exposure"},
      {{{"iii", "1"}, {"WWW", "2"}}, "iii"},
      {{{"WWW", "1"}, {"iii", "2"}}, "WWW"},
      {{{"Lens", "50mm"}}, "Lens"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widest);
    KMO_ExifDataModel m;
    m.setDataList(c.rows);
    EXPECT_EQ(m.nameWidth, m.fontMetrics.horizontalAdvance(QString::fromLatin1(c.widest)));
  }
}

TEST(KmoExifDataModel, OneChangedValueIsOneDataChangedOverItsCells) {
  // The summary row shows its value in column 0, so a change there must cover columns 0 to 1; in a
  // plain row only column 1 changes. Row 3 is tested as both.
  for (int summary : {-1, 3}) {
    SCOPED_TRACE(summary);
    KMO_ExifDataModel m;
    m.setDataList(tenRows());
    m.summaryRow = summary;
    const int width = m.nameWidth;
    Changes changes(m);
    Rows rows = tenRows();
    rows[3].second = "changed";
    m.setDataList(rows);
    ASSERT_EQ(changes.ranges.size(), 1);
    EXPECT_EQ(changes.ranges[0].first, m.index(3, summary == 3 ? 0 : 1));
    EXPECT_EQ(changes.ranges[0].second, m.index(3, 1));
    EXPECT_EQ(changes.resets, 0);
    EXPECT_EQ(m.index(3, 1).data().toString(), "changed");
    // Setting an equal list announces nothing, so the count stays at one.
    m.setDataList(rows);
    EXPECT_EQ(changes.ranges.size(), 1);

    // A changed label is not updated in place: it resets the model and measures the label column
    // again, here for 35 characters instead of 7.
    rows[7].first = "A much longer label than the others";
    m.setDataList(rows);
    EXPECT_EQ(changes.resets, 1);
    EXPECT_NE(m.nameWidth, width);
  }
  // An empty list set on an empty model is no change, so neither signal is sent.
  KMO_ExifDataModel empty;
  Changes changes(empty);
  empty.setDataList({});
  EXPECT_EQ(changes.resets + changes.ranges.size(), 0);
}

TEST(KmoExifDataModel, CellsAndRolesOfSummaryLinkAndPlainRows) {
  KMO_ExifDataModel m;
  m.setDataList({{"__EXIFSUMMARY__", "1/250 f/2.8"}, {"GPS", "48N 2E"}, {"ISO", "100"}});
  // These fields are plain data that the model reads when a cell is asked for. Writing them sends
  // no signal, which is enough here because no view is attached.
  m.summaryRow = 0;
  m.linkRows = {1};
  EXPECT_EQ(m.columnCount(), 2);
  // The summary's key "__EXIFSUMMARY__" is not displayed: its value takes the label's place in
  // column 0.
  EXPECT_EQ(m.index(0, 0).data().toString(), "1/250 f/2.8");
  EXPECT_EQ(m.index(2, 0).data().toString(), "ISO");
  EXPECT_EQ(m.index(2, 1).data(Qt::EditRole).toString(), "100");
  EXPECT_EQ(m.index(0, 0).data(Qt::ToolTipRole).toString(), "<body>1/250 f/2.8</body>");
  EXPECT_EQ(m.index(1, 1).data(Qt::ToolTipRole).toString(), "<body>48N 2E<br>click to open in Google Maps</body>");
  EXPECT_EQ(m.index(1, 0).data(Qt::ToolTipRole).toString(), "48N 2E");
  // Qt::UserRole tells the kind of cell: 1 for the summary, 2 for the value of a link row, 0 for
  // that row's label.
  EXPECT_EQ(m.index(0, 1).data(Qt::UserRole).toInt(), 1);
  EXPECT_EQ(m.index(1, 1).data(Qt::UserRole).toInt(), 2);
  EXPECT_EQ(m.index(1, 0).data(Qt::UserRole).toInt(), 0);
  // Qt::UserRole + 2 carries the label width and is given for a label cell; the summary and the
  // value column answer with an invalid variant.
  EXPECT_EQ(m.index(2, 0).data(Qt::UserRole + 2).toInt(), m.nameWidth);
  EXPECT_FALSE(m.index(0, 0).data(Qt::UserRole + 2).isValid());
  EXPECT_FALSE(m.index(2, 1).data(Qt::UserRole + 2).isValid());
  EXPECT_EQ(m.flags(m.index(2, 1)), Qt::ItemIsEnabled);
  EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "");

  // In the one-column layout column 0 holds the values, so the link mark moves there with them.
  m.singleColumn = true;
  EXPECT_EQ(m.columnCount(), 1);
  EXPECT_EQ(m.index(2, 0).data().toString(), "100");
  EXPECT_EQ(m.index(1, 0).data(Qt::UserRole).toInt(), 2);

  m.clearDataList();
  EXPECT_EQ(m.rowCount(), 0);
  // Clearing forgets the summary row but keeps the link rows, so whoever fills the model again has
  // to set the links for the new rows.
  EXPECT_EQ(m.summaryRow, -1);
  EXPECT_EQ(m.linkRows, QSet<int>{1});
}

// Every reset the model makes is announced and ended, so a view never
// holds rows the model no longer has: a new set of labels and a clearing
// each reset once, every reset ended with the rows it announced.
TEST(KmoExifDataModel, EachResetIsAnnouncedAndEnded) {
  KMO_ExifDataModel m;
  QSignalSpy begun(&m, &QAbstractItemModel::modelAboutToBeReset);
  QSignalSpy ended(&m, &QAbstractItemModel::modelReset);
  QVector<int> rowsAtEnd;
  // The row count is taken inside the signal, so the new rows must already be in place when the
  // reset ends, not only after setDataList returns.
  QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { rowsAtEnd << m.rowCount(); });
  m.setDataList(tenRows());
  m.clearDataList();
  m.setDataList({{"ISO", "100"}});
  m.setDataList({{"ISO", "200"}});  // the same label: no reset
  m.clearDataList();
  EXPECT_EQ(begun.count(), 4);
  EXPECT_EQ(ended.count(), 4);
  // The four resets are ten rows set, cleared, one row set, cleared; the new value for "ISO" adds
  // none.
  EXPECT_EQ(rowsAtEnd, (QVector<int>{10, 0, 1, 0}));
}

}  // namespace
