/*
 * Runs file operations through KMO_FileIO on real files, then through KMO_FaultyFileIO, which
 * makes one chosen step fail with a chosen errno. A shared table holds one call for each step, and
 * each call gets a fresh folder because many of them change or remove the file. The last test
 * covers swapping the instance that kmo_file_io() hands out.
 */
#include "vocab/kmo_file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace vocab_kmo_file_io_test {

namespace {

// The marker keeps a missing file apart from an empty one, which reads as "".
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A folder with file "a" of "abcdef" open read-write as `fd`.
struct Scene {
  // Must stay declared before `a` and `b`: members are initialised in this order, and both paths
  // are built from `dir`.
  QTemporaryDir dir;
  QByteArray a = QFile::encodeName(dir.filePath("a"));
  QByteArray b = QFile::encodeName(dir.filePath("b"));
  int fd = -1;
  Scene() {
    QFile f(dir.filePath("a"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abcdef");
    f.close();
    fd = ::open(a.constData(), O_RDWR);
    EXPECT_GE(fd, 0);
  }
  // The close call in the table sets fd to -1, so the descriptor is not closed a second time here.
  ~Scene() {
    if (fd >= 0) ::close(fd);
  }
};

// One call of every kind through `io` on the scene; its answer.
using Call = std::function<long(KMO_FileIO&, Scene&)>;

// Ties a step that can be made to fail to the call that goes through it.
struct StepCall {
  KMO_FaultyFileIO::step_t step;
  const char* name;
  Call call;
};

const StepCall kCalls[] = {
    {KMO_FaultyFileIO::Open, "open",
     [](KMO_FileIO& io, Scene& s) {
       // Opening creates "b". The descriptor is closed directly, not through `io`, so this entry
       // exercises the open step alone, and the result is reduced to 0 or -1 like the others.
       const int fd = io.open(s.b, O_WRONLY | O_CREAT, 0600);
       if (fd >= 0) ::close(fd);
       return long(fd < 0 ? -1 : 0);
     }},
    {KMO_FaultyFileIO::Write, "write", [](KMO_FileIO& io, Scene& s) { return long(io.write(s.fd, "xy", 2)); }},
    {KMO_FaultyFileIO::Sync, "sync", [](KMO_FileIO& io, Scene& s) { return long(io.sync(s.fd)); }},
    {KMO_FaultyFileIO::Rename, "rename", [](KMO_FileIO& io, Scene& s) { return long(io.rename(s.a, s.b)); }},
    {KMO_FaultyFileIO::Stat, "stat",
     [](KMO_FileIO& io, Scene& s) {
       struct stat st {};
       return long(io.stat(s.a, &st));
     }},
    {KMO_FaultyFileIO::Chmod, "chmod", [](KMO_FileIO& io, Scene& s) { return long(io.chmod(s.fd, 0640)); }},
    {KMO_FaultyFileIO::Access, "access", [](KMO_FileIO& io, Scene& s) { return long(io.access(s.a, W_OK)); }},
    {KMO_FaultyFileIO::SetTimes, "set times",
     [](KMO_FileIO& io, Scene& s) {
       const struct timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
       return long(io.setTimes(s.a, times));
     }},
    {KMO_FaultyFileIO::Unlink, "unlink", [](KMO_FileIO& io, Scene& s) { return long(io.unlink(s.a)); }},
    {KMO_FaultyFileIO::Allocate, "allocate", [](KMO_FileIO& io, Scene& s) { return long(io.allocate(s.fd, 64)); }},
    {KMO_FaultyFileIO::Truncate, "truncate", [](KMO_FileIO& io, Scene& s) { return long(io.truncate(s.fd, 2)); }},
    {KMO_FaultyFileIO::Close, "close",
     [](KMO_FileIO& io, Scene& s) {
       const int r = io.close(s.fd);
       // Forgotten whether or not the close succeeded, since the number may soon belong to another
       // file.
       s.fd = -1;
       return long(r);
     }},
};

// What each call did to the folder when it went through: file "a" and "b".
std::pair<QByteArray, QByteArray> effect(const char* name) {
  const std::string n = name;
  if (n == "open") return {"abcdef", ""};
  if (n == "write") return {"xycdef", "<none>"};
  if (n == "rename") return {"<none>", "abcdef"};
  if (n == "unlink") return {"<none>", "<none>"};
  // Allocating 64 bytes extends the file as well: its 6 bytes are followed by 58 zeros.
  if (n == "allocate") return {QByteArray("abcdef") + QByteArray(58, '\0'), "<none>"};
  if (n == "truncate") return {"ab", "<none>"};
  // Sync, stat, chmod, access, set times and close leave both files' contents alone.
  return {"abcdef", "<none>"};
}

TEST(FileIO, TheSystemsCallsDoWhatTheirNamesSay) {
  KMO_FileIO io;
  for (const StepCall& c : kCalls) {
    SCOPED_TRACE(c.name);
    Scene s;
    const long r = c.call(io, s);
    // Write answers with its byte count, 2 for "xy"; the other calls answer 0.
    EXPECT_EQ(r, std::string(c.name) == "write" ? 2 : 0);
    const auto [a, b] = effect(c.name);
    EXPECT_EQ(contents(s.dir.filePath("a")), a);
    EXPECT_EQ(contents(s.dir.filePath("b")), b);
  }
  {
    Scene s;
    // The answer is the new offset, so the next write replaces the "e" at index 4.
    EXPECT_EQ(io.seek(s.fd, 4), 4);
    EXPECT_EQ(io.write(s.fd, "Z", 1), 1);
    EXPECT_EQ(contents(s.dir.filePath("a")), "abcdZf");
    EXPECT_EQ(io.chmod(s.fd, 0604), 0);
    // Giving the file to its present owner needs no privileges.
    EXPECT_EQ(io.chown(s.fd, ::getuid(), ::getgid()), 0);
    // The first entry is the access time, the second the modification time. They differ so that
    // st_mtime shows which one was used.
    const struct timeval times[2] = {{1000000000, 0}, {1200000000, 0}};
    EXPECT_EQ(io.setTimes(s.a, times), 0);
    struct stat st {};
    ASSERT_EQ(io.stat(s.a, &st), 0);
    EXPECT_EQ(st.st_mtime, 1200000000);
    EXPECT_EQ(st.st_size, 6);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    // Cleared first, so that ENOENT can only come from the call below.
    errno = 0;
    EXPECT_EQ(io.stat(s.b, &st), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(io.access(s.b, F_OK), -1);
  }
}

TEST(FileIO, OnlyTheFailingStepFailsWithItsErrorAndLeavesTheFolder) {
  for (const StepCall& failing : kCalls) {
    for (const StepCall& c : kCalls) {
      SCOPED_TRACE(testing::Message() << "failing " << failing.name << ", calling " << c.name);
      Scene s;
      KMO_FaultyFileIO io(failing.step, EROFS);
      errno = 0;
      const long r = c.call(io, s);
      // Both loops walk the same array, so equal addresses mean the same entry. Every other call
      // must go through to the system and count no failure.
      if (&failing != &c) {
        EXPECT_EQ(r, std::string(c.name) == "write" ? 2 : 0);
        EXPECT_EQ(io.failures(), 0);
        continue;
      }
      EXPECT_EQ(r, -1);
      EXPECT_EQ(errno, EROFS);
      EXPECT_EQ(io.failures(), 1);
      if (c.step == KMO_FaultyFileIO::Close) {
        // The descriptor is gone all the same.
        EXPECT_EQ(::fcntl(s.fd, F_GETFD), -1);
        continue;
      }
      // The injected failure comes in place of the real call, so nothing may have changed on disk.
      EXPECT_EQ(contents(s.dir.filePath("a")), "abcdef");
      EXPECT_EQ(contents(s.dir.filePath("b")), "<none>");
    }
  }
}

TEST(FileIO, AFailureCountEndsAndAWriteBudgetLetsItsBytesThroughFirst) {
  {
    Scene s;
    // The last argument limits the failures to two; the third sync reaches the system and the
    // count stays at 2.
    KMO_FaultyFileIO io(KMO_FaultyFileIO::Sync, EIO, 0, 2);
    EXPECT_EQ(io.sync(s.fd), -1);
    EXPECT_EQ(io.sync(s.fd), -1);
    EXPECT_EQ(io.sync(s.fd), 0);
    EXPECT_EQ(io.failures(), 2);
  }
  {
    Scene s;
    // Three bytes may pass. The first write takes 2, the second gets a short count of 1 out of 3,
    // and the third fails. The short write is not counted as a failure.
    KMO_FaultyFileIO io(KMO_FaultyFileIO::Write, ENOSPC, 3);
    EXPECT_EQ(io.write(s.fd, "12", 2), 2);
    EXPECT_EQ(io.write(s.fd, "345", 3), 1);
    errno = 0;
    EXPECT_EQ(io.write(s.fd, "6", 1), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(io.failures(), 1);
    EXPECT_EQ(contents(s.dir.filePath("a")), "123def");
  }
}

TEST(FileIO, TheInstanceInPlaceIsReplacedForAScopeAndThenRestored) {
  KMO_FileIO& system = kmo_file_io();
  KMO_FaultyFileIO faulty(KMO_FaultyFileIO::Unlink, EPERM);
  {
    // Puts `faulty` in place until the end of this block, where the former instance comes back.
    KMO_ScopedFileIO scoped(&faulty);
    EXPECT_EQ(&kmo_file_io(), &faulty);
    Scene s;
    EXPECT_EQ(kmo_file_io().unlink(s.a), -1);
    EXPECT_TRUE(QFileInfo::exists(s.dir.filePath("a")));
  }
  EXPECT_EQ(&kmo_file_io(), &system);
  EXPECT_EQ(set_kmo_file_io(&faulty), &system);
  // Null brings back the system's instance. This has to happen before `faulty` goes out of scope,
  // or the global would refer to a dead object.
  EXPECT_EQ(set_kmo_file_io(nullptr), &faulty);
  EXPECT_EQ(&kmo_file_io(), &system);
}

}  // namespace
}  // namespace vocab_kmo_file_io_test
