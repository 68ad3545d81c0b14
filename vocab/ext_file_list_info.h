#pragma once
// The extension tables that decide which files a listing shows and how it
// treats them: RAW files, JPEG files that pair with a RAW file, HEIF files,
// images shown on their own, and the text files of fixed file lists.
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

// "*.cr2" -> "CR2", ".dng" -> "DNG"; any other text only in upper case.
QString ext2name(const QString& mask);

struct extFileListInfo_t {
  // Name masks ("*.cr2"), lower case except fileListMasks.
  QStringList rawMasks;
  QStringList pairingJpegMasks;
  QStringList heifMasks;
  QStringList standaloneMasks;
  QStringList fileListMasks;
  // ext2name of every mask of the list above, upper case.
  QSet<QString> rawExt;
  QSet<QString> pairingJpegExt;
  QSet<QString> heifExt;
  QSet<QString> standaloneExt;
  QSet<QString> fileListExt;
  // Cached fullList() and fullSetLower().
  QStringList allMasks;
  QSet<QString> allExtLower;

  extFileListInfo_t() = default;
  // A copy owns sets rebuilt from the copied lists.
  extFileListInfo_t(const extFileListInfo_t& other);
  // Assignment copies every field as it is.
  extFileListInfo_t& operator=(const extFileListInfo_t& other) = default;

  // Rebuilds the five sets from the five lists.
  void reindex();
  // Rebuilds allExtLower and allMasks from the sets and lists.
  void rebuildCaches();

  // The name filter of every folder listing: RAW, pairing JPEG, HEIF and
  // standalone masks in this order, doubles kept.
  QStringList fullList() const;
  // Every browsable extension in lower case.
  QSet<QString> fullSetLower() const;
  // The file-dialog filter of the list-file masks, then "All files(*.*)".
  QString textfilefilter() const;
};
Q_DECLARE_METATYPE(extFileListInfo_t)
