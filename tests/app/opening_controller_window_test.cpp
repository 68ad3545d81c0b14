// The opening controller's answers about the window around the road, on a
// constructed window: a folder change follows the browsing mode in the
// hot-folder command and the folder tree, and marks the folder in the tree.
#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "mainwindow/kmo_mainwindow.h"
#include "tests/support/wait_events.h"

namespace opening_controller_window_test {
namespace {

TEST(OpeningControllerWindow, AFolderChangeFollowsTheBrowsingMode) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.foldersController()->foldersOpened();  // the folder tree starts with its panel
  ASSERT_TRUE(window.foldersData() && window.openingRoad());
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString folder = QDir(root.path()).absolutePath();
  QAction* hotfolder = window.keyact().action_map.value(QStringLiteral("HotfolderMode"));
  ASSERT_TRUE(hotfolder);
  KMO_OpeningController& opening = *window.openingController();
  bool& nonFolderBrowsing = window.foldersData()->view->nonFolderBrowsing;

  // The tree's mode before the change; hot-folder mode leaves it as it was.
  const struct {
    browsingMode_t mode;
    QString folder;
    bool treeBefore, hotfolderEnabled, treeAfter;
  } cases[] = {
      {BrowseFolder, folder, true, true, false},       {BrowseSubfolders, folder, false, false, true},
      {BrowseFixedList, folder, false, false, true},   {BrowseHotfolder, folder, true, true, true},
      {BrowseHotfolder, folder, false, true, false},   {BrowseFolder, QString(), false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << qPrintable(c.folder));
    window.openingRoad()->browsing().browsingMode = c.mode;
    nonFolderBrowsing = c.treeBefore;
    hotfolder->setEnabled(!c.hotfolderEnabled);
    opening.currentFolderChanged(c.folder);
    EXPECT_EQ(hotfolder->isEnabled(), c.hotfolderEnabled);
    EXPECT_EQ(nonFolderBrowsing, c.treeAfter);
  }
  window.openingRoad()->browsing().browsingMode = BrowseFolder;

  // The folder is marked in the folder tree through the folders controller.
  opening.currentFolderChanged(folder);
  const auto marked = [&] {
    return window.foldersData()->pathOf(window.foldersData()->view->currentIndex());
  };
  EXPECT_TRUE(kmo::test::waitFor([&] { return marked() == folder; }, 10000)) << qPrintable(marked());
}

}  // namespace
}  // namespace opening_controller_window_test
