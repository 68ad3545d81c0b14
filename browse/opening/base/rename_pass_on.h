#pragma once
// Passing a rename on: after the file-name cache delivered the list that
// follows renamed files, everything that keys data by path moves to the new
// paths before the list is installed, and the files checked before stay
// checked under their new names.
#include <QString>
#include <QStringList>

struct rename_result_t;

class KMO_RenamePassOnPort {
 public:
  virtual ~KMO_RenamePassOnPort() = default;

  // Each re-keys its own entries through the result's map.
  virtual void decoderFilesRenamed(const rename_result_t& rename) = 0;
  virtual void jpegCacheRenamed(const rename_result_t& rename) = 0;
  virtual void rawCacheRenamed(const rename_result_t& rename) = 0;
  virtual void viewsRenamed(const rename_result_t& rename) = 0;

  // The recent files, newest first, and the text and data of recent-file
  // action `index` (from 0).
  virtual QStringList recentFiles() = 0;
  virtual void setRecentFile(int index, const QString& path, const QString& actionText) = 0;

  // "p_ThumbnailDatabaseUse" above 0 and "p_ThumbnailDatabasePath" not empty.
  virtual bool thumbnailDatabaseInUse() = 0;
  // Queues the writer request that moves the stored row of `oldPath` to `newPath`.
  virtual void queueDatabaseMove(const QString& oldPath, const QString& newPath) = 0;

  virtual void setSelectionByPaths(const QStringList& paths) = 0;
};

// The number of recent files whose actions follow a rename.
constexpr int kRenamedRecentFiles = 10;

void passRenameOn(KMO_RenamePassOnPort& port, const rename_result_t& rename);
// Replaces the renamed paths of `selection`; the thumbnail list's checked
// set changes only when at least one path was replaced.
void passRenamedSelectionOn(KMO_RenamePassOnPort& port, const QStringList& selection,
                            const rename_result_t& rename);
