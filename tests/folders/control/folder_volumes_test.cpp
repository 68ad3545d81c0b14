// Volumes coming and going over the real window on a fake machine: a card
// is opened when agreed and its files go when it leaves, an eject lets its
// files go and reports a failure, and unloading the shown files leaves
// nothing of them behind.
#include "tests/folders/control/folders_window_fixture.h"

namespace folders_controller_test {

// A card taken out with its files shown leaves nothing of them behind:
// the lists, the shown file and folder, the secondary windows and the
// primary scene's textures, the processor's images, the processing lock,
// the running caches and the folder watch, the file commands, the tree's
// marked folder and the favourites' current row; the working folder goes
// home. The folder tree's watches go only
// when asked.
TEST_F(FoldersControllerTest, UnloadingTheShownFilesLeavesNothingOfThemBehind) {
  window.foldersController()->foldersOpened();
  folders_data_t* folders = window.root().foldersData;
  KMO_ViewGrid* grid = window.gui().viewGrid;
  KMO_RawProcessor* processor = window.root().rawProcessor;
  ASSERT_TRUE(folders && folders->tree && folders->tree->folderMonitor && grid && processor &&
              window.gui().foldersWindow && window.openingRoad());
  KMO_FavoritePanel* favourites = window.gui().foldersWindow->favoritePanel;
  KMO_OpeningRoad& road = *window.openingRoad();
  QAction* rename = window.keyact().action_map.value(QStringLiteral("RenameFile"));
  QAction* remove = window.keyact().action_map.value(QStringLiteral("DeleteFiles"));
  ASSERT_TRUE(rename && remove);
  const QString workingFolder = QDir::currentPath();
  const QString folder = QDir(root.path()).absolutePath();
  // The secondary windows keep their files when closed unless the
  // preferences say otherwise: either way none is left.
  const struct {
    bool clearWatches;
    int clearOnClose;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    const bool clearWatches = c.clearWatches;
    SCOPED_TRACE(testing::Message() << "watches cleared " << clearWatches << ", windows cleared on close "
                                    << c.clearOnClose);
    window.stateForTest().prefs.ints[pref_key::MultiWindowClearOnClose] = c.clearOnClose;
    const QStringList paths = {touch("a.dng"), touch("b.dng")};
    deliver(paths);
    ASSERT_EQ(window.context().listModel()->rowCount(), 2);
    window.context().setCurrentFolder(folder);
    window.context().setCurrentFile(paths[0]);
    road.state().openedFolder = folder;
    road.state().prefetchStreak = 3;
    ASSERT_TRUE(road.lock().verbose_mutex_trylock(0, false));
    grid->title(1)->setFilename2(paths[1], QStringLiteral("R"), 0);
    grid->scene(1)->imageShown = true;
    ASSERT_NE(grid->filePresentMask(), 0u);
    grid->scene(-1)->texturesValid = true;
    grid->scene(-1)->preparedFrameValid = true;
    road.state().currentImageIndex = 1;
    road.state().requestedImageIndex = 2;
    processor->images[0].name = QStringLiteral("raw");
    processor->images[0].scale = 0.5f;
    favourites->addCurrentAction->setEnabled(true);
    rename->setEnabled(true);
    remove->setEnabled(true);
    folders->tree->folderMonitor->addPath(folder);
    ASSERT_TRUE(folders->tree->folderMonitor->directories().contains(folder));
    window.root().caches.folderWatcher()->addPath(folder);
    road.state().cachesRunning = true;
    window.windowsController()->service().setMultiwindowMode(1, false);
    ASSERT_GT(grid->shownCount, 0u);
    window.openingController()->windowSide().currentFolderChanged(folder);
    ASSERT_TRUE(
        kmo::test::waitFor([&] { return folders->pathOf(folders->view->currentIndex()) == folder; }, 10000));
    QDir::setCurrent(folder);

    static_cast<KMO_VolumeEventsPort&>(window.foldersController()->volumes()).unloadImage(clearWatches);
    EXPECT_EQ(window.context().listModel()->rowCount(), 0);
    EXPECT_TRUE(window.context().currentFile().isEmpty());
    EXPECT_TRUE(window.context().currentFolder().isEmpty());
    EXPECT_TRUE(road.state().openedFolder.isEmpty());
    EXPECT_EQ(road.state().prefetchStreak, 0);
    EXPECT_FALSE(road.lock().isHeld());
    EXPECT_EQ(grid->filePresentMask(), 0u);
    EXPECT_FALSE(grid->scene(1)->imageShown);
    EXPECT_FALSE(grid->scene(-1)->texturesValid);
    EXPECT_FALSE(grid->scene(-1)->hasPreparedFrame());
    EXPECT_EQ(road.state().currentImageIndex, -1);
    EXPECT_EQ(road.state().requestedImageIndex, -1);
    EXPECT_TRUE(processor->images[0].name.isEmpty());
    EXPECT_EQ(processor->images[0].scale, 1.0f);
    EXPECT_FALSE(favourites->addCurrentAction->isEnabled());
    EXPECT_FALSE(rename->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(folders->tree->folderMonitor->directories().contains(folder), !clearWatches);
    EXPECT_TRUE(window.root().caches.folderWatcher()->directories().isEmpty());
    EXPECT_FALSE(road.state().cachesRunning);
    EXPECT_EQ(grid->shownCount, 0u);
    EXPECT_FALSE(folders->view->currentIndex().isValid());
    EXPECT_NE(QDir::currentPath(), folder);
    folders->tree->folderMonitor->clearAll();
  }
  QDir::setCurrent(workingFolder);
}

}  // namespace folders_controller_test

namespace folders_controller_monitor_test {

// A window on a fake machine with a removable disk, whose partition the
// tests mount on the folder "card" of a temporary root.
class FoldersControllerVolumes : public testing::Test {
 protected:
  FoldersControllerVolumes() { fake.addDisk("sdb", true, {"sdb1"}); }
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(card));
    ASSERT_FALSE(window.constructionFailed());
    window.root().startupState = 1;
    window.thumbnailData()->decoder->fetchPaused = 1;
    ASSERT_TRUE(window.root().foldersData && window.root().foldersData->tree);
  }

