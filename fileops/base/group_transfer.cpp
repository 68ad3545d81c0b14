#include "fileops/base/group_transfer.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fileops/base/kmo_transfer_io.h"
#include "fileops/base/transfer_debris.h"
#include "vocab/file_attributes.h"
#include "vocab/file_times.h"

namespace {

constexpr qint64 checksumBlock = 10485760;

// One member of the group with what is saved of it and how far it got.
struct member_t {
  KMO_Undo_filePair pair;  // from, final to
  QString suffix;
  QString temp;       // its temporary path in the destination
  QString aside;      // where the destination file it replaces is set aside
  filedate_t times;
  file_attrs_t attrs;
  QString sourceSum;
  bool copyKind = true;   // the journal says its temporary file is a copy
  bool inTemp = false;    // reached its temporary name
  bool copied = false;    // the temporary file is a copy: the source is still in place
  bool unlocked = false;  // the source's lock was cleared for the move
  bool final = false;     // took its final name
  bool setAside = false;  // the replaced file is under its aside name
};

QString suffixOf(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot + 1);
}

bool sameDeviceAs(const QString& file, const QString& folder) {
  struct stat a, b;
  return ::lstat(QFile::encodeName(file).constData(), &a) == 0 &&
         ::stat(QFile::encodeName(folder).constData(), &b) == 0 && a.st_dev == b.st_dev;
}

bool diskFull(int error) { return error == ENOSPC || error == EDQUOT; }

class GroupTransfer {
 public:
  GroupTransfer(const QList<KMO_Undo_filePair>& pairs, const QString& destination, bool move, unsigned answer,
                bool verify, bool allowLocked)
      : io_(kmo_transfer_io()),
        folder_(QDir(destination).absolutePath()),
        move_(move),
        replace_((answer & kmo_answer_replace) != 0),
        verify_(verify),
        allowLocked_(allowLocked) {
    for (const KMO_Undo_filePair& pair : pairs) {
      member_t m;
      m.pair = pair;
      m.suffix = suffixOf(pair.from);
      m.times = readFileTimes(pair.from);
      getFileAttrs(m.attrs, pair.from);
      members_.append(m);
    }
  }

  QList<KMO_Undo_filePair> run(int& error);

 private:
  void chooseNames();
  bool writeJournal();
  bool commitJournal();
  void removeJournal();
  bool phase1();
  bool toTemp(member_t& m, int k);
  bool verifyCopies();
  bool setAsideReplaced();
  int phase2();
  bool removeSources();
  void rollBack();
  void putAsideBack(member_t& m);
  void dropTemp(member_t& m);
  QList<KMO_Undo_filePair> finalPairs() const;
  int failedWith(int error) const;

  KMO_TransferIO& io_;
  const QString folder_;
  const bool move_, replace_, verify_, allowLocked_;
  QList<member_t> members_;
  QString journal_;   // the journal's path while it is written, then the commit's
  QString base_;
  bool verifyFailed_ = false;
  int failErrno_ = 0;  // errno of the call that failed the first phase
};

void GroupTransfer::chooseNames() {
  QStringList suffixes, replacedNames;
  for (const member_t& m : members_) {
    suffixes.append(m.suffix);
    if (replace_ && io_.exists(m.pair.to)) replacedNames.append(QFileInfo(m.pair.to).fileName());
  }
  base_ = kmo_transfer_temp_name(folder_, suffixes, replacedNames,
                                 kmo_transfer_temp_start(QCoreApplication::applicationPid()));
  const QDir dir(folder_);
  journal_ = dir.absoluteFilePath(kmo_transfer_journal_name(base_, false));
  for (member_t& m : members_) {
    m.temp = dir.absoluteFilePath(kmo_transfer_part_name(base_, m.suffix));
    // A move within one file system renames its members; elsewhere they
    // are copied, and the sources go only once the copies are in place.
    m.copyKind = !move_ || !sameDeviceAs(m.pair.from, folder_);
    // The replaced files wait under names of their own until the group is
    // complete, so a failure can put them back, and after that until the
    // undo can no longer run.
    if (replace_ && io_.exists(m.pair.to))
      m.aside = dir.absoluteFilePath(kmo_transfer_replaced_name(base_, QFileInfo(m.pair.to).fileName()));
  }
  // Written before anything moves, so that the files of a run that was
  // killed half-way can be recognised; the journal says the same.
  for (const member_t& m : members_) {
    qInfo().noquote() << "Group transfer:" << m.pair.from << "temporary" << m.temp << "final" << m.pair.to
                      << (m.aside.isEmpty() ? QString() : QStringLiteral("replaced file aside ") + m.aside);
  }
}

