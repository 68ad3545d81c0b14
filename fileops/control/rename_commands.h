#pragma once
// The rename commands for the current file, the files of a list and the
// checked files; the rename engine's run over the window and the undo of a
// rename.
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

#include "fileops/control/fileops_parts.h"
#include "vocab/kmo_filelist.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/rename_result.h"

class KMO_CopyMoveCommands;
class KMO_FileOpsTargets;
class KMO_UndoCommands;
class KMO_WindowRename;
class kmo_image_service;

class KMO_RenameCommands : public QObject {
  Q_OBJECT

 public:
  // Finished renames go onto the stack of `undo`; `copyMove` shows the
  // summary box and knows the companion extensions.
  KMO_RenameCommands(const kmo_fileops_parts_t& parts, kmo_image_service& images, KMO_FileOpsTargets& targets,
                     KMO_UndoCommands& undo, KMO_CopyMoveCommands& copyMove);
  ~KMO_RenameCommands() override;

  // The rename command for one file (a non-empty path), the files of a
  // list, or the checked files; the sources of thumbnail-list rows; the
  // engine run, whose counter advances; the undo of a rename record, true
  // when it is done with.
  void batchRenameFiles(const kmo_filelist_t& files, const QString& path);
  bool resolveRenameSource(const QList<int>& rows, QString& folder, QList<rename_source_t>& sources);
  rename_result_t renameFilesInternal(const QList<rename_source_t>& sources, rename_ruleset_t& rules,
                                      const QString& folder, KMO_Undo_Flags undoFlags);
  bool undoRename(const KMO_Undo_record& record);
  // The list, dialog, boxes and hand-over of renaming.
  KMO_WindowRename* renameParts();

 public slots:
  // Commands of the action table.
  void renameCurrentFile();
  void batchRenameFiles();

 private:
  const kmo_fileops_parts_t w_;
  kmo_image_service& images_;
  KMO_FileOpsTargets& targets_;
  KMO_UndoCommands& undo_;
  KMO_CopyMoveCommands& copyMove_;
  std::unique_ptr<KMO_WindowRename> parts_;
};
