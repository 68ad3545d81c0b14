// The sort and filter panel docked in a real main window: the sort menu's
// one key with its modifiers, the file-name filter input, the progress
// row, the panel options, the open groups and the date rows' edit icon.
#include "thumbnails/kmo_sort_filter_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>
#include <vector>
#include <gtest/gtest.h>

#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/stats_proxy_filter.h"
#include "thumbnails/kmo_sort_filter_view.h"
#include "tests/support/layout_snapshot.h"

namespace {

class SortFilterPanelTest : public ::testing::Test {
 protected:
  SortFilterPanelTest() {
    panel = new KMO_SortFilterPanel({}, kmo_fontinfo_t(), &toggle, &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, panel);
    window.resize(800, 600);
  }
  QAction* sortEntry(const char* text) const {
    for (QAction* a : panel->sortActions)
      if (a->text() == QLatin1String(text)) return a;
    return nullptr;
  }
  // Types a text into the filter input as the user would.
  void type(const QString& text) {
    panel->searchEdit->clear();
    panel->tfEdited(QString());
    QTest::keyClicks(panel->searchEdit, text);
  }

  QMainWindow window;
  QAction toggle{QStringLiteral("Sort & Filter")};
  KMO_SortFilterPanel* panel = nullptr;
};

// The panel as built: the title buttons read search, sort, refresh with
// their tips, none takes the focus or changes the pointer; the group view
// shows no header, alternates its rows and edits nothing; the filter rows
// and the progress row are hidden; the first sort key is checked under a
// disabled heading; every file status and zero counts show.
TEST_F(SortFilterPanelTest, IsBuiltWithItsButtonsViewAndRowsInPlace) {
  const struct {
    QPushButton* button;
    const char* tip;
  } buttons[] = {{panel->searchButton, "Lookup/filter file(s) by name"},
                 {panel->sortButton, "Set file sort order"},
                 {panel->refreshButton, "Current folder refresh"},
                 {panel->cancelReadButton, "Cancel metadata read"},
                 {panel->runButton, "Run filename filtering"},
                 {panel->cancelButton, "Cancel filename filtering and close input"}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.tip);
    ASSERT_NE(b.button, nullptr);
    EXPECT_EQ(b.button->toolTip(), QLatin1String(b.tip));
    if (b.button == panel->runButton || b.button == panel->cancelButton) continue;
    EXPECT_EQ(b.button->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(b.button->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(b.button->cursor().shape(), Qt::ArrowCursor);
  }
  ASSERT_NE(panel->titleBarHLayout, nullptr);
  const int search = panel->titleBarHLayout->indexOf(panel->searchButton);
  EXPECT_EQ(search, 1);
  EXPECT_EQ(panel->titleBarHLayout->indexOf(panel->sortButton), search + 1);
  EXPECT_EQ(panel->titleBarHLayout->indexOf(panel->refreshButton), search + 2);
  EXPECT_EQ(panel->sortButton->menu(), panel->sortMenu);

  ASSERT_NE(panel->view, nullptr);
  EXPECT_TRUE(panel->view->header()->isHidden());
  EXPECT_TRUE(panel->view->alternatingRowColors());
  EXPECT_EQ(panel->view->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(panel->view->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(panel->view->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(panel->view->model(), panel->proxy);
  EXPECT_EQ(panel->proxy->options, unsigned(STATS_SHOW_FILE_STATUS | STATS_SHOW_ZERO));
  EXPECT_TRUE(panel->proxy->dynamicSortFilter());

  for (QWidget* w : {static_cast<QWidget*>(panel->searchEdit), static_cast<QWidget*>(panel->searchLabel),
                     static_cast<QWidget*>(panel->runButton), static_cast<QWidget*>(panel->invertBox),
                     static_cast<QWidget*>(panel->progressBar), static_cast<QWidget*>(panel->cancelReadButton)})
    EXPECT_TRUE(w->isHidden()) << qPrintable(w->metaObject()->className());
  EXPECT_FALSE(panel->invertBox->isEnabled());
  EXPECT_EQ(panel->searchLabel->alignment(), Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_EQ(panel->progressBar->format(), QStringLiteral(" Decoding metadata %p% "));

  const QList<QAction*> menu = panel->sortMenu->actions();
  ASSERT_GE(menu.size(), 3);
  EXPECT_EQ(menu[0]->text(), QStringLiteral("Set file sort order"));
  EXPECT_FALSE(menu[0]->isEnabled());
  EXPECT_TRUE(menu[1]->isSeparator());
  ASSERT_FALSE(panel->sortActions.isEmpty());
  EXPECT_TRUE(panel->sortActions.first()->isChecked());
  for (QAction* a : panel->sortActions.mid(1)) EXPECT_FALSE(a->isChecked()) << qPrintable(a->text());
  for (QAction* a : panel->optionActions) EXPECT_TRUE(a->isCheckable()) << qPrintable(a->text());
}

// The search button opens the filter input on a shown panel only, and a second
// press closes it again, clearing the filter; the cancel-read button asks
// for the metadata reading to stop.
TEST_F(SortFilterPanelTest, TheSearchAndCancelReadButtonsDoTheirWork) {
  // A panel not on screen opens nothing.
  panel->tfTurnEdit();
  EXPECT_TRUE(panel->searchEdit->isHidden());
  window.show();
  QSignalSpy cleared(panel, &KMO_SortFilterPanel::textFilterCleared);
  QSignalSpy cancelRead(panel, &KMO_SortFilterPanel::cancelMetadataReadpressed);
  QTest::mousePress(panel->searchButton, Qt::LeftButton);
  QTest::mouseRelease(panel->searchButton, Qt::LeftButton);
  EXPECT_TRUE(panel->searchEdit->isVisible());
  EXPECT_TRUE(panel->cancelButton->isVisible());
  EXPECT_EQ(cleared.size(), 0);
  QTest::mousePress(panel->searchButton, Qt::LeftButton);
  QTest::mouseRelease(panel->searchButton, Qt::LeftButton);
  EXPECT_FALSE(panel->searchEdit->isVisible());
  EXPECT_EQ(cleared.size(), 1);

  panel->setProgressData(10, 5, 0, 0);
  ASSERT_TRUE(panel->cancelReadButton->isVisible());
  QTest::mouseClick(panel->cancelReadButton, Qt::LeftButton);
  EXPECT_EQ(cancelRead.size(), 1);
}

// The refresh button's menu: "Re-read current folder" asks for the folder
// listed again (2), "Forced full metadata read" for its metadata read anew
// too (0x2008).
TEST_F(SortFilterPanelTest, TheRefreshMenuAsksForEachEntrysRefresh) {
  QSignalSpy refreshes(panel, &KMO_SortFilterPanel::refreshFolderPressed);
  ASSERT_TRUE(panel->refreshButton->menu());
  const QList<QAction*> entries = panel->refreshButton->menu()->actions();
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0]->text(), "Re-read current folder");
  EXPECT_EQ(entries[1]->text(), "Forced full metadata read");
  entries[0]->trigger();
  entries[1]->trigger();
  ASSERT_EQ(refreshes.size(), 2);
  EXPECT_EQ(refreshes[0][0].toUInt(), 2u);
  EXPECT_EQ(refreshes[1][0].toUInt(), 0x2008u);
}

TEST_F(SortFilterPanelTest, SortMenuKeepsOneKeyAndItsModifiers) {
  QSignalSpy orders(panel, &KMO_SortFilterPanel::sortOrderChanged);
  EXPECT_EQ(panel->getSortOrder(), 0x1u);
  struct Step {
    const char* entry;
    unsigned emitted;
  };
  const Step steps[] = {
      {"Reverse sort", 0x10001},
      {"Read-only/Locked files first", 0x30001},
      {"File size (small...big)", 0x20010},  // the key clears "Reverse sort"
      {"File size (small...big)", 0x20010},  // choosing the checked key keeps it
      {"Reverse sort", 0x30010},
      {"Reverse sort", 0x20010},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.entry);
    sortEntry(s.entry)->trigger();
    ASSERT_FALSE(orders.isEmpty());
    EXPECT_EQ(orders.takeLast().at(0).toUInt(), s.emitted);
    EXPECT_EQ(panel->getSortOrder(), s.emitted);
  }
  panel->setSortOrder(0x20);
  EXPECT_EQ(panel->getSortOrder(), 0x20u);
  EXPECT_TRUE(orders.isEmpty());
}

TEST_F(SortFilterPanelTest, FilterInputSendsOnlyTextsWorthFiltering) {
  QSignalSpy sent(panel, &KMO_SortFilterPanel::textFilterSet);
  panel->showTf(true, true);
  struct Case {
    const char* text;
    const char* heading;
    bool sends;
  };
  const Case cases[] = {
      {"/", "Regex:", false}, {"/^", "Regex:", true}, {"*.cr2", "Mask:", true}, {"img", "Search:", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    sent.clear();
    type(QString::fromLatin1(c.text));
    EXPECT_EQ(panel->searchLabel->text(), QString::fromLatin1(c.heading));
    EXPECT_TRUE(panel->invertBox->isEnabled());
    QTest::keyClick(panel->searchEdit, Qt::Key_Return);
    EXPECT_EQ(!sent.isEmpty(), c.sends);
    if (c.sends) {
      EXPECT_EQ(sent.last().at(0).toString(), QString::fromLatin1(c.text));
    }
    // The run button sends the same as Return.
    sent.clear();
    panel->runButton->click();
    EXPECT_EQ(!sent.isEmpty(), c.sends);
    // So does leaving the field.
    sent.clear();
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(panel->searchEdit, &left);
    EXPECT_EQ(!sent.isEmpty(), c.sends);
  }
}

TEST_F(SortFilterPanelTest, InvertResendsOnlyAFilterAlreadySent) {
  QSignalSpy sent(panel, &KMO_SortFilterPanel::textFilterSet);
  QSignalSpy cleared(panel, &KMO_SortFilterPanel::textFilterCleared);
  panel->showTf(true, true);
  // A text the new panel was handed, never sent, is no filter to turn round.
  panel->searchEdit->setText(QStringLiteral("img"));
  panel->invertBox->setChecked(true);
  panel->invertBox->setChecked(false);
  EXPECT_TRUE(sent.isEmpty());
  type(QStringLiteral("img"));
  panel->invertBox->setChecked(true);
  EXPECT_TRUE(sent.isEmpty());

  QTest::keyClick(panel->searchEdit, Qt::Key_Return);
  ASSERT_FALSE(sent.isEmpty());
  EXPECT_TRUE(sent.last().at(1).toBool());
  sent.clear();
  panel->invertBox->setChecked(false);
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent.last().at(0).toString(), QStringLiteral("img"));
  EXPECT_FALSE(sent.last().at(1).toBool());

  // Editing the text withdraws the sent state until the next Return.
  sent.clear();
  QTest::keyClick(panel->searchEdit, Qt::Key_S);
  panel->invertBox->setChecked(true);
  EXPECT_TRUE(sent.isEmpty());

  panel->tfEditCanceled();
  EXPECT_EQ(cleared.size(), 1);
  EXPECT_TRUE(panel->searchEdit->text().isEmpty());
  EXPECT_FALSE(panel->searchEdit->isVisibleTo(panel));
  EXPECT_EQ(panel->searchLabel->text(), QStringLiteral("Search:"));
  EXPECT_FALSE(panel->invertBox->isEnabled());
}

TEST_F(SortFilterPanelTest, ProgressRowShowsMetadataOrThumbnailReading) {
  panel->setProgressData(200, 50, 0, 0);
  EXPECT_TRUE(panel->progressBar->isVisibleTo(panel));
  EXPECT_EQ(panel->progressBar->format(), QStringLiteral(" Fetching metadata %p%"));
  EXPECT_EQ(panel->progressBar->maximum(), 200);
  EXPECT_EQ(panel->progressBar->value(), 150);
  EXPECT_TRUE(panel->cancelReadButton->isVisibleTo(panel));

  panel->setProgressData(200, 50, 40, 10);
  EXPECT_EQ(panel->progressBar->format(), QStringLiteral(" Fetching thumbnails %p%"));
  EXPECT_EQ(panel->progressBar->maximum(), 40);
  EXPECT_EQ(panel->progressBar->value(), 30);
  EXPECT_FALSE(panel->cancelReadButton->isVisibleTo(panel));

  panel->setProgressData(200, 0, 40, 10);
  EXPECT_FALSE(panel->progressBar->isVisibleTo(panel));
  EXPECT_FALSE(panel->cancelReadButton->isVisibleTo(panel));

  QSignalSpy cancel(panel, &KMO_SortFilterPanel::cancelMetadataReadpressed);
  panel->cancelReadButton->pressed();
  EXPECT_EQ(cancel.size(), 1);
}

TEST_F(SortFilterPanelTest, StyleSizesTheButtonsFromTheFontAndDrawsTheirIcons) {
  const kmo_fontinfo_t font;
  const int u = font.sideBarCharWidth;
  ASSERT_GT(u, 0);
  for (int grey : {32, 210}) {
    SCOPED_TRACE(grey);
    panel->applyStyle({}, QString(), font, grey);
    for (QPushButton* b : {panel->runButton, panel->cancelButton, panel->cancelReadButton, panel->searchButton,
                           panel->sortButton, panel->refreshButton}) {
      SCOPED_TRACE(b->toolTip().toStdString());
      EXPECT_FALSE(b->icon().pixmap(16).isNull());
    }
    EXPECT_EQ(panel->runButton->size(), QSize(2 * u, 2 * u));
    EXPECT_EQ(panel->view->indentation(), u);
    EXPECT_EQ(panel->progressBar->minimumWidth(), 5 * u);
  }
}

// Each part takes its own sheet of the style table; the menus take the
// window's sheet; the sizes follow the side bar's font; the icons of the
// buttons inside the panel turn white below grey 119, those of the title
// bar follow the style's suffix.
TEST_F(SortFilterPanelTest, StyleGivesEachPartItsSheetAndTheDarkIconsBelowGrey119) {
  const QHash<QString, QString> styles{
      {"FilterSortWidget", "QWidget { color: #010101; }"},
      {"FilterProgressBar", "QProgressBar { color: #020202; }"},
      {"FilterFileInverted", "QCheckBox { color: #030303; }"},
      {"FilterFileHeadingLabel", "QLabel { color: #040404; }"},
      {"FilterFileInputLine", "QLineEdit { color: #050505; }"},
      {"FilterCategoryList", "QTreeView { color: #060606; }"},
      {"buttonStyleHz", "QPushButton { color: #070707; }"},
      {"buttonStyle", "QPushButton { color: #080808; }"},
  };
  const QString sheet = QStringLiteral("QMenu { color: #090909; }");
  const kmo_fontinfo_t font;
  const int u = font.sideBarCharWidth;
  panel->applyStyle(styles, sheet, font, 200);
  EXPECT_EQ(panel->content->styleSheet(), styles["FilterSortWidget"]);
  EXPECT_EQ(panel->progressBar->styleSheet(), styles["FilterProgressBar"]);
  EXPECT_EQ(panel->invertBox->styleSheet(), styles["FilterFileInverted"]);
  EXPECT_EQ(panel->searchLabel->styleSheet(), styles["FilterFileHeadingLabel"]);
  EXPECT_EQ(panel->searchEdit->styleSheet(), styles["FilterFileInputLine"]);
  EXPECT_EQ(panel->view->styleSheet(), styles["FilterCategoryList"]);
  EXPECT_EQ(panel->refreshMenu->styleSheet(), sheet);
  EXPECT_EQ(panel->sortMenu->styleSheet(), sheet);
  for (QPushButton* b : {panel->searchButton, panel->sortButton, panel->refreshButton})
    EXPECT_EQ(b->styleSheet(), styles["buttonStyleHz"]) << b->toolTip().toStdString();
  for (QPushButton* b : {panel->cancelReadButton, panel->runButton, panel->cancelButton})
    EXPECT_EQ(b->size(), QSize(2 * u, 2 * u)) << b->toolTip().toStdString();
  EXPECT_EQ(panel->searchLabel->minimumWidth(), font.sideBarMetrics.horizontalAdvance(QStringLiteral("Search:")));
  EXPECT_EQ(panel->minimumWidth(),
            font.sideBarMetrics.horizontalAdvance(QStringLiteral("21-10-1999 2000 3333")) + 4 * u);
  EXPECT_EQ(panel->view->iconSize(), QSize(4 * u / 5, 4 * u / 5));

  // The icons of the panel's own buttons at a grey level, as images.
  const auto icons = [&](int grey, const QString& suffix) {
    QHash<QString, QString> withSuffix = styles;
    withSuffix.insert(QStringLiteral("DockSuffix"), suffix);
    panel->applyStyle(withSuffix, sheet, font, grey);
    QList<QImage> images;
    for (QPushButton* b : {panel->cancelReadButton, panel->cancelButton, panel->runButton, panel->searchButton,
                           panel->refreshButton, panel->sortButton})
      images << b->icon().pixmap(24).toImage();
    return images;
  };
  const QList<QImage> light = icons(119, QString()), dark = icons(118, QString()), white = icons(200, "-white");
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(light[i], dark[i]);
    EXPECT_EQ(light[i], white[i]);
  }
  for (int i = 3; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(light[i], dark[i]) << "the title icons follow the suffix alone";
    EXPECT_NE(light[i], white[i]);
    EXPECT_EQ(dark[i].size(), white[i].size());
  }
}

TEST_F(SortFilterPanelTest, SelectedFilesOptionNeedsTheFileStatusGroup) {
  QSignalSpy changes(panel, &KMO_SortFilterPanel::filterOptionsChanged);
  QAction* selected = panel->optionActions.at(1);
  panel->setSortPanelOptions(STATS_SHOW_SELECTED | STATS_SHOW_ZERO);
  EXPECT_FALSE(selected->isVisible());
  EXPECT_FALSE(selected->isChecked());
  EXPECT_EQ(panel->getSortPanelOptions(), unsigned(STATS_SHOW_ZERO));
  EXPECT_EQ(panel->proxy->options, unsigned(STATS_SHOW_ZERO));
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes.last().at(0).toUInt(), 3u);
  EXPECT_EQ(changes.last().at(1).toUInt(), unsigned(STATS_SHOW_ZERO));

  panel->setSortPanelOptions(STATS_SHOW_FILE_STATUS | STATS_SHOW_SELECTED);
  EXPECT_TRUE(selected->isVisible());
  EXPECT_EQ(panel->getSortPanelOptions(), 0x9u);
  panel->setSortPanelOptions(0x9);
  EXPECT_EQ(changes.size(), 2);  // no change, no signal
}

TEST_F(SortFilterPanelTest, OpenGroupsComeBackFromTheirNumbers) {
  KMO_FolderStatsModel stats(nullptr, QDate(2026, 3, 18));
  panel->setDataModel(&stats);
  // Each group's name spans the count column.
  ASSERT_GT(panel->proxy->rowCount(), 1);
  for (int r = 0; r < panel->proxy->rowCount(); ++r)
    EXPECT_TRUE(panel->view->isFirstColumnSpanned(r, QModelIndex())) << r;
  panel->loadExpanded({QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("x")});
  auto groupOpen = [&](const QString& name) {
    for (int r = 0; r < panel->proxy->rowCount(); ++r) {
      const QModelIndex group = panel->proxy->index(r, 0);
      if (group.data().toString() == name) return panel->view->isExpanded(group);
    }
    ADD_FAILURE() << "no group " << name.toStdString();
    return false;
  };
  EXPECT_TRUE(groupOpen(QStringLiteral("XMP Rating")));
  EXPECT_TRUE(groupOpen(QStringLiteral("EXIF timestamp")));
  EXPECT_FALSE(groupOpen(QStringLiteral("XMP Label")));
  EXPECT_FALSE(groupOpen(QStringLiteral("Files/metadata")));

  panel->view->collapse(panel->proxy->index(1, 0));
  panel->view->expand(panel->proxy->index(2, 0));
  QStringList open = panel->expandedList();
  open.sort();
  // The text that is no number became group 0, which opens nothing.
  EXPECT_EQ(open, (QStringList{"0", "3", "4"}));

  // A list loaded later replaces the open groups; it adds nothing to them.
  panel->loadExpanded({QStringLiteral("3")});
  EXPECT_EQ(panel->expandedList(), QStringList{"3"});
  EXPECT_FALSE(groupOpen(QStringLiteral("XMP Rating")));
  EXPECT_FALSE(groupOpen(QStringLiteral("EXIF timestamp")));
}

// On a resize the count column takes the width of its widest count and the
// names take the rest of the panel.
TEST_F(SortFilterPanelTest, AResizeGivesTheCountsTheirDigitsAndTheNamesTheRest) {
  KMO_FolderStatsModel stats(nullptr, QDate(2026, 3, 18));
  panel->setDataModel(&stats);
  ASSERT_GT(panel->proxy->rowCount(), 1);
  // The header's own least width does not hide the panel's sizes.
  panel->view->header()->setMinimumSectionSize(1);
  const QModelIndex cell = panel->proxy->index(0, 1, panel->proxy->index(1, 0));
  const QVariant fontData = cell.data(Qt::FontRole);
  const QFont font = fontData.isValid() ? fontData.value<QFont>() : QFont();
  const int w10 = QFontMetrics(font).horizontalAdvance(QStringLiteral("1234567890"));
  const int countWidth = w10 * cell.data(SMR_COUNT_WIDTH).toInt() / 10;
  ASSERT_GT(countWidth, 0);
  const auto resizeTo = [&](int width) {
    const QSize before = panel->size();
    panel->resize(width, 400);
    QResizeEvent event(panel->size(), before);
    QCoreApplication::sendEvent(panel, &event);
  };
  const struct {
    int width;
    int names;
  } cases[] = {
      {300, 300 - 1 - countWidth - w10 / 10 - 14},
      {420, 420 - 1 - countWidth - w10 / 10 - 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    resizeTo(c.width);
    ASSERT_EQ(panel->width(), c.width);
    EXPECT_EQ(panel->view->columnWidth(1), countWidth);
    EXPECT_EQ(panel->view->columnWidth(0), c.names);
    for (int r = 0; r < panel->proxy->rowCount(); ++r)
      EXPECT_TRUE(panel->view->isFirstColumnSpanned(r, QModelIndex())) << r;
  }
}

TEST_F(SortFilterPanelTest, OnlyTheDateRowsEditIconAsksForTheEditor) {
  KMO_FolderStatsModel stats(nullptr, QDate(2026, 3, 18));
  panel->setDataModel(&stats);
  panel->loadExpanded({QStringLiteral("4")});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QSignalSpy edits(panel, &KMO_SortFilterPanel::editRequested);

  const QModelIndex dates = panel->proxy->index(3, 0);
  const QModelIndex today = panel->proxy->index(0, 0, dates);
  ASSERT_EQ(today.data(SMR_CODE).toUInt(), 0x401u);
  const QRect rect = panel->view->visualRect(today);
  QTest::mouseClick(panel->view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  EXPECT_TRUE(edits.isEmpty());

  const QPoint icon(rect.right() - rect.height() / 2, rect.center().y());
  QTest::mouseClick(panel->view->viewport(), Qt::LeftButton, Qt::NoModifier, icon);
  ASSERT_EQ(edits.size(), 1);
  EXPECT_EQ(edits.last().at(0).toUInt(), 0x401u);
  EXPECT_EQ(edits.last().at(1).toPoint(), panel->view->viewport()->mapToGlobal(icon));

  // Every dated row of the group, the oldest range too, has the icon; the
  // row of files without a timestamp has none, nor has a row of another group.
  const QModelIndex ratings = panel->proxy->index(2, 0);
  panel->view->expand(ratings);
  std::vector<QModelIndex> rows;
  for (int r = 0; r < panel->proxy->rowCount(dates); ++r) rows.push_back(panel->proxy->index(r, 0, dates));
  rows.push_back(panel->proxy->index(0, 0, ratings));
  int asked = 0;
  for (const QModelIndex& row : rows) {
    const unsigned code = row.data(SMR_CODE).toUInt();
    const QRect r = panel->view->visualRect(row);
    ASSERT_FALSE(r.isEmpty()) << code;
    edits.clear();
    QTest::mouseClick(panel->view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(r.right() - r.height() / 2, r.center().y()));
    const bool dated = code >= 0x401u && code <= 0x406u;
    asked += dated;
    ASSERT_EQ(edits.size(), dated ? 1 : 0) << std::hex << code;
    if (dated) EXPECT_EQ(edits.last().at(0).toUInt(), code);
  }
  EXPECT_EQ(asked, 6);
}

// The panel as built and as styled, against golden/layouts/: its title
// bar's buttons and its body, every control with its policies, limits,
// sheets and tips.
TEST_F(SortFilterPanelTest, ThePanelsControlsAsBuiltAndStyled) {
  const QString goldenDir = QStringLiteral(KMO_LAYOUT_GOLDEN_DIR);
  const auto snapshot = [&] {
    return QStringLiteral("== title bar\n") + kmo::test::layoutSnapshot(panel->titleBar) + QStringLiteral("== body\n") +
           kmo::test::layoutSnapshot(panel->content);
  };
  kmo::test::expectTextMatchesGolden(snapshot(), goldenDir, QStringLiteral("sort-filter-panel"));
  panel->applyStyle({{"FilterSortWidget", "QWidget { color: #010101; }"},
                     {"FilterCategoryList", "QTreeView { color: #060606; }"},
                     {"buttonStyleHz", "QPushButton { color: #070707; }"}},
                    QStringLiteral("QMenu { color: #090909; }"), kmo_fontinfo_t(), 80);
  kmo::test::expectTextMatchesGolden(snapshot(), goldenDir, QStringLiteral("sort-filter-panel-styled"));
}

}  // namespace
