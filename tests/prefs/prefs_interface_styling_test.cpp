// The filmstrip restyled: its view, message and pages take their own sheets
// from the theme table, and the cells flow again as its dock area wants.
#include "prefs/interface_styling.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include "app/base/kmo_fontinfo.h"
#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/stat_rows.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"

namespace {

TEST(InterfaceStyling, TheFilmstripTakesItsSheetsAndItsDockAreasFlow) {
  applyFilmstripStyle(nullptr, {}, QString(), kmo_fontinfo_t(), 100);  // no strip: nothing to do
  const QHash<QString, QString> table{{"filmstripStyle", "QListView { color: #102030; }"},
                                      {"filmstripMessageStyle", "QLabel { color: #405060; }"},
                                      {"filmstripContainerStyle", "QWidget { background: #708090; }"}};
  const struct {
    Qt::DockWidgetArea area;
    bool floating;
    bool wrapping;
    const char* title;
  } cases[] = {{Qt::BottomDockWidgetArea, false, false, "Filmstrip"},
               {Qt::LeftDockWidgetArea, false, true, "Filmstrip"},
               {Qt::BottomDockWidgetArea, true, true, "Thumbnails"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    QMainWindow window;
    window.resize(1000, 800);
    window.setCentralWidget(new QWidget(&window));
    QAction action(QStringLiteral("Filmstrip"));
    auto* view = new KMO_ThumbView(nullptr, nullptr, &window);
    auto* strip = new KMO_Filmstrip(QHash<QString, QString>(), 15, kmo_fontinfo_t(), view, &action, &window);
    window.addDockWidget(c.area, strip);
    strip->setFloating(c.floating);
    window.show();
    QApplication::processEvents();
    // Left as another area would have it, until the style is applied.
    view->setWrapping(!c.wrapping);
    strip->titleLabel->setText(QString());

    applyFilmstripStyle(strip, table, QStringLiteral("QMenu { color: #111111; }"), kmo_fontinfo_t(), 100);
    EXPECT_EQ(view->styleSheet(), table.value("filmstripStyle"));
    EXPECT_EQ(strip->messageLabel->styleSheet(), table.value("filmstripMessageStyle"));
    EXPECT_EQ(strip->stack->styleSheet(), table.value("filmstripContainerStyle"));
    EXPECT_EQ(strip->page->styleSheet(), table.value("filmstripContainerStyle"));
    EXPECT_EQ(view->isWrapping(), c.wrapping);
    EXPECT_EQ(strip->titleLabel->text(), QLatin1String(c.title));
  }
}

// The folder statistics take the interface's family at the chosen size:
// counts upright, counts still pending in italics, and the edit icon; the
// model's views hear of it as one reset.
TEST(InterfaceStyling, TheFolderStatisticsTakeTheirFontsAndIcon) {
  setFolderStatsStyle(nullptr, 9, QString());  // no model: nothing to do
  KMO_FolderStatsModel model;
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  setFolderStatsStyle(&model, 13, QStringLiteral(":/no/such/icon.png"));
  EXPECT_EQ(resets.count(), 1);
  // A count of the files, and one of a later group while metadata is still
  // unread.
  model.updateStat({{0x101, {3, 3}}, {0x106, {1, 1}}});
  const auto fontOf = [&model](unsigned code) {
    const QModelIndex group = model.index(int(statGroup(code)) - 1, 0);
    for (int r = 0; r < model.rowCount(group); ++r) {
      const QModelIndex cell = model.index(r, 1, group);
      if (cell.data(SMR_CODE).toULongLong() == code) return cell.data(Qt::FontRole).value<QFont>();
    }
    ADD_FAILURE() << "no row " << code;
    return QFont();
  };
  const QFont counted = fontOf(0x101);
  const QFont pending = fontOf(0x204);
  for (const QFont* font : {&counted, &pending}) {
    EXPECT_EQ(font->family(), QFont(kmo_interface_font_family()).family());
    EXPECT_EQ(font->pointSize(), 13);
    EXPECT_EQ(font->weight(), QFont::Normal);
  }
  EXPECT_FALSE(counted.italic());
  EXPECT_TRUE(pending.italic());
}

}  // namespace
