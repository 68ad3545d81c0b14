// A table switched between its normal and dimmed sheets through one joined
// sheet looks in each state exactly as with that state's own sheet applied,
// for the program's EXIF and statistics sheets and for sheets whose
// differences reach the headers, every widget, or cannot be joined.
#include "exif/widgets/kmo_dimmable_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <memory>

#include "app/base/kmo_fontinfo.h"
#include "prefs/base/info_theme.h"
#include "prefs/base/style_factory.h"

namespace {

// The model is declared ahead of the view, so the view is destroyed first and does not outlive the
// model it points to. Alternating row colours are on so that the alternate colour of a sheet takes
// part in the comparison too.
struct SheetTable {
  QStandardItemModel model{6, 2};
  std::unique_ptr<QTableView> view = std::make_unique<QTableView>();
  SheetTable() {
    for (int row = 0; row < 6; ++row)
      for (int column = 0; column < 2; ++column)
        model.setItem(row, column, new QStandardItem(QStringLiteral("cell %1 %2").arg(row).arg(column)));
    view->setModel(&model);
    view->setAlternatingRowColors(true);
    // Never shown: a window shown takes the activation from the others,
    // and active and inactive windows are drawn in other colours.
    view->resize(260, 120);  // small enough for scroll bars
  }
  // Pending events are worked off before the grab, so that posted layout and style changes are in
  // the picture; grab() renders the widget without its being on screen.
  QImage image() {
    QApplication::processEvents();
    return view->grab().toImage();
  }
};

// Gives the picture to compare against: a new table that has had this one sheet and no other, so
// nothing left over from an earlier state can colour it.
QImage imageWithSheet(const QString& sheet) {
  SheetTable plain;
  plain.view->setStyleSheet(sheet);
  return plain.image();
}

QHash<QString, QString> programStyles() {
  info_theme_t theme;
  theme.ci = 2;
  theme.tone = 64;
  theme.base = QStringLiteral("#404040");
  theme.scroll = scrollBarsStyle(64, 10, 10);
  kmo_fontinfo_t fonts;
  QHash<QString, QString> table;
  setupInformationPanels(table, theme, fonts);
  return table;
}

TEST(KmoDimmableSheet, EachStateLooksAsItsOwnSheet) {
  const QHash<QString, QString> styles = programStyles();
  struct Case {
    const char* name;
    QString normal, dimmed;
    // Whether one sheet is expected to serve both states. If so, the view's own sheet differs from
    // the normal one even in the normal state.
    bool joined;
  };
  const Case cases[] = {
      {"EXIF", styles.value("exifTableView"), styles.value("exifTableViewDim"), true},
      {"statistics", styles.value("statsTable"), styles.value("statsTableDim"), true},
      {"headers only",
       "QHeaderView::section{color: #ffffff; background: #303030;} QTableView{color: #e0e0e0;}",
       "QHeaderView::section{color: #808080; background: #303030;} QTableView{color: #e0e0e0;}", true},
      {"every widget", "QWidget{background: #202020; color: #f0f0f0;} QScrollBar:vertical{width: 9px;}",
       "QWidget{background: #202020; color: #707070;} QScrollBar:vertical{width: 9px;}", true},
      {"quoted text", "QTableView{color: #ffffff; font-family: \"DejaVu Sans\";}",
       "QTableView{color: #707070; font-family: \"DejaVu Sans\";}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // QHash::value gives an empty string for a key that is not there, so a renamed program sheet
    // stops the test here instead of comparing two unstyled tables.
    ASSERT_FALSE(c.normal.isEmpty());
    ASSERT_NE(c.normal, c.dimmed);
    const QImage normal = imageWithSheet(c.normal);
    const QImage dimmed = imageWithSheet(c.dimmed);
    ASSERT_NE(normal, dimmed) << "the two states must look different for the comparison to mean anything";
    SheetTable table;
    KMO_DimmableSheet sheets{table.view.get()};
    sheets.apply(c.normal, c.dimmed, false);
    EXPECT_EQ(table.view->styleSheet() != c.normal, c.joined);
    EXPECT_EQ(table.image(), normal);
    // The second round dims and undims a table that has already been through both states, so a
    // leftover of the first switch would show.
    for (int round = 0; round < 2; ++round) {
      sheets.apply(c.normal, c.dimmed, true);
      // shownSheet() names the sheet of the state, which for a joined case is not the text the
      // view holds.
      EXPECT_EQ(sheets.shownSheet(), c.dimmed);
      EXPECT_EQ(table.image(), dimmed);
      sheets.apply(c.normal, c.dimmed, false);
      EXPECT_EQ(sheets.shownSheet(), c.normal);
      EXPECT_EQ(table.image(), normal);
    }
  }
}

TEST(KmoDimmableSheet, ChangedSheetsApplyAnewInTheStateAskedFor) {
  const QString normal = "QTableView{color: #ffffff;}";
  const QString dimmed = "QTableView{color: #707070;}";
  const QString restyled = "QTableView{color: #ffff00;}";
  SheetTable table;
  KMO_DimmableSheet sheets{table.view.get()};
  sheets.apply(normal, dimmed, true);
  EXPECT_EQ(table.image(), imageWithSheet(dimmed));
  // Normal sheet and state change in one call here; the next call keeps both sheets and changes
  // the state alone.
  sheets.apply(restyled, dimmed, false);
  EXPECT_EQ(table.image(), imageWithSheet(restyled));
  sheets.apply(restyled, dimmed, true);
  EXPECT_EQ(table.image(), imageWithSheet(dimmed));
  sheets.apply(restyled, restyled, true);
  EXPECT_EQ(table.image(), imageWithSheet(restyled)) << "equal sheets need no state";
  EXPECT_EQ(table.view->styleSheet(), restyled) << "equal sheets are applied as they are";
}

}  // namespace
