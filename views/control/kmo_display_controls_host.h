/*
 * Lets the display controls drive the viewer through six port interfaces that a single object
 * answers. A call made on a port lands in one of the overrides here, which has just two references
 * to work from, the parts and the controller. The host keeps no state of its own, so a value set
 * through one port is held elsewhere. Signals come in the other way: senderOf turns the sending
 * QObject into a KMO_DisplaySender, which is what the controls are handed.
 */
#pragma once
// The display controller's parts behind the display controls' ports: the
// action map, the bottom bar, the view grid's scenes, the main raw
// processor, the manual white-balance panel and the window's redisplay,
// panel, lock and XMP services; the display controller's white-balance
// commands for the panel's place, its zoom control for the zoom display and
// its sidecars for the writes. The display controls reach all of it through
// the ports.
#include <array>

#include "views/base/display_control_ports.h"
#include "views/base/kmo_display_controls.h"

// Forward declarations are enough because the header uses these types only by reference or
// pointer; code that reaches into them needs their full definitions.
class KMO_DisplayController;
class QObject;
class kmo_culling_service;
struct kmo_display_parts_t;

// Writes the display controls' XMP record into the current file's XMP data
// with the given write flags.
void kmo_writeDisplayXMP(kmo_culling_service& culling, const kmo_display_xmp_t& record, unsigned flags);

