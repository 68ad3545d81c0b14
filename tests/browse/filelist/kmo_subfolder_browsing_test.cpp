/*
 * Collects folder trees from disk through KMO_SubfolderBrowsing and checks which files reach the
 * fake window as a fixed list. A run gathers folders level by level, then the files in them, and
 * reports to a progress object between steps; there a test can cancel or start a second opening in
 * the middle of the first. The folder and file limits, the depth, link loops and the selection
 * dialog are covered in turn. openFolderWithSubfolders_part2 skips the dialog, while the other two
 * entry points ask first.
 */
#include "browse/filelist/control/kmo_subfolder_browsing.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "browse/filelist/control/kmo_fixed_lists.h"
#include "tests/browse/filelist/fake_browse_lists_window.h"
#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/log_capture.h"
#include "tests/support/opening/fake_prompt.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

using kmo::test::FakeBrowseListsWindow;
using kmo::test::FakeProgress;
using kmo::test::FakePrompt;
using kmo::test::FakeSettings;

// Subfolder browsing over a fake window; the information box is accepted,
// the selection dialog answers with what the test set, and every
// collection reports to a fake progress that the test can cancel or act in.
struct SubfolderKit {
  SubfolderKit()
      : lists(window, settings, prompt, [](const QString&, bool&, browsingMode_t) { return true; }),
        browsing(
            window, settings, prompt, lists,
            [this](QString& folder, int& depth, int folderLimit, int fileLimit) {
              asked << QStringLiteral("%1 %2 %3 %4").arg(folder).arg(depth).arg(folderLimit).arg(fileLimit);
              folder = answerFolder;
              depth = answerDepth;
              return answerOk;
            },
            [this](int maximum) {
              // The cancel pass and the hook are copied into the progress when a collection makes
              // it, so a test has to set them before it starts the opening.
              auto p = std::make_unique<FakeProgress>();
              progressRanges << maximum;
              p->cancelAtPass = cancelAtPass;
              p->onPass = onPass;
              return p;
            }) {}

  // Makes `count` folders below `parent` named "<prefix>NNN".
  QStringList makeFolders(const QString& parent, const QString& prefix, int count) {
    QStringList made;
    for (int i = 0; i < count; ++i) {
      // Numbers are padded to three digits, so that name order equals the order of creation: f002
      // comes before f010.
      const QString p = QStringLiteral("%1/%2%3").arg(parent).arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
      QDir().mkpath(p);
      made << p;
    }
    return made;
  }

  int listedFolderCount() const {
    QSet<QString> folders;
    // Folders are counted through the files listed from them, so a collected folder without a file
    // would not show. That is why the tests put one into the folders they expect.
    for (const QFileInfo& f : window.files) folders.insert(f.path());
    return folders.size();
  }

  TempImageFolder dir;
  FakeBrowseListsWindow window;
  FakeSettings settings;
  FakePrompt prompt;
  KMO_FixedLists lists;
  QStringList asked;
  QString answerFolder;
  int answerDepth = -1;
  bool answerOk = true;
  int cancelAtPass = 0;
  std::function<void(int)> onPass;
  // The first range of every progress made.
  QList<int> progressRanges;
  // Declared last because it is given lists as well as the fakes, and its callbacks use the fields
  // above.
  KMO_SubfolderBrowsing browsing;
};

// A file in every folder, so the folders collected show in the list.
void markFolders(const QStringList& folders) {
  // Opening for writing creates the empty file, and the temporary QFile closes it at once. The
  // folder must exist, since a failure goes unnoticed here.
  for (const QString& f : folders) QFile(f + "/a.jpg").open(QIODevice::WriteOnly);
}

// No limits are stored, so the default of 100 folders applies, and it is checked after a folder's
// children were added as a whole. With 150 below the root the total is 151 at once. With 10 the
// total is 11, then grows by 20 for every top folder: 91 after four, 111 after five, and there it
// stops.
TEST(SubfolderBrowsing, FolderLimitBoundsTheDescentLevelByLevel) {
  struct Case {
    int top, below;
    int folders;
  };
  for (const Case& c : {Case{150, 0, 151}, Case{10, 20, 111}}) {
    SCOPED_TRACE(c.top);
    SubfolderKit kit;
    const QString root = kit.dir.path();
    markFolders({root});
    for (const QString& top : kit.makeFolders(root, "t", c.top)) {
      markFolders({top});
      markFolders(kit.makeFolders(top, "s", c.below));
      // This adds a further level, which must stay out of the count. In the first case it also
      // creates s000 itself, since mkpath makes missing parents.
      kit.makeFolders(top + "/s000", "deeper", 1);
    }
    LogCapture log;
    ASSERT_TRUE(kit.browsing.openFolderWithSubfolders_part2(root, -1, true));
    EXPECT_TRUE(log.contains(QStringLiteral("openFolderWithSubfolders_ex: Fetched  %1 folders false").arg(c.folders)));
    EXPECT_EQ(kit.listedFolderCount(), c.folders);
    // As with list files, a folder is entered twice, with and without the closing slash.
    EXPECT_EQ(kit.window.state.browseFolders.size(), 2 * c.folders);
    EXPECT_EQ(kit.progressRanges.last(), 10100);
  }
}

