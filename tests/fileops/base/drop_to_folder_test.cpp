// Files dropped onto a folder: every request the drop makes of its host, in
// order and with its arguments, over the drop modes, the answers to the
// question and the lists the files are found in.
#include "fileops/base/drop_to_folder.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>

#include "fileops/base/copy_move_rules.h"
#include "vocab/pref_key_t.h"

namespace {

// Stands in for the host of a drop and writes its requests as text lines into one list, which the
// tests compare as a whole, so that a missing, extra or misplaced request fails. The public fields
// set beforehand what the host answers: preferences, whether the folder is writable, the button
// chosen and the files listed. runFilesDropped() then drives the host from a list of URLs, and the
// wording of the question is also checked directly through dropQuestion(). Reading a preference
// and looking up listed files leave no line, so the tests do not depend on how often they happen.
class RecordingDropHost : public KMO_DropHost {
 public:
  // A key that was not set reads as 0.
  QHash<QString, int> prefs;
  bool writable = true;
  kmo_drop_choice answer = kmo_drop_choice::Cancel;
  QStringList listed;  // the paths the thumbnail list holds
  QStringList calls;

  int pref(const pref_key_t& key) override { return prefs.value(key); }
  void log(const QString& line) override { calls << "log " + line; }
  bool writableFolder(const QString& folder) override {
    calls << "writable? " + folder;
    return writable;
  }
  void box(const QString& title, const QString& text) override { calls << "box " + title + " | " + text; }
  kmo_drop_choice ask(const kmo_drop_question_t& q) override {
    calls << QStringLiteral("ask %1 | %2 | %3 %4 | %5").arg(q.title, q.text, q.copyButton, q.moveButton).arg(q.labelWidthChars);
    return answer;
  }
  void rememberFolder(const QString& folder, int position) override {
    calls << QStringLiteral("remember %1 %2").arg(folder).arg(position);
  }
  void updateRecentCopyToFolders(const QString& folder) override { calls << "recentCopy " + folder; }
  void updateRecentMoveToFolders(const QString& folder) override { calls << "recentMove " + folder; }
  // Keeps the order of the dropped paths and leaves out those not in listed, so the result may be
  // empty.
  kmo_filelist_t listedFiles(const QStringList& paths) override {
    kmo_filelist_t files;
    for (const QString& p : paths)
      if (listed.contains(p)) files.add(p);
    return files;
  }
  // Both forms of a request are recorded: several files arrive in the list with an empty
  // singleFile, one file arrives as singleFile with an empty list.
  void copyOrMove(const kmo_filelist_t& files, const QString& destination, const QString& singleFile,
                  unsigned mode) override {
    calls << QStringLiteral("copyOrMove [%1] %2 '%3' %4").arg(files.pathList.join(','), destination, singleFile).arg(mode);
  }
};

QList<QUrl> urlsOf(const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  return urls;
}

TEST(FilesDropped, EveryModeAndAnswerMakesItsRequests) {
  // The ampersand shows where text is escaped: the question and the box must show &amp;, while the
  // requests carry the plain path.
  const QString folder = QStringLiteral("/dest/F&G");
  // 45 is the least width of the label; this folder has only 9 characters. The & in the button
  // texts marks the shortcut key.
  const QString askOne =
      "ask Select file drop processing action | You are going to drop <b>a.cr2</b><br/>to folder <b>/dest/F&amp;G</b>"
      "<p>Please select drop action using the buttons below | &Copy file &Move file | 45";
  // One file is named and the rest are counted, so two dropped files give "1 other files".
  const QString askTwo =
      "ask Select files drop processing action | You are going to drop <b>a.cr2 and 1 other files</b><br/>to folder "
      "<b>/dest/F&amp;G</b><p>Please select drop action using the buttons below | &Copy files &Move files | 45";
  // Only the move made without asking goes out without kmo_cm_no_confirm; after the question the
  // user has already agreed.
  const unsigned copy = kmo_cm_no_confirm, moveAsked = kmo_cm_move | kmo_cm_no_confirm, move = kmo_cm_move;
  const struct {
    const char* name;
    QStringList dropped;
    bool writable;
    // Mode 0 copies, 1 asks, 2 moves and 3 does nothing. remember governs the recent lists alone:
    // rememberFolder is requested with position 1 even when it is 0.
    int mode, remember;
    // Counts in mode 1 only; the cases that copy or move unasked hold Cancel to show that it is
    // not looked at.
    kmo_drop_choice answer;
    QStringList calls;  // after "writable? <folder>"
  } cases[] = {
      {"copy one without asking", {"/s/a.cr2"}, true, 0, 1, kmo_drop_choice::Cancel,
       {"remember /dest/F&G 1", "recentCopy /dest/F&G", QStringLiteral("copyOrMove [] /dest/F&G '/s/a.cr2' %1").arg(copy)}},
      {"move one without asking, no recent lists", {"/s/a.cr2"}, true, 2, 0, kmo_drop_choice::Cancel,
       {"remember /dest/F&G 1", QStringLiteral("copyOrMove [] /dest/F&G '/s/a.cr2' %1").arg(move)}},
      {"move listed files without asking", {"/s/a.cr2", "/s/x.cr2", "/s/b.nef"}, true, 2, 1, kmo_drop_choice::Cancel,
       {"remember /dest/F&G 1", "recentMove /dest/F&G",
        QStringLiteral("copyOrMove [/s/a.cr2,/s/b.nef] /dest/F&G '' %1").arg(move)}},
      {"asked and cancelled", {"/s/a.cr2"}, true, 1, 1, kmo_drop_choice::Cancel, {askOne}},
      {"asked, move chosen", {"/s/a.cr2"}, true, 1, 1, kmo_drop_choice::Move,
       {askOne, "remember /dest/F&G 1", "recentMove /dest/F&G",
        QStringLiteral("copyOrMove [] /dest/F&G '/s/a.cr2' %1").arg(moveAsked)}},
      {"asked for two, copy chosen", {"/s/a.cr2", "/s/b.nef"}, true, 1, 1, kmo_drop_choice::Copy,
       {askTwo, "remember /dest/F&G 1", "recentCopy /dest/F&G",
        QStringLiteral("copyOrMove [/s/a.cr2,/s/b.nef] /dest/F&G '' %1").arg(copy)}},
      {"none of several listed", {"/s/x.cr2", "/s/y.cr2"}, true, 0, 1, kmo_drop_choice::Copy,
       {"log filesDroppedToFolder: none of the 2 dropped files is listed"}},
      {"drops switched off", {"/s/a.cr2"}, true, 3, 1, kmo_drop_choice::Copy, {}},
      {"not a writable folder", {"/s/a.cr2", "/s/b.nef"}, false, 0, 1, kmo_drop_choice::Copy,
       {"box Incorrect drop destination | You've chosen folder <b>/dest/F&amp;G</b> as files drop destination<p>This "
        "folder does not exist, or it is not a folder, please choose another one"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDropHost host;
    host.writable = c.writable;
    host.prefs["DropToFoldersMode"] = c.mode;
    host.prefs["RememberDropTargets"] = c.remember;
    host.answer = c.answer;
    // x.cr2 and y.cr2 are not in the list. A drop of a, x and b therefore moves a and b, and a
    // drop of x and y ends in a log line before any folder is remembered.
    host.listed = QStringList{"/s/a.cr2", "/s/b.nef"};
    runFilesDropped(host, folder, urlsOf(c.dropped));
    // The folder is checked first in each case, even where drops are switched off.
    EXPECT_EQ(host.calls, QStringList{"writable? " + folder} + c.calls) << qPrintable(host.calls.join("\n"));
  }

  // With no URLs the run ends before that first check, so the list stays empty.
  RecordingDropHost nothing;
  runFilesDropped(nothing, folder, {});
  EXPECT_TRUE(nothing.calls.isEmpty());
}

TEST(FilesDropped, TheQuestionIsAsWideAsALongFolder) {
  const QString folder = "/" + QString(60, QLatin1Char('f'));
  // The slash and 60 letters make 61 characters, more than the least width of 45, so the folder's
  // length is used.
  EXPECT_EQ(dropQuestion("/s/a.cr2", 1, folder).labelWidthChars, 61);
  // The path is cut to its file name, which is escaped as HTML, and three files leave two others
  // to count.
  EXPECT_TRUE(dropQuestion("/s/<a>.cr2", 3, "/d").text.startsWith("You are going to drop <b>&lt;a&gt;.cr2 and 2 other files</b>"));
}

}  // namespace
