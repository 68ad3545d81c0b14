/*
 * Derives extension sets and combined lists from the name masks. The masks are the source: reindex
 * turns them into upper-case sets, and rebuildCaches then builds the combined mask list and
 * lower-case set. After a mask list changes, both must run in that order.
 */
#include "vocab/ext_file_list_info.h"

QString ext2name(const QString& mask) {
  if (mask.startsWith(QLatin1String("*."))) return mask.mid(2).toUpper();
  if (mask.startsWith(QLatin1Char('.'))) return mask.mid(1).toUpper();
  return mask.toUpper();
}

namespace {

QSet<QString> namesOf(const QStringList& masks) {
  QSet<QString> set;
  for (const QString& m : masks) set.insert(ext2name(m));
  return set;
}

void addLower(QSet<QString>& out, const QSet<QString>& in) {
  for (const QString& e : in) out.insert(e.toLower());
}

}  // namespace

// The sets and caches start empty here and are derived again, so a copy is consistent even if the
// source's sets were stale.
extFileListInfo_t::extFileListInfo_t(const extFileListInfo_t& other)
    : rawMasks(other.rawMasks),
      pairingJpegMasks(other.pairingJpegMasks),
      heifMasks(other.heifMasks),
      standaloneMasks(other.standaloneMasks),
      fileListMasks(other.fileListMasks) {
  reindex();
  rebuildCaches();
}

void extFileListInfo_t::reindex() {
  rawExt = namesOf(rawMasks);
  pairingJpegExt = namesOf(pairingJpegMasks);
  heifExt = namesOf(heifMasks);
  standaloneExt = namesOf(standaloneMasks);
  fileListExt = namesOf(fileListMasks);
}

// fullSetLower reads the sets, not the masks, so stale sets would give a stale cache.
void extFileListInfo_t::rebuildCaches() {
  allExtLower = fullSetLower();
  allMasks = fullList();
}

QStringList extFileListInfo_t::fullList() const {
  return rawMasks + pairingJpegMasks + heifMasks + standaloneMasks;
}

QSet<QString> extFileListInfo_t::fullSetLower() const {
  QSet<QString> all;
  addLower(all, rawExt);
  addLower(all, pairingJpegExt);
  addLower(all, heifExt);
  addLower(all, standaloneExt);
  return all;
}

// A mask "*.txt" becomes "TXT files (*.txt)"; ";;" separates filters in Qt file dialogs.
QString extFileListInfo_t::textfilefilter() const {
  QStringList entries;
  for (const QString& m : fileListMasks) entries << QStringLiteral("%1 files (%2)").arg(ext2name(m), m);
  entries << QStringLiteral("All files(*.*)");
  return entries.join(QStringLiteral(";;"));
}
