/*
 * Opens list files written into a temporary folder through KMO_FixedLists and compares what
 * reaches a fake window with the expected result. A test fills the fake settings first, since they
 * take effect at opening, then calls openStaticFilelist and reads the window's files, state and
 * recorded calls. The information box is a callback answered from the kit's fields, while file
 * dialogs, error boxes and questions go to the fake prompt. The later tests cover the file dialog
 * and allowSwitchToNormalModeByFile, which decides whether a special browse mode may be left.
 */
#include "browse/filelist/control/kmo_fixed_lists.h"

#include <QDir>
#include <QTemporaryDir>
#include <QVector>

#include <gtest/gtest.h>

#include "tests/browse/filelist/fake_browse_lists_window.h"
#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/log_capture.h"
#include "tests/support/opening/fake_prompt.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

using kmo::test::FakeBrowseListsWindow;
using kmo::test::FakePrompt;
using kmo::test::FakeSettings;

// Fixed lists over a fake window, with the information box answered by the
// test (accepted, check box clear, unless set otherwise).
struct ListsKit {
  // The callback captures this and reads the answer fields when it is called, so a test may set
  // them after construction. For the same reason the kit must not be copied: a copy's callback
  // would still write to the first kit.
  ListsKit()
      : lists(window, settings, prompt, [this](const QString& sheet, bool& dontShowAgain, browsingMode_t mode) {
          ++notices;
          noticeSheet = sheet;
          noticeMode = mode;
          dontShowAgain = noticeTicked;
          return noticeAccepted;
        }) {
    // Both limits are switched off here so that a test about something else gets its whole list;
    // the limit tests overwrite these entries.
    settings.values.insert("SubFolderFolderLimitMode", 0);
    settings.values.insert("SubFolderFileLimitMode", 0);
  }

  // Writes LIST.txt in the test folder, UTF-8 with LF line ends.
  QString writeList(const QStringList& lines) { return dir.add("LIST.txt", (lines.join('\n') + '\n').toUtf8()); }

  TempImageFolder dir;
  FakeBrowseListsWindow window;
  FakeSettings settings;
  FakePrompt prompt;
  int notices = 0;
  QString noticeSheet;
  browsingMode_t noticeMode = BrowseFolder;
  bool noticeTicked = false;
  bool noticeAccepted = true;
  // Stays below window, settings and prompt, because members are constructed in declaration order
  // and this one is given those three.
  KMO_FixedLists lists;
};

// Each folder adds two entries to browseFolders, with and without the closing slash, and the limit
// is measured against those entries. With a limit of 3, the lines in a bring the set to 2 and
// reading goes on; b/4.jpg brings it to 4, so that line is still listed and b/5.jpg is not.
TEST(FixedLists, FolderLimitCountsBothFormsOfEveryFolder) {
  ListsKit kit;
  const QStringList names{"a/1.jpg", "a/2.jpg", "a/3.jpg", "b/4.jpg", "b/5.jpg"};
  QStringList lines;
  for (const QString& n : names) lines << kit.dir.add(n);
  kit.settings.values.insert("SubFolderFolderLimitMode", 1);
  kit.settings.values.insert("SubFolderFolderLimitCount", 3);
  kit.lists.openStaticFilelist(kit.writeList(lines), true);

  EXPECT_EQ(kit.window.listedPaths(), lines.mid(0, 4));
  // The set holds lower-case paths, while the listed files keep their own case.
  const QString a = kit.dir.path("a").toLower(), b = kit.dir.path("b").toLower();
  EXPECT_EQ(kit.window.state.browseFolders, (QSet<QString>{a, a + "/", b, b + "/"}));
}

// A limit of 0 does not mean "no limit"; that is what mode 0 is for. The text line is passed over,
// then the first line with an image suffix ends the reading: present.jpg is still listed, and
// missing.jpg ends it just the same although it adds nothing. later.jpg exists, so it would show
// up if reading went on.
TEST(FixedLists, FileLimitZeroStopsAtTheFirstImageLine) {
  struct Case {
    const char* first;
    QStringList expected;
  };
  ListsKit kit;
  const QString present = kit.dir.add("present.jpg");
  kit.dir.add("later.jpg");
  kit.settings.values.insert("SubFolderFileLimitMode", 1);
  kit.settings.values.insert("SubFolderFileLimitCount", 0);
  for (const Case& c : {Case{"present.jpg", {present}}, Case{"missing.jpg", {}}}) {
    SCOPED_TRACE(c.first);
    // A list without usable files leaves the window untouched, so the files of the first case
    // would otherwise still be there when the second expects none.
    kit.window.files.clear();
    kit.lists.openStaticFilelist(kit.writeList({"notes.txt", c.first, "later.jpg"}), true);
    EXPECT_EQ(kit.window.listedPaths(), c.expected);
  }
}

