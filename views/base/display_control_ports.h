#pragma once
// What the display controls need of the window around them: its named
// actions, the bottom bar's buttons and preset combo, the scenes of the view
// grid, the main raw processor, the manual white-balance panel and the
// window's own services (redisplay, panels, the image-processing lock, XMP
// and sidecar writes). The main window answers them from its members; tests
// answer them from plain records.
#include <QPointF>
#include <QString>
#include <QVector>
#include <array>

struct pictureZoomInfo;

// The window's named actions (action id to action).
class KMO_DisplayActionsPort {
 public:
  virtual ~KMO_DisplayActionsPort() = default;
  virtual bool exists(const QString& id) const = 0;
  virtual bool checked(const QString& id) const = 0;
  virtual bool enabled(const QString& id) const = 0;
  // Sets the checked state without running the action's slot.
  virtual void setChecked(const QString& id, bool on) = 0;
  virtual void setEnabled(const QString& id, bool on) = 0;
  // The submenu at a menu place of the action table.
  virtual void setMenuEnabled(int place, bool on) = 0;
};

// The bottom-bar controls the display controls drive.
enum class KMO_BarControl {
  USM,
  FocusEdges,
  FocusDetails,
  ShadowBoost,
  HighlightBoost,
  LinearMode,
  OverExposure,
  UnderExposure,
  ChannelR,
  ChannelG,
  ChannelB,
  ChannelBW,
  ViewRaw,
  ViewInternal,
  ViewExternal,
  ExposureMinus,
  ExposureValue,
  ExposurePlus,
  ContrastDown,
  ContrastValue,
  ContrastUp,
  WBTune,
  WBPresets,
};

class KMO_BottomBarPort {
 public:
  virtual ~KMO_BottomBarPort() = default;
  virtual bool checked(KMO_BarControl c) const = 0;
  virtual void setChecked(KMO_BarControl c, bool on) = 0;
  virtual bool enabled(KMO_BarControl c) const = 0;
  virtual void setEnabled(KMO_BarControl c, bool on) = 0;
  virtual bool visible(KMO_BarControl c) const = 0;
  virtual void setVisible(KMO_BarControl c, bool on) = 0;
  virtual QString text(KMO_BarControl c) const = 0;
  virtual void setText(KMO_BarControl c, const QString& text) = 0;
  virtual void setToolTip(KMO_BarControl c, const QString& tip) = 0;
  // Restyles a text button with the bold or the plain button style.
  virtual void setBold(KMO_BarControl c, bool bold) = 0;
  // Re-fits the contrast group after buttons were shown or hidden.
  virtual void refitContrastGroup() = 0;
  // Sizes the tune button for the texts of a display mode.
  virtual void setWBButtonWidth(int mode, int colours) = 0;
  // The bottom-bar setting "s_statusBarTextBehaviour" (0 when absent).
  virtual int textBehaviour() const = 0;

  // The white-balance preset combo; every change here is made with the
  // combo's signals blocked.
  virtual int presetCount() const = 0;
  virtual QString presetText(int i) const = 0;
  virtual int presetFlags(int i) const = 0;
  virtual void setPresetFlags(int i, int flags) = 0;
  virtual void setPresetText(int i, const QString& text) = 0;
  virtual void appendPreset(const QString& text) = 0;
  virtual void removeLastPreset() = 0;
  virtual int presetIndex() const = 0;
  virtual void setPresetIndex(int i) = 0;
};

// The scenes of the view grid. Window -1 is the primary window, 0 to 2 the
// secondary windows.
class KMO_DisplayScenesPort {
 public:
  virtual ~KMO_DisplayScenesPort() = default;
  virtual bool hasPrimary() const = 0;
  // Secondary windows shown, 0..3.
  virtual int shownSecondaryCount() const = 0;
  virtual bool primaryImageShown() const = 0;
  virtual int channel(int window) const = 0;
  virtual void setChannelMask(int window, int mask) = 0;
  virtual void repaint(int window) = 0;
  virtual int overlayIndex() const = 0;
  virtual void setOverlayParams(int index, unsigned flag, int divX, int divY) = 0;
  virtual void selectShader(int resampleMode, int downsampleMode, int focusDisplay, int focusMode) = 0;
  virtual void setFocus(float opacity, int display) = 0;
  // The primary scene's active exposure-mark thresholds; the current channel
  // is set again so that they take effect.
  virtual void setActiveOE(const std::array<float, 4>& levels) = 0;
  virtual void setActiveUE(const std::array<float, 4>& levels) = 0;
  virtual void showOESecondary(int window, bool on) = 0;
  virtual void showUESecondary(int window, bool on) = 0;
  // On-screen sharpening: -1 off, 0 first setting, 1 second setting.
  virtual int sharpeningState(int window) const = 0;
  virtual void setSharpeningState(int window, int state) = 0;
  virtual int lastSharpeningSetting(int window) const = 0;
};

// The main raw processor.
class KMO_ControlsProcessorPort {
 public:
  virtual ~KMO_ControlsProcessorPort() = default;
  virtual bool holdsImage() const = 0;
  virtual bool imagePresent(int index) const = 0;
  virtual bool onDemand(int index) const = 0;
  virtual bool unpackOnDemandImage(int index) = 0;
  virtual int getNextImageIndex(int from, bool preferExternal) const = 0;
  virtual float decodeScale(int index) const = 0;
  virtual void reprocessFile() = 0;
  virtual float boost() const = 0;
  virtual void setBoost(float value) = 0;
  virtual std::array<float, 4> openedOELevels(bool withExposure) const = 0;
  virtual std::array<float, 4> openedUELevels() const = 0;

