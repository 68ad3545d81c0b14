// The window parts' shared record: the message over the thumbnail grid.
#include "widgets/kmo_gui.h"

#include <QStackedWidget>
#include <gtest/gtest.h>

#include "panels/kmo_dnd_label.h"

namespace {

constexpr int kGridArea = 1;

// A central area of `pages` pages at the given size, and a grid of two pages
// whose message label is the record's.
struct GridMessageWindow {
  QStackedWidget central;
  QStackedWidget grid;
  KMO_DND_Label label;
  kmo_gui_t gui;
  GridMessageWindow(int pages, int width, int height) {
    for (int i = 0; i < pages; ++i) central.addWidget(new QWidget);
    central.setGeometry(0, 0, width, height);
    grid.addWidget(new QWidget);
    grid.addWidget(new QWidget);
    gui.centralStack = &central;
    gui.gridStack = &grid;
    gui.gridMessageLabel = &label;
  }
};

// The grid's message is shown and cleared only once the central area holds a
// page; before that both calls leave the label and the grid's page alone.
TEST(GuiGridMessage, ShownAndClearedOnlyOnceTheCentralAreaHasAPage) {
  for (const int pages : {0, 1, 2}) {
    SCOPED_TRACE(pages);
    GridMessageWindow w(pages, 900, 600);
    QStackedWidget& grid = w.grid;
    KMO_DND_Label& label = w.label;
    kmo_gui_t& gui = w.gui;

    gui.showMessage(QStringLiteral("No files"), kGridArea, 10, false);
    EXPECT_EQ(label.text(), pages ? QStringLiteral("No files") : QString());
    EXPECT_EQ(grid.currentIndex(), pages ? 1 : 0);

    label.setText(QStringLiteral("earlier"));
    grid.setCurrentIndex(1);
    gui.hideMessage(kGridArea);
    EXPECT_EQ(label.text(), pages ? QString() : QStringLiteral("earlier"));
    EXPECT_EQ(grid.currentIndex(), pages ? 0 : 1);
  }
}

// A message wider than eight ninths of the central area is not shown and
// takes the earlier message away, unless it is forced; a message for no
// known area changes nothing.
TEST(GuiGridMessage, ATooWideMessageClearsTheLabelUnlessForced) {
  GridMessageWindow w(1, 300, 200);
  QStackedWidget& grid = w.grid;
  KMO_DND_Label& label = w.label;
  kmo_gui_t& gui = w.gui;
  const QString wide = QString(QStringLiteral("wide message ")).repeated(20);

  label.setText(QStringLiteral("earlier"));
  gui.showMessage(wide, kGridArea, 10, false);
  EXPECT_TRUE(label.text().isEmpty());
  EXPECT_EQ(grid.currentIndex(), 0);

  gui.showMessage(wide, kGridArea, 10, true);
  EXPECT_EQ(label.text(), wide);
  EXPECT_EQ(grid.currentIndex(), 1);

  grid.setCurrentIndex(0);
  for (const int area : {2, -1}) {
    SCOPED_TRACE(area);
    gui.showMessage(QStringLiteral("short"), area, 10, true);
    EXPECT_EQ(label.text(), wide);
    EXPECT_EQ(grid.currentIndex(), 0);
  }
}

}  // namespace