bool GroupTransfer::writeJournal() {
  QList<kmo_transfer_entry_t> entries;
  for (const member_t& m : members_) entries.append({m.copyKind, m.pair.from, m.temp, m.pair.to, m.aside});
  if (kmo_write_transfer_journal(journal_, entries)) return true;
  failErrno_ = errno;
  qWarning().noquote() << "Group transfer: the journal" << journal_ << "could not be written:" << strerror(failErrno_);
  return false;
}

// Every member is in place and verified: from here on a killed run is
// completed rather than taken back.
bool GroupTransfer::commitJournal() {
  const QString committed = QDir(folder_).absoluteFilePath(kmo_transfer_journal_name(base_, true));
  if (!io_.renameNoReplace(journal_, committed)) return false;
  journal_ = committed;
  return true;
}

void GroupTransfer::removeJournal() {
  if (!io_.removeFile(journal_)) qWarning().noquote() << "Group transfer: journal left behind:" << journal_;
}

bool GroupTransfer::toTemp(member_t& m, int k) {
  if (verify_) m.sourceSum = io_.checksum(m.pair.from);
  io_.enterStep(kmo_transfer_step_t::Phase1, k);
  if (move_ && !m.copyKind) {
    if (allowLocked_) m.unlocked = unlockFile(m.pair.from) || true;
    if (io_.renameNoReplace(m.pair.from, m.temp)) return m.inTemp = true;
    failErrno_ = errno;
    const bool crossDevice = failErrno_ == EXDEV;
    if (m.unlocked) {
      restoreFileAttrs(m.attrs, m.pair.from);
      m.unlocked = false;
    }
    if (!crossDevice) return false;
    // One file system under two mounts: the member is copied after all,
    // and the journal says so before the copy starts.
    m.copyKind = true;
    if (!writeJournal()) return false;
  }
  // A copy reads its source and never changes it, locked or not. Across
  // file systems the source stays where it is until its copy is synced,
  // verified and named.
  if (!io_.copyFile(m.pair.from, m.temp)) {
    failErrno_ = errno;
    return false;
  }
  return m.inTemp = m.copied = true;
}

bool GroupTransfer::phase1() {
  for (int k = 0; k < members_.size(); ++k)
    if (!toTemp(members_[k], k)) return false;
  return true;
}

bool GroupTransfer::verifyCopies() {
  for (int k = 0; k < members_.size(); ++k) {
    member_t& m = members_[k];
    io_.enterStep(kmo_transfer_step_t::Verify, k);
    // The source of a renamed member is its temporary file.
    const QString source = m.copied ? m.pair.from : m.temp;
    if (m.copied && io_.size(m.temp) != io_.size(source)) return !(verifyFailed_ = true);
    if (verify_ && io_.checksum(m.temp) != m.sourceSum) return !(verifyFailed_ = true);
  }
  return true;
}

bool GroupTransfer::setAsideReplaced() {
  if (!replace_) return true;
  for (int k = 0; k < members_.size(); ++k) {
    member_t& m = members_[k];
    if (m.aside.isEmpty() || !io_.exists(m.pair.to)) continue;
    io_.enterStep(kmo_transfer_step_t::ReplaceRemove, k);
    if (!io_.renameNoReplace(m.pair.to, m.aside)) return false;
    m.setAside = true;
  }
  return true;
}

int GroupTransfer::phase2() {
  int failures = 0;
  for (int k = 0; k < members_.size(); ++k) {
    member_t& m = members_[k];
    if (!m.inTemp) continue;
    io_.enterStep(kmo_transfer_step_t::Phase2, k);
    if (!io_.renameNoReplace(m.temp, m.pair.to)) {
      ++failures;
      if (move_) break;
      continue;
    }
    m.final = true;
    setFileTimes(m.pair.to, m.times);
    restoreFileAttrs(m.attrs, m.pair.to);
    if (m.copied) m.pair.made = kmo_read_file_identity(m.pair.to);
  }
  return failures;
}

