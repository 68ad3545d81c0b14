#pragma once
// What reloading the shown file and re-reading metadata ask of the window,
// the thumbnail model and its controller, and the metadata decoder.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "vocab/dual_file_info.h"
#include "vocab/kmo_filelist.h"

class KMO_ReloadPort {
 public:
  virtual ~KMO_ReloadPort() = default;

  // The model's rows: of one path (-1 when not listed), of the checked
  // files among a path set, of all checked files; and their records.
  virtual int rowOfPath(const QString& path) = 0;
  virtual QList<int> checkedRows(const QSet<QString>& paths) = 0;
  virtual QList<int> checkedRows() = 0;
  virtual QList<DualFileInfo> itemsOfRows(const QList<int>& rows) = 0;
  virtual QList<DualFileInfo> itemsOfPaths(const QStringList& paths) = 0;
  virtual void decodeFiles(const QList<DualFileInfo>& items, unsigned mask, unsigned queueFlags) = 0;

  // Whether single-file keys act on the checked files as a batch (the
  // feature word's bit 0x4), whether actions now target several checked
  // files, and those files.
  virtual bool singleFileKeysAsBatch() = 0;
  virtual bool multipleFileAction() = 0;
  virtual kmo_filelist_t selectedFileSetAndList() = 0;

  // The grid with raw reading ("GridRawRead" checked and the grid shown)
  // and its active file.
  virtual bool gridShown() = 0;
  virtual bool gridRawRead() = 0;
  virtual QString gridActiveFile() = 0;
  virtual void setFileActivationState(const QString& path, int state, bool select) = 0;

  virtual QString currentFile() = 0;
};
