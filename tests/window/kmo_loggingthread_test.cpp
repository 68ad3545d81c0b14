/*
 * Drives the log writer through its message queue and checks what ends up in its memory buffer and
 * in files on disk. The fixture starts one writer for each test; a test posts lines and commands,
 * which take effect in the order they were posted, so a line reaches only the file that is open at
 * its turn. Most checks come after a stop message and a wait for the thread, when the buffer and
 * the files no longer change. Two tests start a second writer on the same queue, which is possible
 * only once the first has ended.
 */
#include "window/kmo_loggingthread.h"

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/decode/file_bytes.h"

namespace {

// A writer thread on a queue of its own.
class LoggingThreadTest : public ::testing::Test {
 protected:
  // What the flag means depends on the kind: for OpenFile it asks for the buffered lines to be
  // written too, for CloseFile and Stop it deletes the file, and for SyncWrite it switches writing
  // through on or off.
  void post(qint32 kind, bool flag = false, const QString& text = QString()) {
    log_message_t m;
    m.kind = kind;
    m.flag = flag;
    m.text = text;
    queue_.push(m);
  }
  void line(const QString& text) { post(log_message_t::Line, false, text); }
  // Stops the writer and waits until it has handled everything before.
  void finish(bool deleteFile = false) {
    post(log_message_t::Stop, deleteFile);
    thread_.wait();
  }
  QString path(const char* name) const { return dir_.path() + QLatin1Char('/') + QLatin1String(name); }
  // A file that can't be opened gives an empty list, so a test may poll before the file exists.
  // Text that ends in a newline gives one more, empty entry at the end, which the size checks
  // count.
  static QStringList lines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  }
  void SetUp() override { thread_.start(); }
  // The tests of synchronous writing end with the writer still running. It has to be stopped here,
  // because destroying a running QThread aborts the process.
  void TearDown() override {
    if (thread_.isRunning()) finish();
  }

  // The order of these members matters: the thread is given the queue's address, so it is declared
  // last and destroyed first, while the queue and the folder still exist.
  QTemporaryDir dir_;
  log_queue_t queue_;
  KMO_LoggingThread thread_{nullptr, &queue_};
};

}  // namespace

TEST_F(LoggingThreadTest, BufferStartsWithTheUnstampedStartLine) {
  finish();
  EXPECT_EQ(thread_.getLog(QStringLiteral("|")), QStringLiteral("Async logger started"));
}

TEST_F(LoggingThreadTest, BufferKeepsTheNewestLinesInBlocksOfAHundred) {
  for (int i = 1; i <= 2000; ++i) line(QStringLiteral("line %1").arg(i));  // 2001 with the start line
  finish();
  EXPECT_EQ(thread_.bufferedLineCount(), 2001);

  KMO_LoggingThread more(nullptr, &queue_);
  for (int i = 1; i <= 2001; ++i) line(QStringLiteral("line %1").arg(i));
  post(log_message_t::Stop);
  more.start();
  more.wait();
  EXPECT_EQ(more.bufferedLineCount(), 1902);
  const QStringList kept = more.getLog(QStringLiteral("\n")).split(QLatin1Char('\n'));
  EXPECT_EQ(kept.first(), QStringLiteral("line 100"));
  EXPECT_EQ(kept.last(), QStringLiteral("line 2001"));
}

TEST_F(LoggingThreadTest, EmptyLinesAndUnknownKindsAreIgnored) {
  line(QString());
  post(42, true, QStringLiteral("whatever"));
  line(QStringLiteral("kept"));
  finish();
  EXPECT_EQ(thread_.getLog(QStringLiteral("|")), QStringLiteral("Async logger started|kept"));
}