TEST(SubfolderBrowsing, DepthLimitsTheLevelsCollected) {
  struct Case {
    int depth, folders;
  };
  SubfolderKit kit;
  const QString root = kit.dir.path();
  QDir().mkpath(root + "/a/b/c/d");
  markFolders({root, root + "/a", root + "/a/b", root + "/a/b/c", root + "/a/b/c/d"});
  kit.settings.values.insert("SubFolderFolderLimitMode", 0);
  kit.settings.values.insert("SubFolderFileLimitMode", 0);
  // Depth counts the levels below the root: 1 gives the root and a, 3 reaches c. Both 0 and -1
  // mean no limit, and the value is stored as it was passed.
  for (const Case& c : {Case{1, 2}, Case{3, 4}, Case{0, 5}, Case{-1, 5}}) {
    SCOPED_TRACE(c.depth);
    kit.browsing.openFolderWithSubfolders_part2(root, c.depth, true);
    EXPECT_EQ(kit.listedFolderCount(), c.folders);
    EXPECT_EQ(kit.window.state.browseDepth, c.depth);
    EXPECT_EQ(kit.window.state.browseSource, root);
    EXPECT_EQ(kit.progressRanges.last(), 3000);
  }
}

TEST(SubfolderBrowsing, FileLimitStopsAfterTheFolderThatReachesIt) {
  SubfolderKit kit;
  const QString root = kit.dir.path();
  const QStringList folders = kit.makeFolders(root, "f", 3);
  for (const QString& f : folders)
    for (int i = 0; i < 8000; ++i) QFile(QStringLiteral("%1/%2.cr2").arg(f).arg(i)).open(QIODevice::WriteOnly);
  // The default file limit lies above 8000 and is checked between folders. The first folder stays
  // below it, the second goes past it and is still taken whole, and the third is not read.
  kit.browsing.openFolderWithSubfolders_part2(root, -1, true);
  EXPECT_EQ(kit.window.files.size(), 16000);
  EXPECT_EQ(kit.listedFolderCount(), 2);
}

TEST(SubfolderBrowsing, LinkLoopIsListedOnceAndReportedOnce) {
  SubfolderKit kit;
  kit.settings.values.insert("SubFolderFolderLimitMode", 0);
  kit.settings.values.insert("SubFolderFileLimitMode", 0);
  const QString root = kit.dir.path();
  QDir().mkpath(root + "/a");
  markFolders({root, root + "/a"});
  // The link leads from a back to the root, so following it without remembering visited folders
  // would not end. The box names the link's own path, not the folder it points to.
  ASSERT_TRUE(QFile::link(root, root + "/a/back"));
  kit.browsing.openFolderWithSubfolders_part2(root, -1, true);
  EXPECT_EQ(kit.window.listedPaths(), (QStringList{root + "/a.jpg", root + "/a/a.jpg"}));
  ASSERT_EQ(kit.prompt.boxes.size(), 1);
  const KMO_MessageBox& box = kit.prompt.boxes[0];
  EXPECT_EQ(box.icon, KMO_MessageBox::Warning);
  EXPECT_EQ(box.title, "Duplicated subfolders found");
  EXPECT_EQ(box.text, "These folder(s) are duplicated (circular links, etc), so ignored in subfolder browse mode:<p>" +
                          QDir::toNativeSeparators(root + "/a/back"));
  EXPECT_EQ(box.labelMinWidthW, 45);

  // This setting silences the box; the count below stays at the one from the first run.
  kit.settings.values.insert("WarnDuplicatedSubfolders", 0);
  kit.browsing.openFolderWithSubfolders_part2(root, -1, true);
  EXPECT_EQ(kit.prompt.boxes.size(), 1);
}

