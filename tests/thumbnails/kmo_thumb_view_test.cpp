#include "thumbnails/kmo_thumb_view.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>

#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/log_capture.h"
#include "tests/support/thumbnails/thumb_model_fixture.h"
#include "thumbnails/thumb_params.h"

namespace {

using kmo::test::numberedPaths;

// Cells of a fixed size, so that the grid has a known shape.
class FixedCellDelegate : public QStyledItemDelegate {
 public:
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(100, 80); }
};

// Drops reach the view only from a running drag; the test hands them over.
class DropProbeView : public KMO_ThumbView {
 public:
  DropProbeView() : KMO_ThumbView(nullptr, nullptr, nullptr) {}
  using KMO_ThumbView::dropEvent;
};

// A grid of 12 files in 4 columns, in the view's own check-mark mode.
class ThumbViewTest : public kmo::test::ThumbModelTest {
 protected:
  void SetUp() override {
    ThumbModelTest::SetUp();
    setList(numberedPaths(12), true);
    view = std::make_unique<DropProbeView>();
    view->setItemDelegate(&delegate);
    view->setViewMode(QListView::IconMode);
    view->setUniformItemSizes(true);
    view->setSpacing(0);
    view->setModel(model.get());
    view->resize(420 + view->verticalScrollBar()->sizeHint().width(), 300);
    view->show();
    QApplication::processEvents();
    ASSERT_EQ(view->visualRect(row(5)).topLeft(), view->visualRect(row(1)).topLeft() + QPoint(0, 80));
  }
  void TearDown() override {
    view.reset();
    ThumbModelTest::TearDown();
  }

  void mouse(QEvent::Type type, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, view->viewport()->mapToGlobal(pos), button, held, mods);
    QApplication::sendEvent(view->viewport(), &event);
  }
  void click(QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    mouse(QEvent::MouseButtonPress, pos, mods);
    mouse(QEvent::MouseButtonRelease, pos, mods);
  }
  void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(view.get(), &event);
  }
  QPoint centre(int r) const { return view->visualRect(row(r)).center(); }
  // N and P for the next and previous file, the arrows for marking and
  // moving on.
  void bindFileKeys() {
    next.setShortcut(QKeySequence(Qt::Key_N));
    prev.setShortcut(QKeySequence(Qt::Key_P));
    markNext.setShortcut(QKeySequence(Qt::Key_Right));
    markPrev.setShortcut(QKeySequence(Qt::Key_Left));
    QMap<QString, QAction*> actions{{"NextFile", &next},
                                    {"PrevFile", &prev},
                                    {"SelectCurrentAndMoveToNex", &markNext},
                                    {"SelectCurrentAndMoveToPrev", &markPrev}};
    view->setSpecialKeys(actions);
  }

  FixedCellDelegate delegate;
  std::unique_ptr<DropProbeView> view;
  QAction next, prev, markNext, markPrev;
};

// A fresh view shows the plain pointer even over a panel whose own cursor
// is a busy one, and leaves selecting to the files' own marks.
TEST(ThumbViewCursor, TheViewKeepsThePlainPointerInsideABusyPanelAndSelectsNothingItself) {
  QWidget panel;
  panel.setCursor(Qt::BusyCursor);
  auto* view = new KMO_ThumbView(nullptr, nullptr, &panel);
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(view->parentWidget(), &panel);
  EXPECT_EQ(view->selectionMode(), QAbstractItemView::NoSelection);
}

TEST_F(ThumbViewTest, ClickNeedsPressAndReleaseOnTheSameItem) {
  QSignalSpy clicks(view.get(), &KMO_ThumbView::itemCLK);
  QSignalSpy activations(view.get(), &KMO_ThumbView::itemDCL);
  const QModelIndex before = view->currentIndex();
  mouse(QEvent::MouseButtonPress, centre(2));
  EXPECT_EQ(view->currentIndex(), before) << "a press moves nothing";
  mouse(QEvent::MouseButtonRelease, centre(3));
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_EQ(activations.count(), 0);

  // A right press between the left press and its release cancels the click.
  mouse(QEvent::MouseButtonPress, centre(3));
  mouse(QEvent::MouseButtonPress, centre(3), Qt::NoModifier, Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, centre(3));
  EXPECT_EQ(clicks.count(), 0);

  click(centre(3));
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].value<QModelIndex>(), row(3));
  EXPECT_TRUE(clicks[0][1].toBool());

  // A double click: the first click requests the file, the second release activates it.
  clicks.clear();
  click(centre(4));
  mouse(QEvent::MouseButtonDblClick, centre(4));
  mouse(QEvent::MouseButtonRelease, centre(4));
  ASSERT_EQ(clicks.count(), 1);
  ASSERT_EQ(activations.count(), 1);
  EXPECT_EQ(activations[0][0].value<QModelIndex>(), row(4));
}