// The text as UTF-16 after its byte-order mark, in either byte order.
QByteArray utf16WithMark(const QString& text, bool bigEndian) {
  QByteArray out;
  // The mark goes through the same byte split as the text, so it comes out as FE FF in big-endian
  // order and FF FE in little-endian order, which is what tells a reader the order.
  for (ushort u : QVector<ushort>{0xfeff} + QVector<ushort>(text.utf16(), text.utf16() + text.size())) {
    const char hi = char(u >> 8), lo = char(u & 0xff);
    out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
  }
  return out;
}

TEST(FixedLists, LineEndsAndByteOrderMarksReadTheSame) {
  enum Encoding { Utf8, Utf8Mark, Utf16LE, Utf16BE };
  struct Case {
    const char* eol;
    Encoding encoding;
  };
  ListsKit kit;
  // The umlaut takes two bytes in UTF-8 and one unit in UTF-16, so a wrongly chosen decoding
  // changes the name and the file is no longer found.
  const QStringList files{kit.dir.add("Überblick 1.jpg"), kit.dir.add("two.cr2")};
  for (const Case& c : {Case{"\n", Utf8}, Case{"\r\n", Utf8}, Case{"\n", Utf8Mark}, Case{"\r\n", Utf16LE},
                        Case{"\n", Utf16BE}}) {
    SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2").arg(int(c.encoding)).arg(QByteArray(c.eol).toHex().constData())));
    // The empty entry in the middle makes a blank line and the empty last one makes the closing
    // line end; neither may turn into a file name.
    const QString text = QStringList{"Überblick 1.jpg", "", "two.cr2", ""}.join(QString::fromLatin1(c.eol));
    const QByteArray bytes = c.encoding == Utf8       ? text.toUtf8()
                             : c.encoding == Utf8Mark ? QByteArray("\xef\xbb\xbf") + text.toUtf8()
                                                      : utf16WithMark(text, c.encoding == Utf16BE);
    const QString list = kit.dir.add("LIST.txt", bytes);
    // Reading returns the names as they stand in the list; resolving them to full paths is left to
    // the opening below.
    EXPECT_EQ(kit.lists.readFilenamesFromFile(list), (QStringList{"Überblick 1.jpg", "two.cr2"}));
    kit.lists.openStaticFilelist(list, true);
    EXPECT_EQ(kit.window.listedPaths(), files);
  }
}

TEST(FixedLists, LinesAreNotTrimmedAndOnlyImageSuffixesCount) {
  ListsKit kit;
  const QString lead = kit.dir.add(" lead.jpg");
  const QString plain = kit.dir.add("plain.nef");
  // The image inside gives the folder line something to find: it must not appear, as naming a
  // folder in a list does not bring in its contents.
  kit.dir.add("folder.d/x.jpg");
  // The trailing blank makes the suffix "nef ", and neither the folder nor
  // the text file has an image suffix: none of them counts against the file
  // limit. The blank before an absolute path makes it a relative one.
  kit.settings.values.insert("SubFolderFileLimitMode", 1);
  kit.settings.values.insert("SubFolderFileLimitCount", 2);
  // " lead.jpg" is the real name of a file, so trimming the lines would lose it. Trimming would
  // also turn "plain.nef " and the blank-led absolute path into further hits for the same file.
  kit.lists.openStaticFilelist(
      kit.writeList({"plain.nef ", "folder.d", "readme.txt", " " + plain, " lead.jpg", "plain.nef"}), true);
  EXPECT_EQ(kit.window.listedPaths(), (QStringList{lead, plain}));
}

TEST(FixedLists, RelativeLinesResolveAgainstTheListFilesFolder) {
  ListsKit kit;
  const QString inSub = kit.dir.add("shoot/day1/01.dng");
  const QString beside = kit.dir.add("shoot/02.dng");
  const QString list = kit.dir.add("shoot/LIST.txt", "day1/01.dng\n./02.dng\n../shoot/day1/../02.dng\n");
  // The working folder is moved to an empty place, so a line resolved against it instead of the
  // list's folder would find no file.
  QTemporaryDir elsewhere;
  const QString before = QDir::currentPath();
  QDir::setCurrent(elsewhere.path());
  kit.lists.openStaticFilelist(list, true);
  // The working folder belongs to the whole process. It is put back before the temporary one is
  // deleted at the end of the test, so later tests start from a folder that exists.
  QDir::setCurrent(before);
  // The third line climbs out of the folder and back, and is reduced to the same clean path as the
  // second. The repeated file is listed twice: duplicates in a list are kept.
  EXPECT_EQ(kit.window.listedPaths(), (QStringList{inSub, beside, beside}));
  EXPECT_EQ(kit.window.state.browseSource, list);
  EXPECT_EQ(kit.window.state.browseDepth, -1);
}