TEST(SubfolderBrowsing, SecondCollectionOrListWhileOneRunsIsRefused) {
  SubfolderKit kit;
  const QString root = kit.dir.path();
  markFolders(kit.makeFolders(root, "f", 3));
  const QString list = kit.dir.add("LIST.txt", (root + "/f000/a.jpg\n").toUtf8());
  // Disabled beforehand, to show that the end of a collection restores the earlier state rather
  // than enabling every held action.
  kit.window.enabled.insert("SlideShowMode", false);
  QStringList disabledDuring;
  bool refused = false;
  kit.onPass = [&](int pass) {
    // Acting on the first pass alone keeps the attempts to one set, made while the outer
    // collection is certainly still running.
    if (pass != 1) return;
    // heldActions is an array of names that ends with a null pointer.
    for (const char* const* id = KMO_SubfolderBrowsing::heldActions; *id; ++id)
      if (!kit.window.actionEnabled(*id)) disabledDuring << *id;
    refused = !kit.browsing.openFolderWithSubfolders_part2(root + "/f001", 1, true);
    // This entry point would normally show the dialog; the refusal has to come before it, so asked
    // stays empty.
    kit.browsing.openFolderWithSubfolders_ex(root);
    kit.lists.openStaticFilelist(list, true);
  };
  ASSERT_TRUE(kit.browsing.openFolderWithSubfolders_part2(root, -1, true));
  EXPECT_TRUE(refused);
  EXPECT_TRUE(kit.asked.isEmpty());
  EXPECT_EQ(disabledDuring, (QStringList{"OpenFile", "OpenFolder", "OpenFolderwSubfolders", "OpenFileList",
                                         "HotfolderMode", "SlideShowMode"}));
  // The single list is the outer collection's own. Had the list file or the second folder got
  // through, the count or the source would differ.
  EXPECT_EQ(kit.window.countOf("openFixedList"), 1);
  EXPECT_EQ(kit.window.state.browseSource, root);
  // What was enabled before is enabled again; what was not stays so.
  EXPECT_TRUE(kit.window.actionEnabled("OpenFileList"));
  EXPECT_FALSE(kit.window.actionEnabled("SlideShowMode"));
  EXPECT_FALSE(kit.browsing.collecting());
}

TEST(SubfolderBrowsing, CancellingInEitherPhaseOpensNothing) {
  struct Case {
    int cancelAt;  // event pass: 1 after the root, 4 after the root's files
    const char* log;
  };
  // The root and its two subfolders take passes 1 to 3, so pass 4 is the first one of the file
  // phase.
  for (const Case& c : {Case{1, "Fetched  1 folders true"}, Case{4, "files true"}}) {
    SCOPED_TRACE(c.cancelAt);
    SubfolderKit kit;
    const QString root = kit.dir.path();
    markFolders(kit.makeFolders(root, "f", 2));
    kit.cancelAtPass = c.cancelAt;
    // The collection stops at the pass that cancelled it: a cancelled
    // folder phase starts no file phase.
    int lastPass = 0;
    kit.onPass = [&](int pass) { lastPass = pass; };
    LogCapture log;
    kit.browsing.openFolderWithSubfolders_part2(root, -1, true);
    EXPECT_EQ(lastPass, c.cancelAt);
    // Nothing reaches the window before both phases have finished, so a cancelled run leaves the
    // shown list as it was.
    EXPECT_TRUE(kit.window.calls.isEmpty());
    EXPECT_TRUE(log.contains(c.log));
    EXPECT_FALSE(kit.browsing.collecting());
  }
}

TEST(SubfolderBrowsing, DialogAnswerIsRememberedAndCollected) {
  SubfolderKit kit;
  kit.window.lastUsed.insert("LastUsedSubfolderDepth", 4);
  kit.window.opened = "/opened";
  kit.settings.values.insert("SubFolderFileLimitMode", 0);
  const QString root = kit.dir.path();
  markFolders({root});
  kit.answerFolder = root;
  kit.answerDepth = 2;
  kit.browsing.openFolderWithSubfolders();
  // The dialog is offered the opened folder, the last used depth, the default folder limit, and 0
  // for the file limit because its mode is off.
  EXPECT_EQ(kit.asked, (QStringList{"/opened 4 100 0"}));
  EXPECT_EQ(kit.window.lastUsed.value("LastUsedSubfolderDepth").toInt(), 2);
  EXPECT_EQ(kit.window.state.browseDepth, 2);
  EXPECT_EQ(kit.window.calls.last(), QStringLiteral("openFixedList %1 1 1").arg(root));
  EXPECT_TRUE(kit.window.calls.contains("rememberFolder " + root));

  kit.answerOk = false;
  kit.window.calls.clear();
  kit.browsing.openFolderWithSubfolders_ex("/proposed");
  // The folder passed in is proposed instead of the opened one, and the depth is the 2 remembered
  // from the first answer.
  EXPECT_EQ(kit.asked.last(), "/proposed 2 100 0");
  EXPECT_TRUE(kit.window.calls.isEmpty());
}

// The opened top folder joins the recent folders unless each visited
// subfolder is to be remembered instead.
TEST(SubfolderBrowsing, TheTopFolderIsRememberedOnlyWhenVisitedSubfoldersAreNot) {
  // The values 1 and 2 both keep the top folder out of the recent folders; only 0 lets it in.
  for (const int visited : {0, 1, 2}) {
    SCOPED_TRACE(visited);
    SubfolderKit kit;
    kit.settings.values.insert("SubFolderFileLimitMode", 0);
    kit.settings.values.insert("RememberVisitedSubfolders", visited);
    const QString root = kit.dir.path();
    markFolders({root});
    kit.answerFolder = root;
    kit.answerDepth = 1;
    kit.browsing.openFolderWithSubfolders();
    EXPECT_EQ(kit.window.calls.last(), QStringLiteral("openFixedList %1 1 1").arg(root));
    EXPECT_EQ(kit.window.calls.contains("rememberFolder " + root), visited == 0);
  }
}

}  // namespace
