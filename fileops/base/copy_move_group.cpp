/*
 * Works out which files travel with an image and where they go. Suffixes are collected in a fixed
 * order (image, paired image, companions, sidecars, settings files), then each is joined to the
 * base name and kept if that file can be read. Pairs and present suffixes grow together, which
 * lets a later rename rebuild the targets.
 */
#include "fileops/base/copy_move_group.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

QString canonicalReadable(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile() || !info.isReadable()) return QString();
  return info.canonicalFilePath();
}

// The suffix a sidecar has after "<base>." in the image's folder, or empty
// when it is named otherwise.
QString suffixAfterBase(const QString& sidecar, const QString& baseName) {
  // For base "a", "a.xmp" gives "xmp" and "a.JPG.xmp" gives "JPG.xmp"; "b.xmp" or a bare "a."
  // gives nothing.
  const QString name = QFileInfo(sidecar).fileName();
  const QString prefix = baseName + QLatin1Char('.');
  return name.startsWith(prefix) && name.size() > prefix.size() ? name.mid(prefix.size()) : QString();
}

}  // namespace

// "a.tar.gz" gives "gz", which fits completeBaseName, whose result is "a.tar".
QString fileSuffixOf(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot + 1);
}

copy_move_group_t buildCopyMoveGroup(const copy_move_group_inputs_t& in, const QString& destination) {
  copy_move_group_t group;
  const QFileInfo info(in.path);
  group.baseName = info.completeBaseName();
  group.folder = info.canonicalPath().isEmpty() ? info.absolutePath() : info.canonicalPath();
  const QString mainSuffix = fileSuffixOf(in.path);
  group.suffixes << mainSuffix;
  const QString pairedSuffix = in.paired.isEmpty() ? QString() : fileSuffixOf(in.paired);
  if (!in.paired.isEmpty()) group.suffixes << pairedSuffix;
  group.suffixes << in.companionSuffixes;
  if (in.sidecar) {
    group.sidecar = in.sidecar(in.path);
    const QString own = suffixAfterBase(group.sidecar, group.baseName);
    if (!own.isEmpty()) group.suffixes << own;
    // The paired image's own sidecar travels with it.
    if (!in.paired.isEmpty()) {
      const QString pairedSide = suffixAfterBase(in.sidecar(in.paired), group.baseName);
      if (!pairedSide.isEmpty()) group.suffixes << pairedSide;
    }
  }
  if (in.writeRpps) {
    group.suffixes << QStringLiteral("%1.rpps").arg(mainSuffix);
    if (!in.paired.isEmpty()) group.suffixes << QStringLiteral("%1.rpps").arg(pairedSuffix);
  }

  const auto canonical = in.canonicalFile ? in.canonicalFile : canonicalReadable;
  const QDir from(group.folder);
  const QDir to(destination);
  QSet<QString> seen;
  for (const QString& suffix : group.suffixes) {
    const QString name = QStringLiteral("%1.%2").arg(group.baseName, suffix);
    const QString member = from.absoluteFilePath(name);
    // The canonical path is the identity of a member: two names that link to one file count once,
    // under the suffix tried first. An empty key means missing or unreadable.
    const QString key = canonical(member);
    if (key.isEmpty() || seen.contains(key)) continue;
    seen.insert(key);
    group.presentSuffixes << suffix;
    group.pairs << KMO_Undo_filePair{member, to.absoluteFilePath(name), -1};
  }
  return group;
}

// Index k must mean the same member in both lists. The sources stay as they are; just the targets
// change.
void renameGroupTargets(copy_move_group_t& group, const QString& destination, const QString& newBase) {
  const QDir to(destination);
  for (int k = 0; k < group.pairs.size() && k < group.presentSuffixes.size(); ++k)
    group.pairs[k].to = to.absoluteFilePath(QStringLiteral("%1.%2").arg(newBase, group.presentSuffixes.at(k)));
}
