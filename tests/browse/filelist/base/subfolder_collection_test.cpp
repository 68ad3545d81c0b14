/*
 * Checks the gathering of a folder tree in two steps: collectFolders expands a root into entries
 * of path and level, and collectFiles lists the files of such entries that match the masks. Both
 * steps report to a KMO_CollectionProgress and ask it whether to stop, so a recording one shows
 * the order of reports and can cancel at a chosen question. The file step gets entry lists written
 * by hand, which keeps its tests independent of the folder step. The small helpers for texts,
 * widths, ranges and timing are checked on plain values without a tree.
 */
#include "browse/filelist/base/subfolder_collection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include "browse/filelist/base/event_pass_timing.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

// Of twelve paths, 0 to 9 are printed and the other 2 only counted. Exactly ten paths fit, so the
// counting line must not appear. Only the end of the text is compared, which leaves the wording
// before the list free.
TEST(SubfolderCollection, DuplicateTextShowsTenPathsAndCountsTheRest) {
  QStringList twelve;
  for (int i = 0; i < 12; ++i) twelve << QStringLiteral("/p/%1").arg(i);
  const QString text = duplicateFoldersText(twelve);
  EXPECT_TRUE(text.endsWith("<p>/p/0<br/>/p/1<br/>/p/2<br/>/p/3<br/>/p/4<br/>/p/5<br/>/p/6<br/>/p/7<br/>/p/8<br/>/p/9"
                            "<br/>... and 2 more folder(s)"));
  EXPECT_FALSE(duplicateFoldersText(twelve.mid(0, 10)).contains("more folder"));
}

// The longest path's length is held between 45 and 60: 3 gives 45, 50 stays 50 and 90 gives 60.
TEST(SubfolderCollection, DuplicateLabelWidthFollowsTheLongestPathWithinBounds) {
  struct Case {
    int length, width;
  };
  for (const Case& c : {Case{3, 45}, Case{50, 50}, Case{90, 60}}) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(duplicateFoldersLabelWidth({"/a", QString(c.length, 'x')}), c.width);
  }
}

// The two counts are added before the minimum applies: 100 + 1000 is 1100 and becomes 3000, while
// 100 + 10000 stays 10100.
TEST(SubfolderCollection, FolderPhaseRangeIsAtLeast3000) {
  EXPECT_EQ(folderPhaseRange(100, 1000), 3000);
  EXPECT_EQ(folderPhaseRange(100, 10000), 10100);
  EXPECT_EQ(folderPhaseRange(0, 0), 3000);
}