// Only a plain left double click activates a file; a modified one does
// nothing, and another button's double click or any double click in the
// standard selection mode is the list's own (its double-click signal).
TEST_F(ThumbViewTest, OnlyAPlainLeftDoubleClickActivatesAFile) {
  QSignalSpy activations(view.get(), &KMO_ThumbView::itemDCL);
  QSignalSpy listDoubleClicks(view.get(), &QAbstractItemView::doubleClicked);
  const struct {
    bool ownMode;
    Qt::KeyboardModifiers mods;
    Qt::MouseButton button;
    int activated, listOwn;
  } cases[] = {
      {true, Qt::NoModifier, Qt::LeftButton, 1, 0},
      {true, Qt::ControlModifier, Qt::LeftButton, 0, 0},
      {true, Qt::NoModifier, Qt::RightButton, 0, 1},
      {false, Qt::NoModifier, Qt::LeftButton, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "own mode " << c.ownMode << " mods " << int(c.mods) << " button "
                                    << int(c.button));
    view->ownSelectionMode = c.ownMode;
    activations.clear();
    listDoubleClicks.clear();
    mouse(QEvent::MouseButtonPress, centre(4), c.mods, c.button);
    mouse(QEvent::MouseButtonRelease, centre(4), c.mods, c.button);
    mouse(QEvent::MouseButtonDblClick, centre(4), c.mods, c.button);
    mouse(QEvent::MouseButtonRelease, centre(4), c.mods, c.button);
    EXPECT_EQ(activations.count(), c.activated);
    EXPECT_EQ(listDoubleClicks.count(), c.listOwn);
  }
}

// The top-right corner of a cell toggles the mark at the press; before a
// style has sized it there is no corner and the click is a plain click.
TEST_F(ThumbViewTest, CheckMarkCornerTogglesAtPress) {
  const struct {
    QSize indicator;
    int toggles;
    int clicks;
  } cases[] = {{QSize(13, 13), 1, 0}, {QSize(-1, -1), 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.indicator.width());
    view->checkIndicatorSize = c.indicator;
    click(centre(2));  // a completed click clears the click memory
    QSignalSpy toggles(view.get(), &KMO_ThumbView::itemCheckChanged);
    QSignalSpy clicks(view.get(), &KMO_ThumbView::itemCLK);
    const QRect cell = view->visualRect(row(3));
    const QPoint corner(cell.right() - 2, cell.top() + 2);
    mouse(QEvent::MouseButtonPress, corner);
    EXPECT_EQ(toggles.count(), c.toggles);
    mouse(QEvent::MouseButtonRelease, corner);
    EXPECT_EQ(toggles.count(), c.toggles);
    EXPECT_EQ(clicks.count(), c.clicks);
  }
}

TEST_F(ThumbViewTest, ModifiedClicksMarkFiles) {
  QSignalSpy toggles(view.get(), &KMO_ThumbView::itemCheckChanged);
  QSignalSpy shifts(view.get(), &KMO_ThumbView::itemShiftClicked);
  QSignalSpy clicks(view.get(), &KMO_ThumbView::itemCLK);
  click(centre(1), Qt::ControlModifier);
  click(centre(2), Qt::ShiftModifier);
  click(centre(3), Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_EQ(toggles.count(), 1);
  EXPECT_EQ(toggles[0][0].value<QModelIndex>(), row(1));
  ASSERT_EQ(shifts.count(), 2);
  EXPECT_EQ(shifts[0][0].value<QModelIndex>(), row(2));
  EXPECT_FALSE(shifts[0][1].toBool());
  EXPECT_EQ(shifts[1][0].value<QModelIndex>(), row(3));
  EXPECT_TRUE(shifts[1][1].toBool());
  EXPECT_EQ(clicks.count(), 0);
}

// Without file keys bound, the cursor keys move through the grid; the
// jumps are served at once, the steps wait for the open delay.
TEST_F(ThumbViewTest, CursorKeysRequestTheNewCurrentFile) {
  const struct {
    int key;
    int row;
    bool urgent;
  } cases[] = {{Qt::Key_Up, 1, false},   {Qt::Key_Down, 9, false}, {Qt::Key_Home, 0, true},
               {Qt::Key_End, 11, true},  {Qt::Key_Left, 4, true},  {Qt::Key_Right, 6, true},
               {Qt::Key_PageUp, 1, false}, {Qt::Key_PageDown, 9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    view->setCurrentIndex(row(5));
    QSignalSpy clicks(view.get(), &KMO_ThumbView::itemCLK);
    key(c.key);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].value<QModelIndex>(), row(c.row));
    EXPECT_EQ(clicks[0][1].toBool(), c.urgent);
    EXPECT_EQ(view->currentIndex(), row(c.row));
  }
  QSignalSpy activations(view.get(), &KMO_ThumbView::itemDCL);
  key(Qt::Key_Return);
  ASSERT_EQ(activations.count(), 1);
  EXPECT_EQ(activations[0][0].value<QModelIndex>(), view->currentIndex());
}