TEST(FixedLists, StartingRunsItsStepsInOrderAndHandsTheListOver) {
  ListsKit kit;
  QStringList journal;
  kit.window.journal = &journal;
  const QString list = kit.writeList({kit.dir.add("one.jpg")});
  kit.settings.values.insert("FixedFilelistSortMode", 0);
  kit.lists.openStaticFilelist(list, true);
  // The comparison is exact, so a step that is added, dropped or moved fails it. The wait for the
  // processing mutex comes before the folder tree watcher is cleared and the list is handed over.
  // The final 2 is the sort code for the sort mode 0 set above.
  EXPECT_EQ(journal, (QStringList{"clearUndoHistory", "clearThumbnailRequests", "emptyDisplayedList",
                                  "setSomethingOpened", "setMDFetcherThreads " + list, "startAllCaches", "clearPager",
                                  "waitForProcessing 199 30 openStaticFilelist: waiting for processing mutex",
                                  "clearFolderTreeWatcher", "openFixedList " + list + " 2 2"}));
  EXPECT_EQ(kit.noticeMode, BrowseFixedList);

  // The refresh of a browsed list keeps the shown list until the new one
  // arrives.
  journal.clear();
  kit.lists.openStaticFilelist(list, false);
  EXPECT_FALSE(journal.contains("emptyDisplayedList"));
}

TEST(FixedLists, SortCodeFollowsTheTwoSortSettings) {
  struct Case {
    int fixedListSortMode, fullPathSort;
    unsigned code;
  };
  // A FixedFilelistSortMode of 0 or below gives code 2 whatever the other setting says. With a
  // positive one SubFolderFullPathSort decides: 1 gives code 1, while 0 and -2 give code 0.
  for (const Case& c : {Case{0, 1, 2}, Case{-1, 0, 2}, Case{1, 1, 1}, Case{1, 0, 0}, Case{3, -2, 0}}) {
    SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2").arg(c.fixedListSortMode).arg(c.fullPathSort)));
    ListsKit kit;
    kit.settings.values.insert("FixedFilelistSortMode", c.fixedListSortMode);
    kit.settings.values.insert("SubFolderFullPathSort", c.fullPathSort);
    const QString list = kit.writeList({kit.dir.add("one.jpg")});
    kit.lists.openStaticFilelist(list, true);
    EXPECT_EQ(kit.window.calls.last(), QStringLiteral("openFixedList %1 2 %2").arg(list).arg(c.code));
  }
  // Neither setting stored yet: sorted by full path.
  ListsKit fresh;
  const QString list = fresh.writeList({fresh.dir.add("one.jpg")});
  fresh.lists.openStaticFilelist(list, true);
  EXPECT_EQ(fresh.window.calls.last(), QStringLiteral("openFixedList %1 2 1").arg(list));
}

// The tick is stored before the answer counts, so declining with the box ticked silences the box
// as well. The first opening stops ahead of clearUndoHistory, the first step of a start; the
// second asks nothing and goes through, although the callback would still decline.
TEST(FixedLists, InformationBoxChoiceIsStoredEvenWhenDeclined) {
  ListsKit kit;
  kit.window.styleSheet = "QDialog{}";
  const QString list = kit.writeList({kit.dir.add("one.jpg")});
  kit.noticeAccepted = false;
  kit.noticeTicked = true;
  kit.lists.openStaticFilelist(list, true);
  EXPECT_EQ(kit.notices, 1);
  EXPECT_EQ(kit.noticeSheet, "QDialog{}");
  EXPECT_TRUE(kit.window.lastUsed.value("DisableFixedFileListWarning").toBool());
  EXPECT_EQ(kit.window.countOf("openFixedList"), 0);
  EXPECT_EQ(kit.window.countOf("clearUndoHistory"), 0);

  kit.lists.openStaticFilelist(list, true);
  EXPECT_EQ(kit.notices, 1);
  EXPECT_EQ(kit.window.countOf("openFixedList"), 1);
}

TEST(FixedLists, UnreadableOrUselessListChangesNothing) {
  ListsKit kit;
  // The folder "none" is not created, so the file cannot be opened for reading.
  const QString missing = kit.dir.path("none/LIST.txt");
  EXPECT_TRUE(kit.lists.readFilenamesFromFile(missing).isEmpty());
  ASSERT_EQ(kit.prompt.boxes.size(), 1);
  EXPECT_EQ(kit.prompt.boxes[0].icon, KMO_MessageBox::Critical);
  EXPECT_EQ(kit.prompt.boxes[0].title, "Cannot read file");
  EXPECT_EQ(kit.prompt.boxes[0].text, "Cannot read data from file " + QDir::toNativeSeparators(missing));

  // A list naming no existing image is dropped before the information box and before the first
  // window step, so the user is not asked about an opening that cannot happen.
  kit.lists.openStaticFilelist(kit.writeList({"gone.jpg", "notes.txt"}), true);
  EXPECT_TRUE(kit.window.calls.isEmpty());
  EXPECT_EQ(kit.notices, 0);
}