// The ports are private bases, so outside code cannot convert a host to a port or call an override
// on it. Inside the class the conversion is allowed, which is why ports() can pass the same *this
// six times, each converting to the port type expected in that position.
class KMO_DisplayControlsHost : private KMO_DisplayActionsPort,
                                private KMO_BottomBarPort,
                                private KMO_DisplayScenesPort,
                                private KMO_ControlsProcessorPort,
                                private KMO_ManualWBPanelPort,
                                private KMO_ControlsWindowPort {
 public:
  // `parts` are the controller's, which outlive this host.
  KMO_DisplayControlsHost(const kmo_display_parts_t& parts, KMO_DisplayController& controller)
      : parts_(parts), controller_(controller) {}

  // Who sent the signal the window is handling: an action or a bottom-bar
  // control (with its checked state and the Shift key).
  KMO_DisplaySender senderOf(const QObject* sender) const;

  // The ports the display controls work through, all answered here.
  KMO_DisplayControls::Ports ports() { return {*this, *this, *this, *this, *this, *this}; }

 private:
  // Actions.
  bool exists(const QString& id) const override;
  // Two ports declare checked, enabled and their setters, one keyed by an action's string id and
  // the other by a KMO_BarControl. The parameter type alone decides which base is overridden, so
  // changing it in one overload breaks that override.
  bool checked(const QString& id) const override;
  bool enabled(const QString& id) const override;
  void setChecked(const QString& id, bool on) override;
  void setEnabled(const QString& id, bool on) override;
  // Menus are addressed by an integer place, not by the string id used for actions.
  void setMenuEnabled(int place, bool on) override;

  // Bottom bar.
  bool checked(KMO_BarControl c) const override;
  void setChecked(KMO_BarControl c, bool on) override;
  bool enabled(KMO_BarControl c) const override;
  void setEnabled(KMO_BarControl c, bool on) override;
  bool visible(KMO_BarControl c) const override;
  void setVisible(KMO_BarControl c, bool on) override;
  QString text(KMO_BarControl c) const override;
  void setText(KMO_BarControl c, const QString& text) override;
  void setToolTip(KMO_BarControl c, const QString& tip) override;
  void setBold(KMO_BarControl c, bool bold) override;
  void refitContrastGroup() override;
  void setWBButtonWidth(int mode, int colours) override;
  int textBehaviour() const override;
  int presetCount() const override;
  QString presetText(int i) const override;
  int presetFlags(int i) const override;
  void setPresetFlags(int i, int flags) override;
  void setPresetText(int i, const QString& text) override;
  void appendPreset(const QString& text) override;
  // Presets are added and dropped only at the end of the list, so the remaining entries keep their
  // indices.
  void removeLastPreset() override;
  int presetIndex() const override;
  void setPresetIndex(int i) override;

  // Scenes.
  bool hasPrimary() const override;
  int shownSecondaryCount() const override;
  bool primaryImageShown() const override;
  int channel(int window) const override;
  // The window number is the same kind of argument that scene() takes. Calls without one, such as
  // setFocus and setActiveOE, cannot single out a window.
  void setChannelMask(int window, int mask) override;
  void repaint(int window) override;
  int overlayIndex() const override;
  void setOverlayParams(int index, unsigned flag, int divX, int divY) override;
  void selectShader(int resampleMode, int downsampleMode, int focusDisplay, int focusMode) override;
  void setFocus(float opacity, int display) override;
  void setActiveOE(const std::array<float, 4>& levels) override;
  void setActiveUE(const std::array<float, 4>& levels) override;
  void showOESecondary(int window, bool on) override;
  void showUESecondary(int window, bool on) override;
  int sharpeningState(int window) const override;
  void setSharpeningState(int window, int state) override;
  int lastSharpeningSetting(int window) const override;

  // Processor.
  bool holdsImage() const override;
  bool imagePresent(int index) const override;
  bool onDemand(int index) const override;
  // Unlike the const query onDemand, this may change state and can fail, so the result has to be
  // checked before the image is relied on.
  bool unpackOnDemandImage(int index) override;
  int getNextImageIndex(int from, bool preferExternal) const override;
  float decodeScale(int index) const override;
  void reprocessFile() override;
  float boost() const override;
  void setBoost(float value) override;
  std::array<float, 4> openedOELevels(bool withExposure) const override;
  std::array<float, 4> openedUELevels() const override;
  bool exposureCorrection() const override;
  void setExposureCorrection(bool on) override;
  // The automatic exposure can only be read through this port; the manual one also has a setter.
  float autoExposure() const override;
  float manualExposure() const override;
  void setManualExposure(float ev) override;
  bool baselineFlag() const override;
  float fullBLE() const override;
  int toneCurve() const override;
  void setToneCurve(int index) override;
  QString toneCurveName() const override;
  std::array<int, 2> crsContrastOf(int row) const override;
  float minExposureShift() const override;
  float maxExposureShift() const override;
  int colours() const override;
  QString colourDescription() const override;
  int wbIndex() const override;
  int wbTableSize() const override;
  QString wbEntryName(int index) const override;
  bool wbEntryUsable(int index) const override;
  // Comes back as a fixed array of four, while setCustomWBCoeffs and the panel's setStartValues
  // take a QVector, so passing these on needs a conversion.
  std::array<float, 4> currentMultipliers() const override;
  void setWBmode(int index, bool wrap) override;
  void setCustomWBCoeffs(const QVector<float>& multipliers) override;
  bool setCustomWB(QPointF point, int size) override;
  // Both results come back through the pointers. The reverse call below returns multipliers in the
  // QVector form that setCustomWBCoeffs accepts.
  void calcCCTandTint(int* temperature, int* tint) const override;
  QVector<float> calcWBFromCCTandTint(int temperature, int tint) override;
  int findCameraAutoWBMode() const override;

  // Manual white-balance panel.
  bool shown() const override;
  void show() override;
  void hide() override;
  void place() override;
  QVector<float> savedMultipliers() const override;
  QVector<float> savedChannelCoefficients() const override;
  QVector<float> workingCoefficients() const override;
  int savedTableIndex() const override;
  // Reading the flag and clearing it are separate calls, so the caller picks the moment of the
  // reset; userChanged works the same way.
  bool okAccepted() const override;
  void clearOkAccepted() override;
  bool userChanged() const override;
  void clearUserChanged() override;
  // The panel reports doubles but setStartValues takes ints, so a plain conversion drops the
  // fraction: 5400.6 would go back as 5400.
  double temperatureValue() const override;
  double tintValue() const override;
  void setStartValues(int temperature, int tint, const QVector<float>& multipliers, int tableIndex) override;
  void setChannelData(const QString& description, int colours, const QVector<float>& multipliers,
                      int tableIndex) override;

  // Window.
  bool startupFinished() const override;
  bool gridMode() const override;
  bool openingInProgress() const override;
  void displayImage(bool noRepaint) override;
  void forceImageRefresh(bool force) override;
  void updateAll() override;
  void updateStatsWindow() override;
  void updateHistogram() override;
  void setHistogramShift(float ev) override;
  void setHistogramChannel(int mask) override;
  void refreshAfterPanelChange(int mode) override;
  void beep() override;
  void log(const QString& text) override;
  int shownIndex() const override;
  int preferredIndex() const override;
  void setShownIndex(int index) override;
  void rememberZoom(int index, float zoom) override;
  // Fills the caller's struct in place; showAtZoom takes the same type by const reference.
  void fillPictureZoomInfo(pictureZoomInfo& info) override;
  void showAtZoom(const pictureZoomInfo& info) override;
  void enableCopySettingsButtons() override;
  void updateImageSelectionButtons() override;
  void updateSBzoomAndCursor() override;
  void updateStatusBarFilename() override;
  void setGridControls() override;
  void setJPEGRAWActions() override;
  bool xmpWritable() const override;
  // A true result must be paired with one releaseProcessingLock. No guard object does this, so
  // early returns in between have to release too.
  bool tryProcessingLock(int tryMs, const QString& message) override;
  void releaseProcessingLock() override;
  void setCFXMPData(const kmo_display_xmp_t& record, unsigned flags) override;
  void writeRPPS(unsigned flags) override;
  void writeFullXMP(unsigned flags) override;

  // Writing "class" in the return type declares the name on the spot, which spares the header an
  // include. The lookups are const yet return non-const pointers, so const getters and setters can
  // share them.
  class QAbstractButton* button(KMO_BarControl c) const;
  class QWidget* widget(KMO_BarControl c) const;
  class KMO_Scene* scene(int window) const;

  // A reference, not a copy: later changes the controller makes to its parts are seen here, and a
  // temporary passed to the constructor would dangle.
  const kmo_display_parts_t& parts_;
  KMO_DisplayController& controller_;
};
