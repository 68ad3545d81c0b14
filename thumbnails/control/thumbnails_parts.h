#pragma once
// What the thumbnails controller and its list receiver work through: the
// window-wide objects the composition root hands over, and the window's
// side of the grid switch.
#include <Qt>
#include <QtGlobal>

class KMO_Context;
class KMO_ImageControls;
class KMO_Prefs;
class KMO_RawProcessor;
class KMO_ReturnStepsPort;
class KMO_ShownFile;
class KMO_WindowActions;
class KMO_WindowCaches;
class KMO_WindowRoadHost;
class QDockWidget;
class QWidget;
class folders_data_t;
class thumbnail_data_t;
struct kmo_gui_t;
struct kmo_keyact_t;

// What the switch between the grid and the image asks of the window: the
// opening road's window side, made after the controller (null until made),
// the return command's steps, the feature set, the forced repaint of the
// image, and where a dock widget is docked.
class KMO_ThumbnailsWindowPort {
 public:
  virtual ~KMO_ThumbnailsWindowPort() = default;
  virtual KMO_WindowRoadHost* roadHost() const = 0;
  virtual KMO_ReturnStepsPort& returnSteps() const = 0;
  virtual quint32 featureSet() const = 0;
  // Repaints the image: at once in full screen or maximised, else by
  // resizing the window by a pixel and back.
  virtual void forceImageRefresh(bool force) = 0;
  virtual Qt::DockWidgetArea dockWidgetArea(QDockWidget* dock) const = 0;
};

// What the controller works through; each is made before it and outlives
// its work.
struct kmo_thumbnails_parts_t {
  // The dialogs' parent and the controller's.
  QWidget& window;
  KMO_Prefs& prefs;
  kmo_keyact_t& keyact;
  kmo_gui_t& gui;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  const int& initialised;
  // The displayed list, its check marks and their announcements.
  KMO_Context& context;
  // The image caches and thumbnail workers; the shown file's state, the
  // controls that follow it and the action registry.
  KMO_WindowCaches& caches;
  KMO_ShownFile& shownFile;
  KMO_ImageControls& imageControls;
  KMO_WindowActions& actions;
  // The main view's processor, the thumbnail list and the folder panel's data.
  KMO_RawProcessor* rawProcessor;
  thumbnail_data_t* thumbnailData;
  folders_data_t* foldersData;
  KMO_ThumbnailsWindowPort& late;
};
