#pragma once
// The preferences applier: runs the preferences dialog on a copy of the
// program's preferences; on OK takes the copy over, applies every change to
// the running program in a fixed order of apply blocks, performs the
// follow-up work they asked for once, and saves; on Cancel undoes the live
// interface preview.
#include <QList>

#include "prefs/base/apply_menu_port.h"
#include "prefs/base/interface_preview.h"
#include "vocab/kmo_prefs.h"

class KMO_PrefsApplierPort;

// Follow-up work the apply blocks ask for.
struct KMO_PrefsApplyMarks {
  bool reopenRaw = false;
  bool reloadFolder = false;
  bool redisplay = false;
  bool reprocessRaw = false;
  bool clearJpegCache = false;
  bool refreshViews = false;
};

class KMO_PrefsApplier {
 public:
  explicit KMO_PrefsApplier(KMO_PrefsApplierPort& port) : port(port) {}

  // The whole run; a negative section keeps the dialog's section.
  void run(int section);

  const KMO_PrefsApplyMarks& marks() const { return marks_; }

  // Reading rules of the comparisons.
  static qint32 intOf(const KMO_Prefs& p, const pref_key_t& key);
  static float floatOf(const KMO_Prefs& p, const pref_key_t& key);
  static QString stringOf(const KMO_Prefs& p, const pref_key_t& key);

 private:
  void cancelPath(const QList<int>& interfaceSnapshot);
  void applyBlocks();
  void finish(qint32 oldModeCode);

  // The apply blocks, in their order.
  void applyDebugLog();
  void applyZoomLogicalPixels();
  void applyFoldersAutoRefresh();
  void applyFileSortDashes();
  void applySelectionCount();
  void applyShiftClick();
  void applyXMPConfig();
  void applyFeatureBits();
  void applySelectionMode();
  void applyColorManagement();
  void applyScreenSharpening();
  void applyCorvidFlags();
  void applyGPUColorRefresh();
  void applyColorData();
  void applyCacheSizesAndThumbProfile();
  void applyJpegOpenModes();
  void applyBrowseModeActions();
  void applyBLEAndDecoding();
  void applyCacheParallelism();
  void applyCameraCrop();
  void applyXMPSettings();
  void applyGPUOptions();
  void applyRotationAndXMPPanel();
  void applyThumbnailsAndPairing();
  void applyFileTypeSupport();
  void applyHEIFThumbnails();
  void applyInterfaceStyle();
  void applyWBDisplayAndView();
  void applySyncUpload();
  void applyOverlayOpacity();
  void applyExtensionLists();
  void applyShaderSelection();
  void applyProcessingButtons();
  void applyFocusPeakButtonColors();
  void applyLabelStyleShortcuts();
  void applyImageSizeLimits();
  void applyToneAndColor();
  void applyThumbnailDatabase();
  void applyExposureMarks();
  void applyScrollBarsAndGrid();
  void applyRawExtensionsChanged();
  void applyMetadataThreads();

  KMO_PrefsApplierPort& port;
  KMO_Prefs snapshot;
  KMO_PrefsApplyMarks marks_;

  // ---- Logging, view, selection, menus and interface ----
  // The replaced XMP configuration, referenced until the preferences are saved.
  KMO_PreviousXMPConfig previousXMPConfig;

  // ---- Colour management, caches, decoding and XMP ----
  // Whether this run rebuilt the display colour maps; the thumbnail
  // colour-profile block reads it again.
  bool colorMapsRegenerated = false;

  // ---- GPU options, file types, thumbnails, image limits, tone and exposure marks ----
};
