// The EXIF table's view: map links open on a plain left click on the value
// cell, and the context menu copies a cell, a row or the whole table as
// HTML and text. Links go to a URL handler of the test, never to a browser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "exif/widgets/kmo_exif_data_model.h"
#include "exif/widgets/kmo_exif_data_view.h"
#include "exif/widgets/simple_exif_delegate.h"

// QDesktopServices calls its handler by method name through the meta-object, so this has to be a
// QObject with a slot; the .moc included at the end of the file supplies the meta-object code.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

namespace {

// A shown view over its own model. The model is declared first and so destroyed last, after the
// view that was given its address.
struct Table {
  KMO_ExifDataModel model;
  std::unique_ptr<KMO_ExifDataView> view;
  explicit Table(const QList<QPair<QString, QString>>& rows, int summary = -1, QSet<int> links = {}) {
    view = std::make_unique<KMO_ExifDataView>(&model);
    model.setDataList(rows);
    view->setSummarySpan(summary);
    // The summary and link rows are written straight into the model, which sends no signal; the
    // reset around them makes the view read the cells again.
    model.beginResetModel();
    model.summaryRow = summary;
    model.linkRows = links;
    model.endResetModel();
    view->setLinks(links, "https://maps.example/?q=1,2");
    view->resize(400, 300);
    view->show();
    // Lets the show and resize take effect before a test asks for cell positions, since the clicks
    // are aimed at the laid-out cells.
    QApplication::processEvents();
  }
  // The point is in viewport coordinates, as visualRect gives it, so events aimed with it go to
  // the viewport and not to the view.
  QPoint centre(int row, int column) { return view->visualRect(model.index(row, column)).center(); }
};

// Sends the press alone with no release after it, so whatever a test sees has happened on the
// press.
void press(QWidget* viewport, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  QMouseEvent event(QEvent::MouseButtonPress, at, button, button, modifiers);
  QApplication::sendEvent(viewport, &event);
}

TEST(KmoExifDataView, CopiesRowsAndTheTableAsHtmlAndText) {
  Table t({{"__EXIFSUMMARY__", "1/250 <f/2.8> & more"}, {"Camera", "Model X"}}, 0);
  // The caller owns the data copyData returns. For the whole table the index given does not limit
  // the copy: row 1 is named here and row 0 is copied too.
  std::unique_ptr<QMimeData> table(t.view->copyData(t.model.index(1, 1), KMO_ExifDataView::CopyTable));
  EXPECT_EQ(table->html(),
            "<html><body><table><tr><td colspan=2>1/250 &lt;f/2.8&gt; &amp; more</td></tr>"
            "<tr><td>Camera</td><td>Model X</td></tr></table></body></html>");
  // The HTML has &, < and > escaped while the text keeps them as they are. In the text a tab parts
  // label from value, and every line of the table ends in a newline, which a single copied row
  // lacks.
  EXPECT_EQ(table->text(), "1/250 <f/2.8> & more\nCamera\tModel X\n");
  std::unique_ptr<QMimeData> row(t.view->copyData(t.model.index(1, 0), KMO_ExifDataView::CopyRow));
  EXPECT_EQ(row->html(), "<html><body><table><tr><td>Camera</td><td>Model X</td></tr></table></body></html>");
  EXPECT_EQ(row->text(), "Camera\tModel X");
  std::unique_ptr<QMimeData> summary(t.view->copyData(t.model.index(0, 0), KMO_ExifDataView::CopyRow));
  // Copied alone, the summary is one cell without the colspan it needs above the two columns of
  // the whole table.
  EXPECT_EQ(summary->html(), "<html><body><table><tr><td>1/250 &lt;f/2.8&gt; &amp; more</td></tr></table></body></html>");
  std::unique_ptr<QMimeData> cell(t.view->copyData(t.model.index(1, 1), KMO_ExifDataView::CopyCell));
  EXPECT_EQ(cell->html(), "<html><body><table><tr><td>Model X</td></tr></table></body></html>");
  EXPECT_EQ(cell->text(), "Model X");
  // An invalid index, as a point outside the rows gives, yields an empty line.
  EXPECT_EQ(t.view->itemAsLine(QModelIndex(), true), "");
}

TEST(KmoExifDataView, ContextMenuPutsTheChosenCopyOnTheClipboard) {
  Table t({{"Camera", "A & <B>"}, {"ISO", "100"}});
  QApplication::clipboard()->clear();
  int menus = 0;
  // The menu runs its own event loop inside sendEvent, so the choice must be arranged beforehand:
  // the timer fires while the menu is open, and the Return key triggers the active entry and
  // closes it.
  QTimer::singleShot(50, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      menus++;
      for (QAction* a : menu->actions())
        if (a->text() == " Clicked row") menu->setActiveAction(a);
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(menu, &enter);
    }
  });
  const QPoint at = t.centre(0, 1);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, t.view->viewport()->mapToGlobal(at));
  QApplication::sendEvent(t.view->viewport(), &event);
  EXPECT_EQ(menus, 1);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->html(), "<html><body><table><tr><td>Camera</td><td>A &amp; &lt;B&gt;</td></tr></table></body></html>");
  EXPECT_EQ(data->text(), "Camera\tA & <B>");

  // Below the last row there is no menu.
  menus = 0;
  QTimer::singleShot(50, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      menus++;
      popup->close();
    }
  });
  // Two rows do not fill a view 300 pixels high, so a point five pixels above the viewport's lower
  // edge lies on no row.
  const QPoint below(10, t.view->viewport()->height() - 5);
  QContextMenuEvent empty(QContextMenuEvent::Mouse, below, t.view->viewport()->mapToGlobal(below));
  QApplication::sendEvent(t.view->viewport(), &empty);
  QApplication::processEvents();
  EXPECT_EQ(menus, 0);
}

