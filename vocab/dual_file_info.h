#pragma once
// One entry of a file list: the RAW file of a pair or a single file, and the
// JPEG or HEIF file joined to it. Lists travel between threads by value.
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMetaType>

#include "vocab/kmo_fileinfoex.h"

struct DualFileInfo {
  KMO_FileInfoEx mainFile;
  QFileInfo pairedFile;  // no path when there is none

  DualFileInfo() = default;
  explicit DualFileInfo(const QFileInfo& main, const QFileInfo& paired = QFileInfo())
      : mainFile(main), pairedFile(paired) {}

  bool hasPair() const { return !pairedFile.filePath().isEmpty(); }

  // Exact paths: on a case-sensitive file system IMG_1.CR2 and img_1.cr2
  // are two files.
  bool operator==(const DualFileInfo& o) const {
    return mainFile.filePath() == o.mainFile.filePath() && pairedFile.filePath() == o.pairedFile.filePath();
  }
  bool operator!=(const DualFileInfo& o) const { return !(*this == o); }
};

// The main file's path in lower case.
inline uint qHash(const DualFileInfo& entry, uint seed = 0) {
  return qHash(entry.mainFile.filePath().toLower(), seed);
}

typedef QList<DualFileInfo> DualFileInfoList;
Q_DECLARE_METATYPE(DualFileInfo)
Q_DECLARE_METATYPE(DualFileInfoList)

// The flag word that travels with every delivered list.
typedef unsigned int KMO_FC_REFRESHFLAGS;

// Registers the list, flag-word and rename types for queued connections
// under their names ("DualFileInfoList", "KMO_FC_REFRESHFLAGS",
// "QFileInfoList", "rename_result_t"); safe to call more than once.
void registerFileListMetaTypes();
