// Copies and moves onto a real disk of its own: a tmpfs this test mounts
// (skipped where mounting is not permitted). The probe is the real engine in
// a process of its own: killed with SIGKILL in the middle of a copy, it
// leaves every file of the user whole and nothing the listing shows; on a
// full disk it says so and writes nothing there.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/qt_gtest_printers.h"
#include "tests/support/system_program.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace fileops_mounted_disk_test {

namespace {

using table_t = QMap<QString, QString>;

// Name -> sha256 of every file of a folder, hidden ones included.
table_t tableOf(const QString& folder) {
  table_t t;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    QFile f(QDir(folder).filePath(name));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (f.open(QIODevice::ReadOnly)) hash.addData(&f);
    t.insert(name, QString::fromLatin1(hash.result().toHex()));
  }
  return t;
}

// A file of `size` bytes that differ along its length.
void writeFile(const QString& path, qint64 size, char seed) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QByteArray block(1 << 20, Qt::Uninitialized);
  for (qint64 done = 0; done < size; done += block.size()) {
    for (int i = 0; i < block.size(); i += 4096) block[i] = char(seed + (done >> 20) + i);
    f.write(block.constData(), qMin<qint64>(block.size(), size - done));
  }
}

// A tmpfs mounted for the test, with the mount options given; unmounted
// with it. `why` says why none could be mounted.
struct MountedDisk {
  QTemporaryDir dir;
  QString path = QDir(dir.path()).filePath("disk");
  QString why;
  explicit MountedDisk(const QString& options) {
    QDir().mkpath(path);
    why = kmo::test::runSystemProgram("mount", {"-t", "tmpfs", "-o", options, "tmpfs", path});
  }
  ~MountedDisk() {
    if (why.isEmpty()) kmo::test::runSystemProgram("umount", {"-l", path});
  }
};

#define KMO_NEED_MOUNT(disk)                                                                  \
  if (qgetenv("KMO_MOUNT_TESTS") != "1") GTEST_SKIP() << "runs in its own ctest entry";       \
  if (!(disk).why.isEmpty()) GTEST_SKIP() << "mounting is not permitted here: " << (disk).why.toStdString()

