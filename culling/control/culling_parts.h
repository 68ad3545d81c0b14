#pragma once
// What the composition root hands the culling commands: the record of the
// window's parts they work through, the port for what the window makes after
// them, and the services of the features made after them.
#include <QString>

class KMO_Context;
class KMO_OpeningRoad;
class KMO_Prefs;
class KMO_RawProcessor;
class KMO_WindowFilterHost;
class KMO_WindowStatsHost;
class KMO_XMPWConfig;
class QWidget;
class folders_data_t;
class kmo_display_service;
class kmo_file_ops_service;
class thumbnail_data_t;
struct kmo_fontinfo_t;
struct kmo_gui_t;
struct kmo_interface_style_t;
struct kmo_keyact_t;

// What the culling commands ask of the window: the objects made in later
// construction steps (null until made), the feature set, the wait for the
// image-processing lock, holding off the folder refresh the program's own
// writes would cause, and the enabled states of the rating actions.
class KMO_CullingWindowPort {
 public:
  virtual ~KMO_CullingWindowPort() = default;
  virtual KMO_RawProcessor* rawProcessor() const = 0;
  virtual KMO_OpeningRoad* openingRoad() const = 0;
  virtual thumbnail_data_t* thumbnailData() const = 0;
  virtual folders_data_t* foldersData() const = 0;
  virtual KMO_WindowFilterHost* filterHost() const = 0;
  virtual KMO_WindowStatsHost* statsHost() const = 0;
  virtual quint32 featureSet() const = 0;
  virtual bool waitForProcessing(int tries, int timeoutMs, const QString& message, bool beep,
                                 bool checkThumbQueue) = 0;
  virtual void suppressFolderRefresh() = 0;
  virtual void setActionEnabled(const QString& id, bool enabled) = 0;
};

// What the controller works through, made by the composition root; each
// object outlives the controller.
struct kmo_culling_parts_t {
  QWidget& window;  // the parent of the boxes, dialogs and editors
  KMO_Prefs& prefs;
  kmo_keyact_t& keyact;
  kmo_gui_t& gui;
  kmo_interface_style_t& style;
  kmo_fontinfo_t& fonts;
  KMO_XMPWConfig& xmpConfig;
  // The shown file and the displayed list with its check marks.
  KMO_Context& context;
  KMO_CullingWindowPort& late;
};

// The file operations (the batch targets, the undo stack) and the display
// (the rating and label actions, the orientation shown), which are made
// after the culling controller; the composition root hands them over before
// any command runs.
struct kmo_culling_services_t {
  kmo_file_ops_service* fileOps = nullptr;
  kmo_display_service* display = nullptr;
};
