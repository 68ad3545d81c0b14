/*
 * Answers the rename code's questions from a plain folder and from values set beforehand, and
 * records the boxes, dialogs and hand-overs instead of showing them. listFolder fills the rows and
 * pairs that the row queries later read. Sidecar and existence checks go to the real disk, while
 * shot times, the lock state, the dialog's input and the failure answers come from the object's
 * own fields.
 */
#include "tools/kmo_probe/fileops_rename_host.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isSidecarName(const QString& name) {
  const QString lower = name.toLower();
  return lower.endsWith(QLatin1String(".xmp")) || lower.endsWith(QLatin1String(".rpps"));
}

bool isJpegName(const QString& name) {
  const QString suffix = QFileInfo(name).suffix().toLower();
  return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

}  // namespace

// Two passes are needed because a JPEG can sort before its partner: IMG_1.JPG comes ahead of
// IMG_1.NEF, so the base names must be known before pairing starts. Any file that is neither
// sidecar nor JPEG counts as the RAW side, and the first by name takes the base name. Results are
// added to rows and pairs already present.
void KMO_FolderRenameHost::listFolder(const QString& folder) {
  const QDir dir(folder);
  const QStringList names = dir.entryList(QDir::Files, QDir::Name);
  QHash<QString, QString> rawByBase;
  for (const QString& name : names)
    if (!isSidecarName(name) && !isJpegName(name) && !rawByBase.contains(QFileInfo(name).completeBaseName()))
      rawByBase.insert(QFileInfo(name).completeBaseName(), name);
  for (const QString& name : names) {
    if (isSidecarName(name)) continue;
    const QString path = dir.absoluteFilePath(name);
    if (isJpegName(name)) {
      const QString raw = rawByBase.value(QFileInfo(name).completeBaseName());
      if (!raw.isEmpty()) {
        // A paired JPEG gets no row of its own; one without a partner falls through and becomes a
        // row.
        paired.insert(dir.absoluteFilePath(raw), path);
        continue;
      }
    }
    rows << path;
  }
}

void KMO_FolderRenameHost::progressOpen(const QString& label, int) {
  progressWasOpened = true;
  logLines << QStringLiteral("progress: %1").arg(label);
}

bool KMO_FolderRenameHost::exists(const QString& path) {
  // lstat looks at the link itself, so a dangling symbolic link still counts as a taken name.
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool KMO_FolderRenameHost::takeLock(const QString& busyText) {
  if (lockBusy) {
    logLines << busyText;
    return false;
  }
  ++lockHeld;
  return true;
}

QList<int> KMO_FolderRenameHost::checkedRows(const QSet<QString>& pathSet) {
  QList<int> result;
  for (int row = 0; row < rows.size(); ++row) {
    const QString& path = rows.at(row);
    // An empty set selects the checked rows by exact path. A given set must hold lower-case paths,
    // since only the row's side is lowered here.
    if (pathSet.isEmpty() ? checked.contains(path) : pathSet.contains(path.toLower())) result << row;
  }
  return result;
}

QString KMO_FolderRenameHost::xmpSidecar(const QString& path, QString& suffix) {
  // Only the last suffix is dropped, so a.b.nef looks for a.b.xmp and then a.b.XMP. When neither
  // exists, suffix keeps its old value.
  const QFileInfo info(path);
  for (const char* ext : {"xmp", "XMP"}) {
    const QString sidecar =
        info.dir().absoluteFilePath(info.completeBaseName() + QLatin1Char('.') + QLatin1String(ext));
    if (QFileInfo::exists(sidecar)) {
      suffix = QLatin1String(ext);
      return sidecar;
    }
  }
  return QString();
}

bool KMO_FolderRenameHost::shotTime(const QString& path, unsigned int& seconds, int& milliseconds) {
  if (!shotTimes.contains(path)) return false;
  seconds = shotTimes.value(path).first;
  milliseconds = shotTimes.value(path).second;
  return true;
}

bool KMO_FolderRenameHost::runRenameDialog(const rename_source_t& first, int count, int associated,
                                           int sequenceStart, rename_ruleset_t& rules) {
  // Recorded before the answer is given, so a declined dialog is listed too.
  dialogs << dialog_t{first.file.fileName(), count, associated, sequenceStart};
  if (!accept) return false;
  bool ok = false;
  const QList<rename_token_t> tokens = parseRenameLine(pattern, ok);
  rules.pattern = pattern;
  if (!ok) return true;  // an unparsable pattern yields no rules
  rules.tokens = tokens;
  rules.policy = policy;
  // A positive start from the caller outranks the scripted one: start 5 with sequence 1 gives 5,
  // start 0 gives 1.
  rules.sequence = sequenceStart > 0 ? sequenceStart : sequence;
  return true;
}

void KMO_FolderRenameHost::declinedBox(const QString& title, const QString& text) {
  boxes << box_t{QStringLiteral("declined"), title, text, false, QString()};
}

void KMO_FolderRenameHost::reportBox(bool critical, const QString& title, const QString& text, int) {
  boxes << box_t{QStringLiteral("report"), title, text, critical, QString()};
}

kmo_undo_failure_answer KMO_FolderRenameHost::askFailure(const QString& title, const QString& text,
                                                         const QString&) {
  // Answers are used up from the front. Once they run out, or for an unknown word, the failure is
  // ignored.
  const QString answer = answers.isEmpty() ? QStringLiteral("ignore") : answers.takeFirst();
  boxes << box_t{QStringLiteral("failure"), title, text, false, answer};
  if (answer == QLatin1String("ignoreall")) return kmo_undo_failure_answer::IgnoreAll;
  if (answer == QLatin1String("stop")) return kmo_undo_failure_answer::Stop;
  return kmo_undo_failure_answer::Ignore;
}

void KMO_FolderRenameHost::handOnRename(unsigned flags, const QString& newCurrent,
                                        const rename_result_t& result, const QStringList& checkAgain) {
  handOns << handOn_t{flags, newCurrent, result, checkAgain};
}
