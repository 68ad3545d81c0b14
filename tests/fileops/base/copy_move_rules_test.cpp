/*
 * Pins down the decisions and message texts behind copying, moving and rejecting, without
 * transferring a file. The rules take plain values and callbacks, so taken names, random numbers
 * and missing folders are simulated by lambdas; only the subfolder test uses a real folder. Most
 * tests run a table of cases under SCOPED_TRACE, which names the failing row. Texts are compared
 * literally, so a change of wording, blanks or markup has to be made here too.
 */
#include "fileops/base/copy_move_rules.h"

#include <gtest/gtest.h>

#include <QSet>

#include "tests/support/filelist/temp_image_folder.h"

namespace {

// Preference 1 asks even for a single file, while 2 asks only once there are several: one file
// gives false, two give true. Values outside the known choices, such as 3 and -1, do not ask.
TEST(CopyMoveRules, ConfirmationPreferenceByFileCount) {
  const struct {
    int preference, count;
    bool asked;
  } cases[] = {{0, 1, false}, {0, 2, false}, {1, 1, true}, {1, 2, true},
               {2, 1, false}, {2, 2, true},  {3, 2, false}, {-1, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.preference << " " << c.count);
    EXPECT_EQ(confirmationAsked(c.preference, c.count), c.asked);
  }
}

TEST(CopyMoveRules, ConfirmationAndWarningTexts) {
  // With an empty path the subject falls back to the count, "3 files". The third argument selects
  // the wording: false speaks of a subfolder, true of a folder whose path is shown.
  const kmo_box_text_t local = rejectConfirmation(copyMoveSubject(QString(), 3), "_Rejected", false, "/p/_Rejected");
  EXPECT_EQ(local.title, "Moving to _Rejected");
  EXPECT_EQ(local.text,
            "Confirm move <b>3 files</b> to Rejected subfolder <p><i>You may disable this warning in Preferences - "
            "File Operations");
  const kmo_box_text_t global = rejectConfirmation("/a/IMG_1.CR2", "/trash", true, "/trash");
  EXPECT_TRUE(global.text.startsWith("Confirm move <b>/a/IMG_1.CR2</b> to Rejected folder <b>/trash</b><p>"));

  EXPECT_EQ(moveConfirmation("2 files", "/dest").text,
            "Confirm move <b>2 files</b> to <b>/dest</b> folder<p><i>You may disable this warning in Preferences - "
            "File Operations");

  // Two locked files of a move: "s" twice, no "to Rejected" (two blanks), "these".
  EXPECT_EQ(lockedFilesWarning(2, false).text,
            "2 locked files detected, move  will fail for these files<p><i>You may allow locked files move via</i> "
            "<b>Preferences - File Operations - Allow move/reject for locked files</b>");
  EXPECT_TRUE(lockedFilesWarning(1, true).text.startsWith("1 locked file detected, move to Rejected will fail for "
                                                          "this file<p>"));
  EXPECT_EQ(moveToSameFolder("/src").title, "Cannot move files to same folder");
  // A reject is labelled with the short folder name, a copy with the full destination path.
  EXPECT_EQ(copyMoveProgressLabel(kmo_cm_reject, 40, "/x/_Rejected", "_Rejected"), "Moving 40 files to _Rejected");
  EXPECT_EQ(copyMoveProgressLabel(0, 3, "/dest", "_Rejected"), "Copying 3 files to /dest");
}

TEST(CopyMoveRules, CopyErrorBoxNamesFileAndReason) {
  EXPECT_EQ(copyErrorBox("/a/b.CR2", 4).title, "File copy error");
  EXPECT_EQ(copyErrorBox("/a/b.CR2", 4).text, "Cannot copy /a/b.CR2: unable to overwrite old files");
  EXPECT_EQ(copyErrorBox("/a/b.CR2", 0x12).text, "Cannot copy /a/b.CR2: data verification error, destination file removed");
}

// An answer is fed back into the flags of the next question, so bits that described the earlier
// file must not survive. In the first case 0x345 without 0x40, 0x100 and 0x200 leaves 0x5, to
// which 0x20 and 0x400 are added.
TEST(CopyMoveRules, ConflictQuestionFlagsAndRememberedAnswers) {
  // More files follow, previous answer Replace with "Apply to all?", stale
  // bits 0x40/0x100/0x200 dropped, a copy into the source folder.
  EXPECT_EQ(conflictQuestionFlags(true, 0x345, 0x400, false), 0x20u | 0x5u | 0x400u);
  EXPECT_EQ(conflictQuestionFlags(false, 0, 0, true), 0x40u);

  const struct {
    int conflicts;
    unsigned previous, flags, answer;
  } cases[] = {
      {0, 0, 0x20, 0x120},      // no conflict: nothing asked, 0x100 added
      {1, 0, 0x20, 0},          // a conflict without a remembered answer: asked
      {1, 5, 0x25, 0x25},       // Replace for all: repeated
      {1, 5, 0x65, 0},          // Replace for all meets a read-only file: asked again
      {1, 9, 0x69, 0x69},       // Skip for all is repeated even on a read-only file
      {2, 8, 0x28, 0},          // Skip without "Apply to all?": asked again
  };
  // An answer of 0 means the question has to be put to the user. A previous answer is repeated
  // only with bit 0x1 set: 9 is repeated, 8 is not. Bit 0x40 in the flags additionally blocks a
  // repeated Replace (5), but not a repeated Skip (9).
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.conflicts << " " << c.previous << " " << c.flags);
    EXPECT_EQ(conflictAnswerWithoutQuestion(c.conflicts, c.previous, c.flags), c.answer);
  }
  // Both values contain 0x20, so that bit cannot decide the result; what differs is the low part,
  // 3 against 4.
  EXPECT_TRUE(answerIsAutoResolve(0x23));
  EXPECT_FALSE(answerIsAutoResolve(0x24));
}

