#pragma once
// What follows a delivery that opens no file: the no-files handling of the
// opening road and the reload of the current file.
#include <QString>

class KMO_FileListRoadPort {
 public:
  virtual ~KMO_FileListRoadPort() = default;
  // Reports a folder without files to show and frees the processing lock.
  virtual void noRawFilesFound(const QString& folder, int mode) = 0;
  virtual void reloadCurrentFile() = 0;
};
