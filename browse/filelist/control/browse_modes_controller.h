#pragma once
// The browse modes: fixed file lists, subfolder browsing, hot-folder mode
// and the slideshow. The controller answers their commands, owns the
// hot-folder watch and the slideshow's state, and is the opening road's
// view of the special modes.
#include <QFileInfo>
#include <QFileInfoList>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/hotfolder_params.h"
#include "browse/filelist/base/kmo_hotfolder_controller.h"
#include "browse/opening/base/kmo_browse_mode_port.h"
#include "services/kmo_browse_modes_service.h"
#include "vocab/dual_file_info.h"
#include "window/kmo_slideshow.h"

class KMO_Context;
class KMO_HotfolderMode;
class KMO_Prefs;
class KMO_SlideshowRunner;
class KMO_Slideshow_dialog;
class KMO_WindowActions;
class KMO_WindowBrowseLists;
class KMO_WindowCaches;
class KMO_WindowHotfolderHost;
class QWidget;
class folders_data_t;
class thumbnail_data_t;
struct extFileListInfo_t;
struct kmo_fontinfo_t;
struct kmo_gui_t;
struct kmo_interface_style_t;
struct kmo_keyact_t;
struct kmo_window_services_t;
class kmo_file_list_service;
class kmo_file_ops_service;
class kmo_image_service;

// What the modes ask of the window beyond their parts: the settings and
// prompts (made on first use), the slideshow's dialog (null until made),
// and the file-name cache's requests, which reach its thread queued.
class KMO_BrowseModesWindowPort {
 public:
  virtual ~KMO_BrowseModesWindowPort() = default;
  virtual kmo_window_services_t& windowServices() = 0;
  virtual KMO_Slideshow_dialog* slideshowDialog() const = 0;
  // Lists the current folder again.
  virtual void refreshCurrentFolder() = 0;
  // Lists the files the hot-folder watch reported.
  virtual void openHotfolderFiles(const DualFileInfoList& files) = 0;
  // Lists a fixed list of files from `source` in the browse mode `mode`.
  virtual void openFixedList(const QFileInfoList& files, const QString& source, unsigned mode,
                             unsigned sortCode) = 0;
};

// What the controller works through; each is made before it and outlives
// its work.
struct kmo_browse_modes_parts_t {
  // The dialogs' parent, the owner of the slideshow's timeline and of the
  // controller.
  QWidget& window;
  // The folder panel's data, which asks for subfolder browsing.
  folders_data_t* foldersData;
  KMO_Prefs& prefs;
  kmo_interface_style_t& style;
  kmo_fontinfo_t& fonts;
  kmo_keyact_t& keyact;
  kmo_gui_t& gui;
  // The shown folder and file and the displayed list.
  KMO_Context& context;
  // The image caches, the file-name cache and the processing lock; the
  // actions' enabled states.
  KMO_WindowCaches& caches;
  KMO_WindowActions& actions;
  // The file extensions the lists take.
  const extFileListInfo_t& extInfo;
  thumbnail_data_t* thumbnailData;
  KMO_BrowseModesWindowPort& late;
};

class KMO_BrowseModesController : public QObject, public KMO_BrowseModePort, public kmo_browse_modes_service {
  Q_OBJECT

 public:
  // `images` opens the files the modes page to, empties the shown list and
  // holds the road.
  KMO_BrowseModesController(const kmo_browse_modes_parts_t& parts, kmo_image_service& images);
  // The file operations a new file list empties the undo stack of, and the
  // list shown whose caption hot-folder mode sets; handed over once they
  // are made.
  void connectServices(kmo_file_ops_service& fileOps, kmo_file_list_service& fileList) {
    fileOps_ = &fileOps;
    fileList_ = &fileList;
  }
  kmo_file_ops_service* fileOps() const { return fileOps_; }
  kmo_file_list_service* fileList() const { return fileList_; }
  ~KMO_BrowseModesController() override;

  // The hot folder's batches and the folder panel's request to open a
  // folder with its subfolders reach this controller.
  void connectSignals();

  // The opening road's view of the special modes.
  browsingMode_t browsingMode() override;
  // Whether a special browse mode may be left for a single file or folder
  // (may ask).
  bool allowSwitchToNormalModeByFile(const QString& path, bool isFile, bool subfolderLike) override;
  void turnHotfolderOff(bool onlyIfActive) override;
  void turnSlideshowOff(bool onlyIfActive) override;
  // Reads a list file, resolves it and browses it as a fixed list.
  void openStaticFilelist(const QString& listPath, bool clearFirst) override;

  // Fixed file lists and the start of every list that spans folders: the
  // paths of a list file, and a resolved list browsed as subfolders
  // (mode 1) or a fixed list (mode 2).
  QStringList readFilenamesFromFile(const QString& path) override;
  void openStaticFilelist_ex(const QString& source, const QList<QFileInfo>& files,
                             const QSet<QString>& folders, browsingMode_t mode, int depth, bool clearFirst);
  // Collects `folder` down to `depth` levels and browses the result;
  // `doRefresh` empties the shown list first.
  void openFolderWithSubfolders_part2(const QString& folder, int depth, bool doRefresh) override;

  // Hot-folder mode; the command is hotfolderMode, each reported batch
  // reaches openHotfolderFile.
  void turnHotfolderOn();
  hotfolder_params_t mkHotfolderParams();
  // The slideshow; the command is slideshowMode.
  void turnSlideshowOn();
  // At closing: stops the slideshow and the watch and joins the hot-folder
  // worker's thread.
  void endBrowseModes();

  // The hot-folder watch and the slideshow's state.
  KMO_Hotfolder_controller& hotfolder() { return hotfolder_; }
  kmo_slideshow_t& slideshowState() { return slideshowState_; }
  kmo_image_service& images() { return images_; }
  // What the modes' window side works through.
  const kmo_browse_modes_parts_t& parts() const { return parts_; }

 signals:
  // A folder browsed with its subfolders goes first in the recent folders.
  void wantRememberFolder(const QString& folder);

 public slots:
  // The actions "OpenFolderwSubfolders", "OpenFileList", "HotfolderMode"
  // and "SlideShowMode".
  void openFolderWithSubfolders();
  void openFileList();
  void hotfolderMode();
  void slideshowMode();
  // The folder panel's request to open a folder with its subfolders.
  void openFolderWithSubfolders_ex(const QString& path);
  // A batch of new files the hot-folder watch reported.
  void openHotfolderFile(DualFileInfoList files, uint flags);
  // A frame of the slideshow's timeline.
  void slideshowNextFileSlot(int f);

 private:
  // The list and subfolder parts; made on first use once the opening road
  // exists, null before.
  KMO_WindowBrowseLists* browseListParts();
  // Hot-folder mode and the slideshow over the window's side of both.
  KMO_HotfolderMode& hotfolderModeParts();
  KMO_SlideshowRunner& slideshowParts();
  KMO_WindowHotfolderHost& hotfolderHost();

  const kmo_browse_modes_parts_t parts_;
  kmo_image_service& images_;
  kmo_file_ops_service* fileOps_ = nullptr;
  kmo_file_list_service* fileList_ = nullptr;
  KMO_Hotfolder_controller hotfolder_;
  kmo_slideshow_t slideshowState_;
  std::unique_ptr<KMO_WindowBrowseLists> browseListParts_;
  std::unique_ptr<KMO_WindowHotfolderHost> hotfolderHost_;
  std::unique_ptr<KMO_HotfolderMode> hotfolderModeParts_;
  std::unique_ptr<KMO_SlideshowRunner> slideshowParts_;
};
