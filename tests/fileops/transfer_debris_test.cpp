// What a killed group transfer leaves, and the sweep that puts it right when
// the folder is next opened or written. A child process runs a real
// transfer, is held at a step and killed; this process, the next run, then
// sweeps the destination: every group ends whole on one side or the other,
// byte for byte, and nothing of the transfer's own stays.
#include "fileops/base/transfer_debris.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include "fileops/base/group_transfer.h"
#include "fileops/base/kmo_transfer_io.h"
#include "tests/support/full_volume.h"
#include "tests/support/qt_gtest_printers.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace fileops_transfer_debris_test {

namespace {

using Step = kmo_transfer_step_t;
using table_t = QMap<QString, QByteArray>;

const QStringList members{"IMG_1.CR2", "IMG_1.JPG", "IMG_1.xmp"};

table_t tableOf(const QString& folder) {
  table_t t;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    QFile f(QDir(folder).filePath(name));
    f.open(QIODevice::ReadOnly);
    t.insert(name, f.readAll());
  }
  return t;
}

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
}

// Stops the transfer at the start of one step of one member and tells the
// parent, which kills it there.
class StoppingIO : public KMO_TransferIO {
 public:
  StoppingIO(Step step, int member, int fd) : step_(step), member_(member), fd_(fd) {}
  void enterStep(Step step, int member) override {
    if (step != step_ || member != member_) return;
    const char byte = 's';
    if (::write(fd_, &byte, 1) == 1) ::pause();
  }

 private:
  Step step_;
  int member_;
  int fd_;
};

// Runs the group transfer in a child and kills it with SIGKILL at the step;
// false when the child never got there.
bool killedAt(const QList<KMO_Undo_filePair>& pairs, const QString& destination, bool move, bool replace, Step step,
              int member) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    StoppingIO io(step, member, fds[1]);
    set_kmo_transfer_io(&io);
    int error = 0;
    copyOrMoveFileGroup(pairs, destination, move, replace ? kmo_answer_replace : 0, true, false, &error);
    ::_exit(3);
  }
  char byte = 0;
  const bool reached = ::read(fds[0], &byte, 1) == 1;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  ::close(fds[1]);
  return reached && WIFSIGNALED(status);
}

bool crossDeviceAvailable(const QString& folder) {
  struct stat a, b;
  return ::stat("/dev/shm", &b) == 0 && ::stat(QFile::encodeName(folder).constData(), &a) == 0 && a.st_dev != b.st_dev;
}

// A kill at every step of a copy and of a move, within one file system and
// across two, with a destination file replaced: before every member is in
// place the sweep takes the group back (sources where they were, the
// replaced file under its name); after, it completes the group.
TEST(TransferDebris, AGroupKilledAtAnyStepIsWholeOnOneSideAfterTheSweep) {
  struct Point {
    Step step;
    int member;
    bool committed;  // every member was in place: the group completes
  } points[] = {{Step::Phase1, 1, false}, {Step::Phase1, 2, false}, {Step::Verify, 2, false},
                {Step::ReplaceRemove, 1, false}, {Step::Phase2, 1, true}, {Step::SourceRemove, 1, true}};
  for (const bool cross : {false, true}) {
    for (const bool move : {false, true}) {
      for (const Point& p : points) {
        if (p.step == Step::SourceRemove && !(move && cross)) continue;  // only moves across disks remove sources
        SCOPED_TRACE(QStringLiteral("%1 %2, step %3 member %4")
                         .arg(cross ? "across disks" : "one disk", move ? "move" : "copy")
                         .arg(int(p.step))
                         .arg(p.member)
                         .toStdString());
        QTemporaryDir src, dst(cross ? QStringLiteral("/dev/shm/kmo-XXXXXX") : QDir::tempPath() + "/kmo-XXXXXX");
        if (cross && !crossDeviceAvailable(src.path())) GTEST_SKIP() << "/dev/shm is not another file system here";
        QList<KMO_Undo_filePair> pairs;
        for (const QString& name : members) {
          write(src.filePath(name), "new " + name.toLatin1());
          pairs.append({src.filePath(name), dst.filePath(name), -1});
        }
        write(dst.filePath("IMG_1.JPG"), "old jpeg");
        write(dst.filePath("other.txt"), "untouched");
        const table_t srcBefore = tableOf(src.path()), dstBefore = tableOf(dst.path());

        ASSERT_TRUE(killedAt(pairs, dst.path(), move, true, p.step, p.member));
        // Killed: nothing is listed under a name of its own, and every
        // byte of the user's files is somewhere.
        for (const QString& name : QDir(dst.path()).entryList(QDir::Files))
          EXPECT_TRUE(dstBefore.contains(name) || srcBefore.contains(name)) << name.toStdString();

        const kmo_sweep_report_t report = kmo_sweep_transfer_debris(dst.path());
        EXPECT_EQ(report.kept, 0);
        // Only a group cut while its members took their final names has
        // names to give: those of the members not yet renamed.
        EXPECT_EQ(report.completed, p.step == Step::Phase2 ? int(members.size()) - p.member : 0);
        if (!p.committed) {
          EXPECT_EQ(tableOf(src.path()), srcBefore);
          EXPECT_EQ(tableOf(dst.path()), dstBefore);
          continue;
        }
        table_t done = dstBefore;
        for (const QString& name : members) done.insert(name, srcBefore.value(name));
        EXPECT_EQ(tableOf(dst.path()), done);
        // A copy keeps its sources; so does a move across disks whose
        // sources had not all gone: nothing is removed on a guess.
        table_t sources = srcBefore;
        if (move && !cross) sources.clear();
        if (p.step == Step::SourceRemove) sources.remove(members.first());
        EXPECT_EQ(tableOf(src.path()), sources);
      }
    }
  }
}