  // Exposure and tone curve.
  virtual bool exposureCorrection() const = 0;
  virtual void setExposureCorrection(bool on) = 0;
  virtual float autoExposure() const = 0;
  virtual float manualExposure() const = 0;
  virtual void setManualExposure(float ev) = 0;
  virtual bool baselineFlag() const = 0;
  virtual float fullBLE() const = 0;
  virtual int toneCurve() const = 0;
  virtual void setToneCurve(int index) = 0;
  virtual QString toneCurveName() const = 0;
  // The camera-raw contrast and second value of a tone-curve row.
  virtual std::array<int, 2> crsContrastOf(int row) const = 0;
  // The range of the manual correction, EV.
  virtual float minExposureShift() const = 0;
  virtual float maxExposureShift() const = 0;

  // White balance.
  virtual int colours() const = 0;
  virtual QString colourDescription() const = 0;
  virtual int wbIndex() const = 0;
  virtual int wbTableSize() const = 0;
  virtual QString wbEntryName(int index) const = 0;
  virtual bool wbEntryUsable(int index) const = 0;
  virtual std::array<float, 4> currentMultipliers() const = 0;
  virtual void setWBmode(int index, bool wrap) = 0;
  virtual void setCustomWBCoeffs(const QVector<float>& multipliers) = 0;
  virtual bool setCustomWB(QPointF point, int size) = 0;
  virtual void calcCCTandTint(int* temperature, int* tint) const = 0;
  virtual QVector<float> calcWBFromCCTandTint(int temperature, int tint) = 0;
  virtual int findCameraAutoWBMode() const = 0;
};

// The fields of the manual white-balance panel the controls use.
class KMO_ManualWBPanelPort {
 public:
  virtual ~KMO_ManualWBPanelPort() = default;
  virtual bool shown() const = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void place() = 0;
  virtual QVector<float> savedMultipliers() const = 0;
  virtual QVector<float> savedChannelCoefficients() const = 0;
  virtual QVector<float> workingCoefficients() const = 0;
  virtual int savedTableIndex() const = 0;
  virtual bool okAccepted() const = 0;
  virtual void clearOkAccepted() = 0;
  virtual bool userChanged() const = 0;
  virtual void clearUserChanged() = 0;
  virtual double temperatureValue() const = 0;
  virtual double tintValue() const = 0;
  virtual void setStartValues(int temperature, int tint, const QVector<float>& multipliers, int tableIndex) = 0;
  virtual void setChannelData(const QString& description, int colours, const QVector<float>& multipliers,
                              int tableIndex) = 0;
};

// The record the display controls store in a file's XMP data; the window
// turns it into its XMP record. Values not set stay at their not-set value.
struct kmo_display_xmp_t {
  int toneCurve = 0;
  int crsContrast = 0;
  int crsSecond = 0;
  float exposure = -16.0f;
  QVector<float> wbCoeffs;
  int temperature = 0;
  int tint = 0;
};

// XMP write flags of the display controls.
enum : unsigned {
  KMO_XMPW_EXPOSURE = 8,
  KMO_XMPW_CRS = 16,
  KMO_XMPW_WB = 32,
  KMO_XMPW_CONTRAST = 512,
  KMO_XMPW_CRS_CONTRAST = 1024,
};

// The window's services.
class KMO_ControlsWindowPort {
 public:
  virtual ~KMO_ControlsWindowPort() = default;
  virtual bool startupFinished() const = 0;
  virtual bool gridMode() const = 0;
  // Whether the opening road is setting up the interface for a new file.
  virtual bool openingInProgress() const = 0;
  virtual void displayImage(bool noRepaint) = 0;
  virtual void forceImageRefresh(bool force) = 0;
  virtual void updateAll() = 0;
  virtual void updateStatsWindow() = 0;
  virtual void updateHistogram() = 0;
  virtual void setHistogramShift(float ev) = 0;
  virtual void setHistogramChannel(int mask) = 0;
  // Repaints after a panel was shown or hidden, by "WindowRefreshMode".
  virtual void refreshAfterPanelChange(int mode) = 0;
  virtual void beep() = 0;
  virtual void log(const QString& text) = 0;

  // The shown and the preferred sub-image (0 raw, 1 embedded, 2 external).
  virtual int shownIndex() const = 0;
  virtual int preferredIndex() const = 0;
  virtual void setShownIndex(int index) = 0;
  virtual void rememberZoom(int index, float zoom) = 0;
  // The primary view's zoom and position, fields not filled left at -1.
  virtual void fillPictureZoomInfo(pictureZoomInfo& info) = 0;
  // Shows the newly chosen sub-image at the captured zoom and position.
  virtual void showAtZoom(const pictureZoomInfo& info) = 0;
  virtual void enableCopySettingsButtons() = 0;
  virtual void updateImageSelectionButtons() = 0;
  virtual void updateSBzoomAndCursor() = 0;
  virtual void updateStatusBarFilename() = 0;
  virtual void setGridControls() = 0;
  virtual void setJPEGRAWActions() = 0;

  // XMP and sidecars of the current file.
  virtual bool xmpWritable() const = 0;
  // One 10 or 20 ms try for the image-processing lock; logs the message
  // and beeps when it fails.
  virtual bool tryProcessingLock(int tryMs, const QString& message) = 0;
  virtual void releaseProcessingLock() = 0;
  virtual void setCFXMPData(const kmo_display_xmp_t& record, unsigned flags) = 0;
  virtual void writeRPPS(unsigned flags) = 0;
  virtual void writeFullXMP(unsigned flags) = 0;
};
