#pragma once
// The main window's side of the preferences applier: its preferences, its
// preferences dialog and the running parts the applier reaches.
#include <memory>

#include "prefs/base/kmo_prefs_applier_port.h"
#include "prefs/control/prefs_parts.h"

class KMO_PrefsController;
class KMO_Prefs_Dialog;
class KMO_LoggerApplyPort;
class KMO_WindowApplyViewPorts;

class KMO_WindowPrefsApplierPort : public KMO_PrefsApplierPort {
 public:
  KMO_WindowPrefsApplierPort(const kmo_prefs_parts_t& parts, KMO_PrefsController& controller)
      : p(parts), controller(controller) {}

  KMO_Prefs& prefs() override;
  void turnHotfolderOff(bool onlyIfActive) override;
  void turnSlideshowOff(bool onlyIfActive) override;
  void setSystemProfileName() override;
  void closeManualWB() override;
  void enableHideAll() override;
  int graphicsMode() override;
  QList<KMO_InstalledVolumeInfo> systemVolumes() override;

  KMO_Prefs& dialogPrefs() override;
  void selectDialogSection(int section) override;
  void setDialogGraphicsMode(int mode) override;
  KMO_Prefix_list& dialogVolumeTable() override;
  void showVolumeTypeColumn(bool shown) override;
  int runDialog() override;

  bool unsuitableGraphics() override;

  bool imageLoaded() override;
  void flushRawCache() override;
  void reopenCurrentFile() override;
  QString selectedFileName() override;
  void openFile(const QString& path) override;
  void redisplayImage() override;
  void clearStats() override;
  void clearJpegCache() override;
  void reloadCurrentFolder() override;
  void refreshWBBar() override;
  void forceImageRefresh() override;
  void updateAll() override;

  void resetShortcuts() override;
  void restyleInterface() override;
  void checkExternalProgramsPresence() override;
  void checkGlobalFolders() override;

  // ---- Logging, view, selection, menus and interface ----
  KMO_ApplyLogPort& logPort() override;
  KMO_ApplyMenuPort& menuPort() override;
  KMO_ApplyStylePort& stylePort() override;
  KMO_ApplyViewPort& viewPort() override;
  KMO_ApplyMetadataThreadPort& metadataThreadPort() override;

 private:
  // Made on first use.
  std::shared_ptr<KMO_LoggerApplyPort> loggerPort;
  std::shared_ptr<KMO_WindowApplyViewPorts> viewPorts;
  KMO_WindowApplyViewPorts& windowViewPorts();

 public:

  // ---- Colour management, caches, decoding and XMP ----
  KMO_ColourApplyPort& colourPort() override;
  KMO_CacheApplyPort& cachePort() override;
  KMO_BrowseActionsApplyPort& browseActionsPort() override;
  KMO_XMPApplyPort& xmpPort() override;

 private:
  // The window's side of the four narrow ports, made on first use.
  std::shared_ptr<class KMO_WindowProcessingApplyPorts> processingPorts;
  KMO_WindowProcessingApplyPorts& processingPortsOf();

 public:

  // ---- GPU options, file types, thumbnails, image limits, tone and exposure marks ----
  KMO_FileTypesApplyPort& fileTypesPort() override;
  KMO_ThumbnailApplyPort& thumbnailPort() override;
  KMO_ThumbDBApplyPort& thumbDBPort() override;
  KMO_DisplayApplyPort& displayPort() override;
  KMO_RawProcessorsApplyPort& rawProcessorsPort() override;

 private:
  // One object answers the five ports of these blocks.
  std::shared_ptr<class KMO_WindowFilesApplyPorts> filesPorts;
  class KMO_WindowFilesApplyPorts& files();

 public:
  ~KMO_WindowPrefsApplierPort() override;

 public:

 private:
  // The preferences dialog the applier runs (made before the port).
  KMO_Prefs_Dialog& dialog();
  kmo_prefs_parts_t p;
  // Owns the dialog, redisplays the image, rebuilds the style and the keys.
  KMO_PrefsController& controller;
};
