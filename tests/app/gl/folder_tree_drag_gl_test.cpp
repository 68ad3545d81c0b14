// The folder tree under a drag the program itself runs: a drag carrying
// files is taken over another folder and refused over the files' own one,
// and a drop hands the folder and the files on.
// Only a running drag has a source, and only a real display runs one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDrag>
#include <QFileInfo>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QTimeLine>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_qdirmodel.h"
#include "tests/support/folders/fake_volumes.h"
#include "tests/support/folders/folder_fixture.h"

namespace folder_tree_drag_gl_test {

namespace {

TEST(FolderTreeDrag, ARunningDragOfFilesIsTakenAndDroppedOverAnotherFolderOnly) {
  FolderFixture fx;
  FakeVolumes fake;
  ScopedVolumeSystem system{std::make_shared<QuietLinuxVolumes>(fake.places())};
  QWidget window;
  fx.mkdir("src");
  const QString file = fx.file("src/x.raw");
  fx.mkdir("dst");
  folders_data_t folders(false, 2, true, false, &window);
  folders.tree->setMultipleParams(false, false, true, true, true, false, true);
  folders.tree->driveMonitor().timeLine()->stop();
  folders.tree->start();
  window.resize(600, 800);
  folders.view->setParent(&window);
  folders.view->setGeometry(0, 0, 600, 800);
  window.show();
  folders.setUnsetCurrentFolder(fx.path("dst"), true, false);
  KMO_DirView* view = folders.view;
  const auto centre = [&](const char* rel) {
    const QModelIndex index = folders.tree->fileIndex(fx.path(QString::fromLatin1(rel)));
    view->scrollTo(index);
    return view->visualRect(index).center();
  };

  QWidget source;
  auto* drag = new QDrag(&source);
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(file)});
  drag->setMimeData(data);
  struct seen_t {
    bool running = false;
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
  } other, own;
  bool entered = false;
  bool dropAccepted = false;
  QList<QPair<QString, QList<QUrl>>> dropped;
  QObject::connect(view, &KMO_DirView::filesDropped, &window,
                   [&](const QString& folder, const QList<QUrl>& urls) { dropped.append({folder, urls}); });
  const auto over = [&](const char* rel, seen_t& seen) {
    QDragMoveEvent move(centre(rel), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    seen.running = move.source() != nullptr;
    QCoreApplication::sendEvent(view->viewport(), &move);
    seen.accepted = move.isAccepted();
    seen.action = move.dropAction();
  };
  QTimer::singleShot(0, &window, [&] {
    QDragEnterEvent enter(centre("dst"), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    entered = enter.isAccepted();
    over("dst", other);
    over("src", own);
    QDropEvent drop(centre("dst"), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &drop);
    dropAccepted = drop.isAccepted();
    QDrag::cancel();
  });
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  ASSERT_TRUE(other.running) << "no drag ran";
  EXPECT_TRUE(entered);
  EXPECT_TRUE(other.accepted);
  EXPECT_EQ(other.action, Qt::CopyAction);
  EXPECT_FALSE(own.accepted);
  EXPECT_EQ(own.action, Qt::IgnoreAction);
  // The drop hands the folder and the files on and moves nothing itself.
  EXPECT_TRUE(dropAccepted);
  ASSERT_EQ(dropped.count(), 1);
  EXPECT_EQ(dropped[0].first, fx.path("dst"));
  EXPECT_EQ(dropped[0].second, QList<QUrl>{QUrl::fromLocalFile(file)});
  EXPECT_TRUE(QFileInfo::exists(file));
}

}  // namespace

}  // namespace folder_tree_drag_gl_test
