#pragma once
// Extension tables of a few RAW, JPEG, HEIF and standalone kinds and the
// list-file extension "txt".
#include "browse/opening/base/kmo_extension_tables_port.h"

namespace kmo::test {

class FakeExtensionTables : public KMO_ExtensionTablesPort {
 public:
  FakeExtensionTables() {
    tables.rawMasks = QStringList{"*.cr2", "*.dng", "*.nef"};
    tables.pairingJpegMasks = QStringList{"*.jpg"};
    tables.heifMasks = QStringList{"*.heic"};
    tables.standaloneMasks = QStringList{"*.png", "*.tif"};
    tables.fileListMasks = QStringList{"*.txt"};
    tables.reindex();
    tables.rebuildCaches();
  }
  extFileListInfo_t buildFileExtData() override { return tables; }
  extFileListInfo_t tables;
};

}  // namespace kmo::test
