#include "window/kmo_logger.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "window/kmo_loggingthread.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_kmo_logger_test {

namespace {

const QDateTime march4(QDate(2026, 3, 4), QTime(9, 5, 3, 7));

// Runs a test against the process-wide queue with no writer draining it, and
// puts the level and the message handler back afterwards.
class GlobalLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KMO_Logger::joinThread();
    drain();
    savedMode_ = KMO_Logger::mode;
  }
  void TearDown() override {
    qInstallMessageHandler(nullptr);
    KMO_Logger::joinThread();
    drain();
    KMO_Logger::mode = savedMode_;
  }
  static std::vector<log_message_t> drain() {
    std::vector<log_message_t> out;
    log_message_t m;
    while (KMO_Logger::msgQueue.try_pop(m)) out.push_back(m);
    return out;
  }
  qint32 savedMode_ = 1;
};

QStringList fileLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

}  // namespace

TEST(KMO_Logger, FormatsLinesByLevelAndType) {
  struct Case {
    qint32 level;
    QtMsgType type;
    const char* expected;
  } cases[] = {
      {1, QtDebugMsg, "[04-03 09:05:03.007] x"},
      {1, QtInfoMsg, "[04-03 09:05:03.007] x"},
      {1, QtWarningMsg, "WARN: [04-03 09:05:03.007] x"},
      {1, QtCriticalMsg, "CRIT: [04-03 09:05:03.007] x"},
      {1, QtFatalMsg, "FATAL: [04-03 09:05:03.007] x"},
      {-3, QtDebugMsg, "[04-03 09:05:03.007] x"},
      {2, QtDebugMsg, ""},
      {2, QtInfoMsg, ""},
      {2, QtWarningMsg, "WARN: [04-03 09:05:03.007] x"},
      {7, QtDebugMsg, ""},
      {7, QtCriticalMsg, "CRIT: [04-03 09:05:03.007] x"},
      {0, QtWarningMsg, ""},
      {0, QtFatalMsg, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KMO_Logger::formatLine(c.type, QStringLiteral("x"), c.level, march4), QString::fromLatin1(c.expected))
        << "level " << c.level << " type " << c.type;
  EXPECT_EQ(KMO_Logger::formatLine(QtDebugMsg, QString(), 1, march4), QStringLiteral("[04-03 09:05:03.007] "));
}

TEST_F(GlobalLoggerTest, SettingTheLevelClearsTheBufferOnlyOnChange) {
  KMO_Logger::mode = 1;
  logger_set_mode(1);
  EXPECT_TRUE(drain().empty());
  logger_set_mode(2);
  const auto posted = drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].kind, log_message_t::ClearBuffer);
  EXPECT_EQ(KMO_Logger::mode, 2);
}

TEST_F(GlobalLoggerTest, PostingFunctionsQueueTheirRequests) {
  logger_open_file(QStringLiteral("/x/log.txt"), true);
  logger_close_file(true);
  logger_set_sync_write(true);
  logger_stop(false);
  const auto posted = drain();
  ASSERT_EQ(posted.size(), 4u);
  EXPECT_EQ(posted[0].kind, log_message_t::OpenFile);
  EXPECT_TRUE(posted[0].flag);
  EXPECT_EQ(posted[0].text, QStringLiteral("/x/log.txt"));
  EXPECT_EQ(posted[1].kind, log_message_t::CloseFile);
  EXPECT_TRUE(posted[1].flag);
  EXPECT_EQ(posted[2].kind, log_message_t::SyncWrite);
  EXPECT_TRUE(posted[2].flag);
  EXPECT_EQ(posted[3].kind, log_message_t::Stop);
  EXPECT_FALSE(posted[3].flag);
}

TEST_F(GlobalLoggerTest, DebugLogInTheDataFolderCarriesStampsAndFollowsTheLevel) {
  QTemporaryDir data;
  const QString path = data.path() + QStringLiteral("/sub/KMO_DebugLog.txt");
  qInstallMessageHandler(&KMO_Logger::myloggerfunction);
  logger_set_mode(1);
  KMO_Logger::startThread();
  logger_open_file(path, false);
  qDebug() << "plain line";
  qWarning() << "first warning";
  logger_set_mode(2);
  qDebug() << "dropped at level 2";
  qWarning() << "second warning";
  logger_set_mode(0);
  qWarning() << "dropped at level 0";
  qCritical() << "also dropped";
  KMO_Logger::joinThread();

  QStringList lines = fileLines(path);
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QString());
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" === STARTED NEW SESSION ===")));
  ASSERT_EQ(lines.last(), QString());  // the file ends with a newline
  lines.removeLast();
  const QRegularExpression stamped(
      QStringLiteral("^(WARN: |CRIT: |FATAL: )?\\[\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\] "));
  for (int i = 1; i < lines.size(); ++i) EXPECT_TRUE(stamped.match(lines[i]).hasMatch()) << lines[i].toStdString();
  const QString text = lines.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("] plain line")));
  EXPECT_TRUE(lines.filter(QStringLiteral("first warning")).value(0).startsWith(QStringLiteral("WARN: [")));
  EXPECT_TRUE(text.contains(QStringLiteral("second warning")));
  EXPECT_FALSE(text.contains(QStringLiteral("dropped")));
}

