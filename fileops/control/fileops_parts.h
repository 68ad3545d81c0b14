#pragma once
// What the composition root hands the file commands: the record of the
// window's parts they work through, and the port for what the window makes
// after them.
#include <QString>
#include <QStringList>

#include "vocab/rename_result.h"

class KMO_Context;
class KMO_Prefs;
class KMO_PrefsDialogService;
class KMO_RenameDialog;
class KMO_SelectionStates;
class KMO_StatusTexts;
class KMO_WindowActions;
class KMO_WindowCaches;
class KMO_WindowFilterHost;
class KMO_WindowRoadHost;
class KMO_WindowStatsHost;
class KMO_XMPWConfig;
class KMO_subfolderDialog;
class QWidget;
class folders_data_t;
class thumbnail_data_t;
struct kmo_gui_t;
struct kmo_interface_style_t;
struct kmo_keyact_t;

// What the file commands ask of the window: the objects made in later
// construction steps (null until made), the feature set, and the
// file-name cache's readings of folders after a command changed them.
class KMO_FileOpsWindowPort {
 public:
  virtual ~KMO_FileOpsWindowPort() = default;
  virtual quint32 featureSet() const = 0;
  virtual KMO_WindowRoadHost* roadHost() const = 0;
  virtual KMO_WindowFilterHost* filterHost() const = 0;
  virtual KMO_WindowStatsHost* statsHost() const = 0;
  virtual KMO_PrefsDialogService* prefsService() const = 0;
  virtual KMO_subfolderDialog* subfolderDialog() const = 0;
  virtual KMO_RenameDialog* renameDialog() const = 0;
  // The file-name cache reads `folder` again (empty: the current one).
  virtual void refreshCurrentDir(const QString& folder, uint flags) = 0;
  // The file-name cache takes a rename's result and reads the folder again.
  virtual void refreshRenamed(uint flags, const QString& newFile, const rename_result_t& rename,
                              const QStringList& selected) = 0;
  // The file-name cache looks for changes in the current folder.
  virtual void softRefresh() = 0;
};

// What the controller works through, made by the composition root; each
// object outlives the controller. The opening road is reached through the
// image service.
struct kmo_fileops_parts_t {
  QWidget& window;  // the controller's parent, and the parent of its boxes and dialogs
  KMO_Prefs& prefs;
  kmo_keyact_t& keyact;
  kmo_gui_t& gui;
  kmo_interface_style_t& style;
  KMO_XMPWConfig& xmpConfig;
  // The shown file and folder, the displayed list with its check marks.
  KMO_Context& context;
  // The image caches, file-name cache and folder watcher; the actions'
  // states and the recent lists; the status texts; the list's check marks
  // and XMP states.
  KMO_WindowCaches& caches;
  KMO_WindowActions& actions;
  KMO_StatusTexts& statusTexts;
  KMO_SelectionStates& selectionStates;
  // The thumbnail list and the folder panel's data.
  thumbnail_data_t* thumbnailData;
  folders_data_t* foldersData;
  KMO_FileOpsWindowPort& late;
};
