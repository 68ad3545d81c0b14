#include "fileops/base/transfer_debris.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "fileops/base/kmo_transfer_io.h"
#include "vocab/kmo_undo_record.h"

namespace {

const QByteArray kPartPrefix = QByteArrayLiteral(".kmo-part.");
const QByteArray kReplacedPrefix = QByteArrayLiteral(".kmo-replaced.");
const QByteArray kJournalPrefix = QByteArrayLiteral(".kmo-journal.");
const QByteArray kCommitPrefix = QByteArrayLiteral(".kmo-commit.");
const QByteArray kJournalHeader = QByteArrayLiteral("kmo-transfer 1");
const QByteArray kJournalEnd = QByteArrayLiteral("end");
constexpr int kMaxNumberedName = 99;

// The start of a process in clock ticks after the boot, from its stat
// line; -1 when it cannot be read (no such process).
qint64 processStartTicks(const QByteArray& statPath) {
  QFile stat(QString::fromLatin1(statPath));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray line = stat.readAll();
  // The command name may hold blanks and parentheses: the fields that
  // follow start after the last ")". The start time is the 22nd field,
  // the 20th after the name.
  const int close = line.lastIndexOf(')');
  if (close < 0) return -1;
  const QList<QByteArray> fields = line.mid(close + 2).split(' ');
  if (fields.size() < 20) return -1;
  bool ok = false;
  const qint64 ticks = fields.at(19).toLongLong(&ok);
  return ok ? ticks : -1;
}

// Worked out once per process: a forked child makes its own.
const QString& ownToken() {
  static thread_local pid_t madeFor = 0;
  static thread_local QString token;
  if (madeFor != ::getpid()) {
    madeFor = ::getpid();
    token = QStringLiteral("%1-%2").arg(madeFor).arg(qMax<qint64>(0, processStartTicks("/proc/self/stat")), 0, 16);
  }
  return token;
}

// This process's start on the wall clock, in nanoseconds.
qint64 processStartNs() {
  static const qint64 start = [] {
    timespec real{}, boot{};
    ::clock_gettime(CLOCK_REALTIME, &real);
    const qint64 nowNs = qint64(real.tv_sec) * 1000000000 + real.tv_nsec;
    const qint64 ticks = processStartTicks("/proc/self/stat");
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (ticks < 0 || perSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return nowNs;
    const qint64 bootNs = qint64(boot.tv_sec) * 1000000000 + boot.tv_nsec;
    return nowNs - bootNs + ticks * (1000000000 / perSecond);
  }();
  return start;
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool existsRaw(const QByteArray& path) {
  struct stat st;
  return ::lstat(path.constData(), &st) == 0;
}

bool renameRaw(const QByteArray& from, const QByteArray& to) {
  return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0 ||
         (errno == EINVAL && !existsRaw(to) && ::rename(from.constData(), to.constData()) == 0);
}

bool unlinkRaw(const QByteArray& path) { return ::unlink(path.constData()) == 0 || errno == ENOENT; }

QByteArray folderOf(const QByteArray& path) {
  const int slash = path.lastIndexOf('/');
  return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray fileNameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// The first free "NAME-(n).SUFFIX" beside `path`; empty when all are taken.
QByteArray numberedFreeName(const QByteArray& path) {
  const QByteArray folder = folderOf(path);
  const QByteArray name = fileNameOf(path);
  const int dot = name.lastIndexOf('.');
  const QByteArray base = dot > 0 ? name.left(dot) : name;
  const QByteArray suffix = dot > 0 ? name.mid(dot) : QByteArray();
  for (int n = 1; n <= kMaxNumberedName; ++n) {
    const QByteArray candidate = folder + '/' + base + "-(" + QByteArray::number(n) + ')' + suffix;
    if (!existsRaw(candidate)) return candidate;
  }
  return QByteArray();
}

// Renames `from` to `to`, or to a free numbered name beside `to` when `to`
// is taken; the path it took, empty when none.
QByteArray restoreRaw(const QByteArray& from, const QByteArray& to) {
  if (renameRaw(from, to)) return to;
  if (errno != EEXIST && errno != ENOTEMPTY) return QByteArray();
  const QByteArray other = numberedFreeName(to);
  return !other.isEmpty() && renameRaw(from, other) ? other : QByteArray();
}

struct raw_entry_t {
  bool copy = true;
  QByteArray from, temp, to, aside;
};

bool readJournalRaw(const QByteArray& path, QList<raw_entry_t>& entries) {
  entries.clear();
  QFile file(QFile::decodeName(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QList<QByteArray> lines = file.readAll().split('\n');
  if (lines.isEmpty() || lines.first() != kJournalHeader) return false;
  for (int i = 1; i < lines.size(); ++i) {
    const QByteArray& line = lines.at(i);
    if (line == kJournalEnd) return true;
    const QList<QByteArray> f = line.split(' ');
    if (f.size() != 5 || (f[0] != "copy" && f[0] != "move")) return false;
    raw_entry_t e;
    e.copy = f[0] == "copy";
    e.from = QByteArray::fromPercentEncoding(f[1]);
    e.temp = QByteArray::fromPercentEncoding(f[2]);
    e.to = QByteArray::fromPercentEncoding(f[3]);
    e.aside = f[4] == "-" ? QByteArray() : QByteArray::fromPercentEncoding(f[4]);
    if (e.from.isEmpty() || e.temp.isEmpty() || e.to.isEmpty()) return false;
    entries.append(e);
  }
  return false;  // no end line: cut off while it was written
}

QString shown(const QByteArray& path) { return QFile::decodeName(path); }

// Everything one sweep of a folder does.
class Sweep {
 public:
  explicit Sweep(const QByteArray& folder) : folder_(folder) {}
  kmo_sweep_report_t run();

 private:
  void playJournal(const QByteArray& name, bool committed);
  void rollBack(const raw_entry_t& e);
  void complete(const raw_entry_t& e);
  void restore(const QByteArray& from, const QByteArray& to, const char* what, int& counter);
  void remove(const QByteArray& path, const char* what);
  QByteArray path(const QByteArray& name) const { return folder_ + '/' + name; }

  const QByteArray folder_;
  kmo_sweep_report_t report_;
  // The files the journals named: each is put right, or kept and counted,
  // by its group alone.
  QSet<QByteArray> named_;
};

// The token of one of the transfer names: the field after the prefix.
QString tokenOf(const QByteArray& name, const QByteArray& prefix) {
  const QByteArray rest = name.mid(prefix.size());
  const int dot = rest.indexOf('.');
  return QString::fromLatin1(dot < 0 ? rest : rest.left(dot));
}

bool isSafeWriteTemporary(const QByteArray& name) {
  static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-f]{8}\\.tmp$"));
  return pattern.match(QString::fromLatin1(name)).hasMatch();
}

kmo_sweep_report_t Sweep::run() {
  DIR* dir = ::opendir(folder_.constData());
  if (!dir) return report_;
  QList<QByteArray> journals, commits, replaced, parts, temporaries;
  while (const dirent* e = ::readdir(dir)) {
    const QByteArray name(e->d_name);
    if (!name.startsWith('.')) continue;
    if (name.startsWith(kJournalPrefix))
      journals << name;
    else if (name.startsWith(kCommitPrefix))
      commits << name;
    else if (name.startsWith(kReplacedPrefix))
      replaced << name;
    else if (name.startsWith(kPartPrefix))
      parts << name;
    else if (isSafeWriteTemporary(name))
      temporaries << name;
  }
  ::closedir(dir);

  for (const QByteArray& name : journals) playJournal(name, false);
  for (const QByteArray& name : commits) playJournal(name, true);
  // The replaced files of groups that completed: their undo ended with
  // the process.
  for (const QByteArray& name : replaced)
    if (!named_.contains(path(name)) && existsRaw(path(name)) &&
        !kmo_transfer_owner_runs(tokenOf(name, kReplacedPrefix)))
      remove(path(name), "replaced file kept for an undo that ended with its program");
  for (const QByteArray& name : parts) {
    if (named_.contains(path(name)) || !existsRaw(path(name)) || kmo_transfer_owner_runs(tokenOf(name, kPartPrefix)))
      continue;
    ++report_.kept;
    qWarning().noquote() << "Transfer debris: no journal names" << shown(path(name)) << "- left as it is";
  }
  for (const QByteArray& name : temporaries) {
    struct stat st;
    if (::lstat(path(name).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const qint64 modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (modifiedNs < processStartNs()) remove(path(name), "temporary file of a write that never ended");
  }
  return report_;
}

void Sweep::playJournal(const QByteArray& name, bool committed) {
  const QByteArray journal = path(name);
  const QString token = tokenOf(name, committed ? kCommitPrefix : kJournalPrefix);
  if (name.endsWith(".new")) {
    if (!kmo_transfer_owner_runs(token)) remove(journal, "journal cut off while it was written");
    return;
  }
  if (kmo_transfer_owner_runs(token)) return;
  QList<raw_entry_t> entries;
  if (!readJournalRaw(journal, entries)) {
    // Cut off while it was first written: nothing had moved yet.
    remove(journal, "journal cut off while it was written");
    return;
  }
  qInfo().noquote() << "Transfer debris:" << (committed ? "completing" : "taking back")
                    << "the group of" << shown(journal);
  for (int k = entries.size() - 1; k >= 0; --k) committed ? complete(entries.at(k)) : rollBack(entries.at(k));
  remove(journal, "journal of a group put right");
}

// Before the commit: the sources are all in place or under their temporary
// names, the replaced files set aside or still at their names.
void Sweep::rollBack(const raw_entry_t& e) {
  named_ << e.temp << e.aside;
  if (existsRaw(e.temp)) {
    if (e.copy)
      remove(e.temp, "temporary copy");
    else
      restore(e.temp, e.from, "moved file", report_.restored);
  }
  if (!e.aside.isEmpty() && existsRaw(e.aside)) restore(e.aside, e.to, "replaced file", report_.restored);
}

// After the commit: every member is verified in place; the ones still under
// their temporary names take their final names, and the replace is final.
void Sweep::complete(const raw_entry_t& e) {
  named_ << e.temp << e.aside;
  if (existsRaw(e.temp)) {
    if (renameRaw(e.temp, e.to)) {
      ++report_.completed;
      qInfo().noquote() << "Transfer debris:" << shown(e.temp) << "given its name" << shown(e.to);
    } else if (e.copy && existsRaw(e.from)) {
      remove(e.temp, "temporary copy whose name is taken");
    } else {
      restore(e.temp, e.to, "moved file", report_.completed);
    }
  }
  if (!e.aside.isEmpty() && existsRaw(e.aside)) remove(e.aside, "replaced file of a completed group");
}

void Sweep::restore(const QByteArray& from, const QByteArray& to, const char* what, int& counter) {
  const QByteArray took = restoreRaw(from, to);
  if (took.isEmpty()) {
    ++report_.kept;
    qWarning().noquote() << "Transfer debris:" << what << shown(from) << "could not be renamed to" << shown(to);
    return;
  }
  ++counter;
  qInfo().noquote() << "Transfer debris:" << what << shown(from) << "back as" << shown(took);
}

void Sweep::remove(const QByteArray& path, const char* what) {
  if (!unlinkRaw(path)) {
    ++report_.kept;
    qWarning().noquote() << "Transfer debris:" << what << shown(path) << "could not be removed";
    return;
  }
  ++report_.removed;
  qInfo().noquote() << "Transfer debris: removed" << what << shown(path);
}

}  // namespace

QString kmo_transfer_owner_token() { return ownToken(); }

bool kmo_transfer_owner_runs(const QString& token) {
  if (token == ownToken()) return true;
  const int dash = token.indexOf(QLatin1Char('-'));
  bool pidOk = false, startOk = false;
  const qint64 pid = token.left(dash).toLongLong(&pidOk);
  const qint64 start = token.mid(dash + 1).toLongLong(&startOk, 16);
  // A name not made by this program's rule is left alone.
  if (dash <= 0 || !pidOk || !startOk || pid <= 0) return true;
  const qint64 running = processStartTicks("/proc/" + QByteArray::number(pid) + "/stat");
  // Another process under the same id started at another time: the one
  // that made the files is gone.
  return running >= 0 && running == start;
}

QString kmo_transfer_part_name(const QString& base, const QString& suffix) {
  const QString name = QString::fromLatin1(kPartPrefix) + ownToken() + QLatin1Char('.') + base;
  return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

QString kmo_transfer_replaced_name(const QString& base, const QString& fileName) {
  return QString::fromLatin1(kReplacedPrefix) + ownToken() + QLatin1Char('.') + base + QLatin1Char('.') + fileName;
}

QString kmo_transfer_journal_name(const QString& base, bool committed) {
  return QString::fromLatin1(committed ? kCommitPrefix : kJournalPrefix) + ownToken() + QLatin1Char('.') + base;
}

bool kmo_write_transfer_journal(const QString& path, const QList<kmo_transfer_entry_t>& entries) {
  QByteArray text = kJournalHeader + '\n';
  for (const kmo_transfer_entry_t& e : entries) {
    text += (e.copy ? "copy " : "move ") + native(e.from).toPercentEncoding() + ' ' +
            native(e.temp).toPercentEncoding() + ' ' + native(e.to).toPercentEncoding() + ' ' +
            (e.aside.isEmpty() ? QByteArray("-") : native(e.aside).toPercentEncoding()) + '\n';
  }
  text += kJournalEnd + '\n';
  const QByteArray target = native(path);
  // A first journal is written in place: cut off, it says that nothing has
  // moved yet, which is true. One that replaces another goes through a new
  // file, so the old one stays whole until the new one is.
  const bool replacing = existsRaw(target);
  const QByteArray written = replacing ? target + ".new" : target;
  const int fd = ::open(written.constData(), O_WRONLY | O_CREAT | (replacing ? O_TRUNC : O_EXCL) | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = kmo_write_all(fd, text.constData(), text.size());
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && replacing && ::rename(written.constData(), target.constData()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(written.constData());
    errno = saved;
  }
  return ok;
}

bool kmo_read_transfer_journal(const QString& path, QList<kmo_transfer_entry_t>& entries) {
  entries.clear();
  QList<raw_entry_t> raw;
  const bool complete = readJournalRaw(native(path), raw);
  for (const raw_entry_t& r : raw)
    entries.append({r.copy, QFile::decodeName(r.from), QFile::decodeName(r.temp), QFile::decodeName(r.to),
                    QFile::decodeName(r.aside)});
  return complete;
}

kmo_sweep_report_t kmo_sweep_transfer_debris(const QString& folder) {
  if (folder.isEmpty()) return {};
  QByteArray raw = native(QDir(folder).absolutePath());
  while (raw.size() > 1 && raw.endsWith('/')) raw.chop(1);
  return Sweep(raw).run();
}

void kmo_discard_replaced_files(const KMO_Undo_record& record) {
  for (const KMO_Undo_item& item : record.items)
    for (const KMO_Undo_filePair& pair : item.files) {
      if (pair.replaced.isEmpty() || !existsRaw(native(pair.replaced))) continue;
      if (unlinkRaw(native(pair.replaced)))
        qInfo().noquote() << "Replaced file deleted, its undo ended:" << pair.replaced << "for" << pair.to;
      else
        qWarning().noquote() << "Replaced file could not be deleted:" << pair.replaced;
    }
}

QString kmo_restore_replaced_file(const QString& aside, const QString& to) {
  const QByteArray took = restoreRaw(native(aside), native(to));
  return took.isEmpty() ? QString() : QFile::decodeName(took);
}
