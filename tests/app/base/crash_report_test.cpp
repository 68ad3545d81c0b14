// The report a fatal signal leaves: a child process installs the handlers,
// takes the signal and must end by it, with the report on its standard
// error and appended to the log file, each frame of the program's own image
// as "file(+offset)[address]" with the offset from where the image is loaded.
#include "app/base/crash_report.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace crash_report_test {

namespace {

struct image_range_t {
  uintptr_t base = 0, start = 0, end = 0;
};

// The loaded program's base and extent, as the handler finds them.
int firstImage(struct dl_phdr_info* info, size_t, void* data) {
  auto* range = static_cast<image_range_t*>(data);
  range->base = uintptr_t(info->dlpi_addr);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const uintptr_t start = range->base + segment.p_vaddr, end = start + segment.p_memsz;
    if (range->start == 0 || start < range->start) range->start = start;
    if (end > range->end) range->end = end;
  }
  return 1;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a child that installs the report and raises `signalNumber`; its
// standard error goes to `errPath`. Returns the signal that ended it, or
// -1 when it ended otherwise.
int crashChild(int signalNumber, const QString& errPath, const QString& logPath) {
  const QByteArray err = QFile::encodeName(errPath);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0) ::_exit(3);
    // No core file of the planned crash.
    const struct rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    installCrashReport();
    setCrashReportLogFile(logPath);
    ::raise(signalNumber);
    ::_exit(2);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

}  // namespace

TEST(CrashReport, TheSignalIsReportedToStandardErrorAndTheLogAndEndsTheProcess) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString errPath = dir.filePath("stderr.txt");
  const QString logPath = dir.filePath("debug.log");
  {
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("earlier line\n");
  }
  ASSERT_EQ(crashChild(SIGABRT, errPath, logPath), SIGABRT);

  const QByteArray err = readAll(errPath);
  const QByteArray log = readAll(logPath);
  const QByteArray head = QByteArray(kCrashReportMark) + QByteArray::number(SIGABRT) + '\n';
  ASSERT_TRUE(err.startsWith(head)) << err.constData();
  // The log keeps what it held and gets the same report after it.
  EXPECT_EQ(log, "earlier line\n" + err);

  // The child is a fork of this process: its image lies where ours does.
  image_range_t range;
  dl_iterate_phdr(firstImage, &range);
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  self[length] = 0;
  const QString exe = QString::fromLocal8Bit(self);

  const QRegularExpression frame(QStringLiteral("^(.*)\\(\\+0x([0-9a-f]+)\\)\\[0x([0-9a-f]+)\\]$"));
  int ownFrames = 0;
  const QStringList lines = QString::fromLocal8Bit(err.mid(head.size())).split('\n', Qt::SkipEmptyParts);
  EXPECT_GE(lines.size(), 3);
  // The report starts at the handler's own frame, in the program's image.
  ASSERT_FALSE(lines.isEmpty());
  const QRegularExpressionMatch first = frame.match(lines.first());
  EXPECT_TRUE(first.hasMatch() && first.captured(1) == exe) << qPrintable(lines.first());
  for (const QString& line : lines) {
    const QRegularExpressionMatch m = frame.match(line);
    if (!m.hasMatch() || m.captured(1) != exe) continue;
    ++ownFrames;
    bool ok1 = false, ok2 = false;
    const qulonglong offset = m.captured(2).toULongLong(&ok1, 16);
    const qulonglong address = m.captured(3).toULongLong(&ok2, 16);
    ASSERT_TRUE(ok1 && ok2) << qPrintable(line);
    EXPECT_EQ(offset, address - range.base) << qPrintable(line);
    EXPECT_GE(address, range.start) << qPrintable(line);
    EXPECT_LT(address, range.end) << qPrintable(line);
  }
  // This test and the handler are frames of the program's own image.
  EXPECT_GE(ownFrames, 2) << err.constData();
}

TEST(CrashReport, SignalNumbersOfOneAndTwoDigitsAreWrittenWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // The sanitizers report the other signals themselves.
  const int numbers[] = {SIGILL};
#else
  const int numbers[] = {SIGILL, SIGFPE, SIGSEGV};
#endif
  for (int signalNumber : numbers) {
    SCOPED_TRACE(signalNumber);
    const QString errPath = dir.filePath(QStringLiteral("err%1.txt").arg(signalNumber));
    ASSERT_EQ(crashChild(signalNumber, errPath, QString()), signalNumber);
    const QByteArray head = QByteArray(kCrashReportMark) + QByteArray::number(signalNumber) + '\n';
    EXPECT_TRUE(readAll(errPath).startsWith(head)) << readAll(errPath).constData();
  }
}

}  // namespace crash_report_test
