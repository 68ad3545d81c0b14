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
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

#include "browse/opening/base/kmo_after_display_ports.h"
#include "views/base/display_services.h"
#include "views/zoom_ports.h"

class KMO_DisplayControlsHost;
class KMO_MainWindow;
class KMO_Prefs;
class KMO_RawProcessor;
class KMO_ZoomCommands;
struct kmo_keyact_t;

class KMO_DisplayController : public QObject,
                              public KMO_DisplayService,
                              public KMO_ZoomStatusPort,
                              public KMO_AfterDisplayWindowPort {
  Q_OBJECT

 public:
  // `zoomCommands` is the window's holder of the zoom commands, which a
  // later construction step fills; a command finds it empty until then.
  KMO_DisplayController(KMO_MainWindow& window, const KMO_Prefs& prefs, const kmo_keyact_t& keyact,
                        const std::unique_ptr<KMO_ZoomCommands>& zoomCommands, QObject* parent);
  ~KMO_DisplayController() override;

  // The side-by-side windows' buttons that follow the primary preset.
  void setCopySettingsButtons(KMO_CopySettingsButtons* buttons) { copySettingsButtons_ = buttons; }
  KMO_CopySettingsButtons* copySettingsButtons() const { return copySettingsButtons_; }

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
  void setActionCheckedIfChanged(const QString& id, bool checked);
  void setFPindicator();
  int minUSMState();
  int maxUSMState();
  std::array<float, 4> currentOELevels();
  std::array<float, 4> currentUELevels();

  // Exposure and contrast.
  void setExposureShift(float ev);
  void enableExposureButtons();
  void disableExposureButtons(bool showNA);
  void displayExposureValue();
  void displayImageExposureChanged(bool store);
  void saveExposureToXMP(bool zero);
  void saveContrastToXMP();
  void enableContrast(bool on);
  void contrastChange(int step);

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
  void manualWBCancel();

  // The white-balance preview timer's frames.
  void setAnimatedWB();
  // A side panel shown or hidden: the views are repainted.
  void panelVisibilityChanged();
  // The zoom display of the bottom bar and the view's cursor follow the main view's size.
  void updateSBzoomAndCursor();

 private:
  KMO_MainWindow& w_;
  const KMO_Prefs& prefs_;
  const kmo_keyact_t& keyact_;
  const std::unique_ptr<KMO_ZoomCommands>& zoomCommands_;
  KMO_CopySettingsButtons* copySettingsButtons_ = nullptr;
  std::unique_ptr<KMO_DisplayControlsHost> host_;
  std::unique_ptr<KMO_DisplayControls> controls_;
};

// Makes the display controller of `window` with what it works through and
// registers it as the answer to the display commands.
KMO_DisplayController* makeDisplayController(KMO_MainWindow& window);
