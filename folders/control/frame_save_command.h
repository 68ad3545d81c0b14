#pragma once
// Saving the shown frame as a TIFF file, in the folder of the last saved
// frame of the run (first the current folder).
#include <QObject>
#include <QString>

#include "folders/control/folders_shared.h"

class KMO_FrameSaveCommand : public QObject, private kmo_folders_parts_t {
  Q_OBJECT

 public:
  explicit KMO_FrameSaveCommand(const KMO_FoldersShared& shared);

 public slots:
  // The "SaveFrame" command.
  void saveCurrentFrame();

 private:
  const KMO_FoldersShared& shared_;
  // The folder of the last saved frame, for the next save of the run.
  QString frameSaveFolder;
};
