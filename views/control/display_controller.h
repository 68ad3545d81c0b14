#pragma once
// The display controls and zoom of the primary window: the commands of the
// display menus, the bottom bar's display buttons, the manual white-balance
// panel and its preview timer, the zoom steps and fits, and the sidecar
// writes that follow the controls. The state lives in KMO_DisplayControls
// (views/base), driven over the ports KMO_DisplayControlsHost answers; the
// zoom work is the window's KMO_ZoomCommands, made with the opening road,
// which sees the primary view and the bottom bar's zoom item through this
// controller. The interface that follows the end of a display is answered
// here too.
#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "browse/opening/base/kmo_after_display_ports.h"
#include "services/kmo_display_service.h"
#include "views/zoom_ports.h"

class KMO_BarLayoutPort;
class KMO_Context;
class KMO_DisplayControlsHost;
class KMO_GradingMapSaves;
class KMO_ImageControls;
class KMO_InfoPanelsPort;
class KMO_OpeningRoad;
class KMO_PrefsDialogService;
class KMO_SelectionStates;
class KMO_ShownFile;
class KMO_StatusTexts;
class KMO_StoredGradingMaps;
class KMO_WindowCaches;
class KMO_WindowFilmstrip;
class KMO_Prefs;
class KMO_RawProcessor;
class KMO_ZoomCommands;
class QProgressDialog;
class QWidget;
class kmo_culling_service;
class kmo_file_list_service;
class kmo_windows_service;
class thumbnail_data_t;
struct kmo_fontinfo_t;
struct kmo_gui_t;
struct kmo_interface_style_t;
struct kmo_keyact_t;

// What the display asks of the window: the objects made after the
// controller (null until made), the layout's panels and bars, the
// preferences dialog, the feature set, the pixel ratio of the image views,
// the window-wide XMP controls, the forced repaint of the image and the
// status bar's repaints.
class KMO_DisplayControllerWindowPort {
 public:
  virtual ~KMO_DisplayControllerWindowPort() = default;
  virtual KMO_OpeningRoad* openingRoad() const = 0;
  virtual KMO_WindowFilmstrip* filmstripParts() const = 0;
  virtual KMO_InfoPanelsPort& infoPanels() const = 0;
  virtual KMO_BarLayoutPort& barLayout() const = 0;
  // Null while the preferences dialog is not made.
  virtual KMO_PrefsDialogService* prefsService() const = 0;
  virtual quint32 featureSet() const = 0;
  virtual float zoomPixelScale() const = 0;
  virtual void enableXMPControls() = 0;
  // `clear` empties the XMP panel's values too.
  virtual void disableXMPControls(bool clear) = 0;
  // Repaints the image: at once in full screen or maximised, else by
  // resizing the window by a pixel and back.
  virtual void forceImageRefresh(bool force) = 0;
  virtual void setStatusBarUpdates(bool on) = 0;
};

// What the controller and its display-controls host work through; each is
// made before the controller and outlives its work.
struct kmo_display_parts_t {
  // The dialogs' parent, whose place the manual white-balance panel follows.
  QWidget& window;
  kmo_gui_t& gui;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  const int& initialised;
  // The shown file.
  KMO_Context& context;
  // The folder refresh a sidecar write holds back.
  KMO_WindowCaches& caches;
  // The main view's processor.
  KMO_RawProcessor* rawProcessor;
  KMO_Prefs& prefs;
  // The display menus and their actions.
  kmo_keyact_t& keyact;
  // The bottom bar's styles and font metrics, and the message boxes' style.
  kmo_interface_style_t& style;
  kmo_fontinfo_t& fonts;
  // The controls that follow the shown file, the shown file's state, the
  // status bar's texts and the check marks the status bar shows.
  KMO_ImageControls& imageControls;
  KMO_ShownFile& shownFile;
  KMO_StatusTexts& statusTexts;
  KMO_SelectionStates& selectionStates;
  // The thumbnail list, whose metadata decoder is asked for thumbnails.
  thumbnail_data_t* thumbnailData;
  KMO_DisplayControllerWindowPort& late;
};

