// A real volume: an image file loop-mounted, reported by the folder tree,
// ejected through the drive controller and reported gone. Runs in a ctest
// entry of its own (it needs the right to mount) and skips itself where
// mounting is not permitted.
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "folders/kmo_filesystemtree.h"
#include "tests/support/system_program.h"

namespace {

using kmo::test::runSystemProgram;

// Makes an image of the first file system the kernel can mount and mounts
// it; answers why none could be mounted, or nothing.
QString mountImage(const QString& image, const QString& mountPoint, QString& type) {
  struct Format {
    const char* type;
    const char* program;
    QStringList args;
  };
  // vfat, as cards carry it; ext2 where the kernel has no vfat.
  const Format formats[] = {{"vfat", "mkfs.vfat", {"-n", "KMOCARD"}}, {"ext2", "mkfs.ext2", {"-q", "-F", "-L", "KMOCARD"}}};
  QString why;
  for (const Format& f : formats) {
    QFile img(image);
    if (!img.open(QIODevice::WriteOnly | QIODevice::Truncate) || !img.resize(8 << 20)) return "no image file";
    img.close();
    QString error = runSystemProgram(f.program, f.args + QStringList{image});
    if (error.isEmpty()) error = runSystemProgram("mount", {"-o", "loop", image, mountPoint});
    if (error.isEmpty()) {
      type = f.type;
      return QString();
    }
    why += QStringLiteral("%1: %2; ").arg(f.type, error);
  }
  return why;
}

bool waitForVolume(QSignalSpy& spy, const QString& path, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    for (const QList<QVariant>& args : spy) {
      const QVariant v = args.first();
      if (v.canConvert<KMO_MountList>()) {
        for (const KMO_MountInfo& m : v.value<KMO_MountList>())
          if (m.path == path && m.driveType == KMO_DriveRemovable) return true;
      } else if (v.toStringList().contains(path)) {
        return true;
      }
    }
    spy.wait(100);
  }
  return false;
}

// A card image loop-mounted while a started folder tree watches the
// volumes; unmounted again at the end. `why` says why none could be mounted.
struct MountedCard {
  QTemporaryDir dir;
  QString mountPoint = QDir(dir.path()).canonicalPath() + "/CARD";
  KMO_FileSystemTree tree{4, false, false};
  QSignalSpy mounted{&tree, &KMO_FileSystemTree::drivesMounted};
  QSignalSpy unmounted{&tree, &KMO_FileSystemTree::drivesUnMounted};
  QSignalSpy failed{&tree, &KMO_FileSystemTree::unmountError};
  QString type;
  QString why;

  MountedCard() {
    QDir().mkpath(mountPoint);
    tree.setMultipleParams(false, false, true, false, false, false, true);
    tree.start();
    why = mountImage(QDir(dir.path()).canonicalPath() + "/card.img", mountPoint, type);
  }
  ~MountedCard() {
    if (why.isEmpty()) runSystemProgram("umount", {mountPoint});
  }
};

TEST(LoopMount, AMountedImageIsReportedEjectedAndReportedGone) {
  if (qgetenv("KMO_LOOP_MOUNT") != "1") GTEST_SKIP() << "runs in the loop-mount ctest entry";
  MountedCard card;
  if (!card.why.isEmpty()) GTEST_SKIP() << "mounting a loop image is not permitted here: " << card.why.toStdString();
  RecordProperty("file_system", card.type.toStdString());
  std::cout << "loop-mounted a " << card.type.toStdString() << " image" << std::endl;

  ASSERT_TRUE(waitForVolume(card.mounted, card.mountPoint, 8000));
  card.tree.unmount(card.mountPoint, "test");
  EXPECT_TRUE(waitForVolume(card.unmounted, card.mountPoint, 8000));
  EXPECT_EQ(card.failed.count(), 0)
      << (card.failed.isEmpty() ? std::string() : card.failed.first().at(2).toString().toStdString());
}

// A reader of the program's own that closes its file a moment after the
// eject was asked for does not make it fail; a volume another program keeps
// busy is reported as busy.
TEST(LoopMount, AnOwnReaderClosingLateDoesNotStopTheEjectAnotherProgramDoes) {
  if (qgetenv("KMO_LOOP_MOUNT") != "1") GTEST_SKIP() << "runs in the loop-mount ctest entry";
  MountedCard card;
  if (!card.why.isEmpty()) GTEST_SKIP() << "mounting a loop image is not permitted here: " << card.why.toStdString();
  ASSERT_TRUE(waitForVolume(card.mounted, card.mountPoint, 8000));

  // Another program holds the volume: the eject fails as busy.
  QProcess other;
  other.setWorkingDirectory(card.mountPoint);
  other.start("sleep", {"60"});
  ASSERT_TRUE(other.waitForStarted());
  card.tree.unmount(card.mountPoint, "other");
  EXPECT_TRUE(!card.failed.isEmpty() || card.failed.wait(30000));
  ASSERT_EQ(card.failed.count(), 1);
  EXPECT_TRUE(card.failed.first().at(2).toString().contains("busy"))
      << card.failed.first().at(2).toString().toStdString();
  other.kill();
  other.waitForFinished();

  // The program's own reader closes its file shortly after the request.
  auto* reader = new QFile(card.mountPoint + "/IMG_0001.JPG");
  ASSERT_TRUE(reader->open(QIODevice::WriteOnly));
  QTimer::singleShot(300, [reader] { delete reader; });
  card.tree.unmount(card.mountPoint, "own");
  EXPECT_TRUE(waitForVolume(card.unmounted, card.mountPoint, 30000));
  EXPECT_EQ(card.failed.count(), 1) << card.failed.last().at(2).toString().toStdString();
}

}  // namespace