// The files of a process that runs (this one) are never touched, and
// journals cut off while being written, which nothing followed, go.
TEST(TransferDebris, TheFilesOfARunningProcessStayAndCutJournalsGo) {
  QTemporaryDir dst;
  write(dst.filePath(kmo_transfer_part_name("01234567", "CR2")), "a copy in progress");
  write(dst.filePath(kmo_transfer_replaced_name("01234567", "IMG_1.CR2")), "kept for an undo");
  ASSERT_TRUE(kmo_write_transfer_journal(dst.filePath(kmo_transfer_journal_name("01234567", false)),
                                         {{true, "/nowhere/IMG_1.CR2", dst.filePath(kmo_transfer_part_name("01234567", "CR2")),
                                           dst.filePath("IMG_1.CR2"), QString()}}));
  const table_t before = tableOf(dst.path());
  EXPECT_FALSE(kmo_sweep_transfer_debris(dst.path()).any());
  EXPECT_EQ(tableOf(dst.path()), before);
  EXPECT_TRUE(kmo_transfer_owner_runs(kmo_transfer_owner_token()));

  // The same names made by a process that has ended.
  const QString deadToken = QStringLiteral("999999999-1");
  EXPECT_FALSE(kmo_transfer_owner_runs(deadToken));
  write(dst.filePath(QStringLiteral(".kmo-journal.%1.01234567").arg(deadToken)), "kmo-transfer 1\ncopy ");
  write(dst.filePath(QStringLiteral(".kmo-replaced.%1.01234567.IMG_2.CR2").arg(deadToken)), "replace done");
  const kmo_sweep_report_t report = kmo_sweep_transfer_debris(dst.path());
  EXPECT_EQ(report.removed, 2);
  EXPECT_EQ(tableOf(dst.path()), before);
}

// A temporary sidecar of the safe file write last written before this
// process started was left by a killed run and goes; one written since may
// be a write in progress and stays, as do other hidden files.
TEST(TransferDebris, StaleTemporarySidecarsGoAndFreshOnesStay) {
  QTemporaryDir dir;
  const QString stale = dir.filePath(".IMG_0322.xmp.78e53e91.tmp");
  const QString fresh = dir.filePath(".IMG_0323.xmp.0a1b2c3d.tmp");
  write(stale, "<x:xmpmeta");
  write(fresh, "<x:xmpmeta");
  write(dir.filePath(".hidden.xmp"), "the user's");
  write(dir.filePath("IMG_0322.xmp"), "the sidecar");
  const timeval longAgo[2] = {{1500000000, 0}, {1500000000, 0}};
  ASSERT_EQ(::utimes(QFile::encodeName(stale).constData(), longAgo), 0);
  const kmo_sweep_report_t report = kmo_sweep_transfer_debris(dir.path());
  EXPECT_EQ(report.removed, 1);
  EXPECT_EQ(tableOf(dir.path()).keys(), QStringList({".IMG_0323.xmp.0a1b2c3d.tmp", ".hidden.xmp", "IMG_0322.xmp"}));
}

