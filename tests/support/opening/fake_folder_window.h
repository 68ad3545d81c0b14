#pragma once
// The folder tree, bottom bar, undo history, displayed list and main view
// as opening a folder sees them: answers set by the test, every call
// written to a journal.
#include <QString>
#include <QStringList>

#include "browse/opening/base/folder_window_port.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakeFolderWindow : public KMO_FolderWindowPort, public FakeCalls {
 public:
  bool initialised() const override { return ready; }
  void installFolderMonitor(const QString& path) override { note("monitor:" + path); }
  void refreshFolderInTree(const QString& path) override { note("treeRefresh:" + path); }
  void selectFolderInTree(const QString& path) override { note("treeSelect:" + path); }
  void updateStatusBarFoldername(const QString& path) override { note("statusFolder:" + path); }
  void clearUndoIfNeeded(const QString& path) override { note("clearUndo:" + path); }
  void emptyDisplayedList() override { note("emptyList"); }
  void clearImage() override { note("clearImage"); }
  bool hasFolderTree() const override { return tree; }
  Qt::KeyboardModifiers keyboardModifiers() const override { return modifiers; }
  bool treeIndexOf(const QString& path, QString& parent) const override {
    if (!treeFolders.contains(path)) return false;
    parent = treeParent;
    return true;
  }
  void restrictFoldersTree(const QString& path) override { note("restrict:" + path); }

  bool ready = true;
  bool tree = true;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  QStringList treeFolders;
  QString treeParent;
};

}  // namespace kmo::test
