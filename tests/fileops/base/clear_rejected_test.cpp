// Clearing the reject folder over a scripted host: what is deleted, what
// stays, and the boxes and progress of the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "fileops/base/clear_rejected.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace base_clear_rejected_test {

namespace {

class ScriptedClearHost : public KMO_ClearRejectedHost {
 public:
  QString folder;
  QString name = QStringLiteral("_Rejected");
  kmo_clear_answer_t answer{true, false, false};
  std::function<void()> whileAsking;
  int cancelAt = -1;
  qint64 clockStep = 1;

  QStringList boxes;
  QStringList progress;
  int confirmedTotal = -1;
  bool disabled = false;
  int lastValue = -1;
  QList<bool> monitor;
  QList<bool> eventPasses;

  bool globalTrash = false;
  QStringList questions;    // "folder|question|total" of every confirmation asked
  QStringList boxDetails;   // "warning|text" of every box
  QList<int> progressTotals;
  int closes = 0;
  int pref(const pref_key_t& key) override {
    if (key == pref_key::UseGlobalTrashFolder) return globalTrash ? 1 : 0;
    return key == pref_key::ShowDetailedRejected ? 1 : 0;
  }
  QStringList logLines;
  void log(const QString& line) override { logLines << line; }
  qint64 nowMs() override { return clock_ += clockStep; }
  void processEvents(bool all) override { eventPasses << all; }
  QString workingFolder() override { return folder; }
  QString trashFolderName() override { return name; }
  QMap<QString, int> census(const QStringList& names) override { return {{"Other file", int(names.size())}}; }
  kmo_clear_answer_t confirm(const QString& folder, const QString& question, const QMap<QString, int>&,
                             int total) override {
    confirmedTotal = total;
    questions << QStringLiteral("%1|%2|%3").arg(folder, question).arg(total);
    if (whileAsking) whileAsking();
    return answer;
  }
  void box(bool warning, const QString& title, const QString& text) override {
    boxes << title;
    boxDetails << QStringLiteral("%1|%2").arg(warning).arg(text);
  }
  void progressOpen(const QString& label, int total) override {
    progress << label;
    progressTotals << total;
  }
  void progressValue(int value) override { lastValue = value; }
  bool progressCancelled() override { return cancelAt >= 0 && lastValue >= cancelAt; }
  void progressClose() override { ++closes; }
  void folderMonitorPaused(bool paused) override { monitor << paused; }
  void disableAction() override { disabled = true; }

 private:
  qint64 clock_ = 0;
};

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// A shown folder whose rejected subfolder holds A.NEF and B.NEF, and a host
// that clears it.
struct TwoRejected {
  QTemporaryDir dir;
  const QString rejected = dir.filePath(QStringLiteral("_Rejected"));
  ScriptedClearHost host;
  TwoRejected() {
    EXPECT_TRUE(QDir().mkpath(rejected));
    write(rejected + QStringLiteral("/A.NEF"), "rejected A");
    write(rejected + QStringLiteral("/B.NEF"), "rejected B");
    host.folder = dir.path();
  }
};

TEST(ClearRejected, AFileReplacedAfterListingIsKept) {
  TwoRejected shown;
  const QString& rejected = shown.rejected;
  ScriptedClearHost& host = shown.host;
  // While the box is open, B.NEF is replaced by another file of that name.
  host.whileAsking = [&] {
    QFile::remove(rejected + QStringLiteral("/B.NEF"));
    write(rejected + QStringLiteral("/B.NEF"), "a new B, never listed");
  };
  runClearRejected(host);
  EXPECT_EQ(host.confirmedTotal, 2);
  EXPECT_EQ(entries(rejected), QStringList({"B.NEF"}));
  EXPECT_TRUE(host.boxes.isEmpty());
  EXPECT_TRUE(host.disabled);
  EXPECT_EQ(host.monitor, QList<bool>({true, false}));
  // The log names the kept file only.
  const QStringList kept = host.logLines.filter(QStringLiteral("changed since it was listed"));
  ASSERT_EQ(kept.size(), 1);
  EXPECT_TRUE(kept[0].contains(QStringLiteral("B.NEF")));
}

// A file put in a listed file's place is kept even when it has the same
// size and modification time: it is another file (another inode). The one
// left as it was is deleted.
TEST(ClearRejected, AnotherFileOfTheSameSizeAndTimeInAListedPlaceIsKept) {
  TwoRejected shown;
  const QString& rejected = shown.rejected;
  ScriptedClearHost& host = shown.host;
  host.whileAsking = [&] {
    const QByteArray b = QFile::encodeName(rejected + QStringLiteral("/B.NEF"));
    struct stat before {};
    ASSERT_EQ(::stat(b.constData(), &before), 0);
    // The new file is made before the old one goes, so it cannot take its inode.
    write(rejected + QStringLiteral("/B.new"), "rejected B");
    const QByteArray fresh = QFile::encodeName(rejected + QStringLiteral("/B.new"));
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, fresh.constData(), times, 0), 0);
    ASSERT_EQ(::rename(fresh.constData(), b.constData()), 0);
  };
  runClearRejected(host);
  EXPECT_EQ(host.confirmedTotal, 2);
  EXPECT_EQ(entries(rejected), QStringList({"B.NEF"}));
}

