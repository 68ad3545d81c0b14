#pragma once
// Where the file-list receiver hands files on: every call kept as a line
// of the journal ("try:<path>", "fetch:<path>", "noFiles:<folder>:<mode>",
// "reload", "refresh:<flags hex>").
#include <QString>
#include <QStringList>

#include "browse/opening/base/file_list_road_port.h"

namespace kmo::test {

class FakeFileListRoad : public KMO_FileListRoadPort {
 public:
  void tryOpenFile(const QString& file, unsigned flags) override {
    calls << "try:" + file;
    lastFlags = flags;
  }
  void fetchFile(const QString& file, const QString& paired, int direction, unsigned flags) override {
    calls << "fetch:" + file;
    lastPaired = paired;
    lastDirection = direction;
    lastFlags = flags;
  }
  void noRawFilesFound(const QString& folder, int mode) override {
    calls << QString("noFiles:%1:%2").arg(folder).arg(mode);
  }
  void reloadCurrentFile() override { calls << "reload"; }
  void refreshCurrentDir(unsigned flags) override { calls << QString("refresh:%1").arg(flags, 0, 16); }

  QStringList calls;
  QString lastPaired;
  int lastDirection = 99;
  unsigned lastFlags = 0;
};

}  // namespace kmo::test
