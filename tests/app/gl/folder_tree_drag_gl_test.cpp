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

#include <functional>
#include <memory>

#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_favorite_folder_model.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_qdirmodel.h"
#include "tests/support/folders/fake_volumes.h"
#include "tests/support/folders/folder_fixture.h"

namespace folder_tree_drag_gl_test {

namespace {

// A started folder tree with editing and drops on, in a window on a fake
// machine, over the folders "src" (holding the file "x.raw") and "dst".
struct TreeRig {
  TreeRig() {
    folders.tree->setMultipleParams(false, false, true, true, true, false, true);
    folders.tree->driveMonitor().timeLine()->stop();
    folders.tree->start();
    window.resize(900, 800);
    folders.view->setParent(&window);
    folders.view->setGeometry(0, 0, 600, 800);
  }
  // Shows the window with "dst" as the current folder.
  void show() {
    window.show();
    folders.setUnsetCurrentFolder(fx.path("dst"), true, false);
  }

  FolderFixture fx;
  FakeVolumes fake;
  ScopedVolumeSystem system{std::make_shared<QuietLinuxVolumes>(fake.places())};
  QWidget window;
  QString file = (fx.mkdir("src"), fx.mkdir("dst"), fx.file("src/x.raw"));
  folders_data_t folders{false, 2, true, false, &window};
};

TEST(FolderTreeDrag, ARunningDragOfFilesIsTakenAndDroppedOverAnotherFolderOnly) {
  TreeRig rig;
  FolderFixture& fx = rig.fx;
  QWidget& window = rig.window;
  folders_data_t& folders = rig.folders;
  const QString file = rig.file;
  rig.show();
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

// What one view saw of a running drag: each event's accepted state and drop
// action, the view's sheet after it, and the drops it handed on.
struct drag_seen_t {
  bool running = false;
  bool enterAccepted = false, ownAccepted = true, otherAccepted = false, dropAccepted = false;
  Qt::DropAction enterAction = Qt::IgnoreAction, ownAction = Qt::CopyAction, otherAction = Qt::IgnoreAction,
                 dropAction = Qt::IgnoreAction;
  QString sheetDuring, sheetAfterLeave, sheetAfterDrop;
};

// Runs a drag of `file` with `modifiers` held over `port`: in at `target`,
// over `own` (the files' folder), back over `target`, out, in again and
// dropped on `target`.
drag_seen_t runDrag(QWidget* view, QWidget* port, const QString& file, const std::function<QPoint()>& target,
                    const std::function<QPoint()>& own, Qt::KeyboardModifiers modifiers) {
  drag_seen_t seen;
  QWidget source;
  auto* drag = new QDrag(&source);
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(file)});
  drag->setMimeData(data);
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QTimer::singleShot(0, view, [&] {
    QDragEnterEvent enter(target(), actions, data, Qt::LeftButton, modifiers);
    seen.running = enter.source() != nullptr;
    QCoreApplication::sendEvent(port, &enter);
    seen.enterAccepted = enter.isAccepted();
    seen.enterAction = enter.dropAction();
    seen.sheetDuring = view->styleSheet();
    QDragMoveEvent overOwn(own(), actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(port, &overOwn);
    seen.ownAccepted = overOwn.isAccepted();
    seen.ownAction = overOwn.dropAction();
    QDragMoveEvent overOther(target(), actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(port, &overOther);
    seen.otherAccepted = overOther.isAccepted();
    seen.otherAction = overOther.dropAction();
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(port, &leave);
    seen.sheetAfterLeave = view->styleSheet();
    QDragEnterEvent again(target(), actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(port, &again);
    QDropEvent drop(target(), actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(port, &drop);
    seen.dropAccepted = drop.isAccepted();
    seen.dropAction = drop.dropAction();
    seen.sheetAfterDrop = view->styleSheet();
    QDrag::cancel();
  });
  drag->exec(actions, Qt::CopyAction);
  return seen;
}

// Both folder views under a running drag, with the plain, copy and move
// modifiers: each takes the files over another folder with the proposed
// action, refuses them over their own, wears its drag sheet only while the
// files are over it, and hands the drop on without moving a file.
TEST(FolderTreeDrag, EachFolderViewTakesTheProposedActionOverAnotherFolderAndHandsTheDropOn) {
  TreeRig rig;
  FolderFixture& fx = rig.fx;
  QWidget& window = rig.window;
  folders_data_t& folders = rig.folders;
  const QString file = rig.file;
  KMO_FavoritePanel favourites(&window);
  favourites.setFolderlist({fx.path("dst"), fx.path("src")});
  favourites.setGeometry(600, 0, 300, 800);
  rig.show();
  KMO_DirView* tree = folders.view;
  KMO_FavoriteFoldersView* list = favourites.view;
  for (auto* v : {static_cast<QAbstractItemView*>(tree), static_cast<QAbstractItemView*>(list)}) v->setStyleSheet("");
  tree->basicStyle = list->basicStyle = QStringLiteral("QAbstractItemView { color: #101010; }");
  tree->dragStyle = list->dragStyle = QStringLiteral("QAbstractItemView { color: #202020; }");
  const auto treeAt = [&](const char* rel) {
    return [&folders, &fx, tree, rel] {
      const QModelIndex index = folders.tree->fileIndex(fx.path(QString::fromLatin1(rel)));
      tree->scrollTo(index);
      return tree->visualRect(index).center();
    };
  };
  const auto listAt = [list, &favourites](int row) {
    return [list, &favourites, row] { return list->visualRect(favourites.model->index(row, 0)).center(); };
  };
  struct drop_t {
    QString folder;
    QList<QUrl> urls;
  };
  QList<drop_t> dropped;
  QObject::connect(tree, &KMO_DirView::filesDropped, &window,
                   [&](const QString& f, const QList<QUrl>& urls) { dropped.append({"tree " + f, urls}); });
  QObject::connect(list, &KMO_FavoriteFoldersView::filesDropped, &window,
                   [&](const QString& f, const QList<QUrl>& urls) { dropped.append({"list " + f, urls}); });

  const struct {
    Qt::KeyboardModifiers modifiers;
    Qt::DropAction proposed;
  } actions[] = {{Qt::NoModifier, Qt::CopyAction}, {Qt::ControlModifier, Qt::CopyAction},
                 {Qt::ShiftModifier, Qt::MoveAction}};
  const struct {
    const char* name;
    QAbstractItemView* view;
    std::function<QPoint()> target, own;
  } views[] = {{"tree", tree, treeAt("dst"), treeAt("src")}, {"list", list, listAt(0), listAt(1)}};
  for (const auto& v : views) {
    for (const auto& a : actions) {
      SCOPED_TRACE(testing::Message() << v.name << " " << int(a.modifiers));
      dropped.clear();
      const drag_seen_t seen = runDrag(v.view, v.view->viewport(), file, v.target, v.own, a.modifiers);
      ASSERT_TRUE(seen.running) << "no drag ran";
      EXPECT_TRUE(seen.enterAccepted);
      EXPECT_EQ(seen.enterAction, a.proposed);
      EXPECT_FALSE(seen.ownAccepted);
      EXPECT_EQ(seen.ownAction, Qt::IgnoreAction);
      EXPECT_TRUE(seen.otherAccepted);
      EXPECT_EQ(seen.otherAction, a.proposed);
      EXPECT_TRUE(seen.dropAccepted);
      EXPECT_EQ(seen.dropAction, a.proposed);
      EXPECT_EQ(seen.sheetDuring, tree->dragStyle);
      EXPECT_EQ(seen.sheetAfterLeave, tree->basicStyle);
      EXPECT_EQ(seen.sheetAfterDrop, tree->basicStyle);
      ASSERT_EQ(dropped.size(), 1);
      EXPECT_EQ(dropped[0].folder, QString::fromLatin1(v.name) + " " + fx.path("dst"));
      EXPECT_EQ(dropped[0].urls, QList<QUrl>{QUrl::fromLocalFile(file)});
      EXPECT_TRUE(QFileInfo::exists(file));
      EXPECT_FALSE(QFileInfo::exists(fx.path("dst/x.raw")));
    }
  }
}

}  // namespace

}  // namespace folder_tree_drag_gl_test
