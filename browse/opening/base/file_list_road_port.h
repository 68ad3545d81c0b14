#pragma once
// Where the file-list receiver hands a file on: the hand-over to the
// opening road, the opening road itself, the no-files handling, the reload
// and the file-name cache's re-delivery of the current folder.
#include <QString>

class KMO_FileListRoadPort {
 public:
  virtual ~KMO_FileListRoadPort() = default;

  virtual void tryOpenFile(const QString& file, unsigned flags) = 0;
  // Queued to the opening road (internalFetchedFile).
  virtual void fetchFile(const QString& file, const QString& paired, int direction, unsigned flags) = 0;
  virtual void noRawFilesFound(const QString& folder, int mode) = 0;
  virtual void reloadCurrentFile() = 0;
  // Asks the file-name cache to deliver the current folder again.
  virtual void refreshCurrentDir(unsigned flags) = 0;
};