TEST_F(ThumbViewTest, FileKeysStepOneFile) {
  bindFileKeys();
  const struct {
    int key;
    int clickedRow;  // -1: no itemCLK
    const char* markSignal;
  } cases[] = {{Qt::Key_N, 6, nullptr}, {Qt::Key_P, 4, nullptr}, {Qt::Key_Right, -1, "next"},
               {Qt::Key_Left, -1, "prev"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    view->setCurrentIndex(row(5));
    QSignalSpy clicks(view.get(), &KMO_ThumbView::itemCLK);
    QSignalSpy marksNext(view.get(), &KMO_ThumbView::itemNextSelect);
    QSignalSpy marksPrev(view.get(), &KMO_ThumbView::itemPrevSelect);
    key(c.key);
    EXPECT_EQ(clicks.count(), c.clickedRow < 0 ? 0 : 1);
    if (c.clickedRow >= 0) {
      EXPECT_EQ(clicks[0][0].value<QModelIndex>(), row(c.clickedRow));
      EXPECT_TRUE(clicks[0][1].toBool());
    }
    EXPECT_EQ(marksNext.count(), c.markSignal && QByteArray(c.markSignal) == "next" ? 1 : 0);
    EXPECT_EQ(marksPrev.count(), c.markSignal && QByteArray(c.markSignal) == "prev" ? 1 : 0);
  }
}

// At the ends of the list the file keys go nowhere and stay with their
// actions; a modifier turns the left and right keys into plain cursor moves,
// which wait for the open delay.
TEST_F(ThumbViewTest, FileKeysStopAtTheEndsAndModifiedArrowsMoveTheCursor) {
  bindFileKeys();
  const struct {
    int from;
    int key;
    Qt::KeyboardModifiers mods;
    int clickedRow;  // -1: no itemCLK
    bool urgent;
    int marks;  // itemNextSelect + itemPrevSelect
    bool accepted;
  } cases[] = {
      {0, Qt::Key_P, Qt::NoModifier, -1, false, 0, false},
      {11, Qt::Key_N, Qt::NoModifier, -1, false, 0, false},
      {0, Qt::Key_Left, Qt::NoModifier, -1, false, 0, false},
      {11, Qt::Key_Right, Qt::NoModifier, -1, false, 0, false},
      {0, Qt::Key_N, Qt::NoModifier, 1, true, 0, true},
      {11, Qt::Key_P, Qt::NoModifier, 10, true, 0, true},
      {0, Qt::Key_Right, Qt::NoModifier, -1, false, 1, true},
      {11, Qt::Key_Left, Qt::NoModifier, -1, false, 1, true},
      {5, Qt::Key_Right, Qt::ShiftModifier, 6, false, 0, true},
      {5, Qt::Key_Left, Qt::ControlModifier, 4, false, 0, true},
      {5, Qt::Key_Right, Qt::AltModifier, 6, false, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.key << " " << int(c.mods));
    view->setCurrentIndex(row(c.from));
    QSignalSpy clicks(view.get(), &KMO_ThumbView::itemCLK);
    QSignalSpy activations(view.get(), &KMO_ThumbView::itemDCL);
    QSignalSpy marksNext(view.get(), &KMO_ThumbView::itemNextSelect);
    QSignalSpy marksPrev(view.get(), &KMO_ThumbView::itemPrevSelect);
    QKeyEvent event(QEvent::KeyPress, c.key, c.mods);
    event.setAccepted(false);
    view->forwardedKeyPress(&event);
    EXPECT_EQ(event.isAccepted(), c.accepted);
    EXPECT_EQ(activations.count(), 0);
    EXPECT_EQ(marksNext.count() + marksPrev.count(), c.marks);
    ASSERT_EQ(clicks.count(), c.clickedRow < 0 ? 0 : 1);
    if (c.clickedRow >= 0) {
      EXPECT_EQ(clicks[0][0].value<QModelIndex>(), row(c.clickedRow));
      EXPECT_EQ(clicks[0][1].toBool(), c.urgent);
    }
    if (c.marks == 0) EXPECT_EQ(view->currentIndex(), row(c.clickedRow < 0 ? c.from : c.clickedRow));
  }
  // Return with a modifier opens nothing.
  QSignalSpy activations(view.get(), &KMO_ThumbView::itemDCL);
  key(Qt::Key_Return, Qt::ShiftModifier);
  key(Qt::Key_Enter, Qt::ControlModifier);
  EXPECT_EQ(activations.count(), 0);
  key(Qt::Key_Enter);
  EXPECT_EQ(activations.count(), 1);
}

// A key the view has no use for is handed back unaccepted, so that it goes
// on to the window's own commands; the current file stays.
TEST_F(ThumbViewTest, AKeyWithoutAUseInTheViewGoesOnToTheWindow) {
  bindFileKeys();
  for (const int k : {int(Qt::Key_F5), int(Qt::Key_Escape)}) {
    SCOPED_TRACE(k);
    view->setCurrentIndex(row(5));
    QSignalSpy clicks(view.get(), &KMO_ThumbView::itemCLK);
    QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
    ASSERT_TRUE(event.isAccepted());
    view->forwardedKeyPress(&event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(view->currentIndex(), row(5));
  }
}

// Without a current file (the list was filtered down to nothing and back)
// the file keys and the left and right keys start at the first file.
TEST_F(ThumbViewTest, FileKeysWithoutACurrentFileStartAtTheFirstFile) {
  QAction next, prev;
  next.setShortcuts({QKeySequence(Qt::Key_N), QKeySequence(Qt::Key_Right)});
  prev.setShortcut(QKeySequence(Qt::Key_P));
  QMap<QString, QAction*> actions{{"NextFile", &next}, {"PrevFile", &prev}};
  view->setSpecialKeys(actions);
  for (const int k : {int(Qt::Key_N), int(Qt::Key_P), int(Qt::Key_Right), int(Qt::Key_Left)}) {
    SCOPED_TRACE(k);
    view->setCurrentIndex(QModelIndex());
    QSignalSpy clicks(view.get(), &KMO_ThumbView::itemCLK);
    key(k);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].value<QModelIndex>(), row(0));
    EXPECT_EQ(view->currentIndex(), row(0));
  }
}