// A pass that is due moves lastRun to now; one that is not leaves it alone, so frequent refused
// calls cannot keep postponing the next run.
TEST(EventPassTiming, RunsOnlyOnceTheIntervalHasPassed) {
  struct Case {
    qint64 lastRun, now;
    bool due;
    qint64 after;
  };
  const Case cases[] = {
      {0, 5000, true, 5000},      // the first pass runs at once
      {5000, 5050, false, 5000},  // within 100 ms: nothing, unchanged
      {5000, 5100, false, 5000},  // exactly the interval is not past it
      {5000, 5101, true, 5101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    // A copy, because eventPassDue writes to its first argument and the cases are const.
    qint64 lastRun = c.lastRun;
    EXPECT_EQ(eventPassDue(lastRun, 100, c.now), c.due);
    EXPECT_EQ(lastRun, c.after);
  }
}

// Every report a collection makes, as one line each; cancels once it has
// been asked `cancelAfter` times whether it was (-1: never).
class RecordingProgress : public KMO_CollectionProgress {
 public:
  explicit RecordingProgress(const QString& root, int cancelAfter = -1) : root_(root), cancelAfter_(cancelAfter) {}
  void setRange(int maximum) override { calls << QStringLiteral("range %1").arg(maximum); }
  void setValue(int value) override { calls << QStringLiteral("value %1").arg(value); }
  // The temporary root differs from run to run; writing it as R lets the reports be compared with
  // fixed text.
  void setLabel(const QString& text) override { calls << QString(text).replace(root_, QStringLiteral("R")); }
  void processEvents() override { calls << QStringLiteral("events"); }
  // With cancelAfter 1 the first question gets no, the second and later ones yes. At -1 the test
  // stops before counting.
  bool wasCanceled() override { return cancelAfter_ >= 0 && ++asked_ > cancelAfter_; }
  QStringList calls;

 private:
  QString root_;
  int cancelAfter_;
  int asked_ = 0;
};

// A tree of one folder per level where the order of a level does not
// depend on the file system: R/a/a1/a2, with an image in each and a text.
class CollectionTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    root = dir.path();
    ASSERT_TRUE(QDir(root).mkpath("a/a1/a2"));
    // The suffixes mix upper and lower case to show that masks ignore case, and notes.txt is there
    // to be left out.
    for (const char* file : {"r.CR2", "a/x.cr2", "a/notes.txt", "a/a1/y.CR2", "a/a1/a2/z.CR2", "a/a1/a2/w.CR2"}) {
      QFile f(root + "/" + file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
  }
  QStringList folders(const kmo_subfolder_folders_t& r) const {
    QStringList out;
    for (const folderEntry& e : r.all) out << QString(e.path).replace(root, "R") + " " + QString::number(e.level);
    return out;
  }
  // Sorted, so that the order in which a directory returns its files does not matter.
  QStringList names(const kmo_subfolder_files_t& r) const {
    QStringList out;
    for (const QFileInfo& f : r.files) out << QString(f.filePath()).replace(root, "R");
    std::sort(out.begin(), out.end());
    return out;
  }
  QTemporaryDir dir;
  QString root;
};

// Depth 0 and -1 both mean unlimited, as does limit 0. The root is level 0 and counts towards the
// limit: depth 2 keeps three folders, limit 2 only R and R/a.
TEST_F(CollectionTree, FoldersWithinTheDepthAndTheFolderLimit) {
  const QStringList all = {"R 0", "R/a 1", "R/a/a1 2", "R/a/a1/a2 3"};
  const struct {
    int depth, limit;
    QStringList want;
  } cases[] = {
      {0, 0, all},         {-1, 0, all},        {3, 0, all},         {2, 0, all.mid(0, 3)},
      {1, 0, all.mid(0, 2)}, {0, 2, all.mid(0, 2)}, {0, 3, all.mid(0, 3)}, {0, 4, all},
      {0, 5, all},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("depth %1 limit %2").arg(c.depth).arg(c.limit).toStdString());
    RecordingProgress progress(root);
    const kmo_subfolder_folders_t r = collectFolders(root, c.depth, c.limit, progress);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(folders(r), c.want);
  }
}