// A name that is not valid text (Latin-1 bytes from another system) is
// counted, and deleted with the others, whatever the process's codec.
TEST(ClearRejected, ANameThatIsNotValidTextIsDeletedLikeTheOthers) {
  QTemporaryDir dir;
  const QString rejected = dir.filePath(QStringLiteral("_Rejected"));
  ASSERT_TRUE(QDir().mkpath(rejected));
  write(rejected + QStringLiteral("/A.NEF"), "rejected A");
  const QByteArray latin1 = QFile::encodeName(rejected) + "/caf\xe9.NEF";
  const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ScriptedClearHost host;
  host.folder = dir.path();
  runClearRejected(host);
  EXPECT_EQ(host.confirmedTotal, 2);
  EXPECT_TRUE(host.boxes.isEmpty());
  struct stat st;
  EXPECT_NE(::lstat(latin1.constData(), &st), 0);
  EXPECT_TRUE(entries(rejected).isEmpty());
}

TEST(ClearRejected, DeclinedOrImpossibleRunsDeleteNothing) {
  struct Case {
    const char* what;
    const char* name;
    bool makeFolder;
    bool accept;
    const char* box;
    bool disabled;
    bool folderShown = true;
  } cases[] = {
      {"not confirmed", "_Rejected", true, false, "", false},
      {"no reject folder", "_Rejected", false, true, "_Rejected folder not exists", true},
      {"a name that is a path", "sub/_Rejected", true, true, "Unable to clear _Rejected", false},
      {"no name", "", true, true, "", false},
      // No folder is shown: nothing to clear, and the command is switched off.
      {"no working folder", "_Rejected", true, true, "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString name = QString::fromLatin1(c.name);
    const QString rejected = dir.filePath(name.isEmpty() ? QStringLiteral("_Rejected") : name);
    if (c.makeFolder) {
      ASSERT_TRUE(QDir().mkpath(rejected));
      write(rejected + QStringLiteral("/A.NEF"), "A");
    }
    ScriptedClearHost host;
    host.folder = c.folderShown ? dir.path() : QString();
    host.name = name;
    host.answer.accepted = c.accept;
    runClearRejected(host);
    EXPECT_EQ(host.boxes.value(0), QString::fromLatin1(c.box));
    EXPECT_EQ(host.disabled, c.disabled);
    if (c.makeFolder) {
      EXPECT_EQ(entries(rejected), QStringList({"A.NEF"}));
    }
  }
}

// What the user is asked and told: the folder and question of the
// confirmation, and the text of each box with whether it is a warning.
TEST(ClearRejected, QuestionsAndBoxesNameTheFolder) {
  QTemporaryDir dir;
  const QString rejected = dir.filePath(QStringLiteral("_Rejected"));
  ASSERT_TRUE(QDir().mkpath(rejected));
  write(rejected + QStringLiteral("/A.NEF"), "A");
  write(rejected + QStringLiteral("/B.NEF"), "B");
  {
    SCOPED_TRACE("declined");
    ScriptedClearHost host;
    host.folder = dir.path();
    host.answer.accepted = false;
    runClearRejected(host);
    EXPECT_EQ(host.questions, QStringList{QDir::toNativeSeparators(rejected) + "|Clear _Rejected folder|2"});
    EXPECT_TRUE(host.boxDetails.isEmpty());
  }
  {
    SCOPED_TRACE("global reject folder");
    ScriptedClearHost host;
    host.folder = dir.path();
    host.globalTrash = true;
    runClearRejected(host);
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_EQ(host.boxes, QStringList{"Unable to clear _Rejected"});
    EXPECT_EQ(host.boxDetails, QStringList{"0|Clearing of global _Rejected folder is not supported<p>Use any file "
                                           "manager to clear _Rejected folder"});
    EXPECT_FALSE(host.disabled);
    EXPECT_EQ(entries(rejected).size(), 2);
  }
  {
    SCOPED_TRACE("missing folder");
    ScriptedClearHost host;
    host.folder = dir.path();
    host.name = QStringLiteral("_Gone");
    runClearRejected(host);
    EXPECT_EQ(host.boxDetails, QStringList{"0|" + dir.filePath("_Gone") + " folder not exists or not folder"});
  }
  {
    SCOPED_TRACE("a name that is a path");
    ScriptedClearHost host;
    host.folder = dir.path();
    host.name = QStringLiteral("../_Rejected");
    runClearRejected(host);
    EXPECT_EQ(host.boxDetails,
              QStringList{"0|" + QDir::toNativeSeparators(QDir::cleanPath(dir.path() + "/../_Rejected")) +
                          " folder is a link or lies outside the current folder, it can not be cleared"});
    EXPECT_EQ(entries(rejected).size(), 2);
  }
}

TEST(ClearRejected, ProgressAppearsOnlyEarlyInLongRunsAndCanStopThem) {
  QTemporaryDir dir;
  const QString rejected = dir.filePath(QStringLiteral("_Rejected"));
  ASSERT_TRUE(QDir().mkpath(rejected));
  for (int i = 0; i < 20; ++i)
    write(rejected + QStringLiteral("/IMG_%1.NEF").arg(i, 2, 10, QLatin1Char('0')), "x");
  ScriptedClearHost host;
  host.folder = dir.path();
  host.clockStep = 60;  // 150 ms pass after the third reading
  host.cancelAt = 10;
  runClearRejected(host);
  ASSERT_EQ(host.progress.size(), 1);
  EXPECT_EQ(host.progress.first(), QStringLiteral("Deleting 20 files from %1").arg(rejected));
  EXPECT_EQ(host.progressTotals, QList<int>{20});
  EXPECT_EQ(entries(rejected).size(), 10);  // IMG_10 to IMG_19 were not reached
  EXPECT_EQ(entries(rejected).first(), QStringLiteral("IMG_10.NEF"));
  // A stopped run still closes its dialog and gives the folder back to the
  // folder monitor.
  EXPECT_EQ(host.closes, 1);
  EXPECT_EQ(host.monitor, (QList<bool>{true, false}));

  // Five files never get a progress dialog, however slow.
  ScriptedClearHost few;
  few.folder = dir.path();
  few.clockStep = 1000;
  for (int i = 10; i < 15; ++i) QFile::remove(rejected + QStringLiteral("/IMG_%1.NEF").arg(i));
  runClearRejected(few);
  EXPECT_TRUE(few.progress.isEmpty());
  EXPECT_TRUE(entries(rejected).isEmpty());

  // Six slow ones do.
  for (int i = 0; i < 6; ++i) write(rejected + QStringLiteral("/IMG_%1.NEF").arg(i), "x");
  ScriptedClearHost six;
  six.folder = dir.path();
  six.clockStep = 1000;
  runClearRejected(six);
  EXPECT_EQ(six.progressTotals, QList<int>{6});
  EXPECT_TRUE(entries(rejected).isEmpty());
}

// The deleting lets the interface breathe every 100 ms, not at every file.
TEST(ClearRejected, EventsArePassedEveryHundredMilliseconds) {
  struct Case {
    qint64 step;
    int passes;
  } cases[] = {{1, 0}, {50, 2}, {99, 2}, {100, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    QTemporaryDir dir;
    const QString rejected = dir.filePath(QStringLiteral("_Rejected"));
    ASSERT_TRUE(QDir().mkpath(rejected));
    for (int i = 0; i < 5; ++i) write(rejected + QStringLiteral("/IMG_%1.NEF").arg(i), "x");
    ScriptedClearHost host;
    host.folder = dir.path();
    host.clockStep = c.step;
    runClearRejected(host);
    EXPECT_TRUE(entries(rejected).isEmpty());
    EXPECT_EQ(host.eventPasses.size(), c.passes);
    EXPECT_FALSE(host.eventPasses.contains(true));  // no progress dialog to keep up
  }
}

// A file that cannot be removed stops the clearing there: the box names it
// and the folder, the files after it stay, and the folder asked to go stays
// too, saying why; the folder goes back to the monitor all the same.
class FailingClearHost : public ScriptedClearHost {
 public:
  QString failing;
  QStringList tried;
  kmo_clear_removal removeListed(int dirFd, const QString& folder, const kmo_listed_file_t& file,
                                 bool readOnlyToo) override {
    tried << file.name;
    if (file.name == failing) return kmo_clear_removal::Failed;
    return ScriptedClearHost::removeListed(dirFd, folder, file, readOnlyToo);
  }
};

TEST(ClearRejected, AFailedRemovalStopsTheRunAndKeepsTheFolder) {
  QTemporaryDir dir;
  const QString rejected = dir.filePath(QStringLiteral("_Rejected"));
  ASSERT_TRUE(QDir().mkpath(rejected));
  for (const char* name : {"A.NEF", "B.NEF", "C.NEF"}) write(rejected + "/" + name, name);
  FailingClearHost host;
  host.folder = dir.path();
  host.failing = QStringLiteral("B.NEF");
  host.answer.removeFolder = true;
  runClearRejected(host);
  EXPECT_EQ(host.tried, (QStringList{"A.NEF", "B.NEF"}));
  EXPECT_EQ(entries(rejected), (QStringList{"B.NEF", "C.NEF"}));
  EXPECT_EQ(host.boxes, (QStringList{"File removing error", "_Rejected folder not empty"}));
  ASSERT_EQ(host.boxDetails.size(), 2);
  EXPECT_EQ(host.boxDetails.at(0), "1|Cannot remove file B.NEF from " + rejected);
  EXPECT_EQ(host.monitor, (QList<bool>{true, false}));
  EXPECT_EQ(host.closes, 1);
  EXPECT_TRUE(host.disabled);
}

}  // namespace
}  // namespace base_clear_rejected_test
