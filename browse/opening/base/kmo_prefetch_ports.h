#pragma once
// What the neighbour prefetch asks of the window: the displayed list's
// rows, the two decode caches and the file-type tables.
#include <QHash>
#include <QSet>
#include <QString>

#include "vocab/prefetch_item.h"

class KMO_PrefetchPort {
 public:
  enum Kind { Other, Jpeg, Png, Heif, Tiff };
  virtual ~KMO_PrefetchPort() = default;

  virtual int rowCount() = 0;
  // The active thumbnail's row; -1 when there is none.
  virtual int activeRow() = 0;
  // The main path and the paired JPEG or HEIF path (empty for a lone file)
  // of a row; false for a row without a valid index.
  virtual bool rowFiles(int row, QString& path, QString& paired) = 0;

  // The lower-cased names each cache holds, and through `decoding` the
  // number of its slots decoding now.
  virtual QSet<QString> rawContents(int* decoding) = 0;
  virtual QSet<QString> jpegContents(int* decoding) = 0;
  // Distances from the current file of files a cache holds, by lower-cased
  // name: near files are evicted last.
  virtual void refreshRawLA(const QHash<QString, int>& distances) = 0;
  virtual void refreshJpegLA(const QHash<QString, int>& distances) = 0;
  // The decode requests ahead, at most `maxParallel` started at once.
  virtual void prefetchRaw(const PrefetchItemList& items, int maxParallel) = 0;
  virtual void prefetchJpeg(const PrefetchItemList& items, int maxParallel) = 0;
  // Metadata reader threads busy now.
  virtual int activeMetadataWorkers() = 0;

  virtual Kind fileKind(const QString& path) = 0;
  // Whether the raw decoder handles the file; `tiffMode` decides for TIFF
  // files.
  virtual bool isRaw(const QString& path, int tiffMode) = 0;
};
