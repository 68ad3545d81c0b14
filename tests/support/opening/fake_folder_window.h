#pragma once
// The main window as opening a folder sees it: answers set by the test,
// every call written to a journal.
#include <QString>
#include <QStringList>

#include "browse/opening/base/folder_window_port.h"

namespace kmo::test {

class FakeFolderWindow : public KMO_FolderWindowPort {
 public:
  bool initialised() const override { return ready; }
  bool allowSwitchToNormalMode(const QString& path, bool subfolderLike) override {
    calls << QString("allowSwitch:%1:%2").arg(path).arg(subfolderLike);
    return allowSwitch;
  }
  void turnHotfolderOff() override { calls << "hotfolderOff"; }
  void turnSlideshowOff() override { calls << "slideshowOff"; }
  void setCurrentFolder(const QString& path) override { calls << "setCurrentFolder:" + path; }
  void setMDFetcherThreads(const QString& path) override { calls << "fetcherThreads:" + path; }
  void startAllCaches() override { calls << "startCaches"; }
  bool fullscreenChecked() const override { return fullscreen; }
  void raiseWindow() override { calls << "raise"; }
  bool gridShown() const override { return grid; }
  void switchGrid(bool on, bool) override { calls << (on ? "gridOn" : "gridOff"); }
  void installFolderMonitor(const QString& path) override { calls << "monitor:" + path; }
  void followOpenedFolder(const QString& path) override { calls << "follow:" + path; }
  void refreshFolderInTree(const QString& path) override { calls << "treeRefresh:" + path; }
  void selectFolderInTree(const QString& path) override { calls << "treeSelect:" + path; }
  void favoritesFolderChanged(const QString& path) override { calls << "favorites:" + path; }
  void updateStatusBarFoldername(const QString& path) override { calls << "statusFolder:" + path; }
  void clearUndoIfNeeded(const QString& path) override { calls << "clearUndo:" + path; }
  void clearThumbRequests() override { calls << "clearRequests"; }
  void pauseThumbnailFetcher() override { calls << "pauseFetcher"; }
  void emptyDisplayedList() override { calls << "emptyList"; }
  void clearImage() override { calls << "clearImage"; }
  void showWarning(const QString& title, const QString& text) override {
    calls << "warning:" + title;
    warningText = text;
  }
  QString askFolder(const QString& caption, const QString& start) override {
    calls << "ask:" + caption;
    askedStart = start;
    return answer;
  }
  bool hasFolderTree() const override { return tree; }
  QString senderName() const override { return sender; }
  Qt::KeyboardModifiers keyboardModifiers() const override { return modifiers; }
  bool treeIndexOf(const QString& path, QString& parent) const override {
    if (!treeFolders.contains(path)) return false;
    parent = treeParent;
    return true;
  }
  void restrictFoldersTree(const QString& path) override { calls << "restrict:" + path; }

  bool ready = true;
  bool allowSwitch = true;
  bool fullscreen = false;
  bool grid = false;
  bool tree = true;
  QString sender = "folders_data_t";
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  QStringList treeFolders;
  QString treeParent;
  QString answer;
  QString askedStart;
  QString warningText;
  QStringList calls;
};

}  // namespace kmo::test