QJsonObject probe(const QStringList& arguments) {
  QProcess p;
  p.start(QStringLiteral(KMO_PROBE_PATH), arguments);
  if (!p.waitForFinished(120000) || p.exitCode() != 0) return QJsonObject();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The size of the biggest file in `folder`, whatever its name: the copy in
// progress; -1 when there is none.
qint64 biggestFile(const QByteArray& folder) {
  DIR* d = ::opendir(folder.constData());
  if (!d) return -1;
  qint64 size = -1;
  while (const dirent* e = ::readdir(d)) {
    struct stat st;
    if (::lstat((folder + '/' + e->d_name).constData(), &st) == 0 && S_ISREG(st.st_mode))
      size = qMax<qint64>(size, st.st_size);
  }
  ::closedir(d);
  return size;
}

// Starts the probe's copy or move and kills it once the big file's copy is
// partly written; false when the run ended first.
bool killedMidCopy(const QString& mode, const QString& src, const QString& dst, qint64 bigSize) {
  QProcess p;
  p.start(QStringLiteral(KMO_PROBE_PATH), {"fileops", "copymove", mode, src, dst});
  if (!p.waitForStarted()) return false;
  const QByteArray folder = QFile::encodeName(dst);
  for (;;) {
    // More than the small files of the folder: the big file's copy.
    const qint64 size = biggestFile(folder);
    if (size > (1 << 20) && size < bigSize) {
      ::kill(pid_t(p.processId()), SIGKILL);
      p.waitForFinished();
      return true;
    }
    if (p.state() == QProcess::NotRunning || p.waitForFinished(0)) return false;
  }
}

QStringList listedNames(const QString& folder) {
  QStringList names;
  const QJsonObject out = probe({"list", folder, "--json"});
  for (const QJsonValue& v : out.value("entries").toArray()) names << v.toObject().value("main").toString();
  return names;
}

TEST(MountedDisk, AKillDuringACopyOntoAnotherDiskLosesNothingAndLeavesNothingListed) {
  MountedDisk disk(QStringLiteral("size=256m"));
  KMO_NEED_MOUNT(disk);
  constexpr qint64 big = 96ll << 20;
  for (const QString mode : {"--copy", "--move"}) {
    SCOPED_TRACE(mode.toStdString());
    QTemporaryDir src;
    const QString dst = QDir(disk.path).filePath(mode.mid(2));
    QDir().mkpath(dst);
    writeFile(src.filePath("01274317.GPR"), big, 'g');
    writeFile(src.filePath("01274317.xmp"), 3000, 'x');
    writeFile(src.filePath("IMG_0002.JPG"), 200000, 'j');
    const table_t before = tableOf(src.path());

    bool killed = false;
    for (int attempt = 0; attempt < 5 && !killed; ++attempt) {
      for (const QString& name : QDir(dst).entryList(QDir::Files | QDir::Hidden)) QFile::remove(QDir(dst).filePath(name));
      killed = killedMidCopy(mode, src.path(), dst, big);
      if (!killed) {
        // The run ended first: its files go back for another try.
        for (const QString& name : QDir(dst).entryList(QDir::Files))
          if (!QFile::exists(src.filePath(name))) QFile::rename(QDir(dst).filePath(name), src.filePath(name));
      }
    }
    ASSERT_TRUE(killed) << "the copy always ended before it could be killed";

    // Every byte the user had is still in the source.
    EXPECT_EQ(tableOf(src.path()), before);
    // The listing shows nothing of the killed run.
    for (const QString& name : listedNames(dst)) EXPECT_TRUE(before.contains(name)) << name.toStdString();
    EXPECT_FALSE(listedNames(dst).contains("01274317.GPR"));

    // Opening or writing the folder again puts it right: nothing of the
    // transfer stays, hidden or not.
    const QJsonObject swept = probe({"fileops", "sweep", dst});
    EXPECT_GE(swept.value("removed").toInt(), 2) << "the temporary copy and the journal";
    EXPECT_EQ(swept.value("kept").toInt(), 0);
    for (const QString& name : tableOf(dst).keys()) {
      EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
      EXPECT_EQ(tableOf(dst).value(name), before.value(name)) << name.toStdString();
    }
    EXPECT_EQ(tableOf(src.path()), before);

    // The same copy or move, run to its end, brings everything across.
    probe({"fileops", "copymove", mode, src.path(), dst});
    EXPECT_EQ(tableOf(dst), before);
    EXPECT_EQ(tableOf(src.path()), mode == "--copy" ? before : table_t());
  }
}

// A disk with no room for the copy, and one with no room for another file:
// the box names the full disk, the source is untouched and the destination
// holds nothing of the transfer, hidden or not.
TEST(MountedDisk, ACopyOntoAFullDiskSaysSoAndWritesNothingThere) {
  struct Case {
    const char* name;
    const char* options;
    int fillers;  // files made first, to use up the disk's inodes
  } cases[] = {{"no room", "size=1m", 0}, {"no inode", "size=8m,nr_inodes=4", 3}};
  for (const Case& c : cases) {
    for (const QString mode : {"--copy", "--move"}) {
      SCOPED_TRACE((QString::fromLatin1(c.name) + " " + mode).toStdString());
      MountedDisk disk(QString::fromLatin1(c.options));
      KMO_NEED_MOUNT(disk);
      QTemporaryDir src;
      writeFile(src.filePath("IMG_0001.CR2"), c.fillers ? 4096 : 3 << 20, 'c');
      writeFile(src.filePath("IMG_0001.xmp"), 4096, 'x');
      const table_t before = tableOf(src.path());
      int made = 0;
      for (int i = 0; i < 16 && made < c.fillers; ++i) {
        QFile f(QDir(disk.path).filePath(QStringLiteral("filler%1").arg(i)));
        if (f.open(QIODevice::WriteOnly)) ++made;
      }
      const table_t diskBefore = tableOf(disk.path);

      const QJsonObject out = probe({"fileops", "copymove", mode, "--answers", "cancel", src.path(), disk.path});
      const QJsonArray questions = out.value("questions").toArray();
      ASSERT_EQ(questions.size(), 1);
      EXPECT_EQ(questions.at(0).toObject().value("title").toString(), "File copy error");
      EXPECT_TRUE(questions.at(0).toObject().value("text").toString().contains("the destination disk is full"))
          << questions.at(0).toObject().value("text").toString().toStdString();
      EXPECT_EQ(tableOf(src.path()), before);
      EXPECT_EQ(tableOf(disk.path), diskBefore);
    }
  }
}

}  // namespace
}  // namespace fileops_mounted_disk_test
