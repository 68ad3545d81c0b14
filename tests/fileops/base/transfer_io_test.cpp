// The system's file calls of a transfer: a copy never writes over a file
// already there and leaves no partial target behind.
#include "fileops/base/kmo_transfer_io.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/full_volume.h"

namespace transfer_io_test {

namespace {
void ignoreSignal(int) {}
}  // namespace

// A write cut short (here by a signal while the pipe is full) goes on with
// the rest of the data, not the start again: the reader receives every byte
// once, in order.
TEST(TransferIO, AWriteCutShortGoesOnWithTheRest) {
  struct sigaction wake {}, old {};
  wake.sa_handler = ignoreSignal;
  sigemptyset(&wake.sa_mask);
  wake.sa_flags = 0;  // no restart: the blocked write returns what it wrote
  ASSERT_EQ(sigaction(SIGUSR1, &wake, &old), 0);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  QByteArray content(1024 * 1024 + 5, Qt::Uninitialized);  // far more than the pipe holds
  for (int i = 0; i < content.size(); ++i) content[i] = char(i * 13 + i / 997);
  const pthread_t writer = pthread_self();
  QByteArray received;
  std::thread reader([&] {
    char buf[16384];
    bool woken = false;
    for (;;) {
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      received.append(buf, int(n));
      // The writer is still inside its write: the rest cannot fit yet.
      if (!woken) pthread_kill(writer, SIGUSR1);
      woken = true;
    }
  });
  const bool written = kmo_write_all(fds[1], content.constData(), content.size());
  ::close(fds[1]);
  reader.join();
  ::close(fds[0]);
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_TRUE(written);
  EXPECT_EQ(received.size(), content.size());
  EXPECT_TRUE(received == content);
}

TEST(TransferIO, CopyMakesAnExactNewFileAndNeverReplacesOne) {
  QTemporaryDir dir;
  const QString from = dir.filePath("IMG_1.CR2"), to = dir.filePath("copy.CR2");
  QByteArray content(3 * 1024 * 1024 + 17, Qt::Uninitialized);  // more than one block
  for (int i = 0; i < content.size(); ++i) content[i] = char(i * 7 + i / 4096);
  ASSERT_FALSE(kmo::test::writeBytes(from, content).isEmpty());

  ASSERT_TRUE(kmo_transfer_io().copyFile(from, to));
  EXPECT_EQ(kmo::test::readBytes(to), content);

  // A target already there is kept as it is.
  const QString taken = dir.filePath("taken.CR2");
  ASSERT_FALSE(kmo::test::writeBytes(taken, QByteArray("the user's file")).isEmpty());
  errno = 0;
  EXPECT_FALSE(kmo_transfer_io().copyFile(from, taken));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(kmo::test::readBytes(taken), QByteArray("the user's file"));

  // A source that is gone makes no target.
  const QString none = dir.filePath("none.CR2");
  EXPECT_FALSE(kmo_transfer_io().copyFile(dir.filePath("gone.CR2"), none));
  EXPECT_FALSE(QFile::exists(none));
  EXPECT_EQ(kmo::test::readBytes(from), content);
}

// A copy the target volume has no room for fails with the system's reason
// and leaves neither a partial target nor a changed source.
TEST(TransferIO, ACopyToAFullVolumeLeavesNoPartialTarget) {
  kmo::test::FullVolume volume("size=1m,nr_inodes=64");
  if (!volume.ok()) GTEST_SKIP() << qPrintable(volume.why());
  QTemporaryDir dir;
  const QString from = dir.filePath("IMG_2.CR2");
  QByteArray content(2 * 1024 * 1024 + 5, Qt::Uninitialized);
  for (int i = 0; i < content.size(); ++i) content[i] = char(i * 13 + i / 1000);
  ASSERT_FALSE(kmo::test::writeBytes(from, content).isEmpty());
  const QString to = volume.filePath("IMG_2.CR2");
  errno = 0;
  EXPECT_FALSE(kmo_transfer_io().copyFile(from, to));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(QFile::exists(to));
  EXPECT_FALSE(kmo_transfer_io().exists(to));
  EXPECT_EQ(kmo::test::readBytes(from), content);
  // The room is given back: a small file fits again.
  const QString small = dir.filePath("small.JPG");
  ASSERT_FALSE(kmo::test::writeBytes(small, QByteArray(4000, 'j')).isEmpty());
  EXPECT_TRUE(kmo_transfer_io().copyFile(small, volume.filePath("small.JPG")));
  EXPECT_EQ(kmo::test::readBytes(volume.filePath("small.JPG")), QByteArray(4000, 'j'));
  EXPECT_TRUE(kmo_transfer_io().removeFile(volume.filePath("small.JPG")));
  EXPECT_FALSE(kmo_transfer_io().exists(volume.filePath("small.JPG")));
  EXPECT_FALSE(kmo_transfer_io().removeFile(volume.filePath("small.JPG")));
}

// The damaging stand-in used to prove the verification after a copy: it
// flips the first byte of every copy it makes, and an empty copy, having no
// byte to flip, stays empty.
TEST(TransferIO, TheDamagingStandInFlipsTheFirstByteOfEachCopy) {
  QTemporaryDir dir;
  const QString from = dir.filePath("a.CR2"), empty = dir.filePath("empty.CR2");
  ASSERT_FALSE(kmo::test::writeBytes(from, QByteArray("abc")).isEmpty());
  QFile(empty).open(QIODevice::WriteOnly);
  KMO_FaultyTransferIO io({}, true);
  ASSERT_TRUE(io.copyFile(from, dir.filePath("b.CR2")));
  EXPECT_EQ(kmo::test::readBytes(dir.filePath("b.CR2")), QByteArray("\x3b" "bc"));
  ASSERT_TRUE(io.copyFile(empty, dir.filePath("c.CR2")));
  EXPECT_EQ(QFileInfo(dir.filePath("c.CR2")).size(), 0);
  EXPECT_EQ(kmo::test::readBytes(from), QByteArray("abc"));

  KMO_FaultyTransferIO plain({}, false);
  ASSERT_TRUE(plain.copyFile(from, dir.filePath("d.CR2")));
  EXPECT_EQ(kmo::test::readBytes(dir.filePath("d.CR2")), QByteArray("abc"));
}

}  // namespace transfer_io_test