  QTemporaryDir root;
  const QString card = QDir(root.path()).absolutePath() + "/card";
  FakeVolumes fake;
  ScopedVolumeSystem system{std::make_shared<QuietLinuxVolumes>(fake.places())};
  KMO_MainWindow window;
};

// A card that arrives is opened at the folder the removable-media
// preferences name, once the user agrees to the question; a card that
// leaves while its files are shown takes them away: no shown or listed
// file, no opened folder, the working folder back home. An eject that
// fails says so in a box that names the card.
TEST_F(FoldersControllerVolumes, ACardIsOpenedWhenAgreedAndItsFilesGoWhenItLeaves) {
  const QString shots = card + "/DCIM/100TEST";
  ASSERT_TRUE(QDir().mkpath(shots));
  QFile(shots + "/a.dng").open(QIODevice::WriteOnly);
  KMO_FileSystemTree& tree = *window.root().foldersData->tree;
  FakeDriveClock clock;
  tree.driveMonitor().setClock(clock);
  tree.driveMonitor().timeLine()->stop();
  window.foldersController()->foldersOpened();
  window.root().foldersData->blockSignals(false);
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::RemovableMediaOptions] = 2;  // the newest numbered folder
  prefs.ints[pref_key::RemovableMediaWarn] = 1;
  prefs.strings[pref_key::RemovableMediaFolder] = QStringLiteral("DCIM");

  QStringList asked;
  QMessageBox::StandardButton answer = QMessageBox::Cancel;
  QTimer answerer;
  // Only the card's questions are counted: the stand-in a.dng is empty, so
  // when the grid gets to open it before the card leaves (a slow machine),
  // its "Cannot decode file" message comes too and is just closed.
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      const QString seen = box->windowTitle() + ": " + box->text();
      if (box->windowTitle() == QLatin1String("Cannot decode file")) {
        box->reject();
        return;
      }
      asked << seen;
      if (QAbstractButton* b = box->button(answer))
        b->click();
      else
        box->reject();
    }
  });
  answerer.start(20);
  const QString homeBefore = QDir::currentPath();

  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  tree.driveMonitor().checkDrives();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.first().startsWith("Automated folder open: Removable Media at <b>" + card + "</b>"))
      << qPrintable(asked.first());
  EXPECT_TRUE(asked.first().contains("will open <b>" + shots + "</b> folder")) << qPrintable(asked.first());
  EXPECT_TRUE(window.openingRoad()->state().openedFolder.isEmpty());

  fake.setMounts(fake.mounts().mid(0, 1));
  tree.driveMonitor().checkDrives();
  clock.now += 10000;
  answer = QMessageBox::Ok;
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  tree.driveMonitor().checkDrives();
  EXPECT_EQ(asked.size(), 2);
  EXPECT_TRUE(kmo::test::waitFor([&] { return window.openingRoad()->state().openedFolder == shots; }, 10000))
      << qPrintable(window.openingRoad()->state().openedFolder);
  EXPECT_TRUE(kmo::test::waitFor([&] { return window.context().listModel()->rowCount() == 1; }, 10000));
  QDir::setCurrent(shots);

  fake.setMounts(fake.mounts().mid(0, 1));
  tree.driveMonitor().checkDrives();
  EXPECT_TRUE(window.openingRoad()->state().openedFolder.isEmpty());
  EXPECT_TRUE(window.context().currentFolder().isEmpty());
  EXPECT_TRUE(window.context().currentFile().isEmpty());
  EXPECT_EQ(window.context().listModel()->rowCount(), 0);
  EXPECT_NE(QDir::currentPath(), shots);
  EXPECT_EQ(asked.size(), 2) << qPrintable(asked.join('\n'));

  window.foldersController()->volumes().unmountErrorHandler(card, 16, QStringLiteral("the card is busy"),
                                                            QString());
  ASSERT_EQ(asked.size(), 3);
  EXPECT_EQ(asked.last(), "Cannot eject " + card + ": Cannot eject " + card + ":<p>the card is busy");
  QDir::setCurrent(homeBefore);
}

