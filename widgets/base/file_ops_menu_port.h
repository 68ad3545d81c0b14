#pragma once
// The file operations a file context menu's entries start: copying and
// moving the targeted files, rejecting, undeleting, renaming, moving them to
// the selected folder, passing them to an external program and showing a
// file in the file manager. The file-operation controller answers them.
#include <QString>

#include "vocab/kmo_filelist.h"

class kmo_file_ops_menu_port {
 public:
  virtual ~kmo_file_ops_menu_port() = default;

  // In the list forms a non-empty single file is the one file to handle,
  // else the list, else the checked files.
  virtual void moveFilesBatchSameFolder(const kmo_filelist_t& list, const QString& folder,
                                        const QString& file) = 0;
  virtual void copyFilesBatchSameFolder(const kmo_filelist_t& list, const QString& folder,
                                        const QString& file) = 0;
  virtual void moveFilesBatchSelectFolder(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void copyFilesBatchSelectFolder(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void moveFilesBatchSubFolder(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void copyFilesBatchSubFolder(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void openFileInFileManager(const QString& file) = 0;
  // `actionId` names the run action of the program's slot.
  virtual void runExternalProgramGeneric(const kmo_filelist_t& list, bool batch, bool checkBatch,
                                         const QString& actionId, const QString& file) = 0;
  virtual void batchDeleteFiles() = 0;
  virtual void batchDeleteFiles(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void batchUnDeleteFiles() = 0;
  virtual void batchUnDeleteFiles(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void batchRenameFiles() = 0;
  virtual void batchRenameFiles(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void batchMoveCurrentToSelected() = 0;
  virtual void batchMoveCurrentToSelected(const kmo_filelist_t& list, const QString& file) = 0;
};