// The sources of members copied across file systems go last. A source that
// cannot be removed keeps the member out of the move: its copy is taken
// away again and the file it replaced comes back.
bool GroupTransfer::removeSources() {
  bool all = true;
  for (int k = 0; k < members_.size(); ++k) {
    member_t& m = members_[k];
    if (!m.copied || !m.final) continue;
    io_.enterStep(kmo_transfer_step_t::SourceRemove, k);
    if (allowLocked_) unlockFile(m.pair.from);
    if (io_.removeFile(m.pair.from)) continue;
    all = false;
    restoreFileAttrs(m.attrs, m.pair.from);
    qWarning().noquote() << "Group transfer: source could not be removed, move of" << m.pair.from << "taken back";
    if (io_.removeFile(m.pair.to)) {
      m.final = false;
      m.inTemp = false;
      putAsideBack(m);
    }
  }
  return all;
}

// Everything back as it was: renamed members to their old names, copies
// removed, replaced files to their names.
void GroupTransfer::rollBack() {
  for (int k = members_.size() - 1; k >= 0; --k) {
    member_t& m = members_[k];
    if (m.inTemp) {
      const QString now = m.final ? m.pair.to : m.temp;
      if (m.copied) {
        io_.removeFile(now);
      } else if (io_.renameNoReplace(now, m.pair.from)) {
        restoreFileAttrs(m.attrs, m.pair.from);
      } else {
        restoreFileAttrs(m.attrs, now);
        qWarning().noquote() << "Group transfer: could not rename" << now << "back to" << m.pair.from;
      }
      m.inTemp = m.final = false;
    } else if (m.unlocked) {
      restoreFileAttrs(m.attrs, m.pair.from);
    }
    m.unlocked = false;
    putAsideBack(m);
  }
}

void GroupTransfer::putAsideBack(member_t& m) {
  if (!m.setAside) return;
  if (io_.renameNoReplace(m.aside, m.pair.to))
    m.setAside = false;
  else
    qWarning().noquote() << "Group transfer: replaced file left as" << m.aside << "for" << m.pair.to;
}

// A copy that did not take its final name goes again; its source is in
// place.
void GroupTransfer::dropTemp(member_t& m) {
  if (!m.inTemp || m.final) return;
  io_.removeFile(m.temp);
  m.inTemp = false;
  putAsideBack(m);
}

// The members under their final names; a member that replaced a file names
// where that file is kept.
QList<KMO_Undo_filePair> GroupTransfer::finalPairs() const {
  QList<KMO_Undo_filePair> pairs;
  for (const member_t& m : members_) {
    if (!m.final) continue;
    KMO_Undo_filePair pair = m.pair;
    pair.replaced = m.setAside ? m.aside : QString();
    pairs.append(pair);
  }
  return pairs;
}

int GroupTransfer::failedWith(int error) const {
  return error | (diskFull(failErrno_) ? KMO_TRANSFER_DISK_FULL : 0);
}

QList<KMO_Undo_filePair> GroupTransfer::run(int& error) {
  error = 0;
  if (members_.isEmpty()) {
    error = KMO_TRANSFER_DONE;
    return {};
  }
  chooseNames();
  if (!writeJournal()) {
    error = failedWith(KMO_TRANSFER_TEMP_FAILED);
    return {};
  }
  if (!phase1() || !verifyCopies()) {
    rollBack();
    removeJournal();
    error = failedWith(KMO_TRANSFER_TEMP_FAILED | (verifyFailed_ ? KMO_TRANSFER_VERIFY_FAILED : 0));
    return {};
  }
  if (!setAsideReplaced()) {
    // Nothing is replaced: the copies go again, moved files go back.
    rollBack();
    removeJournal();
    error = KMO_TRANSFER_REPLACE_FAILED;
    return {};
  }
  if (!commitJournal()) {
    rollBack();
    removeJournal();
    error = KMO_TRANSFER_TEMP_FAILED;
    return {};
  }
  io_.betweenPhases();
  if (phase2() > 0) {
    error = KMO_TRANSFER_FINAL_FAILED;
    if (move_) {
      rollBack();
      removeJournal();
      return {};
    }
    // The copies that took their names stay; the others go again.
    for (member_t& m : members_) dropTemp(m);
    removeJournal();
    return finalPairs();
  }
  const bool sourcesGone = !move_ || removeSources();
  removeJournal();
  error = sourcesGone ? KMO_TRANSFER_DONE : (KMO_TRANSFER_TEMP_FAILED | KMO_TRANSFER_SOURCE_KEPT);
  return finalPairs();
}

}  // namespace

