#pragma once
// The folders feature: the folder panel's commands, the two folder
// monitors, volumes coming and going, the recent lists, the check-mark
// commands and selection files, the thumbnail database's clearing and
// frame saving. It answers the action table's rows of these commands and
// the panel's, the tree's and the watchers' signals, and is the port its
// widget-free parts (volume events, recent lists, selection files,
// favourites) work through, and the opening road's port for the folder it
// opens.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "folders/base/folder_monitor_rules.h"
#include "folders/base/kmo_mountinfo.h"
#include "folders/base/kmo_volume_events.h"
#include "folders/base/recent_lists.h"
#include "folders/base/selection_file.h"
#include "services/kmo_folders_service.h"
#include "browse/opening/base/folder_window_port.h"

class KMO_FileNameCache;
class KMO_FileWatcher;
class KMO_Folders;
class KMO_ShownFile;
class KMO_StatusTexts;
class KMO_WindowActions;
class KMO_WindowCaches;
class KMO_OpeningRoad;
class KMO_Context;
class KMO_Prefs;
class KMO_RawProcessor;
class KMO_ThreadController;
class QWidget;
class folders_data_t;
class kmo_browse_modes_service;
class kmo_file_list_service;
class kmo_image_service;
class thumbnail_data_t;
struct KMO_InstalledVolumeInfo;
struct extFileListInfo_t;
struct kmo_gui_t;
struct kmo_interface_style_t;
struct kmo_keyact_t;
class kmo_file_ops_service;
class kmo_windows_service;

// What the controller works through; each outlives the controller's work.
// Objects made in later construction steps (the folder tree, the caches'
// threads) are reached through their holders when used, the road through
// the opening feature.
struct kmo_folders_parts_t {
  KMO_Prefs& prefs;
  kmo_keyact_t& keyact;
  kmo_gui_t& gui;
  kmo_interface_style_t& style;
  extFileListInfo_t& extInfo;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  const int& initialised;
  // The current folder, which the folder panel marks.
  KMO_Context& context;
  // The dialogs' parent.
  QWidget& window;
  // The image caches, file-name cache and folder watcher; the recent
  // submenus; the bottom bar's folder name; the no-file state.
  KMO_WindowCaches& caches;
  KMO_WindowActions& actions;
  KMO_StatusTexts& statusTexts;
  KMO_ShownFile& shownFile;
  // The main view's processor, the thumbnail list and the folder panel's data.
  KMO_RawProcessor* rawProcessor;
  thumbnail_data_t* thumbnailData;
  folders_data_t* foldersData;
};

// The features the controller asks for what they own.
struct kmo_folders_services_t {
  kmo_image_service& images;             // opening files and folders, the empty list
  kmo_browse_modes_service& browseModes; // list files, subfolder browsing
  kmo_file_list_service& fileList;       // the list shown, its filter
};