// The key sets are rebuilt on every call: a key taken off an action in the
// shortcut editor is the view's own again.
TEST_F(ThumbViewTest, KeyRemovedFromAnActionReachesTheViewAgain) {
  QAction next, zoom;
  next.setShortcut(QKeySequence(Qt::Key_N));
  zoom.setShortcut(QKeySequence(Qt::Key_Down));
  QMap<QString, QAction*> actions{{"NextFile", &next}, {"ZoomIn", &zoom}};
  view->setSpecialKeys(actions);
  view->setCurrentIndex(row(5));
  QSignalSpy clicks(view.get(), &KMO_ThumbView::itemCLK);
  key(Qt::Key_Down);
  EXPECT_EQ(clicks.count(), 0) << "an action's key is left to the action";
  EXPECT_EQ(view->currentIndex(), row(5));

  zoom.setShortcuts({});
  view->setSpecialKeys(actions);
  key(Qt::Key_Down);
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].value<QModelIndex>(), row(9));
}

// In the standard selection mode without an open delay the file keys page
// the main window at once: the view keeps its current row and takes the key,
// so that it does not go on to the window as well. Where no page is made
// (an end of the list, a mark-and-move key, a modifier) the list has the key.
TEST_F(ThumbViewTest, StandardModeWithoutOpenDelayPagesDirectly) {
  bindFileKeys();
  markNext.setShortcut(QKeySequence(Qt::Key_M));
  markPrev.setShortcut(QKeySequence(Qt::Key_B));
  QMap<QString, QAction*> actions{{"NextFile", &next},
                                  {"PrevFile", &prev},
                                  {"SelectCurrentAndMoveToNex", &markNext},
                                  {"SelectCurrentAndMoveToPrev", &markPrev}};
  view->setSpecialKeys(actions);
  view->ownSelectionMode = false;
  view->noOpenDelay = true;
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  const struct {
    int from;
    int key;
    Qt::KeyboardModifiers mods;
    int fast;     // 1 next, -1 previous, 0 none
    int current;  // the view's current row afterwards
  } cases[] = {
      {5, Qt::Key_Right, Qt::NoModifier, 1, 5},   {5, Qt::Key_Left, Qt::NoModifier, -1, 5},
      {5, Qt::Key_N, Qt::NoModifier, 1, 5},       {5, Qt::Key_P, Qt::NoModifier, -1, 5},
      {1, Qt::Key_Left, Qt::NoModifier, -1, 1},   {10, Qt::Key_Right, Qt::NoModifier, 1, 10},
      {0, Qt::Key_P, Qt::NoModifier, 0, 0},       {0, Qt::Key_Left, Qt::NoModifier, 0, 0},
      {11, Qt::Key_N, Qt::NoModifier, 0, 11},     {11, Qt::Key_Right, Qt::NoModifier, 0, 11},
      {11, Qt::Key_Left, Qt::NoModifier, -1, 11}, {0, Qt::Key_Right, Qt::NoModifier, 1, 0},
      {5, Qt::Key_Right, Qt::ShiftModifier, 0, 6}, {5, Qt::Key_Left, Qt::ControlModifier, 0, 4},
      {5, Qt::Key_Down, Qt::NoModifier, 0, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.key << " " << int(c.mods));
    view->setCurrentIndex(row(c.from));
    QSignalSpy nextFast(view.get(), &KMO_ThumbView::nextFileFast);
    QSignalSpy prevFast(view.get(), &KMO_ThumbView::prevFileFast);
    QKeyEvent event(QEvent::KeyPress, c.key, c.mods);
    event.setAccepted(false);
    view->forwardedKeyPress(&event);
    EXPECT_EQ(nextFast.count(), c.fast == 1 ? 1 : 0);
    EXPECT_EQ(prevFast.count(), c.fast == -1 ? 1 : 0);
    if (c.fast != 0) EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(view->currentIndex(), row(c.current));
  }

  // The mark-and-move keys are never a fast page, even on the arrows.
  bindFileKeys();
  for (const int k : {int(Qt::Key_Right), int(Qt::Key_Left)}) {
    SCOPED_TRACE(k);
    view->setCurrentIndex(row(5));
    QSignalSpy nextFast(view.get(), &KMO_ThumbView::nextFileFast);
    QSignalSpy prevFast(view.get(), &KMO_ThumbView::prevFileFast);
    key(k);
    EXPECT_EQ(nextFast.count() + prevFast.count(), 0);
    EXPECT_EQ(view->currentIndex(), row(k == Qt::Key_Right ? 6 : 4));
  }

  // Without a current file, and with an open delay, the list moves itself.
  QSignalSpy nextFast(view.get(), &KMO_ThumbView::nextFileFast);
  view->setCurrentIndex(QModelIndex());
  key(Qt::Key_N);
  EXPECT_EQ(nextFast.count(), 0);
  view->noOpenDelay = false;
  view->setCurrentIndex(row(5));
  key(Qt::Key_Right);
  key(Qt::Key_N);
  EXPECT_EQ(nextFast.count(), 0);
  EXPECT_EQ(view->currentIndex(), row(6));
}

