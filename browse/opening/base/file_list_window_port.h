#pragma once
// What the file-list receiver asks of the main window's interface beyond
// what the opening entries prepare (KMO_OpeningWindowPort): the folder
// caption and message, the panels, the folder tree, the image windows,
// the filmstrip position memory and the undo of file operations.
#include <QString>
#include <QStringList>

struct rename_result_t;

class KMO_FileListWindowPort {
 public:
  virtual ~KMO_FileListWindowPort() = default;

  // Sets the caption over the image and thumbnail area (shortened in the
  // middle to the visible page); an empty text empties it.
  virtual void setFolderCaption(const QString& text) = 0;
  virtual void setMessageText(const QString& html) = 0;
  virtual void disableMessage() = 0;
  virtual void enableFilesSelectionActions(bool on) = 0;
  virtual void noFile(int count, bool keepActivation) = 0;
  virtual bool gridWithoutRawRead() const = 0;

  virtual void rememberFolder(const QString& folder) = 0;
  virtual void expandFolder(const QString& folder) = 0;

  virtual void checkMultiwindowFiles() = 0;
  // Back to one image window.
  virtual void singleWindowMode() = 0;

  virtual void rememberFilmstripPosition() = 0;
  virtual void restoreFilmstripPosition() = 0;
  virtual void forgetFilmstripPosition() = 0;
  // The file last shown in the folder, as the recent files remember it;
  // empty when none.
  virtual QString lastShownFileIn(const QString& folder) = 0;
  // Selects a listed file in the thumbnail views through the filmstrip
  // position memory, as a restored place is selected.
  virtual void selectListedFile(const QString& path) = 0;
  virtual void positionChanged(int row, int count) = 0;

  // The action "FolderFilterToggle" enabled with its text.
  virtual void offerFilterRestore(const QString& text) = 0;
  // Clears the Sort and Filter panel's filtering.
  virtual void clearFilteringPanel() = 0;

  virtual void rewriteForRename(const rename_result_t& rename) = 0;
  virtual void rewriteRenamedSelection(const QStringList& checkedBefore, const rename_result_t& rename) = 0;

  virtual void restoreUndoSelection(const QStringList& files) = 0;
  virtual void undoLastOp() = 0;
};