class KMO_DisplayController : public QObject,
                              public kmo_display_service,
                              public KMO_ZoomStatusPort,
                              public KMO_AfterDisplayWindowPort,
                              private kmo_display_parts_t {
  Q_OBJECT

 public:
  // `zoomCommands` finds the window's zoom commands, which a later
  // construction step makes; a command finds none until then.
  // The controls' XMP writes go through `culling`; whether the grid is
  // shown comes from `fileList`.
  KMO_DisplayController(const kmo_display_parts_t& parts, std::function<KMO_ZoomCommands*()> zoomCommands,
                        kmo_culling_service& culling, kmo_file_list_service& fileList, QObject* parent);
  ~KMO_DisplayController() override;

  // The side-by-side windows' buttons that follow the primary preset.
  void setCopySettingsButtons(kmo_windows_service* buttons) { copySettingsButtons_ = buttons; }
  kmo_windows_service* copySettingsButtons() const { return copySettingsButtons_; }
  // The XMP writes of the current file.
  kmo_culling_service& culling() const { return culling_; }

  // The window's zoom commands (null until made).
  KMO_ZoomCommands* zoomCommands() const { return zoomCommands_ ? zoomCommands_() : nullptr; }

  // The display controls the slots forward to; made on first use.
  KMO_DisplayControls& displayControls() override;
  // The window's side of the display controls' ports.
  KMO_DisplayControlsHost* displayHost();

  // Display handlers the restored view settings and the preferences drive.
  // `mask`: a KMO_ChannelMask value; `setActions` checks the matching channel action.
  void setChannelMask(int mask, bool setActions);
  void setFP();
  void setOverlayGridByIndex(int index);
  void turnUSMEX(int state);
  void setActionCheckedIfChanged(const QString& id, bool checked) override;
  void setFPindicator() override;
  bool repaintShownImage() override;
  void showOrientation(int orientation) override;
  int minUSMState();
  int maxUSMState();
  std::array<float, 4> currentOELevels();
  std::array<float, 4> currentUELevels();

  // Exposure and contrast.
  void setExposureShift(float ev);
  void enableExposureButtons() override;
  void disableExposureButtons(bool showNA) override;
  void displayExposureValue();
  void displayImageExposureChanged(bool store);
  void saveExposureToXMP(bool zero);
  void saveContrastToXMP();
  void enableContrast(bool on) override;
  void contrastChange(int step) override;

  // White balance.
  void setWBModeLogic(int index, bool wrap, bool keepPanel, bool writeXMP);
  // Places the manual white-balance panel above the bottom bar's tune button.
  void setManualWBpos();
  void setWBSB(bool keepPanel) override;
  void updateWBControls();
  static QVector<float> normalized_wb_coeffs(KMO_RawProcessor& processor);
  static QString wbMultiplierEVText(float multiplier);

  // The XMP data and processing-settings sidecar of the current file.
  void writeRPPS(unsigned flags) override;
  void writeFullXMP(unsigned flags) override;
  void writeDisplayXMP(const kmo_display_xmp_t& record, unsigned flags) override;

  // Display colour management (views/display_controller_colour.cpp).
  // Finds the display profile and installs the grading maps of the
  // processing profiles: all of them with `regenerate`, else the working
  // space's. `changedProfile` (-1 none) names a processing profile whose map
  // is released first.
  void preloadDisplayProfiles() override;
  void makeDisplayProfiles(bool regenerate, int changedProfile, QProgressDialog* progress) override;
  // The map of an image's embedded profile `key`; 0 installed (already or
  // now), 1 failed.
  int checkOrCreateProfile(const QString& key, const QByteArray& iccProfile, bool mono);
  // The whole content of a file, or empty when it cannot be read.
  static QByteArray loadICMFile(const QString& path);
  QByteArray profileFileData(const QString& path) const override { return loadICMFile(path); }
  // Describes the system display profile for the preferences.
  void setSystemProfileName() override;
  // The display's ICC profile data (empty while none is known).
  const QByteArray& displayProfileData() const override { return displayProfileData_; }
  // What names the display profile in messages: "System-wide Monitor
  // profile", the manual profile's path or "sRGB assumed for display".
  const QString& displayProfileLabel() const { return displayProfileLabel_; }
  // The system display profile as the preferences describe it.
  const QString& systemProfileName() const { return systemProfileName_; }
  // The modal box of colour-profile problems and of the graphics driver
  // warning (icon, title, rich text); tests replace it.
  using colour_message_t = std::function<void(int icon, const QString& title, const QString& text)>;
  colour_message_t colourMessage;
  void showColourMessage(int icon, const QString& title, const QString& text);
  // Sets up the primary scene's on-screen sharpener from the preferences;
  // nothing without frame buffers.
  void setupPrimarySharpener() override;
  // Switches the opening road's GPU rendering on or off, as `possible`
  // answers whether it may be on; handed over by the composition root.
  void setGPURenderingSwitch(std::function<void(bool on)> turn, std::function<bool()> possible) {
    setGPURendering_ = std::move(turn);
    gpuRenderingPossible_ = std::move(possible);
  }
  // The zoom commands' view of the primary image and the bottom bar's
  // zoom item.
  bool shownImageScale(float* scale) const override;
  bool anyImageHeld() const override;
  float pixelRatio() const override;
  QPoint cursorPosition() const override;
  void setActionChecked(const QString& name, bool on) override;
  void setZoomRatioChecked(bool on) override;
  // Logs each new text.
  void setZoomRatioText(const QString& text) override;
  void enableZoomButtons() override;
  // The busy cursor of a file open, over the primary view.
  void restoreCursor(bool force, Qt::CursorShape shape) override;

  // The interface after a display: actions, panels, the rating, label and
  // rotation controls, the status bar and the filmstrip's centring.
  void setZoomRatioButtonChecked(bool on) override;
  void enableSingleFileProcessingActions() override;
  void updateHistogram() override;
  void updateStatsWindow() override;
  void clearStats() override;
  void setCurrentFile(const QString& path, unsigned flags) override;
  void rememberCurrentFile(const QString& path) override;
  void setCurrentFileInFilmstrip() override;
  void setXMPFromGrid() override;
  void enableXMPPanel() override;
  void enableBottomBarRatingLabel() override;
  void initXMPValues(int rating, int label, int rotation, const QString& title, const QString& description) override;
  bool xmpWritable() const override;
  bool singleFileControls() const override;
  void enableXMPControls() override;
  void disableXMPControls(bool xmpEnabled) override;
  void enableRotationControls() override;
  void disableRotationControls() override;
  void restoreViewPosition() override;
  void forceImageRefresh() override;
  void unsupportedImage(const QString& text) override;
  void changeChannelControls() override;
  void setJPEGRAWActions() override;
  void contrastChange0() override;
  bool gridVisible() const override;
  void setGridControls() override;
  // Repaints the primary window; nothing once closing has begun.
  void updateAll() override;
  void setStatusBarUpdates(bool on) override;
  void updateStatusBar(float ms, int orientation) override;
  int infoLabelLength() const override;
  void updateExif(const QString& path) override;
  void processEventsBriefly() override;
  bool fileSelected(const QString& path) const override;
  void updateStatusBarSelectionStatus(bool selected) override;
  void updateStatusBarFilename() override;
  void setStatusBarVisibility() override;
  bool isTiffPngOrHeic(const QString& path) const override;
  int thumbnailRow(const QString& path) const override;
  bool rowHasThumbnail(int row) const override;
  bool rowMetadataFlag1000(int row) const override;
  void requestThumbnail(const QString& path, unsigned mask, unsigned queueFlags) override;
  // What other features answer: the recent-files list, whether the shown
  // file's XMP can be written, the bottom bar's rating and label; set by
  // the composition root.
  std::function<void(const QString&)> recentFile;
  std::function<bool()> xmpWrites;
  std::function<void()> ratingLabelOn;

 public slots:
  // Commands of the action table. The action's sender tells apart the ids
  // that share a slot.
  void zoomPlus();
  void zoomMinus();
  void actualPixels();
  void fitScreenSize();
  void fitScreenWidth();
  void toggleZoom();
  void switchRGB();
  void switchBWRotate();
  void switchRGBRotate();
  void switchOverlayGrid();
  void rotateJPEG();
  void turnFP();
  void turnUSM();
  void boostShadows();
  void boostHighlights();
  void linearMode();
  void turnOE() override;
  void turnUE() override;
  void turnWB();
  void runManualWB();
  void contrastUp();
  void contrastDown();
  void turnExposureCorrection();
  void turnExposureCorrectionAuto();
  void exposurePlus();
  void exposureMinus();
  void turnDefaultRendering();

  // The bottom bar's display buttons.
  void fitScreenSize_toolbar();
  void switchRGBButtons();
  void turnExposureCorrectionButton();
  void turnOEButton();
  void turnUEButton();
  void boostShadowsButton();
  void boostHighlightsButton();
  void linearModeButton();
  void setWB(int index);
  void setCustomWB(const QPointF& point);

  // The manual white-balance panel.
  void rememberWBByCCTandTint(int temperature, int tint, int mode, QVector<float>& multipliers);
  void manualWBOK();
  void manualWBCancel() override;

  // The white-balance preview timer's frames.
  void setAnimatedWB();
  // A side panel shown or hidden: the views are repainted.
  void panelVisibilityChanged();
  // The zoom display of the bottom bar and the view's cursor follow the main view's size.
  void updateSBzoomAndCursor() override;
  // The graphics driver forces texture filtering that breaks grading, GPU
  // raw processing and sharpening: warns and switches them off.
  void warnAnisoFiltering();

 private:
  // The map of one processing profile, on the GUI thread; 0 installed, 1
  // failed.
  int makeSingleDisplayProfile(int index, const QString& displayKey, const QByteArray& displayProfile);

  // The display's profile data by the settings, the system's or sRGB, and
  // the label saying which it is.
  QByteArray readDisplayProfile(QString& label) const;

  std::function<KMO_ZoomCommands*()> zoomCommands_;
  kmo_culling_service& culling_;
  kmo_file_list_service& fileList_;
  kmo_windows_service* copySettingsButtons_ = nullptr;
  std::unique_ptr<KMO_DisplayControlsHost> host_;
  std::unique_ptr<KMO_DisplayControls> controls_;
  QByteArray displayProfileData_;
  QString displayProfileLabel_;
  QString systemProfileName_;
  std::function<void(bool on)> setGPURendering_;
  std::function<bool()> gpuRenderingPossible_;
  // The grading-map files being written; waited for when the controller goes.
  std::shared_ptr<KMO_GradingMapSaves> gradingMapSaves_;
  // The stored maps being read ahead of the next build of the maps.
  std::unique_ptr<KMO_StoredGradingMaps> storedMaps_;
};

