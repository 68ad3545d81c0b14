#pragma once
// What the preferences applier needs of the main window and of the
// preferences dialog it runs.
#include <QList>
#include <QMap>
#include <QString>

#include "folders/base/kmo_prefix_list.h"

class KMO_Prefs;
class KMO_ApplyLogPort;
class KMO_ApplyMenuPort;
class KMO_ApplyMetadataThreadPort;
class KMO_ApplyStylePort;
class KMO_ApplyViewPort;
class KMO_BrowseActionsApplyPort;
class KMO_CacheApplyPort;
class KMO_ColourApplyPort;
class KMO_XMPApplyPort;

class KMO_PrefsApplierPort {
 public:
  virtual ~KMO_PrefsApplierPort() = default;

  // The running program's preferences.
  virtual KMO_Prefs& prefs() = 0;

  // Before the dialog opens.
  virtual void turnHotfolderOff(bool onlyIfActive) = 0;
  virtual void turnSlideshowOff(bool onlyIfActive) = 0;
  virtual void setSystemProfileName() = 0;
  // Hides the manual white-balance dialog and cancels its edit when shown.
  virtual void closeManualWB() = 0;
  virtual void enableHideAll() = 0;
  virtual int graphicsMode() = 0;
  virtual QList<KMO_InstalledVolumeInfo> systemVolumes() = 0;

  // The dialog: its preferences copy, its section, its per-volume table,
  // and the modal run (1 when accepted).
  virtual KMO_Prefs& dialogPrefs() = 0;
  virtual void selectDialogSection(int section) = 0;
  virtual void setDialogGraphicsMode(int mode) = 0;
  virtual KMO_Prefix_list& dialogVolumeTable() = 0;
  virtual void showVolumeTypeColumn(bool shown) = 0;
  virtual int runDialog() = 0;

  // Graphics the GPU settings must be downgraded for.
  virtual bool unsuitableGraphics() = 0;

  // The finish.
  virtual bool imageLoaded() = 0;
  virtual void flushRawCache() = 0;
  // Reopens the current file from disk in place (view position kept).
  virtual void reopenCurrentFile() = 0;
  virtual QString selectedFileName() = 0;
  virtual void openFile(const QString& path) = 0;
  // Rebuilds the scene's colour data and shows the current image again,
  // with its histogram, statistics and exposure marks.
  virtual void redisplayImage() = 0;
  virtual void clearStats() = 0;
  virtual void clearJpegCache() = 0;
  virtual void reloadCurrentFolder() = 0;
  virtual void refreshWBBar() = 0;
  virtual void forceImageRefresh() = 0;
  virtual void updateAll() = 0;

  virtual void resetShortcuts() = 0;
  // Rebuilds the style sheets from the preferences and applies them.
  virtual void restyleInterface() = 0;
  virtual void checkExternalProgramsPresence() = 0;
  virtual void checkGlobalFolders() = 0;

  // ---- Logging, view, selection, menus and interface ----
  virtual KMO_ApplyLogPort& logPort() = 0;
  virtual KMO_ApplyMenuPort& menuPort() = 0;
  virtual KMO_ApplyStylePort& stylePort() = 0;
  virtual KMO_ApplyViewPort& viewPort() = 0;
  virtual KMO_ApplyMetadataThreadPort& metadataThreadPort() = 0;

  // ---- Colour management, caches, decoding and XMP ----
  virtual KMO_ColourApplyPort& colourPort() = 0;
  virtual KMO_CacheApplyPort& cachePort() = 0;
  virtual KMO_BrowseActionsApplyPort& browseActionsPort() = 0;
  virtual KMO_XMPApplyPort& xmpPort() = 0;

  // ---- GPU options, file types, thumbnails, image limits, tone and exposure marks ----
  virtual class KMO_FileTypesApplyPort& fileTypesPort() = 0;
  virtual class KMO_ThumbnailApplyPort& thumbnailPort() = 0;
  virtual class KMO_ThumbDBApplyPort& thumbDBPort() = 0;
  virtual class KMO_DisplayApplyPort& displayPort() = 0;
  virtual class KMO_RawProcessorsApplyPort& rawProcessorsPort() = 0;
};