TEST(TransferDebris, JournalsKeepEveryPathByteForByte) {
  QTemporaryDir dir;
  const QString journal = dir.filePath(kmo_transfer_journal_name("01234567", false));
  const QList<kmo_transfer_entry_t> entries{
      {false, "/a b/IMG 1%.CR2", "/x/.kmo-part.1-1.01234567.CR2", "/x/IMG 1%.CR2", "/x/.kmo-replaced.1-1.01234567.IMG 1%.CR2"},
      {true, QString::fromUtf8("/photos/café\n.jpg"), "/x/t.jpg", "/x/café.jpg", QString()}};
  ASSERT_TRUE(kmo_write_transfer_journal(journal, entries));
  QList<kmo_transfer_entry_t> read;
  ASSERT_TRUE(kmo_read_transfer_journal(journal, read));
  ASSERT_EQ(read.size(), 2);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(read[k].copy, entries[k].copy);
    EXPECT_EQ(read[k].from, entries[k].from);
    EXPECT_EQ(read[k].temp, entries[k].temp);
    EXPECT_EQ(read[k].to, entries[k].to);
    EXPECT_EQ(read[k].aside, entries[k].aside);
  }
  EXPECT_FALSE(QFile::exists(journal + ".new"));
}

// A journal written again replaces the old one whole; a replacement that
// cannot take the journal's place fails and leaves no half-written file.
TEST(TransferDebris, AJournalWrittenAgainReplacesTheOldOneOrFailsCleanly) {
  QTemporaryDir dir;
  const QString journal = dir.filePath(kmo_transfer_journal_name("89abcdef", false));
  ASSERT_TRUE(kmo_write_transfer_journal(journal, {{true, "/a/1.CR2", "/b/t1", "/b/1.CR2", QString()}}));
  ASSERT_TRUE(kmo_write_transfer_journal(journal, {{false, "/a/2.CR2", "/b/t2", "/b/2.CR2", "/b/aside"}}));
  QList<kmo_transfer_entry_t> read;
  ASSERT_TRUE(kmo_read_transfer_journal(journal, read));
  ASSERT_EQ(read.size(), 1);
  EXPECT_FALSE(read[0].copy);
  EXPECT_EQ(read[0].from, "/a/2.CR2");
  EXPECT_EQ(read[0].aside, "/b/aside");
  EXPECT_FALSE(QFile::exists(journal + ".new"));

  const QString blocked = dir.filePath(kmo_transfer_journal_name("76543210", false));
  ASSERT_TRUE(QDir().mkpath(blocked + "/inside"));
  EXPECT_FALSE(kmo_write_transfer_journal(blocked, {{true, "/a/3.CR2", "/b/t3", "/b/3.CR2", QString()}}));
  EXPECT_FALSE(QFile::exists(blocked + ".new"));
  EXPECT_TRUE(QFileInfo(blocked + "/inside").isDir());
}

