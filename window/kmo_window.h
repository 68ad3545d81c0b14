#pragma once
// The main window as its own pieces see it: the window-wide objects it holds
// (settings, caches, processors, the widget record; the composition root
// makes the caches, processors and timelines), the topic objects beside it,
// the services of the feature controllers, its signals to the caches, and
// its slots. Its state lives behind a d-pointer (kmo_window_p.h); the main
// window (mainwindow/) derives from it and lays the objects out.
#include <QAtomicInteger>
#include <QFileInfoList>
#include <QHash>
#include <QMainWindow>
#include <QModelIndex>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

#include "app/base/kmo_fontinfo.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "exif/exif_window_settings.h"
#include "mainwindow/base/kmo_controller_id.h"
#include "prefs/base/kmo_interface_style.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/filter_settings.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "vocab/dual_file_info.h"
#include "vocab/ext_file_list_info.h"
#include "vocab/kmo_prefs.h"
#include "vocab/prefetch_item.h"
#include "vocab/rename_result.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_controllers.h"
#include "window/kmo_window_owned.h"
#include "window/kmo_window_port.h"
#include "window/kmo_window_root.h"
#include "window/program_state.h"
#include "xmp/kmo_xmpw_config.h"

// The window's state, and the topic objects beside it that answer for
// parts of it.
class KMO_WindowPrivate;
class KMO_ImageControls;
class KMO_Context;
class KMO_SelectionStates;
class KMO_ShownFile;
class KMO_StatusTexts;
class KMO_WindowActions;
class KMO_WindowCaches;
// The window-wide objects.
class KMO_FileIcons;
class KMO_OpeningRoad;
class KMO_RawProcessor;
class KMO_RenameDialog;
class KMO_Slideshow_dialog;
class KMO_WindowFilmstrip;
class KMO_WindowRoadHost;
class KMO_ZoomCommands;
class KMO_subfolderDialog;
class QDesktopWidget;
class QTimeLine;
class folders_data_t;
class thumbnail_data_t;
struct kmo_window_services_t;

// The window answers its own pieces' questions of it (kmo_window_port.h);
// the main window answers the layout's and the hosts' part.
class KMO_Window : public QMainWindow, protected KMO_WindowPort {
  Q_OBJECT
  // The start-up state the drop labels read: 0 or less until start-up has finished.
  Q_PROPERTY(int startupState READ startupState)

 public:
  // The graphics modes the entry point may choose; only OpenGL 2.1+ is used.
  enum KMO_GraphicsMode : int { OpenGL21 = 2 };

  ~KMO_Window() override;

  // ---- The window-wide objects, read-only (kmo_window_access.cpp) ----
  // What changes them is handed their state when the window has its
  // controllers made (kmo_window_state.h).
  const kmo_gui_t& gui() const;
  const KMO_Prefs& prefs() const;
  const kmo_keyact_t& keyact() const;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  const int& initialised() const;
  thumbnail_data_t* thumbnailData() const;
  // What the features share: the shown file and its folder, the displayed
  // list and its selection, with the announcements of their changes.
  KMO_Context& context() const;
  // The opening road of the main view, and the filmstrip's and grid's
  // thumbnail requests.
  KMO_OpeningRoad* openingRoad() const;
  KMO_WindowFilmstrip* filmstripParts() const;
  // The file filter restored from the last run.
  const filterSettings& filesFilter() const;
  // The services the controllers offer, for the window's own parts.
  const kmo_feature_services_t& services() const;

  // ---- The topic objects beside the window ----
  KMO_ImageControls& imageControls() const;
  KMO_ShownFile& shownFile() const;

 signals:
  // To the caches and the file-name cache, all queued.
  void jpeg_prefetchFile3(PrefetchItemList items, int maxParallel);
  void corvid_prefetchFile3(PrefetchItemList items, int maxParallel);
  void filecache_refreshCurrentDir(QString folder, uint flags);
  void filecache_refreshRenamed(uint flags, QString newFile, rename_result_t rename, QStringList selected);
  void filecache_softRefresh();
  void filecache_openHotfolderFile(DualFileInfoList files, uint flags);
  void filecache_openFixedList(QFileInfoList list, QString pseudoFolder, uint mode, uint flags);
  void fileContextMenuActivated(QString action, QString file, QString extra);

 public slots:
  void thumbCacheRefresh_ex(unsigned flags);
  // The grid's current file changed: the shown file's XMP controls follow
  // it while the grid is on screen.
  void refreshCurrentGridFile();
  void disableXMPControls(bool clear);
  void enableXMPControls();

 protected:
  KMO_Window(int graphicsMode, QWidget* parent, Qt::WindowFlags flags);
  std::unique_ptr<KMO_WindowPrivate> d;

  // The window-wide objects and switches only the main window and the
  // composition root behind it use; the main window hands the composition
  // root this record of them.
  kmo_window_root_t rootParts() const;
  // The window-wide objects the main window makes or ends itself.
  kmo_window_owned_t ownedParts() const;
  // Reads the normal closes of the last runs from the settings store.
  void readRunStats();

 private:
  int startupState() const;
  QMainWindow& widget() override;
  void refreshShownFolderList(unsigned flags) override;
  void fileContextMenuChosen(const QString& action, const QString& file, const QString& extra) override;
};
