/*
 * Splits the window's calls in two: caption, message and the selection-action switch overwrite a
 * field, so a test sees just their latest value, while the other commands go through note() and
 * keep their order. Queries answer from fields the test fills beforehand. Since the overwriting
 * setters write nothing to the journal, their order relative to the noted calls can't be checked.
 */
#pragma once
// The main window's interface as the file-list receiver sees it: the
// caption, the message and the state of the panels kept, the other calls
// written to a journal.
#include <QHash>
#include <QString>
#include <QStringList>

#include "browse/opening/base/file_list_window_port.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakeFileListWindow : public KMO_FileListWindowPort, public FakeCalls {
 public:
  void setFolderCaption(const QString& text) override { caption = text; }
  void setMessageText(const QString& html) override { message = html; }
  // Leaves an empty string, which a test can tell from the initial "unset" of a message never
  // touched.
  void disableMessage() override { message.clear(); }
  void enableFilesSelectionActions(bool on) override { selectionActions = on; }
  // The bool is written as a digit: noFile(3, true) gives "noFile:3:1".
  void noFile(int count, bool keep) override { note(QString("noFile:%1:%2").arg(count).arg(keep)); }
  bool gridWithoutRawRead() const override { return gridNoRaw; }
  void rememberFolder(const QString& folder) override { note("remember:" + folder); }
  void expandFolder(const QString& folder) override { note("expand:" + folder); }
  void checkMultiwindowFiles() override { note("checkMultiwindow"); }
  void singleWindowMode() override { note("singleWindow"); }
  void rememberFilmstripPosition() override { note("rememberPosition"); }
  void restoreFilmstripPosition() override { note("restorePosition"); }
  void forgetFilmstripPosition() override { note("forgetPosition"); }
  // A folder without an entry in lastShown answers an empty string; the match is exact, including
  // case.
  QString lastShownFileIn(const QString& folder) override { return lastShown.value(folder); }
  void selectListedFile(const QString& path) override { note("selectFile:" + path); }
  void positionChanged(int row, int count) override { note(QString("position:%1/%2").arg(row).arg(count)); }
  void offerFilterRestore(const QString& text) override { note("offerFilter:" + text); }
  void clearFilteringPanel() override { note("clearFiltering"); }
  // Just the call is noted; the rename result is dropped.
  void rewriteForRename(const rename_result_t&) override { note("rewriteForRename"); }
  void rewriteRenamedSelection(const QStringList& checked, const rename_result_t&) override {
    // An empty list still leaves an entry, "rewriteSelection:" with nothing after the colon.
    note("rewriteSelection:" + checked.join(','));
  }
  void restoreUndoSelection(const QStringList& files) override { note("undoSelection:" + files.join(',')); }
  void undoLastOp() override { note("undoLastOp"); }

  QString caption = "unset";
  QString message = "unset";
  bool selectionActions = false;
  bool gridNoRaw = false;
  // The last shown file of each folder.
  QHash<QString, QString> lastShown;
};

}  // namespace kmo::test