TEST_F(GlobalLoggerTest, LevelZeroWritesNothingAfterTheHeader) {
  QTemporaryDir data;
  const QString path = data.path() + QStringLiteral("/KMO_DebugLog.txt");
  qInstallMessageHandler(&KMO_Logger::myloggerfunction);
  logger_set_mode(0);
  KMO_Logger::startThread();
  logger_open_file(path, true);
  qDebug() << "quiet";
  qWarning() << "quiet too";
  KMO_Logger::joinThread();
  const QStringList lines = fileLines(path);
  ASSERT_EQ(lines.size(), 3);  // blank line, header, end of file
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("=== STARTED NEW SESSION ===")));
}

namespace {

// What waits in a pipe's non-blocking reading end, as lines without stamps.
QStringList pipeLines(int fd) {
  QByteArray bytes;
  char chunk[4096];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, int(n));
  QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  static const QRegularExpression stamp(QStringLiteral("\\[[^\\]]*\\] "));
  for (QString& line : lines) line.remove(stamp);
  return lines;
}

}  // namespace

// Under test control every line also goes to standard error, in order and
// at the full level whatever the log's level; the file keeps to the level.
// A reader that falls behind holds up nothing: the writer drops what the
// stream has no room for and goes on with the file.
TEST_F(GlobalLoggerTest, TheMirrorHasEveryLineInOrderAndNeverHoldsUpTheWriter) {
  QTemporaryDir data;
  const QString path = data.path() + QStringLiteral("/KMO_DebugLog.txt");
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The pipe, blocking as a started program's would be, stands in for
  // standard error while the mirror opens its handle.
  ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
  const int savedError = ::dup(STDERR_FILENO);
  ::dup2(ends[1], STDERR_FILENO);
  KMO_Logger::mirrorToStandardError();
  ::dup2(savedError, STDERR_FILENO);
  ::close(savedError);
  ::close(ends[1]);
  ASSERT_GE(KMO_Logger::mirrorFd, 0);
  ::fcntl(ends[0], F_SETFL, O_NONBLOCK);

  qInstallMessageHandler(&KMO_Logger::myloggerfunction);
  logger_set_mode(1);
  KMO_Logger::startThread();
  logger_open_file(path, false);
  qDebug() << "one";
  logger_set_mode(2);
  qDebug() << "two";
  qWarning() << "three";
  logger_set_mode(0);
  qDebug() << "four";
  logger_set_mode(1);
  KMO_Logger::joinThread();
  EXPECT_EQ(pipeLines(ends[0]), (QStringList{"one", "two", "WARN: three", "four"}));
  EXPECT_EQ(fileLines(path).filter(QRegularExpression(QStringLiteral("one|two|three|four"))).size(), 2);

  // Far more than the pipe holds, with nobody reading: the writer ends,
  // and the file has every line.
  KMO_Logger::startThread();
  logger_open_file(path, false);
  const QString filler(200, QLatin1Char('x'));
  for (int i = 0; i < 500; ++i) qDebug().noquote() << "line" << i << filler;
  KMO_Logger::joinThread();
  EXPECT_EQ(fileLines(path).filter(filler).size(), 500);
  EXPECT_LT(pipeLines(ends[0]).size(), 500);
  ::close(ends[0]);
  ::close(KMO_Logger::mirrorFd);
  KMO_Logger::mirrorFd = -1;
}

TEST_F(GlobalLoggerTest, JoiningTwiceAndWithoutAThreadIsHarmless) {
  KMO_Logger::joinThread();
  KMO_Logger::startThread();
  ASSERT_NE(KMO_Logger::thread, nullptr);
  KMO_Logger::joinThread();
  EXPECT_EQ(KMO_Logger::thread, nullptr);
  KMO_Logger::joinThread();
}

namespace {

// The child of the death test: a log file with one fatal message.
void logThenDie(const QString& path) {
  qInstallMessageHandler(&KMO_Logger::myloggerfunction);
  KMO_Logger::mode = 1;
  KMO_Logger::startThread();
  logger_open_file(path, false);
  qDebug() << "before the end";
  qFatal("cannot go on");
}

}  // namespace

TEST(KMO_LoggerDeath, FatalMessageReachesTheFileBeforeTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test again from the start: it finds the path here.
  const char* const pathVariable = "KMO_TEST_FATAL_LOG";
  if (qEnvironmentVariableIsEmpty(pathVariable)) {
    QTemporaryDir dir;
    dir.setAutoRemove(false);
    qputenv(pathVariable, (dir.path() + QStringLiteral("/KMO_DebugLog.txt")).toUtf8());
  }
  const QString path = qEnvironmentVariable(pathVariable);
  EXPECT_DEATH(logThenDie(path), "");
  const QStringList lines = fileLines(path);
  ASSERT_GE(lines.size(), 4);
  EXPECT_TRUE(lines[lines.size() - 3].endsWith(QStringLiteral("] before the end")));
  EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("FATAL: [")));
  EXPECT_TRUE(lines[lines.size() - 2].endsWith(QStringLiteral("] cannot go on")));
  QDir(QFileInfo(path).path()).removeRecursively();
  qunsetenv(pathVariable);
}
}  // namespace app_kmo_logger_test