TEST_F(LoggingThreadTest, OpeningWritesTheHeaderAndOptionallyTheBufferedLines) {
  line(QStringLiteral("before open"));
  post(log_message_t::OpenFile, true, path("a/b/log.txt"));
  line(QStringLiteral("after open"));
  finish();
  const QStringList l = lines(path("a/b/log.txt"));
  // Six entries: the empty one from the newline before the header, the header, the start line, the
  // two posted lines, and the empty one after the last newline.
  ASSERT_EQ(l.size(), 6);
  EXPECT_EQ(l[0], QString());
  EXPECT_TRUE(l[1].startsWith(QLatin1Char('[')));
  EXPECT_TRUE(l[1].endsWith(QStringLiteral("] === STARTED NEW SESSION ===")));
  EXPECT_EQ(l[2], QStringLiteral("Async logger started"));
  EXPECT_EQ(l[3], QStringLiteral("before open"));
  EXPECT_EQ(l[4], QStringLiteral("after open"));
}

TEST_F(LoggingThreadTest, WithoutTheFlagOnlyLaterLinesReachTheFile) {
  line(QStringLiteral("before open"));
  post(log_message_t::OpenFile, false, path("log.txt"));
  line(QStringLiteral("after open"));
  finish();
  const QStringList l = lines(path("log.txt"));
  // Without the flag the start line and "before open" are left out, so "after open" follows the
  // header directly and four entries remain.
  ASSERT_EQ(l.size(), 4);
  EXPECT_EQ(l[2], QStringLiteral("after open"));
}

