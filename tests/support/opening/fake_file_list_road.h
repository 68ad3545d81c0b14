#pragma once
// The no-files handling and the reload after a delivery that opens no
// file, kept as calls ("noRawFilesFound <folder> <mode>", "reloadCurrentFile").
#include "browse/opening/base/file_list_road_port.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakeFileListRoad : public KMO_FileListRoadPort, public FakeCalls {
 public:
  void noRawFilesFound(const QString& folder, int mode) override {
    note(QStringLiteral("noRawFilesFound %1 %2").arg(folder).arg(mode));
  }
  void reloadCurrentFile() override { note("reloadCurrentFile"); }
};

}  // namespace kmo::test
