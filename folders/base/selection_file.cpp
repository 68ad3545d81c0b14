/*
 * Saves the paths of the checked files to a text file and sets check marks from such a file.
 * KMO_SelectionFiles drives both through its port. Saving asks for a name, settles append or
 * overwrite, builds the lines and writes them; loading reads the lines, matches them to the listed
 * paths and hands the result to markPaths. Cancelling a dialog ends the command with nothing
 * written or marked.
 */
#include "folders/base/selection_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstring>

#include "vocab/pref_keys.h"
#include "vocab/safe_file_write.h"

QString selectionFileName(const QString& chosen) {
  // "photos" becomes "photos.txt", while "photos.lst" keeps its name.
  return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".txt") : chosen;
}

QString writeSelectionFile(const QString& path, const QStringList& lines, bool append) {
  QByteArray content;
  if (append) {
    QFile old(path);
    // Appending rewrites the whole file, so a failed read must end here: going on would replace
    // the old lines by the new ones alone.
    if (!old.open(QIODevice::ReadOnly)) return old.errorString();
    content = old.readAll();
  }
  for (const QString& line : lines) content += QDir::toNativeSeparators(line).toLocal8Bit() + '\n';
  const safe_write_result_t r = kmo_safe_write_file(path, content);
  if (r.ok()) return QString();
  // An empty string means success to the caller, so a failure without an error number is reported
  // as EIO.
  return QString::fromLocal8Bit(strerror(r.error ? r.error : EIO));
}

QStringList resolveSelectionPaths(const QStringList& listed, const QStringList& lines) {
  QHash<QString, QString> exact;
  QHash<QString, QString> folded;
  for (const QString& p : listed) {
    exact.insert(p, p);
    // Of several listed paths that differ only in letter case, the first in list order answers for
    // the folded spelling.
    if (!folded.contains(p.toLower())) folded.insert(p.toLower(), p);
  }
  QStringList out;
  for (const QString& line : lines) {
    if (exact.contains(line))
      out << line;
    else if (folded.contains(line.toLower()))
      out << folded.value(line.toLower());
    else
      out << line;  // the marking may still find it by name
  }
  return out;
}

void KMO_SelectionFiles::save() {
  port_.setSelectionBusy(true);
  const QStringList marked = port_.checkedFiles();
  // The early returns are kept inside saveMarked, so each of them still leads to the line that
  // clears the busy state.
  if (!marked.isEmpty()) saveMarked(marked);
  port_.setSelectionBusy(false);
}

void KMO_SelectionFiles::saveMarked(const QStringList& marked) {
  const QString chosen = port_.askSaveName(QStringLiteral("Save selection to file"), port_.shownFolder());
  if (chosen.isEmpty()) return;
  const QString path = selectionFileName(chosen);
  const QString native = QDir::toNativeSeparators(path);
  const QFileInfo info(path);
  bool append = false;
  if (info.exists()) {
    if (!info.isWritable()) {
      port_.showWarning(QStringLiteral("Not writable file selected"),
                        QStringLiteral("The file %1 is not writable, please select another one").arg(native));
      return;
    }
    const auto answer = port_.askExisting(path);
    if (answer == KMO_SelectionFilesPort::Cancel) return;
    append = answer == KMO_SelectionFilesPort::Append;
  }
  const bool pairs = port_.intPref(pref_key::SelectionSaveAssociatedFiles) > 0;
  const QStringList lines = selectionLines(marked, pairs, [this](const QString& p) { return port_.pairedFile(p); });
  const QString error = writeSelectionFile(path, lines, append);
  if (!error.isEmpty())
    port_.showCritical(QStringLiteral("Cannot create file"),
                       QStringLiteral("Cannot open file %1 for write").arg(native) + QStringLiteral("<p>") + error);
}

void KMO_SelectionFiles::loadAppend(bool load) {
  const QString title =
      QStringLiteral("%1 selection from file").arg(load ? QStringLiteral("Load") : QStringLiteral("Append"));
  const QString path = port_.askOpenName(title, port_.shownFolder());
  if (path.isEmpty()) return;
  const QStringList lines = port_.readLines(path);
  // This comes before listedFiles() is called, so the lines are matched against the list as it
  // stands without the filter.
  if (port_.intPref(pref_key::ResetFilteringOnSelectionLoad) > 0) port_.suspendFilterForLoad();
  const QStringList paths = resolveSelectionPaths(port_.listedFiles(), lines);
  port_.markPaths(paths, load, port_.intPref(pref_key::SelectionLoadRelativePaths) > 0);
}