TEST_F(LoggingThreadTest, EmptyPathIsIgnored) {
  post(log_message_t::OpenFile, true, QString());
  line(QStringLiteral("x"));
  finish();
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(LoggingThreadTest, SecondOpenKeepsTheFirstFile) {
  post(log_message_t::OpenFile, false, path("first.txt"));
  line(QStringLiteral("one"));
  // No close comes in between: the second open itself has to redirect the lines that follow, while
  // the first file stays on disk with what it had.
  post(log_message_t::OpenFile, false, path("second.txt"));
  line(QStringLiteral("two"));
  finish();
  ASSERT_TRUE(QFile::exists(path("first.txt")));
  EXPECT_TRUE(lines(path("first.txt")).contains(QStringLiteral("one")));
  EXPECT_FALSE(lines(path("first.txt")).contains(QStringLiteral("two")));
  EXPECT_TRUE(lines(path("second.txt")).contains(QStringLiteral("two")));
}

TEST_F(LoggingThreadTest, ReopeningAppendsANewSession) {
  post(log_message_t::OpenFile, false, path("log.txt"));
  line(QStringLiteral("run one"));
  post(log_message_t::CloseFile, false);
  post(log_message_t::OpenFile, false, path("log.txt"));
  line(QStringLiteral("run two"));
  finish();
  const QStringList l = lines(path("log.txt"));
  EXPECT_EQ(l.filter(QStringLiteral("=== STARTED NEW SESSION ===")).size(), 2);
  EXPECT_TRUE(l.contains(QStringLiteral("run one")));
  EXPECT_TRUE(l.contains(QStringLiteral("run two")));
}

TEST_F(LoggingThreadTest, CloseAndStopDeleteTheFileOnlyWhenAsked) {
  post(log_message_t::OpenFile, false, path("closed-kept.txt"));
  post(log_message_t::CloseFile, false);
  post(log_message_t::OpenFile, false, path("closed-deleted.txt"));
  post(log_message_t::CloseFile, true);
  post(log_message_t::OpenFile, false, path("stopped-deleted.txt"));
  finish(true);
  EXPECT_TRUE(QFile::exists(path("closed-kept.txt")));
  EXPECT_FALSE(QFile::exists(path("closed-deleted.txt")));
  EXPECT_FALSE(QFile::exists(path("stopped-deleted.txt")));

  // The writer that was told to delete its file is gone, so the opposite case needs a new one. Its
  // three messages are queued before it starts and are handled in order.
  KMO_LoggingThread other(nullptr, &queue_);
  post(log_message_t::OpenFile, false, path("stopped-kept.txt"));
  line(QStringLiteral("last"));
  post(log_message_t::Stop, false);
  other.start();
  other.wait();
  EXPECT_TRUE(lines(path("stopped-kept.txt")).contains(QStringLiteral("last")));
}

TEST_F(LoggingThreadTest, SynchronousWritingReachesTheDiskBeforeTheStop) {
  post(log_message_t::SyncWrite, true);
  post(log_message_t::OpenFile, false, path("sync.txt"));
  line(QStringLiteral("flushed"));
  // No stop has been posted, so the line must reach the disk by the synchronous mode and not by
  // the closing of the file. The wait ends as soon as the line is seen and gives up after 6000
  // rounds of 10 ms, about a minute.
  for (int i = 0; i < 6000 && !lines(path("sync.txt")).contains(QStringLiteral("flushed")); ++i) QThread::msleep(10);
  EXPECT_TRUE(lines(path("sync.txt")).contains(QStringLiteral("flushed")));
}

// Closing a file keeps the writing mode: the next file opened is written
// through at once as well.
TEST_F(LoggingThreadTest, SynchronousWritingOutlastsAClosedFile) {
  post(log_message_t::SyncWrite, true);
  post(log_message_t::OpenFile, false, path("first.txt"));
  post(log_message_t::CloseFile, false);
  post(log_message_t::OpenFile, false, path("second.txt"));
  line(QStringLiteral("flushed"));
  for (int i = 0; i < 6000 && !lines(path("second.txt")).contains(QStringLiteral("flushed")); ++i) QThread::msleep(10);
  EXPECT_TRUE(lines(path("second.txt")).contains(QStringLiteral("flushed")));
  EXPECT_TRUE(QFile::exists(path("first.txt")));
}

// Only a clear empties the buffer: switching synchronous writing either way
// keeps every line logged before it.
TEST_F(LoggingThreadTest, SwitchingSynchronousWritingKeepsTheBufferedLines) {
  line(QStringLiteral("a"));
  post(log_message_t::SyncWrite, true);
  line(QStringLiteral("b"));
  post(log_message_t::SyncWrite, false);
  line(QStringLiteral("c"));
  finish();
  EXPECT_EQ(thread_.getLog(QStringLiteral("|")), QStringLiteral("Async logger started|a|b|c"));
}

// The start line is buffered like the others, so the clear removes it along with "a" and only "b"
// is left.
TEST_F(LoggingThreadTest, ClearingEmptiesTheBuffer) {
  line(QStringLiteral("a"));
  post(log_message_t::ClearBuffer);
  line(QStringLiteral("b"));
  finish();
  EXPECT_EQ(thread_.getLog(QStringLiteral("<br/>")), QStringLiteral("b"));
}

// The log names the user's folders and files: the file and a folder made
// for it are the user's alone, also where an earlier run left the file
// open to others.
TEST_F(LoggingThreadTest, TheLogAndItsFolderAreTheUsersAlone) {
  // With this mask, files and folders made with the usual modes would come out as 0644 and 0755,
  // so 0600 and 0700 must be set on purpose. The mask belongs to the whole process, writer thread
  // included, and is therefore put back only after the writer has finished.
  const mode_t mask = ::umask(022);
  const QString fresh = path("data/Kelmora/KMO_DebugLog.txt");
  const QString older = path("older.txt");
  {
    QFile f(older);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("an earlier run\n");
  }
  ASSERT_EQ(::chmod(QFile::encodeName(older).constData(), 0644), 0);
  post(log_message_t::OpenFile, false, fresh);
  line(QStringLiteral("first"));
  post(log_message_t::CloseFile, false);
  post(log_message_t::OpenFile, false, older);
  finish();
  ::umask(mask);
  using kmo::test::modeOf;
  EXPECT_EQ(modeOf(fresh), mode_t(0600));
  EXPECT_EQ(modeOf(path("data/Kelmora")), mode_t(0700));
  EXPECT_EQ(modeOf(path("data")), mode_t(0700));
  EXPECT_EQ(modeOf(older), mode_t(0600));
  EXPECT_TRUE(lines(fresh).contains(QStringLiteral("first")));
  EXPECT_EQ(lines(older).first(), QStringLiteral("an earlier run"));
}
