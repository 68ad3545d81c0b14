#pragma once
// The main window's interface as the file-list receiver sees it: the
// caption, the message and the state of the panels kept, the other calls
// written to a journal.
#include <QString>
#include <QStringList>

#include "browse/opening/base/file_list_window_port.h"

namespace kmo::test {

class FakeFileListWindow : public KMO_FileListWindowPort {
 public:
  void setFolderCaption(const QString& text) override { caption = text; }
  void setMessageText(const QString& html) override { message = html; }
  void disableMessage() override { message.clear(); }
  void enableFilesSelectionActions(bool on) override { selectionActions = on; }
  void noFile(int count, bool keep) override { calls << QString("noFile:%1:%2").arg(count).arg(keep); }
  void setCurrentFolder(const QString& path) override { calls << "setCurrentFolder:" + path; }
  void followOpenedFolder(const QString& path) override { calls << "follow:" + path; }
  bool gridWithoutRawRead() const override { return gridNoRaw; }
  void rememberFolder(const QString& folder) override { calls << "remember:" + folder; }
  void expandFolder(const QString& folder) override { calls << "expand:" + folder; }
  void favoritesFolderChanged(const QString& folder) override { calls << "favorites:" + folder; }
  void checkMultiwindowFiles() override { calls << "checkMultiwindow"; }
  void singleWindowMode() override { calls << "singleWindow"; }
  void rememberFilmstripPosition() override { calls << "rememberPosition"; }
  void restoreFilmstripPosition() override { calls << "restorePosition"; }
  void forgetFilmstripPosition() override { calls << "forgetPosition"; }
  void positionChanged(int row, int count) override { calls << QString("position:%1/%2").arg(row).arg(count); }
  void offerFilterRestore(const QString& text) override { calls << "offerFilter:" + text; }
  void clearFilteringPanel() override { calls << "clearFiltering"; }
  void rewriteForRename(const rename_result_t&) override { calls << "rewriteForRename"; }
  void rewriteRenamedSelection(const QStringList& checked, const rename_result_t&) override {
    calls << "rewriteSelection:" + checked.join(',');
  }
  void restoreUndoSelection(const QStringList& files) override { calls << "undoSelection:" + files.join(','); }
  void undoLastOp() override { calls << "undoLastOp"; }

  QString caption = "unset";
  QString message = "unset";
  bool selectionActions = false;
  bool gridNoRaw = false;
  QStringList calls;
};

}  // namespace kmo::test
