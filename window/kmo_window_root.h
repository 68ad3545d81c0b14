#pragma once
// The window-wide objects the composition root hands to the feature
// controllers it makes, as the main window gives them to it: the topic
// objects beside the window, the objects the construction steps made (null
// before their step), the window's switches and the services the controllers
// offer. The record is made at each ask; what it refers to lives as long as
// the window.
#include <QHash>
#include <QString>
#include <QtGlobal>

class KMO_CommandTargets;
class KMO_FileIcons;
class KMO_RawProcessor;
class KMO_SelectionStates;
class KMO_StatusTexts;
class KMO_WindowActions;
class KMO_WindowCaches;
class KMO_WindowDialogs;
class KMO_WindowRoadHost;
class KMO_WindowScreens;
class KMO_ZoomCommands;
class QDesktopWidget;
class QTimeLine;
class QWidget;
class folders_data_t;
struct ExifWindowSettings;
struct KMO_XMPWConfig;
struct kmo_feature_services_t;
struct kmo_interface_style_t;

struct kmo_window_root_t {
  KMO_WindowActions& actions;
  KMO_WindowCaches& caches;
  KMO_StatusTexts& statusTexts;
  KMO_SelectionStates& selectionStates;
  // The dialogs and the settings and prompts services, made on first use.
  KMO_WindowDialogs& dialogs;
  // The answers to the screens' device pixel ratios.
  KMO_WindowScreens& screens;
  // The object answering each controller id's commands; the root registers
  // the controllers it made.
  KMO_CommandTargets& commandTargets;
  // The services the controllers offer, for the window's own parts; set once
  // the root has made them.
  kmo_feature_services_t& featureServices;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  int& startupState;
  // The features the preferences switch on.
  quint32& featureSet;
  const int& graphicsMode;
  const quint32& loadReport;
  // The pixel ratio given to the image views.
  const float& zoomPixelScale;
  const KMO_XMPWConfig& xmpConfig;
  const kmo_interface_style_t& style;
  const ExifWindowSettings& exifSettings;
  // Raw decoding may be switched off by the preferences ("-enableraw" clears it).
  const bool& disableRawAllowed;
  // "d", "w", "m", "t": normal closes today, in 7 days, in 30 days, in all.
  const QHash<QString, qint32>& runStats;
  // The file icons, dark and light.
  KMO_FileIcons* icons;
  KMO_FileIcons* whiteIcons;
  KMO_RawProcessor* rawProcessor;
  folders_data_t* foldersData;
  QDesktopWidget* desktop;
  QWidget* splash;
  QTimeLine* animatedWBTimeline;
  QTimeLine* periodicTimeline;
  // The window's side of the opening road, and the zoom commands it uses.
  KMO_WindowRoadHost* roadHost;
  KMO_ZoomCommands* zoomCommands;
};