// The keys the view acts on in its own mode are taken, so that they do not
// reach the window's actions a second time.
TEST_F(ThumbViewTest, OwnModeTakesTheKeysItActsOn) {
  bindFileKeys();
  const struct {
    int from;  // -1: no current file
    int key;
    Qt::KeyboardModifiers mods;
  } cases[] = {{5, Qt::Key_Return, Qt::NoModifier}, {5, Qt::Key_Enter, Qt::NoModifier},
               {-1, Qt::Key_N, Qt::NoModifier},    {-1, Qt::Key_Left, Qt::NoModifier},
               {5, Qt::Key_Home, Qt::NoModifier},  {5, Qt::Key_Down, Qt::NoModifier},
               {5, Qt::Key_N, Qt::NoModifier},     {5, Qt::Key_Left, Qt::NoModifier}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.key);
    view->setCurrentIndex(c.from < 0 ? QModelIndex() : row(c.from));
    QKeyEvent event(QEvent::KeyPress, c.key, c.mods);
    event.setAccepted(false);
    view->forwardedKeyPress(&event);
    EXPECT_TRUE(event.isAccepted());
  }
}

TEST_F(ThumbViewTest, DropPassesOnlyTheFirstFolderOrElseTheFirstFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString a = dir.filePath("a"), b = dir.filePath("b"), file = dir.filePath("c.jpg");
  ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  const struct {
    const char* name;
    QStringList paths;
    QString folder;  // expected ev_folderDropped, or empty
    QString dropped;  // expected ev_fileDropped, or empty
  } cases[] = {
      {"two folders and a file", {file, a, b}, a, QString()},
      {"files only", {file, file}, QString(), file},
      {"nothing readable", {dir.filePath("missing.jpg")}, QString(), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QSignalSpy folders(view.get(), &KMO_ThumbView::ev_folderDropped);
    QSignalSpy files(view.get(), &KMO_ThumbView::ev_fileDropped);
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : c.paths) urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    view->dropEvent(&drop);
    ASSERT_EQ(folders.count(), c.folder.isEmpty() ? 0 : 1);
    ASSERT_EQ(files.count(), c.dropped.isEmpty() ? 0 : 1);
    if (!c.folder.isEmpty()) {
      EXPECT_EQ(folders[0][0].toString(), c.folder);
      EXPECT_EQ(folders[0][1].toInt(), 17);
    }
    if (!c.dropped.isEmpty()) {
      EXPECT_EQ(files[0][0].toString(), c.dropped);
    }
  }
}

TEST_F(ThumbViewTest, DragEnterRefusedUntilTheMainWindowHasStarted) {
  int marker = 0;
  view->startupMarker = &marker;
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile("/tmp/x.jpg")});
  const auto enter = [&]() {
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
    return event.isAccepted();
  };
  EXPECT_FALSE(enter()) << "start-up not finished";
  marker = 1;
  EXPECT_TRUE(enter());
  marker = -1;
  EXPECT_FALSE(enter()) << "closing";
}

TEST_F(ThumbViewTest, ContextMenuReportsTheItemUnderTheMouse) {
  QSignalSpy requests(view.get(), &KMO_ThumbView::fileContextMenuRequest);
  QContextMenuEvent onItem(QContextMenuEvent::Mouse, centre(7), QPoint(500, 600));
  QApplication::sendEvent(view->viewport(), &onItem);
  ASSERT_EQ(requests.count(), 1);
  EXPECT_EQ(requests[0][0].value<QModelIndex>(), row(7));
  EXPECT_EQ(requests[0][1].toPoint(), QPoint(500, 600));
}