// A level stops at the folder that brings the collection to the limit:
// below W, the folders b and c hold two folders each.
TEST_F(CollectionTree, AWideLevelStopsAtTheFolderReachingTheLimit) {
  // The whole tree has 7 folders. With limit 4, w, b and c make 3, and the next expansion adds
  // both its subfolders, giving 5: the limit is tested after a folder is expanded, so the result
  // can exceed it. As b and c hold two each, their order does not affect the sizes.
  for (const char* path : {"w/b/b1", "w/b/b2", "w/c/c1", "w/c/c2"}) ASSERT_TRUE(QDir(root).mkpath(path));
  const struct {
    int limit, size;
  } cases[] = {{3, 3}, {4, 5}, {5, 5}, {6, 7}, {0, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    RecordingProgress progress(root);
    EXPECT_EQ(collectFolders(root + "/w", 0, c.limit, progress).all.size(), c.size);
  }
}

// R/a/a1 is found at level 2, the depth asked for, so it is not expanded and gets no report.
TEST_F(CollectionTree, FolderProgressNamesEachFolderExpanded) {
  RecordingProgress progress(root);
  collectFolders(root, 2, 0, progress);
  EXPECT_EQ(progress.calls, (QStringList{"value 2", "Fetching subfolders<p>R", "events", "value 3",
                                         "Fetching subfolders<p>R/a", "events"}));
}

// The first question lets R be expanded, which finds R/a; the second ends the collection before
// R/a/a1 is added.
TEST_F(CollectionTree, ACancelledFolderCollectionKeepsTheLevelsBefore) {
  RecordingProgress progress(root, 1);
  const kmo_subfolder_folders_t r = collectFolders(root, 0, 0, progress);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(folders(r), (QStringList{"R 0", "R/a 1"}));
}

// A folder reached twice (its link, its own path again) is reported once
// and its files listed once; a depth leaves the deeper folders out; a file
// limit ends the collection after the folder that reaches it.
TEST_F(CollectionTree, FilesOfEachFolderOnceWithinDepthAndFileLimit) {
  // The files add up in entry order: R brings 1, a makes 2, the link is a duplicate, a1 makes 3
  // and a2 makes 5. Limit 2 therefore ends before the link with no duplicates, 3 and 4 end after
  // it but before a is repeated, and 6 is never reached, so both duplicates show.
  ASSERT_TRUE(QFile::link(root + "/a", root + "/link"));
  const QList<folderEntry> all = {{root, 0},          {root + "/a", 1},  {root + "/link", 1}, {root + "/a/a1", 2},
                                  {root + "/a/a1/a2", 3}, {root + "/a", 1}, {root + "/a", 1}};
  const QStringList masks = {"*.cr2"};
  const QStringList every = {"R/a/a1/a2/w.CR2", "R/a/a1/a2/z.CR2", "R/a/a1/y.CR2", "R/a/x.cr2", "R/r.CR2"};
  const struct {
    int depth, limit;
    QStringList want;
    int dups;
  } cases[] = {
      {0, 0, every, 2},
      {2, 0, {"R/a/a1/y.CR2", "R/a/x.cr2", "R/r.CR2"}, 2},
      {1, 0, {"R/a/x.cr2", "R/r.CR2"}, 2},
      {0, 2, {"R/a/x.cr2", "R/r.CR2"}, 0},
      {0, 3, {"R/a/a1/y.CR2", "R/a/x.cr2", "R/r.CR2"}, 1},
      {0, 4, every, 1},
      {0, 6, every, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("depth %1 limit %2").arg(c.depth).arg(c.limit).toStdString());
    RecordingProgress progress(root);
    const kmo_subfolder_files_t r = collectFiles(all, c.depth, masks, c.limit, progress);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(names(r), c.want);
    QStringList dups;
    if (c.dups >= 1) dups << QDir::toNativeSeparators(root + "/link");
    if (c.dups >= 2) dups << QDir::toNativeSeparators(root + "/a");
    EXPECT_EQ(r.duplicates, dups);
    EXPECT_TRUE(r.visited.contains(root.toLower()));
    // Level 2 is listed only if the depth admits it and limit 2 has not ended the run earlier.
    EXPECT_EQ(r.visited.contains((root + "/a/a1").toLower()), c.depth == 0 || c.depth >= 2 ? c.limit != 2 : false);
    // The link counts as the folder it leads to, so its own path is not recorded as visited.
    EXPECT_FALSE(r.visited.contains((root + "/link").toLower()));
  }
}

// The range is the number of entries and the value counts them from 1. When the second question is
// answered yes, the file of R/a is already in the result, and R/a/a1 is left unlisted.
TEST_F(CollectionTree, FileProgressCountsTheFoldersAndACancelStopsAtOnce) {
  const QList<folderEntry> all = {{root, 0}, {root + "/a", 1}, {root + "/a/a1", 2}};
  RecordingProgress progress(root);
  collectFiles(all, 0, {"*.CR2"}, 0, progress);
  EXPECT_EQ(progress.calls,
            (QStringList{"range 3", "value 1", "Fetching files in folder<p>R", "events", "value 2",
                         "Fetching files in folder<p>R/a", "events", "value 3", "Fetching files in folder<p>R/a/a1",
                         "events"}));
  RecordingProgress cancelling(root, 1);
  const kmo_subfolder_files_t r = collectFiles(all, 0, {"*.CR2"}, 0, cancelling);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(names(r), (QStringList{"R/a/x.cr2", "R/r.CR2"}));
}

// Subfolders get the level passed in plus one, here 4 + 1, and a1/a2 stays out as it is not a
// direct child. A file or a missing path yields an empty list. Files with a leading dot are
// included in the images.
TEST_F(CollectionTree, OneLevelOfFoldersAndTheImagesOfAFolder) {
  const QList<folderEntry> sub = fetchFolders1Level(root + "/a", 4);
  ASSERT_EQ(sub.size(), 1);
  EXPECT_EQ(sub.at(0).path, root + "/a/a1");
  EXPECT_EQ(sub.at(0).level, 5);
  EXPECT_TRUE(fetchFolders1Level(root + "/r.CR2", 0).isEmpty());
  EXPECT_TRUE(fetchFolders1Level(root + "/missing", 0).isEmpty());
  QFile hidden(root + "/a/.h.CR2");
  ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
  hidden.close();
  QStringList got;
  for (const QFileInfo& f : fetchFilesInFolder(root + "/a", {"*.CR2"})) got << f.fileName();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (QStringList{".h.CR2", "x.cr2"}));
}

}  // namespace