// A completed group of an ended process whose final name another file took
// meanwhile: that file stays as it is; a copy's temporary file goes (its
// source is still there), a moved file takes a numbered name beside it. A
// temporary file no journal names stays, and a journal cut off while it was
// written goes. A new file at a moved file's old place is not its source.
TEST(TransferDebris, AFinalNameTakenMeanwhileKeepsTheOtherFileAndLosesNoData) {
  const QString dead = QStringLiteral("999999999-1");
  for (const int kind : {0, 1, 2}) {
    const bool copy = kind == 0, newAtSource = kind == 2;
    SCOPED_TRACE(kind);
    QTemporaryDir src, dst;
    const QString part = dst.filePath(QStringLiteral(".kmo-part.%1.IMG_1.CR2").arg(dead));
    const QString from = src.filePath("IMG_1.CR2");
    write(part, "the transferred raw");
    if (copy) write(from, "the transferred raw");
    if (newAtSource) write(from, "a new file at the old name");
    write(dst.filePath("IMG_1.CR2"), "another program's file");
    ASSERT_TRUE(kmo_write_transfer_journal(dst.filePath(QStringLiteral(".kmo-commit.%1.IMG_1").arg(dead)),
                                           {{copy, from, part, dst.filePath("IMG_1.CR2"), QString()}}));
    const QString stray = dst.filePath(QStringLiteral(".kmo-part.%1.IMG_2.CR2").arg(dead));
    write(stray, "no journal names it");
    write(dst.filePath(QStringLiteral(".kmo-journal.%1.IMG_3.new").arg(dead)), "kmo-transfer 1\nco");

    const kmo_sweep_report_t report = kmo_sweep_transfer_debris(dst.path());
    table_t expected{{"IMG_1.CR2", "another program's file"},
                     {QStringLiteral(".kmo-part.%1.IMG_2.CR2").arg(dead), "no journal names it"}};
    if (!copy) expected.insert("IMG_1-(1).CR2", "the transferred raw");
    EXPECT_EQ(tableOf(dst.path()), expected);
    const table_t sources = copy          ? table_t{{"IMG_1.CR2", "the transferred raw"}}
                            : newAtSource ? table_t{{"IMG_1.CR2", "a new file at the old name"}}
                                          : table_t();
    EXPECT_EQ(tableOf(src.path()), sources);
    EXPECT_EQ(report.kept, 1);
    EXPECT_EQ(report.completed, copy ? 0 : 1);
    EXPECT_EQ(report.restored, 0);
    // The journal, the cut journal and, for the copy, its temporary file.
    EXPECT_EQ(report.removed, copy ? 3 : 2);
  }
}

// A folder that takes no change (a disk mounted read-only since): every
// file the sweep can neither name nor remove stays byte for byte, and is
// counted as kept, the journal included.
TEST(TransferDebris, DebrisThatCannotBeTouchedIsKeptAndCounted) {
  kmo::test::FullVolume volume("size=1m,nr_inodes=64");
  if (!volume.ok()) GTEST_SKIP() << qPrintable(volume.why());
  const QString dead = QStringLiteral("999999999-1");
  QTemporaryDir src;
  // A committed group: a copy whose source is still in place and a moved file.
  const QString copyPart = volume.filePath(QStringLiteral(".kmo-part.%1.IMG_1.CR2").arg(dead));
  const QString movePart = volume.filePath(QStringLiteral(".kmo-part.%1.IMG_1.JPG").arg(dead));
  write(src.filePath("IMG_1.CR2"), "raw");
  write(copyPart, "raw");
  write(movePart, "jpeg");
  ASSERT_TRUE(kmo_write_transfer_journal(
      volume.filePath(QStringLiteral(".kmo-commit.%1.IMG_1").arg(dead)),
      {{true, src.filePath("IMG_1.CR2"), copyPart, volume.filePath("IMG_1.CR2"), QString()},
       {false, src.filePath("IMG_1.JPG"), movePart, volume.filePath("IMG_1.JPG"), QString()}}));
  // A group still to be taken back: a moved file.
  const QString backPart = volume.filePath(QStringLiteral(".kmo-part.%1.IMG_2.CR2").arg(dead));
  write(backPart, "second raw");
  ASSERT_TRUE(kmo_write_transfer_journal(volume.filePath(QStringLiteral(".kmo-journal.%1.IMG_2").arg(dead)),
                                         {{false, src.filePath("IMG_2.CR2"), backPart, volume.filePath("IMG_2.CR2"),
                                           QString()}}));
  const table_t before = tableOf(volume.path());
  if (::mount(nullptr, QFile::encodeName(volume.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    GTEST_SKIP() << "the volume cannot be made read-only";
  const kmo_sweep_report_t report = kmo_sweep_transfer_debris(volume.path());
  EXPECT_EQ(tableOf(volume.path()), before);
  EXPECT_EQ(tableOf(src.path()), (table_t{{"IMG_1.CR2", "raw"}}));
  // The three files at their groups' steps and the two journals, each once.
  EXPECT_EQ(report.kept, 5);
  EXPECT_EQ(report.completed + report.restored + report.removed, 0);
}

}  // namespace
}  // namespace fileops_transfer_debris_test