// The dialog's start folder is the current folder, else the opened one, else the working folder;
// the test fills them in from the last choice to the first, so each new value has to win over
// those already set.
TEST(FixedLists, OpenDialogStartsInTheCurrentFolderAndTakesOnlyReadableFiles) {
  ListsKit kit;
  // With no folder shown or opened yet it starts in the working folder.
  kit.lists.openFileList();
  EXPECT_EQ(kit.prompt.calls.last(),
            "getOpenFileName Open File list|" + QDir::currentPath() + "|" + kit.window.ext.textfilefilter());
  kit.window.opened = "/opened";
  kit.lists.openFileList();
  EXPECT_EQ(kit.prompt.calls.last(),
            "getOpenFileName Open File list|/opened|" + kit.window.ext.textfilefilter());
  kit.window.current = "/current";
  // A folder is chosen in place of a file: it exists but cannot be read as a list, and nothing may
  // be opened for it.
  kit.prompt.chosenFile = kit.dir.path("folder.d");
  QDir().mkpath(kit.prompt.chosenFile);
  kit.lists.openFileList();
  EXPECT_TRUE(kit.prompt.calls.last().startsWith("getOpenFileName Open File list|/current|"));
  EXPECT_EQ(kit.window.countOf("openFixedList"), 0);

  kit.prompt.chosenFile = kit.writeList({kit.dir.add("one.jpg")});
  kit.lists.openFileList();
  EXPECT_EQ(kit.window.countOf("openFixedList"), 1);
}

TEST(FixedLists, LeavingRuleFollowsTheDropBehaviourSetting) {
  struct Case {
    bool subfolderLike;
    int behaviour;
    bool answerOk;
    bool asked, allowed;
    const char* log;
  };
  // From 2 upwards the mode is left without a question, 1 asks, and 0 or below refuses. The
  // refused rows set answerOk to true to show that the prompt's answer plays no part there.
  const Case cases[] = {
      {true, 5, false, false, true, "Indirect transition to normal mode always enabled"},
      {true, 2, false, false, true, "Indirect transition to normal mode always enabled"},
      {true, -3, true, false, false, "Indirect transition to normal mode prohibited by settings"},
      {false, 0, true, false, false, "Indirect transition to normal mode prohibited by settings"},
      {true, 1, true, true, true, "Indirect transition to normal mode confirmed by user"},
      {false, 1, false, true, false, "Indirect transition to normal mode denied by user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2 %3").arg(c.subfolderLike).arg(c.behaviour).arg(c.answerOk)));
    ListsKit kit;
    // The third argument of the call selects the setting that is read, so only that one is stored;
    // looking at the other would miss the row's value.
    kit.settings.values.insert(c.subfolderLike ? "SubFolderDropBehaviour" : "HotFolderDropBehaviour", c.behaviour);
    kit.prompt.answerOk = c.answerOk;
    LogCapture log;
    EXPECT_EQ(kit.lists.allowSwitchToNormalModeByFile("/x/a.jpg", true, c.subfolderLike), c.allowed);
    EXPECT_EQ(kit.prompt.boxes.size(), c.asked ? 1 : 0);
    EXPECT_TRUE(log.contains(QString::fromLatin1(c.log) + " \"/x/a.jpg\""));
  }
}

// Neither drop setting is stored, and both calls still ask, so asking is the default. The second
// argument chooses "file" or "folder" in the text, and the third chooses the mode that is named.
TEST(FixedLists, LeavingQuestionNamesTheModeAndTheKindOfTarget) {
  ListsKit kit;
  kit.lists.allowSwitchToNormalModeByFile("/x/a.jpg", true, true);
  kit.lists.allowSwitchToNormalModeByFile("/hot/in", false, false);
  ASSERT_EQ(kit.prompt.boxes.size(), 2);
  const KMO_MessageBox& list = kit.prompt.boxes[0];
  EXPECT_EQ(list.title, "Subfolder browse mode cancellation");
  EXPECT_TRUE(list.text.startsWith("You're switching from subfolder browse mode to normal browse mode with "
                                   "file<br/><b>/x/a.jpg</b><br/>"));
  EXPECT_TRUE(list.text.contains("<i>Preferences - Special browse modes - Subfolder browse mode - File/Folder"));
  EXPECT_TRUE(list.withCancel);
  const KMO_MessageBox& hot = kit.prompt.boxes[1];
  EXPECT_EQ(hot.title, "Hotfolder mode cancellation");
  EXPECT_TRUE(hot.text.startsWith("You're switching from hotfolder mode to normal browse mode with folder<br/>"));
}

}  // namespace
