#pragma once
// The main window's side of the opening road: the follow-ups of a delivered
// list, which the window's members, panels and controllers answer, and the
// grid switch's calls into the controls. The settings, prompts, folder
// opening, caches, paging, the interface that follows an opened file and
// the end of a display are answered by their owners, wired where the road
// is made.
#include "browse/opening/base/file_list_window_port.h"
#include "browse/filelist/base/browsing_mode.h"

class KMO_MainWindow;

class KMO_WindowRoadHost : public KMO_FileListWindowPort {
 public:
  explicit KMO_WindowRoadHost(KMO_MainWindow& window) : w(window) {}

  // The browsing mode of the shown list (a folder while no road exists).
  browsingMode_t browsingMode();

  // The grid switch's calls: the grid's raw-read mode, the file menu and
  // the filmstrip refresh.
  bool isGridWithoutRawRead();
  void fileMenuSetupOps(int opts, const QString& path, bool on, int row, unsigned flags);
  void scheduleFilmstripViewTimer(int ms);
  // Enables a named action when it differs.
  void setActionEnabled(const QString& name, bool on);
  void noFile(int count, bool keepActivation) override;

  // The file list's follow-ups.
  void setFolderCaption(const QString& text) override;
  void setMessageText(const QString& html) override;
  void disableMessage() override;
  void enableFilesSelectionActions(bool on) override;
  bool gridWithoutRawRead() const override;
  void rememberFolder(const QString& folder) override;
  void expandFolder(const QString& folder) override;
  void checkMultiwindowFiles() override;
  void singleWindowMode() override;
  void rememberFilmstripPosition() override;
  void restoreFilmstripPosition() override;
  void forgetFilmstripPosition() override;
  QString lastShownFileIn(const QString& folder) override;
  void selectListedFile(const QString& path) override;
  void positionChanged(int pos, int total) override;
  void offerFilterRestore(const QString& text) override;
  void clearFilteringPanel() override;
  void rewriteForRename(const rename_result_t& rename) override;
  void rewriteRenamedSelection(const QStringList& checkedBefore, const rename_result_t& rename) override;
  void restoreUndoSelection(const QStringList& files) override;
  void undoLastOp() override;

  // The grid switch's calls into the rating, label and rotation controls.
  void setXMPFromGrid();
  bool xmpWritable() const;
  void enableXMPControls();
  void disableXMPControls(bool xmpEnabled);
  void enableRotationControls();
  void disableRotationControls();
  void setGridControls();

 private:
  KMO_MainWindow& w;
};
