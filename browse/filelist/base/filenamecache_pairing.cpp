// Pairing RAW files with the JPEG or HEIF files of the same name.
#include <QHash>

#include "browse/filelist/base/kmo_filenamecache.h"

namespace {

// The names of one pairing key, by kind, each in input order.
struct pairingGroup {
  QStringList raw;
  QStringList jpeg;
  QStringList heif;
  QStringList other;
};

// Same folder (lower-cased canonical path) and same base name, letter for
// letter. Resolving a path costs a system call per folder level, so the
// canonical folder is resolved once per folder; a link or a missing file is
// resolved on its own, as its canonical folder may differ.
class pairingKeys {
 public:
  QString key(const QFileInfo& f) {
    return QStringLiteral("%1/%2").arg(canonicalFolder(f), f.completeBaseName());
  }

 private:
  QString canonicalFolder(const QFileInfo& f) {
    if (f.isSymLink() || !f.exists()) return f.canonicalPath().toLower();
    auto it = folders_.constFind(f.path());
    if (it == folders_.constEnd()) it = folders_.insert(f.path(), f.canonicalPath().toLower());
    return it.value();
  }

  QHash<QString, QString> folders_;  // path() -> lower-cased canonical folder
};

void appendSingles(DualFileInfoList& out, const QStringList& names, const QMap<QString, QFileInfo>& localMap) {
  for (const QString& name : names) out << DualFileInfo(localMap.value(name));
}

}  // namespace

DualFileInfoList KMO_FileNameCache::mergeRAWandJPEG(const QStringList& names,
                                                     const QMap<QString, QFileInfo>& localMap,
                                                     unsigned joinFlags, const extFileListInfo_t& ext,
                                                     bool fullPaths) {
  DualFileInfoList out;
  if (joinFlags == 0) {
    for (const QString& name : names) {
      if (name.startsWith(QLatin1Char('.'))) continue;
      const auto it = localMap.constFind(name);
      if (it != localMap.constEnd()) out << DualFileInfo(it.value());
    }
    return out;
  }

  // The local map is keyed by file name for a folder and by full path for a
  // fixed list: each group holds those keys, so every entry is found again
  // by the name it was listed under.
  Q_UNUSED(fullPaths);
  QHash<QString, pairingGroup> groups;
  QStringList order;
  pairingKeys keys;
  for (const QString& name : names) {
    const auto it = localMap.constFind(name);
    if (it == localMap.constEnd()) continue;
    const QFileInfo& f = it.value();
    const QString key = keys.key(f);
    const QString suffix = f.suffix().toUpper();
    auto group = groups.find(key);
    if (group == groups.end()) {
      group = groups.insert(key, pairingGroup());
      order << key;
    }
    if (ext.pairingJpegExt.contains(suffix))
      group->jpeg << name;
    else if (ext.heifExt.contains(suffix))
      group->heif << name;
    else if (ext.standaloneExt.contains(suffix))
      group->other << name;
    else
      group->raw << name;
  }

  for (const QString& key : order) {
    pairingGroup& g = groups[key];
    if (!g.jpeg.isEmpty() && !g.raw.isEmpty()) {
      out << DualFileInfo(localMap.value(g.raw.takeFirst()), localMap.value(g.jpeg.takeFirst()));
    } else if ((joinFlags & 2) && !g.heif.isEmpty() && !g.raw.isEmpty()) {
      out << DualFileInfo(localMap.value(g.raw.takeFirst()), localMap.value(g.heif.takeFirst()));
    }
    appendSingles(out, g.raw, localMap);
    appendSingles(out, g.jpeg, localMap);
    appendSingles(out, g.heif, localMap);
    appendSingles(out, g.other, localMap);
  }
  return out;
}
