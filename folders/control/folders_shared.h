#pragma once
// What the folders feature's objects share: the window's parts and the
// other features' services the composition root hands over, the folder
// shown, the folder panel's marks and the style of the feature's dialogs.
#include <QMessageBox>
#include <QString>

#include "folders/base/folder_monitor_rules.h"

class KMO_Context;
class KMO_Prefs;
class KMO_RawProcessor;
class KMO_ShownFile;
class KMO_StatusTexts;
class KMO_WindowActions;
class KMO_WindowCaches;
class QWidget;
class folders_data_t;
class kmo_browse_modes_service;
class kmo_file_list_service;
class kmo_file_ops_service;
class kmo_image_service;
class kmo_windows_service;
class thumbnail_data_t;
struct extFileListInfo_t;
struct kmo_gui_t;
struct kmo_interface_style_t;
struct kmo_keyact_t;

// What the feature works through; each outlives the feature's work.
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

// The features the folders feature asks for what they own.
struct kmo_folders_services_t {
  kmo_image_service& images;              // opening files and folders, the empty list
  kmo_browse_modes_service& browseModes;  // list files, subfolder browsing
  kmo_file_list_service& fileList;        // the list shown, its filter
};

class KMO_FoldersShared {
 public:
  KMO_FoldersShared(const kmo_folders_parts_t& parts, const kmo_folders_services_t& services);

  const kmo_folders_parts_t& parts() const { return parts_; }
  const kmo_folders_services_t& services() const { return services_; }
  // The file operations (the folder tree's refresh, the undo record) and
  // the side-by-side windows, which are made after the feature; the
  // composition root hands them over before any command runs.
  void connectServices(kmo_file_ops_service& fileOps, kmo_windows_service& windows);
  kmo_file_ops_service* fileOps() const { return fileOps_; }
  kmo_windows_service* windows() const { return windows_; }

  // The folder the opening road was asked for; empty when there is none.
  QString requestedFolder() const;
  // The current folder, or the requested one while none is current.
  QString shownFolder() const;
  // Gives a box the dialog style sheet when "DialogsFont" asks for it.
  void styleBox(QWidget* box) const;
  // A styled box over the window with one Ok button.
  void showMessage(QMessageBox::Icon icon, const QString& title, const QString& text) const;
  // Marks the open folder in the folder tree and among the favourites.
  void markOpenFolder(const QString& folder) const;
  // Marks the folder in the folder tree without opening it again.
  void markFolderInTree(const QString& folder) const;
  // Which kinds of drive the two folder monitors watch.
  kmo_monitor_prefs_t monitorPrefs() const;
  // The file-name cache reads the listed folder again, its caches flushed
  // when "FlushCacheOnFolderRefresh" asks for it.
  void reloadCurrentFolder() const;

 private:
  kmo_folders_parts_t parts_;
  kmo_folders_services_t services_;
  kmo_file_ops_service* fileOps_ = nullptr;
  kmo_windows_service* windows_ = nullptr;
};