class KMO_FoldersController : public QObject,
                              public KMO_VolumeEventsPort,
                              public KMO_FavoritesAddPort,
                              public KMO_RecentListsPort,
                              public KMO_SelectionFilesPort,
                              public kmo_folders_service,
                              public KMO_FolderWindowPort,
                              private kmo_folders_parts_t {
  Q_OBJECT

 public:
  // The services answer what the other features own.
  KMO_FoldersController(const kmo_folders_parts_t& parts, const kmo_folders_services_t& services);
  ~KMO_FoldersController() override;

  // Connects the watcher of the listed folder (made before the controller).
  void connectSignals();
  // Connects the folder panel, its favourites and the folder controller,
  // once the panel exists.
  void connectFolderPanel(KMO_Folders* panel, folders_data_t* folders);
  // The file operations (the folder tree's refresh) and the side-by-side
  // windows (their layout when the image is unloaded), which are made after
  // this controller; the composition root hands them over before any
  // command runs.
  void connectServices(kmo_file_ops_service& fileOps, kmo_windows_service& windows);

  // Marks the open folder in the folder tree and among the favourites.
  void markOpenFolder(const QString& folder);
  // The image caches and the metadata cache drop what they hold of a
  // volume or folder.
  void clearCacheForVolume(const QString& volume) override;
  // The shown image, its list and the caches' work are unloaded.
  void unloadImageBase(bool clearTreeMonitor);
  // The metadata workers, raw decodes and image reads still busy, which a
  // folder rename waits for; 0 with the simplified folder model.
  int currentProcessingThreads() override;
  // Every mounted volume in the volume system's order, with the kind of
  // drive that volumeType gives for it; the per-volume settings table of
  // the preferences is filled from it each time the dialog opens.
  QList<KMO_InstalledVolumeInfo> systemVolumes() override;

  // The recent lists: files shown, folders visited (position 0 first, 1
  // second), and the copy and move target rows, whose actions' data are the
  // lists themselves.
  void rememberCurrentFile(const QString& path, bool forget);
  void rememberFolder(const QString& folder, int position) override;
  void forgetFolder(const QString& folder);
  void loadRecentMoveToFolders() override;
  void loadRecentCopyToFolders() override;
  // The five recent copy and move targets, newest first.
  void updateRecentCopyToFolders(const QString& folder) override;
  void updateRecentMoveToFolders(const QString& folder) override;

 public slots:
  // Commands of the action table.
  void limitCurrentFolder();
  void limitUpperFolder();
  void foldersFilteringLevelUp();
  void foldersFilteringReset();
  void reloadCurrentFolder();
  void refreshSubfolderTree();
  void refreshFolderTree();
  void clearThumbsDBManual();
  void unloadImage();
  void saveCurrentFrame();
  void selectCurrentFile();
  void selectCurrentMoveToNext();
  void selectCurrentMoveToPrev();
  void selectAllFiles() override;
  void deselectAllFiles();
  void invertSelection();
  void saveSelectionToFile();
  void loadSelectionFromFile();
  void appendSelectionFromFile();
  void favoriteFoldersOnOff();
  // The entries of the recent-files and recent-folders submenus; the
  // entry's data is the path.
  void openRecentFile();
  void openRecentFolder();

  // The folder panel became visible: the folder tree starts.
  void foldersOpened();
  void addCurrentFolderToFavorites();
  void addFolderToFavorites(const QString& path);
  // Volumes coming and going, and the eject command with its errors.
  void drivesUnmounted(const QStringList& paths);
  void drivesMounted(const QList<KMO_MountInfo>& mounts);
  void doUnmount(const QString& path);
  void unmountErrorHandler(const QString& path, int code, const QString& message, const QString& details);
  // The file-name cache asks for the watch of the folder it lists.
  void installFilesMonitor(QString folder);
  // The current folder changed on disk: the file-name cache reads it again.
  void fileMonitorDetectsChange();
  // The thumbnails grew past what the database stores: asks whether to
  // empty it.
  void clearThumbsDBSizeChanged();

 public:
  // ---- The ports of the widget-free parts ----
  // Shared by the ports.
  int intPref(const pref_key_t& key) override;
  QString stringPref(const pref_key_t& key) override;
  QString shownFolder() override;

  // Volumes.
  int runState() override;
  QString currentFile() override;
  QString currentFolder() override;
  QString requestedFolder() override;
  bool askOpen(const QString& volume, const QString& folder, const QString& extra) override;
  void openWithSubfolders(const QString& folder, int levels) override;
  void markAndOpenFolder(const QString& folder) override;
  void unloadImage(bool clearTreeMonitor) override;
  void clearMetadataForVolume(const QString& volume) override;
  void clearTreeMonitorForFolder(const QString& volume) override;
  void collapseTree() override;
  void refreshTree() override;
  void clearProcessingLocks() override;
  QString openingFile() override;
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
  void releaseProcessingLock() override;
  void addToFavorites(const QString& folder) override;
  void markShownFolder() override;

  // Recent lists.
  QStringList& recentFiles() override;
  QStringList& recentFolders() override;
  void updateRecentFileActions() override;
  void updateRecentFolderActions() override;
  int browsingMode() override;
  void storeRecentFolders(const QStringList& folders) override;
  void showInformation(const QString& title, const QString& text) override;
  void openRecentEntry(const QString& path) override;
  void openRecentFolderEntry(const QString& path) override;

  // Selection files.
  void setSelectionBusy(bool busy) override;
  QStringList checkedFiles() override;
  QString pairedFile(const QString& path) override;
  QString askSaveName(const QString& title, const QString& folder) override;
  QString askOpenName(const QString& title, const QString& folder) override;
  existing_answer_t askExisting(const QString& path) override;
  void showWarning(const QString& title, const QString& text) override;
  void showCritical(const QString& title, const QString& text) override;
  QStringList readLines(const QString& path) override;
  QStringList listedFiles() override;
  void suspendFilterForLoad() override;
  void markPaths(const QStringList& paths, bool load, bool relative) override;

  // The opening road's folder opening: the tree, its watch and marks, and
  // the list, image and undo record the folder change leaves behind.
  bool initialised() const override;
  // Whether the folder tree watches the folder and its ancestors, by its drive.
  void installFolderMonitor(const QString& path) override;
  void refreshFolderInTree(const QString& path) override;
  void selectFolderInTree(const QString& path) override;
  void updateStatusBarFoldername(const QString& path) override;
  void clearUndoIfNeeded(const QString& path) override;
  void emptyDisplayedList() override;
  void clearImage() override;
  bool hasFolderTree() const override;
  Qt::KeyboardModifiers keyboardModifiers() const override;
  bool treeIndexOf(const QString& path, QString& parent) const override;
  void restrictFoldersTree(const QString& path) override;

 private:
  // Gives a box the dialog style sheet when "DialogsFont" asks for it.
  void styleBox(QWidget* box);
  // Marks the folder in the folder tree without opening it again.
  void markFolderInTree(const QString& folder);
  void loadRecentCopyMoveGeneric(const char* const* names, int count, const QStringList& list);
  void updateRecentCopyMoveGeneric(const char* const* names, int count, const QString& folder,
                                   const char* key);
  // Marking and moving on by `step` rows, and loading (or appending) the
  // marks from a selection file.
  void selectCurrentMoveToNextPrev(int step);
  void loadAppendSelectionFromFile(bool load);
  // The thumbnail database emptied (compacted with `vacuum`) while its
  // writer thread is paused.
  void clearThumbsDB(bool vacuum);
  // Whether the "RefreshFolder" command is enabled.
  bool refreshFolderEnabled() const;

  kmo_file_ops_service* fileOps_ = nullptr;
  kmo_windows_service* windows_ = nullptr;
  kmo_folders_services_t services_;

  KMO_VolumeEvents volumes{*this};
  KMO_RecentLists recent{*this};
  KMO_SelectionFiles selection{*this};
  // The folder of the last saved frame, for the next save of the run.
  QString frameSaveFolder;
};
