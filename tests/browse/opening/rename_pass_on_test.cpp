/*
 * Checks how a finished rename is passed on to the caches, the views, the recent-file list, the
 * thumbnail database and the checked selection. A recording port takes the place of the program:
 * it answers the queries from its own fields and notes each command it receives. Every scenario
 * wraps its file pairs in a rename result, hands it to the function under test and compares the
 * notes. The notes only accumulate, so each scenario needs a fresh port.
 */
#include "browse/opening/base/rename_pass_on.h"

#include <gtest/gtest.h>
#include <QDir>

#include "vocab/rename_result.h"

namespace {

class RecordingPort : public KMO_RenamePassOnPort {
 public:
  // The four cache and view notifications share this list, so their relative order can be
  // compared.
  QStringList calls;
  QStringList recent;
  QList<QPair<int, QString>> recentTexts;
  bool databaseInUse = true;
  QList<QPair<QString, QString>> databaseMoves;
  QList<QStringList> selections;

  void decoderFilesRenamed(const rename_result_t&) override { calls << "decoder"; }
  void jpegCacheRenamed(const rename_result_t&) override { calls << "jpeg"; }
  void rawCacheRenamed(const rename_result_t&) override { calls << "raw"; }
  void viewsRenamed(const rename_result_t&) override { calls << "views"; }
  QStringList recentFiles() override { return recent; }
  void setRecentFile(int index, const QString& path, const QString& text) override {
    // The index is used unchecked and must lie within the list.
    recent[index] = path;
    recentTexts << qMakePair(index, text);
  }
  bool thumbnailDatabaseInUse() override { return databaseInUse; }
  void queueDatabaseMove(const QString& from, const QString& to) override {
    databaseMoves << qMakePair(from, to);
  }
  void setSelectionByPaths(const QStringList& paths) override { selections << paths; }
};

// The pairs go in before the map is built, so that the map covers them.
rename_result_t renamed(const QList<KMO_Undo_filePair>& pairs) {
  rename_result_t r;
  r.files = pairs;
  r.buildRenameMap();
  return r;
}

TEST(RenamePassOn, CachesAndViewsFollowInOrderAndRecentFilesTakeTheNewName) {
  RecordingPort port;
  for (int i = 1; i <= 12; ++i) port.recent << QStringLiteral("/p/f%1.CR2").arg(i);
  const rename_result_t r = renamed({{"/p/f3.CR2", "/p/new3.CR2", 0, {}},
                                     {"/p/f11.CR2", "/p/new11.CR2", 0, {}},
                                     {"/p/f3.xmp", "/p/new3.xmp", 2, {}}});
  passRenameOn(port, r);
  EXPECT_EQ(port.calls, (QStringList{"decoder", "jpeg", "raw", "views"}));
  ASSERT_EQ(port.recentTexts.size(), 1);
  // Indices count from 0 but the menu text from 1: f3 sits at index 2 and reads "&3".
  EXPECT_EQ(port.recentTexts.at(0).first, 2);
  EXPECT_EQ(port.recentTexts.at(0).second, QDir::toNativeSeparators("&3 /p/new3.CR2"));
  EXPECT_EQ(port.recent.at(2), "/p/new3.CR2");
  EXPECT_EQ(port.recent.at(10), "/p/f11.CR2");  // beyond the ten shown entries
  // Only main files reach the thumbnail database.
  ASSERT_EQ(port.databaseMoves.size(), 2);
  EXPECT_EQ(port.databaseMoves.at(0), qMakePair(QString("/p/f3.CR2"), QString("/p/new3.CR2")));
}

TEST(RenamePassOn, TheDatabaseHearsOnlyOfRealPathChanges) {
  struct Case {
    bool inUse;
    KMO_Undo_filePair pair;
    int requests;
  };
  // Only the last row meets all conditions: database in use, third field 0, and paths that differ
  // by more than case.
  const Case cases[] = {
      {true, {"/p/IMG_1.CR2", "/p/img_1.cr2", 0, {}}, 0},  // case only: the key stays
      {false, {"/p/IMG_1.CR2", "/p/B.CR2", 0, {}}, 0},
      {true, {"/p/IMG_1.JPG", "/p/B.JPG", 1, {}}, 0},
      {true, {"/p/IMG_1.CR2", "/p/B.CR2", 0, {}}, 1},
  };
  for (const Case& c : cases) {
    RecordingPort port;
    port.databaseInUse = c.inUse;
    passRenameOn(port, renamed({c.pair}));
    EXPECT_EQ(port.databaseMoves.size(), c.requests) << c.pair.to.toStdString();
    EXPECT_EQ(port.calls.size(), 4);
  }
}

TEST(RenamePassOn, CheckedFilesStayCheckedUnderTheirNewNames) {
  const rename_result_t r = renamed({{"/p/A.CR2", "/p/X.CR2", 0, {}}});
  RecordingPort port;
  passRenamedSelectionOn(port, {"/p/b.CR2", "/p/a.cr2"}, r);
  ASSERT_EQ(port.selections.size(), 1);
  // "/p/a.cr2" matches the renamed "/p/A.CR2" despite its case, and the new path takes its place
  // in the order.
  EXPECT_EQ(port.selections.at(0), (QStringList{"/p/b.CR2", "/p/X.CR2"}));
  RecordingPort untouched;
  passRenamedSelectionOn(untouched, {"/p/b.CR2"}, r);
  // When no checked file was renamed, the selection is not set at all.
  EXPECT_TRUE(untouched.selections.isEmpty());
}

}  // namespace
