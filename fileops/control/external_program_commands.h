#pragma once
// The external programs and the file manager: passing files to the
// programs of the ten slots, showing paths in the desktop's file manager,
// and the search for external programs with the check that they still
// exist.
#include <QObject>
#include <QString>

#include <memory>

#include "fileops/control/fileops_parts.h"
#include "fileops/external_program_flows.h"
#include "vocab/kmo_filelist.h"

class KMO_ExternalProgramBoxes;
class KMO_ExternalProgsDialog;
class KMO_FileOpsTargets;
class KMO_WindowExternalPrograms;
class QAction;

class KMO_ExternalProgramCommands : public QObject, public KMO_ProgramFlowAnswers {
  Q_OBJECT

 public:
  KMO_ExternalProgramCommands(const kmo_fileops_parts_t& parts, KMO_FileOpsTargets& targets);
  ~KMO_ExternalProgramCommands() override;

  // Starts a slot's program with one file or a list of files: the slot is
  // the one whose run action is `senderAction`; an empty list means the
  // checked files, an empty `fileName` the current file.
  void runExternalProgramGeneric(const kmo_filelist_t& fileList, bool batchActions, bool multipleFiles,
                                 QAction* senderAction, const QString& fileName);
  // The context menu's form: the slot's run action named by its id.
  void runExternalProgramGeneric(const kmo_filelist_t& fileList, bool batchActions, bool multipleFiles,
                                 const QString& actionId, const QString& fileName);
  // The missing-programs check; `fromPreferences` after the preferences
  // dialog has closed.
  void checkExternalProgramsPresenceEx(bool fromPreferences);
  // Shows a folder, or a file in its folder, in the desktop's file manager.
  void openFileInFileManager(const QString& path);
  // The window's boxes and table dialog's run of these commands.
  KMO_WindowExternalPrograms* externalProgramParts();
  // The boxes the commands show: the window's, or those a test put in
  // their place (null puts the window's back).
  KMO_ExternalProgramBoxes& boxes();
  void setBoxes(KMO_ExternalProgramBoxes* boxes);
  // What the programs' flows leave to their caller: the table dialog's run
  // through the boxes in place, the preferences' external editors section,
  // and saving the preferences with the run actions relabelled.
  int runDialog(KMO_ExternalProgsDialog& dialog) override;
  void editPreferences() override;
  void saveAndRelabel() override;

 public slots:
  // Commands of the action table: the action that sent them names the slot.
  void runExternalProgram();
  void runBatchExternalProgram();
  void openInFileManager();
  void openScriptsFolder();
  // The search for external programs and the check that they still exist,
  // queued by the start-up.
  void checkForExternalPrograms();
  void checkExternalProgramsPresence();

 private:
  // Has the file-name cache read the current folder again.
  void forceRefreshCurrentFolder();

  const kmo_fileops_parts_t w_;
  KMO_FileOpsTargets& targets_;
  std::unique_ptr<KMO_WindowExternalPrograms> parts_;
  KMO_ExternalProgramBoxes* boxes_ = nullptr;
};
