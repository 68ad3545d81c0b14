#pragma once
// The file-operation entries of the menus follow the current file and the
// checked files: their texts name the file or count the files, and they are
// enabled only where they can act.
#include <QString>

#include "fileops/control/fileops_parts.h"

class KMO_FileOpsTargets;
class KMO_RejectCommands;
class kmo_culling_service;
class kmo_file_list_service;

class KMO_FileOpEntries {
 public:
  // `culling` tells the XMP state, `fileList` enables the list commands
  // with the entries; `reject` tells whether undelete can act.
  KMO_FileOpEntries(const kmo_fileops_parts_t& parts, KMO_FileOpsTargets& targets, KMO_RejectCommands& reject,
                    kmo_culling_service& culling, kmo_file_list_service& fileList);

  // For the current file or for the targeted files. `opts` is a
  // KMO_MenuMultiplexorOpts: 1 the current file changed, 2 the checked files
  // changed; `flags` bit 1 says that bit 2 states whether XMP is blocked.
  void fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count, unsigned flags);

 private:
  void setFileOpActions(const QString& path, bool noFile, bool xmpBlocked);
  void selectionChangedCommonKeys(int count);

  const kmo_fileops_parts_t w_;
  KMO_FileOpsTargets& targets_;
  KMO_RejectCommands& reject_;
  kmo_culling_service& culling_;
  kmo_file_list_service& fileList_;
};
