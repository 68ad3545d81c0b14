// Drops onto an image view and the drag of its file out of it, on
// temporary files and folders. Drags are built but never run.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/log_capture.h"
#include "tests/views/view_fixture.h"
#include "views/view_window_port.h"
#include "vocab/kmo_prefs.h"

namespace {

using kmo::test::ViewFixture;

struct Files {
  QTemporaryDir dir;
  QString folder, a, b;
  Files() {
    folder = QDir(dir.path()).filePath("sub");
    QDir().mkpath(folder);
    a = QDir(dir.path()).filePath("a.dng");
    b = QDir(dir.path()).filePath("b.dng");
    for (const QString& path : {a, b}) {
      QFile f(path);
      f.open(QIODevice::WriteOnly);
    }
  }
};

// A view whose drop handlers the tests call as the drag system would.
struct DropView : KMO_View {
  DropView(KMO_Shortcuts* shortcuts, KMO_Prefs* prefs, int window) : KMO_View(shortcuts, prefs) {
    windowNumber = window;
  }
  using KMO_View::dragEnterEvent;
  using KMO_View::dragLeaveEvent;
  using KMO_View::dragMoveEvent;
  using KMO_View::dropEvent;

  void drop(const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    dropEvent(&event);
  }
};

struct DropFixture {
  KMO_Prefs prefs;
  KMO_Shortcuts shortcuts;
  DropView view;
  explicit DropFixture(int window) : view(&shortcuts, &prefs, window) {}
};

TEST(ViewDrop, PrimaryWindowOpensTheFirstFolderElseTheFirstFile) {
  Files files;
  DropFixture f(-1);
  QSignalSpy opened(&f.view, &KMO_View::ev_fileDropped);
  QSignalSpy folders(&f.view, &KMO_View::ev_folderDropped);

  f.view.drop({files.a, files.folder, files.b});
  ASSERT_EQ(folders.count(), 1);
  EXPECT_EQ(folders.at(0).at(0).toString(), files.folder);
  EXPECT_EQ(folders.at(0).at(1).toInt(), 0x15);
  EXPECT_EQ(opened.count(), 0);

  f.view.drop({QDir(files.dir.path()).filePath("missing.dng"), files.b, files.a});
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened.at(0).at(0).toString(), files.b);
  ASSERT_EQ(opened.at(0).size(), 2);
  EXPECT_FALSE(opened.at(0).at(1).toBool()) << "a drag from outside the program";

  f.view.drop({QDir(files.dir.path()).filePath("missing.dng")});
  EXPECT_EQ(opened.count(), 1);
  EXPECT_EQ(folders.count(), 1);
}

TEST(ViewDrop, SecondaryWindowTakesFilesOnly) {
  Files files;
  DropFixture f(2);
  QSignalSpy secondary(&f.view, &KMO_View::ev_fileDroppedtoSecondary);
  QSignalSpy opened(&f.view, &KMO_View::ev_fileDropped);
  QSignalSpy folders(&f.view, &KMO_View::ev_folderDropped);

  f.view.drop({files.folder});
  EXPECT_EQ(secondary.count() + opened.count() + folders.count(), 0);

  f.view.drop({files.folder, files.a, files.b});
  ASSERT_EQ(secondary.count(), 1);
  EXPECT_EQ(secondary.at(0).at(0).toString(), files.a);
  EXPECT_EQ(secondary.at(0).at(1).toInt(), 2);
  EXPECT_EQ(opened.count() + folders.count(), 0);
}