QString kmo_transfer_error_text(int error) {
  if (error & KMO_TRANSFER_VERIFY_FAILED) return QStringLiteral("data verification error, destination file removed");
  if (error & KMO_TRANSFER_DISK_FULL) return QStringLiteral("the destination disk is full, nothing was written there");
  if (error & KMO_TRANSFER_TEMP_FAILED && !(error & KMO_TRANSFER_SOURCE_KEPT))
    return QStringLiteral("unable to create temporary files");
  if (error & KMO_TRANSFER_REPLACE_FAILED) return QStringLiteral("unable to overwrite old files");
  if (error & KMO_TRANSFER_FINAL_FAILED) return QStringLiteral("unable to rename temp file to destination");
  if (error & KMO_TRANSFER_SOURCE_KEPT) return QStringLiteral("unable to remove source file");
  return QString();
}

QList<KMO_Undo_filePair> copyOrMoveFileGroup(const QList<KMO_Undo_filePair>& pairs, const QString& destination,
                                             bool move, unsigned answer, bool verify, bool allowLocked, int* error) {
  int word = 0;
  GroupTransfer transfer(pairs, destination, move, answer, verify, allowLocked);
  QList<KMO_Undo_filePair> done = transfer.run(word);
  if (error) *error = word;
  return done;
}

bool checkSameFS(const QString& file, const QString& folder) {
  struct stat fileStat;
  if (::stat(QFile::encodeName(QDir::toNativeSeparators(file)).constData(), &fileStat) != 0) return true;
  const QByteArray probe = QFile::encodeName(QDir(folder).absoluteFilePath(QStringLiteral(".kmo.writecheck")));
  struct stat probeStat;
  if (::lstat(probe.constData(), &probeStat) == 0)
    return probeStat.st_dev <= 0 || probeStat.st_dev == fileStat.st_dev;
  const int fd = ::open(probe.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  const char byte = 11;
  const bool written = ::write(fd, &byte, 1) == 1;
  Q_UNUSED(written);
  ::close(fd);
  dev_t device = 0;
  if (::stat(probe.constData(), &probeStat) == 0) device = probeStat.st_dev;
  ::unlink(probe.constData());
  return device <= 0 || device == fileStat.st_dev;
}

QString fileMD5Base64(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("error");
  QCryptographicHash hash(QCryptographicHash::Md5);
  for (;;) {
    const QByteArray block = file.read(checksumBlock);
    if (block.isEmpty()) break;
    hash.addData(block);
  }
  return QString::fromLatin1(hash.result().toBase64());
}

QString kmo_transfer_temp_start(qint64 pid) {
  QString name = QStringLiteral("01234567");
  qint64 rest = pid < 0 ? -pid : pid;
  for (int i = 6; i >= 0 && rest > 0; --i, rest /= 10) name[i] = QLatin1Char(char('0' + rest % 10));
  return name;
}

QString kmo_transfer_temp_next(const QString& name) {
  QString next = name;
  for (int i = 0; i < 7 && i < next.size(); ++i) {
    const char c = next[i].toLatin1();
    if (c >= '0' && c <= '9') {
      next[i] = QLatin1Char('a');
    } else if (c == 'z') {
      next[i] = QLatin1Char('A');
    } else if (c != 'Z') {
      next[i] = QLatin1Char(char(c + 1));
    } else {
      next[i] = QLatin1Char('a');
      continue;  // carried to the next character
    }
    break;
  }
  return next;
}

QString kmo_transfer_temp_name(const QString& folder, const QStringList& suffixes, const QStringList& replacedNames,
                               const QString& start) {
  const QDir dir(folder);
  const auto taken = [&dir](const QString& name) {
    struct stat st;
    return ::lstat(QFile::encodeName(dir.absoluteFilePath(name)).constData(), &st) == 0;
  };
  QString candidate = start;
  // The sequence has far more names than any folder has files.
  for (int attempt = 0; attempt < 1000000; ++attempt, candidate = kmo_transfer_temp_next(candidate)) {
    bool free = !taken(kmo_transfer_journal_name(candidate, false)) && !taken(kmo_transfer_journal_name(candidate, true));
    for (const QString& suffix : suffixes) free = free && !taken(kmo_transfer_part_name(candidate, suffix));
    for (const QString& name : replacedNames) free = free && !taken(kmo_transfer_replaced_name(candidate, name));
    if (free) return candidate;
  }
  return candidate;
}
