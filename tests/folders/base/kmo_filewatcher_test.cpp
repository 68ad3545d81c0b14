#include "folders/base/kmo_filewatcher.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Watches CARD, card/DCIM, CARD2/x (folders) and Users/a (a file) below a
// temporary root; answers are compared with the root stripped.
class FileWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"Volumes/CARD", "Volumes/card/DCIM", "Volumes/CARD2/x", "Users"})
      QDir(root.path()).mkpath(d);
    QFile file(root.filePath("Users/a"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  void watchAll() {
    watcher.addPaths({path("Volumes/CARD"), path("Volumes/card/DCIM"), path("Volumes/CARD2/x"), path("Users/a")});
    ASSERT_EQ(watcher.directories().size() + watcher.files().size(), 4);
  }
  QString path(const QString& rel) const { return root.filePath(rel); }
  QStringList strip(const QStringList& paths) const {
    QStringList out;
    for (const QString& p : paths) out << (p.startsWith(root.path()) ? p.mid(root.path().size() + 1) : p);
    return out;
  }
  QStringList watched() const { return strip(watcher.directories() + watcher.files()); }

  QTemporaryDir root;
  KMO_FileWatcher watcher;
};

TEST_F(FileWatcherTest, ClearsInsideOrOutsideAFolderIgnoringCaseAndSiblingsThatStartAlike) {
  struct Case {
    const char* folder;  // relative to the root; "<empty>" and "/" as they are
    bool inside;
    QStringList taken;
    QStringList left;
  };
  const QStringList all = {"Volumes/CARD", "Volumes/card/DCIM", "Volumes/CARD2/x", "Users/a"};
  const Case cases[] = {
      {"Volumes/CARD", true, {"Volumes/CARD", "Volumes/card/DCIM"}, {"Volumes/CARD2/x", "Users/a"}},
      {"Volumes/CARD", false, {"Volumes/CARD2/x", "Users/a"}, {"Volumes/CARD", "Volumes/card/DCIM"}},
      {"<empty>", true, all, {}},
      {"<empty>", false, all, {}},
      {"/", true, all, {}},
      {"/", false, {}, all},
      // A trailing "/" is compared in that form: the folder itself is not inside.
      {"Volumes/CARD/", true, {"Volumes/card/DCIM"}, {"Volumes/CARD", "Volumes/CARD2/x", "Users/a"}},
      {"Volumes/CARD/", false, {"Volumes/CARD", "Volumes/CARD2/x", "Users/a"}, {"Volumes/card/DCIM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + (c.inside ? " inside" : " outside"));
    watchAll();
    const QString rel = QString::fromLatin1(c.folder);
    const QString folder = rel == "<empty>" ? QString() : rel == "/" ? rel : path(rel);
    const QStringList taken = c.inside ? watcher.clearForFolder(folder) : watcher.clearForNotFolder(folder);
    QStringList expectedLeft = c.left, left = watched();
    expectedLeft.sort();
    left.sort();
    EXPECT_EQ(strip(taken), c.taken);
    EXPECT_EQ(left, expectedLeft);
    watcher.clearAll();
  }
}

TEST_F(FileWatcherTest, NothingWatchedAnswersEmptyAndClearAllDropsEverything) {
  EXPECT_TRUE(watcher.clearForFolder(path("Volumes/CARD")).isEmpty());
  EXPECT_TRUE(watcher.clearForNotFolder(path("Volumes/CARD")).isEmpty());
  watchAll();
  watcher.clearAll();
  EXPECT_TRUE(watched().isEmpty());
}

// A folder watched again (its chain of parents asked for once more, as a
// second install of the same folder does) keeps one watch each, quietly,
// and the watch still goes with a single clear.
TEST_F(FileWatcherTest, WatchingTheSameFoldersAgainKeepsOneWatchEach) {
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg) warnings << text;
      });
  const QStringList chain{path("Volumes/card/DCIM"), path("Volumes/card"), path("Volumes")};
  watcher.addPaths(chain);
  watcher.addPaths(chain);
  qInstallMessageHandler(previous);
  EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
  EXPECT_EQ(watched(), (QStringList{"Volumes/card/DCIM", "Volumes/card", "Volumes"}));
  watcher.clearForFolder(path("Volumes"));
  EXPECT_TRUE(watched().isEmpty());
}

}  // namespace