// Each copy entry of the menu, in the menu style the view was given: the
// clicked cell, its row or the whole table, as HTML and as text; the
// menu's heading is no entry.
TEST(KmoExifDataView, EachMenuEntryCopiesItsScopeInTheMenuStyle) {
  Table t({{"Camera", "A & <B>"}, {"ISO", "100"}});
  kmo_fontinfo_t font;
  const QString menuStyle = QStringLiteral("QMenu { color: #123456; }");
  // The menu style arrives with the table's styles and is read back from the open menu below.
  t.view->applyStyle({{"exifTableView", "QTableView { color: red; }"}}, menuStyle, font, 0);
  QApplication::processEvents();
  const struct {
    const char* entry;
    const char* html;
    const char* text;
  } entries[] = {
      {" Clicked cell", "<html><body><table><tr><td>A &amp; &lt;B&gt;</td></tr></table></body></html>", "A & <B>"},
      {" Clicked row", "<html><body><table><tr><td>Camera</td><td>A &amp; &lt;B&gt;</td></tr></table></body></html>",
       "Camera\tA & <B>"},
      {" Entire table",
       "<html><body><table><tr><td>Camera</td><td>A &amp; &lt;B&gt;</td></tr><tr><td>ISO</td><td>100</td></tr>"
       "</table></body></html>",
       "Camera\tA & <B>\nISO\t100\n"},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(e.entry);
    // Emptied each round, so the copy of the round before cannot pass for this one's.
    QApplication::clipboard()->clear();
    QStringList seen;
    QTimer chooser;
    // Ticks every 10 ms until the menu is visible, and acts once: after the first pass seen is no
    // longer empty. It records the menu's sheet first, then each entry, with " (off)" added to a
    // disabled one.
    QObject::connect(&chooser, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu && menu->isVisible() && seen.isEmpty()) {
        seen << menu->styleSheet();
        for (QAction* a : menu->actions()) {
          seen << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
          if (a->text() == QLatin1String(e.entry)) menu->setActiveAction(a);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
      }
    });
    chooser.start(10);
    const QPoint at = t.centre(0, 1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, t.view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(t.view->viewport(), &event);
    // sendEvent has returned, so the menu is closed and the clipboard holds the chosen copy.
    chooser.stop();
    // The heading is listed as disabled, so it cannot be chosen as a copy entry.
    EXPECT_EQ(seen, (QStringList{menuStyle, "Copy to clipboard: (off)", " Clicked cell", " Clicked row",
                                 " Entire table"}));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->html(), QString::fromUtf8(e.html));
    EXPECT_EQ(data->text(), QString::fromUtf8(e.text));
  }
}

