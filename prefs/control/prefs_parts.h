#pragma once
// What the preferences controller and its appliers work through: the
// window-wide objects the composition root hands over, and the narrow ports
// for the objects made after the controller and for what only the window
// itself can do.
#include <QtGlobal>

class KMO_BarLayoutPort;
class KMO_Context;
class KMO_FileIcons;
class KMO_ImageControls;
class KMO_OpeningRoad;
class KMO_Prefs;
class KMO_RawProcessor;
class KMO_SelectionStates;
class KMO_ShownFile;
class KMO_WindowActions;
class KMO_WindowCaches;
class KMO_WindowFilmstrip;
class QWidget;
class folders_data_t;
class thumbnail_data_t;
class ExifWindowSettings;
struct KMO_XMPWConfig;
struct extFileListInfo_t;
struct kmo_feature_services_t;
struct kmo_fontinfo_t;
struct kmo_gui_t;
struct kmo_interface_style_t;
struct kmo_keyact_t;

// The objects of the window made in construction steps after the
// preferences controller (null until made), the bottom bar's layout and the
// feature set the window was started with or the preferences last chose.
class KMO_PrefsWindowPort {
 public:
  virtual ~KMO_PrefsWindowPort() = default;
  virtual KMO_RawProcessor* rawProcessor() const = 0;
  virtual thumbnail_data_t* thumbnailData() const = 0;
  virtual KMO_OpeningRoad* openingRoad() const = 0;
  virtual KMO_WindowFilmstrip* filmstripParts() const = 0;
  virtual KMO_BarLayoutPort& barLayout() const = 0;
  virtual quint32 featureSet() const = 0;
};

// What applying view settings asks of the window itself: the feature set
// the menus and keys are built from, and the pixel ratio of its screen.
class KMO_PrefsViewWindowPort {
 public:
  virtual ~KMO_PrefsViewWindowPort() = default;
  virtual void setFeatureSet(quint32 features) = 0;
  virtual void changeMainScreenRetina() = 0;
};

// What applying file settings asks of the window itself: the XMP controls
// of the menus and the bottom bar, enabled or disabled (and cleared).
class KMO_PrefsFilesWindowPort {
 public:
  virtual ~KMO_PrefsFilesWindowPort() = default;
  virtual void enableXMPControls() = 0;
  virtual void disableXMPControls() = 0;
};

// What applying processing settings asks of the window itself: repainting
// the image at once, updating every view, whether raw decoding may be
// switched off, and the browsing mode of the main view.
class KMO_PrefsProcessingWindowPort {
 public:
  virtual ~KMO_PrefsProcessingWindowPort() = default;
  virtual void repaintImageNow() = 0;
  virtual void updateAllViews() = 0;
  virtual bool disableRawAllowed() const = 0;
  virtual int browsingMode() const = 0;
};

// What the preferences work through, made by the composition root; each
// object outlives the controller.
struct kmo_prefs_parts_t {
  QWidget& window;  // the parent of the dialogs; carries the main style sheet
  KMO_Prefs& prefs;
  kmo_keyact_t& keyact;
  kmo_gui_t& gui;
  kmo_interface_style_t& style;
  kmo_fontinfo_t& fonts;
  KMO_XMPWConfig& xmpConfig;
  ExifWindowSettings& exifSettings;
  extFileListInfo_t& extInfo;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  const int& initialised;
  int graphicsMode;
  // The shown file and the displayed list with its selection.
  KMO_Context& context;
  KMO_WindowCaches& caches;
  KMO_WindowActions& actions;
  KMO_ShownFile& shownFile;
  KMO_ImageControls& imageControls;
  KMO_SelectionStates& selectionStates;
  // The services of the other feature controllers, set once they exist.
  const kmo_feature_services_t& services;
  // Made before the controller.
  folders_data_t* foldersData;
  KMO_FileIcons* icons;
  KMO_FileIcons* whiteIcons;
  KMO_PrefsWindowPort& late;
  KMO_PrefsViewWindowPort& view;
  KMO_PrefsFilesWindowPort& files;
  KMO_PrefsProcessingWindowPort& processing;
};
