#include "folders/kmo_favorite_panel.h"

#include <QAction>
#include <QDir>
#include <QFileIconProvider>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "folders/kmo_favorite_folder_model.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_file_icons.h"

namespace {

TEST(FavoritePanel, TheListAndTheCurrentFolderDriveTheTwoMenuEntries) {
  KMO_FavoritePanel panel;
  EXPECT_EQ(panel.view->objectName(), "KMO_FavoriteFoldersView");
  EXPECT_FALSE(panel.clearAction->isEnabled());
  EXPECT_FALSE(panel.addCurrentAction->isEnabled());
  QSignalSpy add(&panel, &KMO_FavoritePanel::addCurrentFolderToFavoritesList);
  QSignalSpy changed(panel.view, &KMO_FavoriteFoldersView::favoriteChanged);

  panel.setFolderlist({"/tmp/A", "/tmp/b"});
  EXPECT_TRUE(panel.clearAction->isEnabled());
  panel.currentFolderChanged("/tmp/a");  // letter case ignored, no signal
  EXPECT_EQ(panel.view->currentIndex().row(), 0);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_TRUE(panel.addCurrentAction->isEnabled());
  panel.addCurrentAction->trigger();
  EXPECT_EQ(add.count(), 1);

  panel.clearAction->trigger();
  EXPECT_TRUE(panel.folderList().isEmpty());
  EXPECT_FALSE(panel.clearAction->isEnabled());
  panel.setFolderlist({});
  EXPECT_FALSE(panel.clearAction->isEnabled());
}

TEST(FavoritePanel, ChangingTheIconProviderDropsTheCachedIcons) {
  KMO_FavoritePanel panel;
  panel.setHomeFolder(QDir::homePath());
  panel.setFolderlist({"/tmp", "/usr"});
  KMO_FavoriteFolderModel* model = panel.model;
  for (int row = 0; row < 2; ++row) model->data(model->index(row), Qt::DecorationRole);
  EXPECT_EQ(model->cachedIconCount(), 2);
  QFileIconProvider* own = model->currentIconProvider();
  model->setIconProvider(nullptr);  // the same, the program's own provider
  EXPECT_EQ(model->cachedIconCount(), 2);
  KMO_FileIcons icons("");
  model->setIconProvider(&icons);
  EXPECT_EQ(model->cachedIconCount(), 0);
  EXPECT_EQ(model->currentIconProvider(), &icons);
  model->setIconProvider(nullptr);
  EXPECT_EQ(model->currentIconProvider(), own);
}

TEST(FileIcons, TheIconOfAPathFollowsWhatItIs) {
  KMO_FileIcons icons("-white");
  const auto key = [](const QIcon& i) { return i.cacheKey(); };
  EXPECT_EQ(key(icons.icon(QFileInfo("/"))), key(icons.icon(QFileIconProvider::Computer)));
  EXPECT_EQ(key(icons.icon(QFileInfo(QDir::tempPath()))), key(icons.icon(QFileIconProvider::Folder)));
  EXPECT_EQ(key(icons.icon(QFileInfo("/proc/self/status"))), key(icons.icon(QFileIconProvider::File)));
  EXPECT_EQ(key(icons.icon(QFileIconProvider::Drive)), key(icons.icon(QFileIconProvider::Drive)));
  EXPECT_NE(key(icons.icon(QFileIconProvider::Drive)), key(icons.icon(QFileIconProvider::Folder)));
  const QIcon other = icons.icon(QFileInfo("/no/such/path"));
  EXPECT_NE(key(other), key(icons.icon(QFileIconProvider::Folder)));
  EXPECT_NE(key(other), key(icons.icon(QFileIconProvider::File)));
}

}  // namespace