TEST(ViewDrop, DragsFromOutsideEnterWithUrlsOnly) {
  DropFixture f(-1);
  QMimeData urls, text;
  urls.setUrls({QUrl::fromLocalFile(QStringLiteral("/photos/a.dng"))});
  text.setText(QStringLiteral("a.dng"));
  QDragEnterEvent withUrls(QPoint(5, 5), Qt::CopyAction, &urls, Qt::LeftButton, Qt::NoModifier);
  withUrls.setAccepted(false);
  f.view.dragEnterEvent(&withUrls);
  EXPECT_TRUE(withUrls.isAccepted());
  QDragEnterEvent withText(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  withText.setAccepted(false);
  f.view.dragEnterEvent(&withText);
  EXPECT_FALSE(withText.isAccepted());
}

// A drag that enters the view and leaves it again without a drop (the
// pointer crossing the view on its way elsewhere) leaves no warning: the
// view takes drags itself and never hands them to its scene.
TEST(ViewDrop, ADragThatLeavesAgainLeavesNoWarning) {
  DropFixture f(-1);
  // The scene the window gives the view, whose items take no drops.
  QGraphicsScene scene;
  if (!f.view.scene()) f.view.setScene(&scene);
  f.view.setInteractive(true);
  QMimeData urls;
  urls.setUrls({QUrl::fromLocalFile(QStringLiteral("/photos/a.dng"))});
  LogCapture log;
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &urls, Qt::LeftButton, Qt::NoModifier);
  f.view.dragEnterEvent(&enter);
  QDragLeaveEvent leave;
  f.view.dragLeaveEvent(&leave);
  EXPECT_TRUE(log.lines().isEmpty()) << qPrintable(log.lines().join('\n'));
}

// The main window around the view, with the file and picture it answers.
struct FakeWindow : KMO_ViewWindowPort {
  bool ready = true;
  QString path = QStringLiteral("/photos/a.dng");
  QPixmap picture{400, 300};
  QList<int> asked;

  bool dragSourceReady() const override { return ready; }
  QString dragFilename(int window) override {
    asked << window;
    return path;
  }
  QPixmap dragFilenameIcon(int) override { return picture; }
  // A file-reference address resolves to `resolvedTo` when one is set.
  QString resolvedTo;
  QList<QUrl> patched;
  void patchUrl(QUrl& url) override {
    patched << url;
    if (!resolvedTo.isEmpty()) url = QUrl::fromLocalFile(resolvedTo);
  }
};

// What a drag carried when it ran.
struct RanDrags {
  int count = 0;
  QList<QUrl> urls;
  QSize pictureSize;
  QPoint hotSpot;
  void take(QDrag* drag) {
    ++count;
    urls = drag->mimeData()->urls();
    pictureSize = drag->pixmap().size();
    hotSpot = drag->hotSpot();
    drag->deleteLater();
  }
};

TEST(ViewDrag, ShownFileLeavesAsOneUrlWithItsPicture) {
  ViewFixture f(300, 200);
  f.view.windowNumber = 1;
  FakeWindow window;
  f.view.windowPort = &window;
  RanDrags ran;
  f.view.execDrag = [&ran](QDrag* drag) { ran.take(drag); };
  f.view.dragStart = QPoint(50, 50);

  const int distance = QApplication::startDragDistance();
  EXPECT_FALSE(f.view.startFileDrag(QPoint(50 + distance, 50)));
  EXPECT_EQ(ran.count, 0);
  EXPECT_TRUE(f.view.startFileDrag(QPoint(50 + distance, 51)));
  ASSERT_EQ(ran.count, 1);
  EXPECT_EQ(window.asked.last(), 1);
  EXPECT_EQ(ran.urls, QList<QUrl>{QUrl::fromLocalFile(window.path)});
  const int side = 9 * QFontMetrics(f.view.font()).height();
  EXPECT_EQ(ran.pictureSize, QSize(side, side * 3 / 4));
  EXPECT_EQ(ran.hotSpot, QPoint(0, 0));
}