// A view as made: cells wrap in rows that follow its width, drops come in
// but nothing is dropped onto a cell in its place, files are dragged out,
// names are never edited in place, and it takes the focus by a click.
TEST_F(ThumbViewTest, AMadeViewWrapsTakesDropsAndDragsFilesOut) {
  KMO_ThumbView made(nullptr, nullptr, nullptr);
  EXPECT_TRUE(made.isWrapping());
  EXPECT_EQ(made.resizeMode(), QListView::Adjust);
  EXPECT_EQ(made.dragDropMode(), QAbstractItemView::DragDrop);
  EXPECT_FALSE(made.dragDropOverwriteMode());
  EXPECT_TRUE(made.dragEnabled());
  EXPECT_EQ(made.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(made.focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(made.cursor().shape(), Qt::ArrowCursor);
}

// A press bound to a command (a middle click here) sends the command and
// moves nothing; a press of another button bound to nothing goes on to the
// list, which makes the item under it the current one.
TEST_F(ThumbViewTest, ABoundPressSendsItsCommandAndAnUnboundOneReachesTheList) {
  KMO_Shortcuts shortcuts;
  shortcuts.mouseActions[QStringLiteral("MClick")] = QStringLiteral("NextFile");
  view->shortcuts = &shortcuts;
  QSignalSpy commands(view.get(), &KMO_ThumbView::ev_mouseclick);
  view->setCurrentIndex(row(1));

  mouse(QEvent::MouseButtonPress, centre(3), Qt::NoModifier, Qt::MiddleButton);
  mouse(QEvent::MouseButtonRelease, centre(3), Qt::NoModifier, Qt::MiddleButton);
  ASSERT_EQ(commands.count(), 1);
  EXPECT_EQ(commands[0][0].toString(), QStringLiteral("NextFile"));
  EXPECT_EQ(view->currentIndex(), row(1)) << "a bound press moves nothing";

  mouse(QEvent::MouseButtonPress, centre(6), Qt::NoModifier, Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, centre(6), Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(commands.count(), 1);
  EXPECT_EQ(view->currentIndex(), row(6)) << "an unbound press is the list's own";
  view->shortcuts = nullptr;
}

// A new thumbnail size narrows a wide cell margin and asks for a new layout.
TEST_F(ThumbViewTest, ShrinkMeCapsTheCellMargin) {
  thumb_params_t params(false, false, 20, 5, nullptr);
  view->params = &params;
  QSignalSpy resizes(view.get(), &KMO_ThumbView::ev_needResize);
  int layouts = 0;
  QObject::connect(model.get(), &QAbstractItemModel::layoutChanged, [&]() { ++layouts; });
  view->shrinkMe();
  EXPECT_EQ(params.hMargin, 10);
  EXPECT_EQ(resizes.count(), 1);
  EXPECT_EQ(layouts, 1);

  params.hMargin = 20;
  setList({}, true);
  view->shrinkMe();
  EXPECT_EQ(params.hMargin, 20) << "no rows, no change of margin";
  EXPECT_EQ(resizes.count(), 2);
  view->params = nullptr;
}

// A resize caps a wide cell margin (and asks for a new layout) only once
// the width has shrunk or grown by more than ten pixels since the last cap;
// every resize reports the current row, and a scroll whether the view has
// left its start.
TEST_F(ThumbViewTest, AResizeCapsTheMarginOnceTheWidthMovedAndReportsTheCurrentRow) {
  thumb_params_t params(false, false, 20, 5, nullptr);
  view->params = &params;
  view->setCurrentIndex(row(6));
  QSignalSpy needResize(view.get(), &KMO_ThumbView::ev_needResize);
  QSignalSpy resized(view.get(), &KMO_ThumbView::panelResized);
  const int start = view->width();
  view->resize(start + 20, view->height());  // the first cap since the view was made
  ASSERT_EQ(params.hMargin, 10);
  ASSERT_EQ(needResize.count(), 1);
  const int base = start + 20;
  const struct {
    int width;
    bool caps;
  } steps[] = {{base + 5, false}, {base + 10, false}, {base + 11, true}, {base + 11 + 4, false},
               {base + 11 - 1, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.width);
    params.hMargin = 20;
    needResize.clear();
    resized.clear();
    view->resize(step.width, view->height());
    EXPECT_EQ(params.hMargin, step.caps ? 10 : 20);
    EXPECT_EQ(needResize.count(), step.caps ? 1 : 0);
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized.first().first().toInt(), 6);
  }
  view->params = nullptr;

  QSignalSpy scrolled(view.get(), &KMO_ThumbView::panelScrolled);
  view->resize(view->width(), 120);
  QApplication::processEvents();
  ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  view->verticalScrollBar()->setValue(0);
  ASSERT_GE(scrolled.count(), 2);
  EXPECT_TRUE(scrolled.at(scrolled.count() - 2).first().toBool());
  EXPECT_FALSE(scrolled.last().first().toBool());
}

TEST_F(ThumbViewTest, DragOutCarriesTheCheckedFilesOrThePressedOne) {
  for (int r : {7, 2, 5})
    model->changeCheckByIndex(row(r));
  const struct {
    const char* name;
    int pressed;
    bool alt;
    QStringList files;
  } cases[] = {
      {"checked row", 5, false, {"/t/IMG_2.CR2", "/t/IMG_5.CR2", "/t/IMG_7.CR2"}},
      {"checked row with Alt", 5, true, {"/t/IMG_5.CR2"}},
      {"unchecked row", 3, false, {"/t/IMG_3.CR2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(thumbDragPaths(row(c.pressed), c.alt), c.files);
  }
  EXPECT_TRUE(thumbDragPaths(QModelIndex(), false).isEmpty());
}

// A move with the left button held starts a drag-out once it has gone the
// platform's drag distance from the press; the drag is cancelled as soon as
// it runs.
TEST_F(ThumbViewTest, DragOutStartsAtTheDragDistanceWithTheLeftButtonHeld) {
  const int d = QApplication::startDragDistance();
  ASSERT_GT(d, 1);
  const struct {
    const char* name;
    QPoint moved;
    Qt::MouseButton button;
    bool enabled, ownMode;
    bool drags;
  } cases[] = {
      {"one short, across", {d - 1, 0}, Qt::LeftButton, true, true, false},
      {"one short, in two directions", {d / 2, d - 1 - d / 2}, Qt::LeftButton, true, true, false},
      {"at the distance", {d, 0}, Qt::LeftButton, true, true, true},
      {"at the distance, up and left", {-(d / 2), -(d - d / 2)}, Qt::LeftButton, true, true, true},
      {"at the distance in the standard mode", {0, d}, Qt::LeftButton, true, false, true},
      {"one short in the standard mode", {0, d - 1}, Qt::LeftButton, true, false, false},
      {"far with the right button", {3 * d, 0}, Qt::RightButton, true, true, false},
      {"far with the right button in the standard mode", {3 * d, 0}, Qt::RightButton, true, false, false},
      {"far with drag-out off", {3 * d, 0}, Qt::LeftButton, false, true, false},
  };
  LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view->dragOutEnabled = c.enabled;
    view->ownSelectionMode = c.ownMode;
    // The two modes press different cells: each press must set its own start.
    const int pressed = c.ownMode ? 6 : 2;
    const QPoint start = centre(pressed);
    mouse(QEvent::MouseButtonPress, start, Qt::NoModifier, c.button);
    LogCapture::clear();
    // What the running drag carries, seen just before it is cancelled.
    QList<QUrl> urls;
    bool pixmap = false;
    QPoint hotSpot(-1, -1);
    QTimer::singleShot(0, view.get(), [&] {
      if (const QDrag* drag = view->findChild<QDrag*>()) {
        urls = drag->mimeData() ? drag->mimeData()->urls() : QList<QUrl>();
        pixmap = !drag->pixmap().isNull();
        hotSpot = drag->hotSpot();
      }
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(qApp, &escape);
    });
    mouse(QEvent::MouseMove, start + c.moved, Qt::NoModifier, c.button);
    EXPECT_EQ(LogCapture::contains(QStringLiteral("Start drag of 1 files")), c.drags);
    QApplication::processEvents();
    if (c.drags) {
      EXPECT_EQ(urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/t/IMG_%1.CR2").arg(pressed))});
      EXPECT_EQ(hotSpot, QPoint(0, 0));
      EXPECT_FALSE(pixmap) << "the file has no thumbnail";
    }
    mouse(QEvent::MouseButtonRelease, start + c.moved, Qt::NoModifier, c.button);
  }
  view->dragOutEnabled = true;
  view->ownSelectionMode = true;
}

// More than one file: a grey band across the top of the image carries the
// count of the others.
TEST(ThumbDragImageTest, NotesTheOtherFilesOnTheImage) {
  QPixmap thumb(300, 200);
  thumb.fill(Qt::white);
  const QImage single = thumbDragImage(thumb, 16, 1).toImage();
  const QImage three = thumbDragImage(thumb, 16, 3).toImage();
  EXPECT_EQ(single.size(), QSize(144, 96));
  EXPECT_EQ(QColor(single.pixel(140, 4)), QColor(Qt::white));
  EXPECT_EQ(QColor(three.pixel(140, 4)), QColor(Qt::gray));
  EXPECT_EQ(QColor(three.pixel(140, 30)), QColor(Qt::white)) << "below the band";
  EXPECT_TRUE(thumbDragImage(QPixmap(), 16, 3).isNull());

  // The band is outlined in black from the top left corner past the right
  // edge and three pixels below the font height; the note is written in black
  // from one font height in, its base line one pixel above the band's end.
  const int h = 16, w = three.width();
  const auto dark = [&](int x, int y) { return QColor(three.pixel(x, y)).lightness() < 0x40; };
  const auto grey = [&](int x, int y) { return QColor(three.pixel(x, y)) == QColor(Qt::gray); };
  EXPECT_TRUE(dark(0, h / 2) && dark(w - 3, 0) && dark(w - 3, h + 3)) << "the outline";
  EXPECT_EQ(QColor(three.pixel(w - 3, h + 4)), QColor(Qt::white)) << "the row below the outline";
  for (int y = 1; y <= h + 2; ++y) {
    EXPECT_TRUE(grey(1, y) && grey(w - 1, y) && grey(w - 3, y)) << "inside the outline, row " << y;
    for (int x = 1; x < h - 1; ++x) EXPECT_TRUE(grey(x, y)) << "left of the note " << x << "," << y;
  }
  int noteLeft = w, noteRows = 0;
  for (int y = 1; y <= h + 2; ++y)
    for (int x = 1; x < w; ++x)
      if (dark(x, y)) {
        noteLeft = std::min(noteLeft, x);
        EXPECT_LT(y, h) << "the note ends at its base line";
        noteRows |= 1 << y;
      }
  EXPECT_GE(noteLeft, h - 1);
  EXPECT_LE(noteLeft, h + 4);
  EXPECT_TRUE(noteRows & (1 << (h - 2))) << "the note reaches its base line";
}

// A view outside the filmstrip (the grid) scrolls down with the wheel in
// the list's own steps.
TEST_F(ThumbViewTest, TheGridScrollsDownWithTheWheel) {
  setList(numberedPaths(40), true);
  QApplication::processEvents();
  QScrollBar* bar = view->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  ASSERT_EQ(bar->value(), 0);
  const QPoint at = view->viewport()->rect().center();
  QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &wheel);
  EXPECT_GT(bar->value(), 0);
  EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
}

TEST_F(ThumbViewTest, EmptyModelHasNoVisibleRange) {
  setList({}, true);
  EXPECT_EQ(view->_getVisibleRange(), QPoint(-1, -1));
  KMO_ThumbView bare(nullptr, nullptr, nullptr);
  EXPECT_EQ(bare._getVisibleRange(), QPoint(-1, -1));
}

// The standard mode's select-and-move step grows the selection from the
// anchor (the file of the last move or click that did not extend) to the
// file arrived at, in the strip and in the grid of 4 columns, where a step
// goes on across the rows, and ends as a Shift and arrow key press would
// after the same click. In the moves, "<" and ">" are steps, "R" a plain
// right arrow key, "S" and "D" Shift with the right and the down arrow key.
TEST_F(ThumbViewTest, SelectionStepsGrowFromTheAnchorAsShiftAndAnArrowDo) {
  view->ownSelectionMode = false;
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  const struct {
    bool grid;
    int start;
    const char* moves;
    QList<int> selected;
    int current;
    int anchor;
  } cases[] = {
      {false, 2, ">", {2, 3}, 3, 2},  {false, 2, "<", {1, 2}, 1, 2},
      {false, 2, "><", {2}, 2, 2},    {false, 2, "<<>>>", {2, 3}, 3, 2},
      {false, 2, "R>", {3, 4}, 4, 3}, {false, 2, "S>", {2, 3, 4}, 4, 2},
      {false, 11, ">", {11}, 11, 11}, {false, 0, "<", {0}, 0, 0},
      {true, 5, ">", {5, 6}, 6, 5},   {true, 6, "<<<", {3, 4, 5, 6}, 3, 6},
      {true, 7, ">", {7, 8}, 8, 7},   {true, 2, "D>", {2, 3, 4, 5, 6, 7}, 7, 2},
      {true, 9, "D<", {8, 9}, 8, 9},
  };
  const auto selectedRows = [&] {
    QList<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.grid ? "grid " : "strip ") << c.start << " " << c.moves);
    view->setViewMode(c.grid ? QListView::IconMode : QListView::ListMode);
    view->setFlow(QListView::LeftToRight);
    view->setWrapping(c.grid);
    QApplication::processEvents();
    for (const bool byKeys : {false, true}) {
      SCOPED_TRACE(byKeys ? "by keys" : "by steps");
      click(centre(c.start));
      for (const char* m = c.moves; *m; ++m) {
        if (*m == '>' || *m == '<') {
          if (byKeys)
            key(*m == '>' ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
          else
            view->extendSelectionStep(*m == '>');
        } else {
          key(*m == 'D' ? Qt::Key_Down : Qt::Key_Right, *m == 'R' ? Qt::NoModifier : Qt::ShiftModifier);
        }
      }
      EXPECT_EQ(selectedRows(), c.selected);
      EXPECT_EQ(view->currentIndex(), row(c.current));
      EXPECT_EQ(view->selectionAnchor(), row(c.anchor));
    }
  }
}

// A Shift-click extends as well and keeps the anchor; a plain or Control
// click moves it. Without an open delay a step on an arrow that is a file
// key pages instead; the own check-mark mode takes no step.
TEST_F(ThumbViewTest, SelectionStepsKeepTheAnchorOfShiftClicksAndPageWithoutAnOpenDelay) {
  view->ownSelectionMode = false;
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  const auto selectedCount = [&] { return view->selectionModel()->selectedIndexes().size(); };
  click(centre(1));
  click(centre(3), Qt::ShiftModifier);
  EXPECT_EQ(view->selectionAnchor(), row(1));
  view->extendSelectionStep(false);
  EXPECT_EQ(selectedCount(), 2);
  EXPECT_EQ(view->currentIndex(), row(2));
  click(centre(9), Qt::ControlModifier);
  EXPECT_EQ(view->selectionAnchor(), row(9));

  view->noOpenDelay = true;
  bindFileKeys();
  next.setShortcut(QKeySequence(Qt::Key_Right));
  markNext.setShortcut(QKeySequence(Qt::Key_M));
  QMap<QString, QAction*> actions{{"NextFile", &next}, {"SelectCurrentAndMoveToNex", &markNext}};
  view->setSpecialKeys(actions);
  click(centre(5));
  QSignalSpy nextFast(view.get(), &KMO_ThumbView::nextFileFast);
  view->extendSelectionStep(true);
  EXPECT_EQ(nextFast.count(), 1);
  EXPECT_EQ(view->currentIndex(), row(5));
  view->extendSelectionStep(false);
  EXPECT_EQ(view->currentIndex(), row(4));
  EXPECT_EQ(selectedCount(), 2);

  view->ownSelectionMode = true;
  view->noOpenDelay = false;
  view->extendSelectionStep(false);
  EXPECT_EQ(view->currentIndex(), row(4));
}

}  // namespace
