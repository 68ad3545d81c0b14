/*
 * Joins the main window to logic that knows only abstract ports. One object implements the four
 * ports and also holds the three logic objects that call back into it, so a window command goes to
 * a logic member, which then asks its questions through the overrides. The window creates it on
 * first use and keeps it.
 */
#pragma once
// The main window's side of its folder commands: volumes coming and going,
// adding favourites, the recent menus and the selection files, each port
// answered from the window's members.
#include "folders/base/folder_monitor_rules.h"
#include "folders/base/kmo_volume_events.h"
#include "folders/base/recent_lists.h"
#include "folders/base/selection_file.h"

class KMO_MainWindow;
class QWidget;

// Several ports can declare the same method; a single override here then answers for each of them,
// so a change to it reaches all the features that use it.
class KMO_WindowFolderCommands : public KMO_VolumeEventsPort,
                                 public KMO_FavoritesAddPort,
                                 public KMO_RecentListsPort,
                                 public KMO_SelectionFilesPort {
 public:
  explicit KMO_WindowFolderCommands(KMO_MainWindow& window);

  // These three get a reference to this object while it is still being built. The window reference
  // is declared last and is set after them, so their constructors may keep the port but must not
  // call it.
  KMO_VolumeEvents volumes{*this};
  KMO_RecentLists recent{*this};
  KMO_SelectionFiles selection{*this};

  // Shared by the ports.
  int intPref(const QString& key) override;
  QString stringPref(const QString& key) override;
  // The folder to present as shown: the current one, or the requested one while that is empty.
  QString shownFolder() override;
  // Gives a box the dialog style sheet when "DialogsFont" asks for it.
  void styleBox(QWidget* box);
  // Marks the folder in the folder tree without opening it again.
  void markFolderInTree(const QString& folder);

  // Volumes.
  int runState() override;
  // This and the two folder queries below return an empty text while there is no opening road.
  QString currentFile() override;
  QString currentFolder() override;
  QString requestedFolder() override;
  // True only when the user agrees; waits for the answer.
  bool askOpen(const QString& volume, const QString& folder, const QString& extra) override;
  void openWithSubfolders(const QString& folder, int levels) override;
  void markAndOpenFolder(const QString& folder) override;
  // Passes the flag on to unloadImageBase(), where true also clears the folder tree's monitor.
  void unloadImage(bool clearTreeMonitor) override;
  void clearMetadataForVolume(const QString& volume) override;
  void clearTreeMonitorForFolder(const QString& volume) override;
  void collapseTree() override;
  void refreshTree() override;
  // Covers the image caches by queued calls and the metadata cache directly, so the image caches
  // may still hold entries when it returns.
  void clearCacheForVolume(const QString& volume) override;
  void clearProcessingLocks() override;
  void unmount(const QString& volume, const QString& fileToReopen) override;
  bool hasTree() override;
  void showEjectError(const QString& volume, const QString& message) override;
  void openFile(const QString& path) override;
  QString homeDir() override;
  QString processCurrentDir() override;
  void setProcessCurrentDir(const QString& folder) override;
  void log(const QString& line) override;

  // Favourites.
  bool takeProcessingLock() override;
  // Does nothing without an opening road.
  void releaseProcessingLock() override;
  void addToFavorites(const QString& folder) override;
  void markShownFolder() override;

  // Recent lists.
  QStringList& recentFiles() override;
  // The reference stays valid only as long as the window itself.
  QStringList& recentFolders() override;
  void updateRecentFileActions() override;
  void updateRecentFolderActions() override;
  int browsingMode() override;
  // Stores the list given as argument, not the window's own one.
  void storeRecentFolders(const QStringList& folders) override;
  void showInformation(const QString& title, const QString& text) override;
  void openRecentEntry(const QString& path) override;
  void openRecentFolderEntry(const QString& path) override;

  // Selection files.
  void setSelectionBusy(bool busy) override;
  QStringList checkedFiles() override;
  // An empty text stands for "no paired file" as well as for a path that is not listed.
  QString pairedFile(const QString& path) override;
  QString askSaveName(const QString& title, const QString& folder) override;
  QString askOpenName(const QString& title, const QString& folder) override;
  // Append, Overwrite or Cancel; a closed box counts as Cancel.
  existing_answer_t askExisting(const QString& path) override;
  void showWarning(const QString& title, const QString& text) override;
  void showCritical(const QString& title, const QString& text) override;
  QStringList readLines(const QString& path) override;
  QStringList listedFiles() override;
  // Has an effect only while a filter is set.
  void suspendFilterForLoad() override;
  void markPaths(const QStringList& paths, bool load, bool relative) override;

 private:
  // Not owned. The window owns this object, so the reference holds for its whole life.
  KMO_MainWindow& w;
};