TEST(KmoExifDataView, PlainLeftClickOnALinkValueOpensTheMap) {
  UrlCatcher catcher;
  // From here on https addresses opened through QDesktopServices reach the catcher's open slot
  // instead of a browser.
  QDesktopServices::setUrlHandler("https", &catcher, "open");
  Table t({{"ISO", "100"}, {"GPS", "48N 2E"}}, -1, {1});
  QWidget* viewport = t.view->viewport();
  // Presses that open no map go on to the table, which reports them.
  QSignalSpy pressed(t.view.get(), &QAbstractItemView::pressed);
  // Each of the four presses misses one condition for opening the map: the value column, no
  // modifier key, the left button, a link row.
  press(viewport, t.centre(1, 0), Qt::LeftButton, Qt::NoModifier);
  press(viewport, t.centre(1, 1), Qt::LeftButton, Qt::ControlModifier);
  press(viewport, t.centre(1, 1), Qt::RightButton, Qt::NoModifier);
  press(viewport, t.centre(0, 1), Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(catcher.opened.isEmpty());
  ASSERT_EQ(pressed.count(), 4);
  // The fourth report names the cell pressed, so the press reached the table with its position
  // intact.
  EXPECT_EQ(pressed.at(3).at(0).toModelIndex(), t.model.index(0, 1));
  press(viewport, t.centre(1, 1), Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("https://maps.example/?q=1,2")});
  EXPECT_EQ(pressed.count(), 4) << "the press that opens the map ends there";
  // With an empty address the row is still marked as a link, but there is nothing to open: the
  // same press now goes on to the table and is reported as the fifth.
  t.view->setLinks({1}, QString());
  press(viewport, t.centre(1, 1), Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(pressed.count(), 5);
  // The handler is set for the whole application, so it is taken back for the tests that run after
  // this one.
  QDesktopServices::unsetUrlHandler("https");
}

TEST(KmoExifDataView, HeaderDimmingAndStyle) {
  KMO_ExifDataModel model;
  KMO_ExifDataView view(&model);
  EXPECT_EQ(view.headerState, 0);
  // In state 0 the header is not hidden but one pixel high; showHeader changes its maximum height.
  EXPECT_EQ(view.horizontalHeader()->height(), 1);
  kmo_fontinfo_t font;
  view.applyStyle({{"exifTableView", "QTableView { color: red; }"}, {"exifTableViewDim", "QTableView { color: grey; }"}},
                  "QMenu {}", font, 0);
  EXPECT_EQ(view.fontHeight, font.sideBarLineHeight);
  // A row is one and a half lines high in whole pixels: a line height of 17 gives 25.
  EXPECT_EQ(view.verticalHeader()->defaultSectionSize(), font.sideBarLineHeight * 3 / 2);
  view.showHeader(true);
  EXPECT_EQ(view.headerState, 1);
  // Half a line, but at least ten pixels: a line height of 16 gives 10, one of 30 gives 15.
  EXPECT_EQ(view.horizontalHeader()->maximumHeight(), std::max(10, font.sideBarLineHeight / 2));
  EXPECT_EQ(view.horizontalHeader()->styleSheet(), "QTableView { color: red; }") << "the header keeps the normal sheet";
  view.showHeader(false);
  EXPECT_EQ(view.headerState, 0);
  EXPECT_EQ(view.horizontalHeader()->maximumHeight(), 1);
  // dim() and undim() choose between the two sheets handed to applyStyle, so a style must have
  // been applied before them.
  view.dim();
  EXPECT_EQ(view.shownStyle(), "QTableView { color: grey; }");
  view.undim();
  EXPECT_EQ(view.shownStyle(), "QTableView { color: red; }");
  EXPECT_EQ(view.dimState, 0);
  // A style applied while dimmed shows the normal sheet, and the next
  // dimming dims again.
  view.dim();
  view.applyStyle({{"exifTableView", "QTableView { color: blue; }"}, {"exifTableViewDim", "QTableView { color: grey; }"}},
                  "QMenu {}", font, 0);
  EXPECT_EQ(view.dimState, 0);
  EXPECT_EQ(view.shownStyle(), "QTableView { color: blue; }");
  // Dimming works again at once only because applyStyle also put dimState back to 0, in step with
  // the normal sheet it shows.
  view.dim();
  EXPECT_EQ(view.shownStyle(), "QTableView { color: grey; }");
  EXPECT_EQ(font.sideBarMetrics.height(), font.sideBarLineHeight);
  EXPECT_EQ(kmo_interface_font(font.sideBarFontSize).family(), "DejaVu Sans");
  // The model measures with its own font metrics, and the label width is taken from them, so they
  // are checked apart from those of the font info.
  EXPECT_EQ(model.fontMetrics.height(), QFontMetrics(QFont("DejaVu Sans", 10)).height());
}

// The table is for reading: nothing is selected, edited, sorted or
// focused, rows alternate and keep one line each, scrolling goes by pixel;
// the name column is the user's to size beside a value column sized to its
// content, or sized to its content alone in the one-column layout.
TEST(KmoExifDataView, TheTableIsMadeForReadingAndItsColumnsFollowTheLayout) {
  Table t({{"Camera", "Model X"}, {"Lens", "50 mm"}});
  KMO_ExifDataView& view = *t.view;
  EXPECT_FALSE(view.isSortingEnabled());
  EXPECT_FALSE(view.hasAutoScroll());
  EXPECT_FALSE(view.wordWrap());
  EXPECT_TRUE(view.alternatingRowColors());
  EXPECT_EQ(view.selectionMode(), QAbstractItemView::NoSelection);
  EXPECT_EQ(view.focusPolicy(), Qt::NoFocus);
  // An arrow is what a widget reports by default too; the attribute shows that the cursor was set
  // on the view itself and is not inherited from a parent.
  EXPECT_TRUE(view.testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(view.verticalHeader()->isHidden());
  EXPECT_EQ(view.verticalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
  EXPECT_EQ(view.horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
  EXPECT_NE(qobject_cast<SimpleEXIFDelegate*>(view.itemDelegate()), nullptr);

  QHeaderView* header = view.horizontalHeader();
  // Reads both modes afresh at each call, so it can be compared after any change of layout.
  const auto modes = [&] { return std::make_pair(header->sectionResizeMode(0), header->sectionResizeMode(1)); };
  EXPECT_EQ(modes(), std::make_pair(QHeaderView::Interactive, QHeaderView::ResizeToContents));
  EXPECT_TRUE(header->stretchLastSection());
  // One column first, then two, so the second case also checks the way back from the one-column
  // layout.
  const struct {
    bool single;
    QHeaderView::ResizeMode first, second;
  } layouts[] = {
      {true, QHeaderView::ResizeToContents, QHeaderView::ResizeToContents},
      {false, QHeaderView::Interactive, QHeaderView::ResizeToContents},
  };
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.single);
    // Both settings are spoilt before each switch, so the checks pass only if setSingleColumn sets
    // them itself and does not rely on what the constructor left.
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setStretchLastSection(false);
    view.setSingleColumn(l.single);
    EXPECT_EQ(header->sectionResizeMode(0), l.first);
    // The second column's mode counts only where there are two columns.
    if (!l.single) EXPECT_EQ(header->sectionResizeMode(1), l.second);
    EXPECT_TRUE(header->stretchLastSection());
  }

  // The summary row spans both columns; another row, or none, undoes it.
  for (const int row : {0, 1, -1}) {
    SCOPED_TRACE(row);
    view.setSummarySpan(row);
    for (int r = 0; r < 2; ++r) EXPECT_EQ(view.columnSpan(r, 0), r == row ? 2 : 1);
  }
}

}  // namespace

#include "kmo_exif_data_view_test.moc"