TEST(ViewDrag, NoDragWithoutAFileOrBeforeTheStartUp) {
  struct Case {
    const char* what;
    bool ready;
    QString path;
    bool withWindow;
  };
  const Case cases[] = {
      {"the main window is still starting", false, "/photos/a.dng", true},
      {"the window shows no file", true, "", true},
      {"no main window around the view", true, "/photos/a.dng", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewFixture f(300, 200);
    FakeWindow window;
    window.ready = c.ready;
    window.path = c.path;
    if (c.withWindow) f.view.windowPort = &window;
    RanDrags ran;
    f.view.execDrag = [&ran](QDrag* drag) { ran.take(drag); };
    f.view.dragStart = QPoint(0, 0);
    EXPECT_FALSE(f.view.startFileDrag(QPoint(100, 100)));
    EXPECT_EQ(ran.count, 0);
  }
}

// Pictures narrower than six pixels leave the system's default picture.
TEST(ViewDrag, NarrowPictureLeavesTheDefaultPicture) {
  for (const auto& [width, shown] : {std::pair<int, bool>{5, false}, {6, true}}) {
    SCOPED_TRACE(width);
    ViewFixture f(300, 200);
    FakeWindow window;
    window.picture = QPixmap(width, 40);
    f.view.windowPort = &window;
    QDrag* drag = f.view.makeFileDrag();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(!drag->pixmap().isNull(), shown);
    EXPECT_EQ(drag->mimeData()->urls().size(), 1);
    delete drag;
  }
}

// Every move over the view and every drop onto it is taken with the action
// the dragging program proposes (a move stays a move), and a leave is
// taken too: a refused event would make the system show the drop as
// failed, or the program that dragged delete nothing it moved.
TEST(ViewDrop, MovesAndDropsAreTakenWithTheProposedAction) {
  DropFixture f(-1);
  QMimeData urls;
  urls.setUrls({QUrl::fromLocalFile(QStringLiteral("/photos/missing.dng"))});
  for (const Qt::DropAction proposed : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction}) {
    SCOPED_TRACE(int(proposed));
    // With one action possible, that action is the proposed one.
    QDragMoveEvent moveAs(QPoint(5, 5), proposed, &urls, Qt::LeftButton, Qt::NoModifier);
    moveAs.setDropAction(Qt::IgnoreAction);
    moveAs.setAccepted(false);
    f.view.dragMoveEvent(&moveAs);
    EXPECT_TRUE(moveAs.isAccepted());
    EXPECT_EQ(moveAs.dropAction(), proposed);

    QDropEvent drop(QPointF(5, 5), proposed, &urls, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::IgnoreAction);
    drop.setAccepted(false);
    f.view.dropEvent(&drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), proposed);
  }
  QDragLeaveEvent leave;
  leave.setAccepted(false);
  f.view.dragLeaveEvent(&leave);
  EXPECT_TRUE(leave.isAccepted());
}

// A system's file-reference address is turned into the file's path by the
// main window before the drop is judged; other addresses are left alone.
TEST(ViewDrop, FileReferenceAddressesAreResolvedBeforeTheDrop) {
  Files files;
  FakeWindow resolver;
  resolver.resolvedTo = files.b;
  DropFixture f(-1);
  f.view.windowPort = &resolver;
  QSignalSpy opened(&f.view, &KMO_View::ev_fileDropped);
  f.view.drop({QStringLiteral("/.file/id=6571367.2773272"), files.a});
  ASSERT_EQ(resolver.patched.size(), 1) << "only the reference is resolved";
  EXPECT_EQ(resolver.patched.first().path(), QStringLiteral("/.file/id=6571367.2773272"));
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened.at(0).at(0).toString(), files.b) << "the resolved file comes first";
}

}  // namespace

// Only a plain left press arms the file drag: a move with the left button
// held after a press with Shift, or after a later press that does not arm,
// drags nothing, while one after a plain press does.
TEST(ViewDrag, OnlyAPlainLeftPressArmsTheDragOfTheFile) {
  ViewFixture f(300, 200);
  FakeWindow window;
  f.view.windowPort = &window;
  RanDrags ran;
  f.view.execDrag = [&ran](QDrag* drag) { ran.take(drag); };
  QWidget* port = f.view.viewport();
  const auto press = [port](Qt::KeyboardModifiers modifiers) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(60, 60), Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(port, &e);
  };
  const auto dragTo = [port](QPointF to) {
    QMouseEvent e(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &e);
  };
  const struct {
    Qt::KeyboardModifiers modifiers;
    int drags;
  } presses[] = {{Qt::ShiftModifier, 0}, {Qt::NoModifier, 1}, {Qt::ShiftModifier, 0}, {Qt::ControlModifier, 1}};
  for (const auto& p : presses) {
    SCOPED_TRACE(int(p.modifiers));
    ran.count = 0;
    press(p.modifiers);
    dragTo(QPointF(150, 150));
    EXPECT_EQ(ran.count, p.drags);
  }
}
