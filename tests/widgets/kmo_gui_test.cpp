// The window parts' shared record: the message over the thumbnail grid.
#include "widgets/kmo_gui.h"

#include <QStackedWidget>
#include <gtest/gtest.h>

#include "panels/kmo_dnd_label.h"

namespace {

constexpr int kGridArea = 1;

// The grid's message is shown and cleared only once the central area holds a
// page; before that both calls leave the label and the grid's page alone.
TEST(GuiGridMessage, ShownAndClearedOnlyOnceTheCentralAreaHasAPage) {
  for (const int pages : {0, 1, 2}) {
    SCOPED_TRACE(pages);
    QStackedWidget central;
    for (int i = 0; i < pages; ++i) central.addWidget(new QWidget);
    central.setGeometry(0, 0, 900, 600);
    QStackedWidget grid;
    grid.addWidget(new QWidget);
    grid.addWidget(new QWidget);
    KMO_DND_Label label;
    kmo_gui_t gui;
    gui.centralStack = &central;
    gui.gridStack = &grid;
    gui.gridMessageLabel = &label;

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

}  // namespace