// The opening learns each path's kind of drive (which caps its reading
// ahead): a path with a scheme is on the network, a path on a mounted card
// is removable, any other local.
TEST_F(FoldersControllerVolumes, TheOpeningKnowsAPathsKindOfDriveFromItsSchemeOrTheTree) {
  KMO_FileSystemTree& tree = *window.root().foldersData->tree;
  tree.driveMonitor().timeLine()->stop();
  window.foldersController()->foldersOpened();
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  tree.driveMonitor().checkDrives();
  kmo_image_service& opening = *window.openingController();
  const struct {
    QString path;
    int kind;
  } cases[] = {
      {QStringLiteral("smb://host/share/a.dng"), KMO_DriveNetwork},
      {card + "/DCIM/a.dng", KMO_DriveRemovable},
      {QDir(root.path()).absoluteFilePath("a.dng"), KMO_DriveLocal},
  };
  for (const auto& c : cases) EXPECT_EQ(opening.volumeType(c.path), c.kind) << qPrintable(c.path);
  EXPECT_EQ(opening.busyDecodes(), 0);
}

// What the fake machine was asked to eject, and how it answers.
struct EjectLog {
  QStringList ejected;
  bool ok = true;
  int code = 0;
  QString text;
};

class EjectingVolumes : public QuietLinuxVolumes {
 public:
  EjectingVolumes(KMO_LinuxVolumes::Places places, std::shared_ptr<EjectLog> log)
      : QuietLinuxVolumes(std::move(places)), log_(std::move(log)) {}
  bool eject(const QString& mountPath, int& code, QString& text) const override {
    log_->ejected << mountPath;
    code = log_->code;
    text = log_->text;
    return log_->ok;
  }

 private:
  std::shared_ptr<EjectLog> log_;
};

// The folder panel's eject request: the shown card's files are let go and
// the working folder leaves the card before the card is ejected; a failed
// eject is told in a box and the file shown before opens again.
TEST(FoldersControllerEject, EjectingACardLetsItsFilesGoMovesTheWorkingFolderAwayAndReportsAFailure) {
  QTemporaryDir root;
  const QString card = QDir(root.path()).absolutePath() + "/card";
  const QString shots = card + "/DCIM";
  ASSERT_TRUE(QDir().mkpath(shots));
  FakeVolumes fake;
  fake.addDisk("sdb", true, {"sdb1"});
  auto log = std::make_shared<EjectLog>();
  ScopedVolumeSystem system{std::make_shared<EjectingVolumes>(fake.places(), log)};
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.root().startupState = 1;
  window.thumbnailData()->decoder->fetchPaused = 1;
  KMO_FileSystemTree& tree = *window.root().foldersData->tree;
  tree.driveMonitor().timeLine()->stop();
  window.foldersController()->foldersOpened();
  window.root().foldersData->blockSignals(false);
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  tree.driveMonitor().checkDrives();
  const QString workingBefore = QDir::currentPath();

  // Every box is closed; the display's report that this window has no
  // OpenGL is not counted.
  QStringList boxes;
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box && modal->windowTitle() != QLatin1String("File display")) boxes << box->text();
    modal->close();
  });
  answerer.start(20);

  const QString elsewhere = QDir(root.path()).absolutePath() + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  const struct {
    const char* what;
    bool shownOnCard, fails;
  } cases[] = {{"a card shown, ejected", true, false},
               {"a card shown, the eject fails", true, true},
               {"another folder shown, only the working folder on the card", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = c.shownOnCard ? shots : elsewhere;
    const QString shown = writeBarFiles(folder, {"a.dng"}).value(0);
    ASSERT_FALSE(shown.isEmpty());
    deliverNewList(window, folder, {shown});
    window.context().setCurrentFolder(folder);
    window.context().setCurrentFile(shown);
    QDir::setCurrent(shots);
    log->ejected.clear();
    log->ok = !c.fails;
    log->code = c.fails ? EIO : 0;
    log->text = c.fails ? QStringLiteral("the card cannot be read") : QString();
    boxes.clear();
    emit window.root().foldersData->unmountRequested(card);
    EXPECT_EQ(log->ejected, QStringList{card});
    if (c.fails) {
      EXPECT_TRUE(kmo::test::waitFor([&] { return !boxes.isEmpty(); }, 10000));
      EXPECT_EQ(boxes.value(0), "Cannot eject " + card + ":<p>the card cannot be read");
      EXPECT_TRUE(kmo::test::waitFor(
          [&] {
            return window.openingRoad()->state().fetchedFile == shown ||
                   window.openingRoad()->state().currentFile == shown;
          },
          10000))
          << "the file shown before is opened again";
      continue;
    }
    EXPECT_EQ(QDir::currentPath(), QDir::homePath()) << "the working folder no longer holds the card";
    EXPECT_EQ(window.context().currentFolder(), c.shownOnCard ? QString() : elsewhere);
    kmo::test::settle(30);
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(" | "));
  }
  QDir::setCurrent(workingBefore);
}

}  // namespace folders_controller_monitor_test