TEST(CopyMoveRules, AutoResolveTriesNumberedThenRandomNames) {
  QSet<QString> taken;
  int randomCalls = 0;
  // Counts its calls, so the test can tell how many random names were tried as well as which
  // numbers were used.
  const auto random = [&] { return 12345 + randomCalls++; };
  const auto isTaken = [&](const QString& c) { return taken.contains(c); };
  EXPECT_EQ(autoResolveBaseName("IMG_1", isTaken, random), "IMG_1-(1)");
  for (int n = 1; n <= 9; ++n) taken << QStringLiteral("IMG_1-(%1)").arg(n);
  // With "-(1)" to "-(9)" taken, the first random number is used by its last four digits: 12345
  // becomes 2345.
  EXPECT_EQ(autoResolveBaseName("IMG_1", isTaken, random), "IMG_1-(2345)");
  randomCalls = 0;
  const auto allTaken = [](const QString&) { return true; };
  // An empty result means that the search gave up. The number of attempts is bounded, so a
  // callback that reports every name as taken cannot keep it running forever.
  EXPECT_TRUE(autoResolveBaseName("IMG_1", allTaken, random).isEmpty());
  EXPECT_EQ(randomCalls, 11);  // attempts 10 to 20
}

// A leading dot alone is no reason to refuse a name: ".hidden" and "..x" pass, while exactly "."
// and ".." do not. Names containing a slash are refused, even "a/b", which would stay below the
// base folder.
TEST(CopyMoveRules, SubfolderNamesStayDirectChildren) {
  TempImageFolder folder;
  const QString base = folder.path();
  const struct {
    const char* name;
    bool accepted;
  } cases[] = {{"Picks", true}, {"two words", true}, {".hidden", true}, {"..x", true},
               {"", false},     {".", false},      {"..", false},     {"../x", false},
               {"a/b", false},  {"/x/y", false},   {"a/../..", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(subfolderNameAcceptable(name), c.accepted);
    // The target function applies the same rule itself and returns an empty string for a refused
    // name.
    const QString target = subfolderTarget(base, name);
    EXPECT_EQ(target.isEmpty(), !c.accepted);
    if (c.accepted) EXPECT_EQ(target, QDir(base).absoluteFilePath(name));
  }
  // Built from a QChar because a C string in the table above would end at the null character and
  // be tested as plain "a".
  EXPECT_FALSE(subfolderNameAcceptable(QString("a") + QChar(0) + "b"));
  // An acceptable name is not enough without a base folder; QDir would resolve an empty base
  // against the current working directory.
  EXPECT_TRUE(subfolderTarget(QString(), "Picks").isEmpty());
}

TEST(CopyMoveRules, SelectorStartFolder) {
  selector_start_inputs_t in;
  in.lastTarget = "/Card/Sorted/Best";
  in.currentFolder = "/home/me/Shoot";
  in.existsFolder = [](const QString& p) { return p != "/gone"; };
  in.isFolder = [](const QString&) { return true; };
  // Takes the parent from the text of the path, so the invented folders need not exist on disk.
  in.canonicalParent = [](const QString& p) { return QFileInfo(p).absolutePath(); };
  // A choice whose own folder is empty or gone falls back to the current folder: start 1 without a
  // last target and start 4 without a fixed folder both give /home/me/Shoot. The unknown value 7
  // ends there as well.
  const struct {
    int start;
    const char* lastTarget;
    const char* fixed;
    const char* expected;
  } cases[] = {
      {0, "/Card/Sorted/Best", "", "/Card/Sorted/Best"}, {-3, "/gone", "", "/home/me/Shoot"},
      {1, "/Card/Sorted/Best", "", "/Card/Sorted"},      {1, "", "", "/home/me/Shoot"},
      {2, "/Card/Sorted/Best", "", "/home/me/Shoot"},    {3, "", "", "/home/me"},
      {4, "", "", "/home/me/Shoot"},                     {4, "", "/fixed", "/fixed"},
      {7, "/Card/Sorted/Best", "/fixed", "/home/me/Shoot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    in.selectorStart = c.start;
    in.lastTarget = c.lastTarget;
    in.fixedFolder = c.fixed;
    EXPECT_EQ(selectorStartFolder(in), QString::fromLatin1(c.expected));
  }
  // The parent of the current folder only for one that exists; a fixed
  // folder only when it exists and is a folder.
  in.selectorStart = 3;
  in.currentFolder = "/gone";
  EXPECT_EQ(selectorStartFolder(in), "/gone");
  // With no current folder there is nothing left to fall back on, so the result can be empty.
  in.currentFolder = "";
  EXPECT_EQ(selectorStartFolder(in), "");
  in.currentFolder = "/home/me/Shoot";
  in.selectorStart = 4;
  in.isFolder = [](const QString& p) { return p != "/a-file"; };
  // "/gone" fails the existence check and "/a-file" passes it but is no folder, so each path
  // exercises one of the two conditions.
  for (const char* fixed : {"/gone", "/a-file"}) {
    in.fixedFolder = fixed;
    EXPECT_EQ(selectorStartFolder(in), "/home/me/Shoot") << fixed;
  }
}

}  // namespace
