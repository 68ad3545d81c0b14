#pragma once
// The extension tables of the current preferences.
#include "vocab/ext_file_list_info.h"

class KMO_ExtensionTablesPort {
 public:
  virtual ~KMO_ExtensionTablesPort() = default;
  // Tables built afresh from the preferences.
  virtual extFileListInfo_t buildFileExtData() = 0;
};
