#pragma once
// The display controls of the main window: shadow boost, highlight
// inspection and linear mode, on-screen sharpening, focus peaking, the
// exposure marks, the displayed channel, the overlay grid, the choice of
// the shown sub-image, white balance, exposure correction and contrast.
// Each keeps its named action, its bottom-bar button and the state the
// display uses in step. The window's slots forward here; everything the
// controls touch is reached through the ports.
#include <QString>
#include <QVector>
#include <array>

#include "views/base/display_control_ports.h"
#include "views/base/manual_wb_request.h"
#include "vocab/pref_key_t.h"

class KMO_Prefs;

// Who asked: an action (by id) or a bottom-bar control, with the button's
// checked state and whether Shift was held.
struct KMO_DisplaySender {
  QString action;
  bool fromBar = false;
  KMO_BarControl bar = KMO_BarControl::USM;
  bool barChecked = false;
  bool shift = false;

  static KMO_DisplaySender ofAction(const QString& id) { return {id, false, KMO_BarControl::USM, false, false}; }
  static KMO_DisplaySender ofBar(KMO_BarControl c, bool checked, bool shift = false) {
    return {QString(), true, c, checked, shift};
  }
};

class KMO_DisplayControls {
 public:
  struct Ports {
    KMO_DisplayActionsPort& actions;
    KMO_BottomBarPort& bar;
    KMO_DisplayScenesPort& scenes;
    KMO_ControlsProcessorPort& processor;
    KMO_ManualWBPanelPort& panel;
    KMO_ControlsWindowPort& window;
  };

  KMO_DisplayControls(const KMO_Prefs& prefs, const Ports& ports);

  // ---- Display modes ----
  void setActionCheckedIfChanged(const QString& id, bool checked);
  void boostShadows();
  void boostHighlights();
  void linearMode();
  // The bottom-bar buttons: toggle the action, then its slot.
  void boostShadowsButton();
  void boostHighlightsButton();
  void linearModeButton();
  void turnOEButton();
  void turnUEButton();
  void setFPindicator();
  int minUSMState() const;
  int maxUSMState() const;
  void turnUSMEX(int state);
  void turnFP(const KMO_DisplaySender& sender);
  void setFP();
  int focusPeaking() const { return focusPeaking_; }
  // Sets the focus-peaking kinds shown without touching the scenes.
  void setFocusPeaking(int bits) { focusPeaking_ = bits; }
  void turnOE();
  void turnUE();
  std::array<float, 4> currentOELevels() const;
  std::array<float, 4> currentUELevels() const;
  void switchRGB();
  void switchRGBButtons(const KMO_DisplaySender& sender);
  void switchBWRotate();
  void switchRGBRotate();
  void setChannelMask(int mask, bool setActions);
  void setOverlayGridByIndex(int index);
  // The overlay grid of the primary window shown again, its menu entries
  // checked after it: after the grid menu was rewritten.
  void reapplyOverlayGrid();
  void switchOverlayGrid(const KMO_DisplaySender& sender);
  void rotateJPEG(const KMO_DisplaySender& sender);
  void panelVisibilityChanged();

  // ---- Exposure and contrast ----
  float effectiveExposure() const;
  void exposurePlus(const KMO_DisplaySender& sender);
  void exposureMinus(const KMO_DisplaySender& sender);
  void setExposureShift(float ev);
  void turnExposureCorrection();
  void turnExposureCorrectionButton();
  void turnExposureCorrectionAuto();
  void enableExposureButtons();
  void disableExposureButtons(bool showNA);
  void displayExposureValue();
  void displayImageExposureChanged(bool store);
  void saveExposureToXMP(bool zero);
  void enableContrast(bool on);
  void contrastChange(int delta);
  void saveContrastToXMP();
  void turnDefaultRendering();

  // ---- White balance ----
  QVector<float> normalizedWbCoeffs() const;
  void setWB(int index);
  void turnWB();
  void setWBModeLogic(int index, bool wrap, bool keepPanel, bool writeXMP);
  void setCustomWB(QPointF point);
  void runManualWB();
  void manualWBOK();
  void manualWBCancel();
  void rememberWBByCCTandTint(int temperature, int tint, int page, const QVector<float>& multipliers);
  void setAnimatedWB();
  void setWBSB(bool keepPanel);
  void updateWBControls();
  bool previewPending();

 private:
  int pref(const pref_key_t& key) const;
  int prefClamped(const pref_key_t& key) const;
  float prefFloat(const pref_key_t& key, float missing) const;
  // One step of the exposure correction; `up` chooses the direction.
  void stepExposure(const KMO_DisplaySender& sender, bool up);
  void redisplayBoost();
  void applyOE(bool over);
  void clearPreview();
  void setPresetUsable(int index, bool usable);
  QString wbText(const QVector<float>& m, bool ev) const;
  bool isRGBImage() const;
  // Whether the processor's raw data is the shown file's: it holds raw
  // data, and the view shows an image or the grid stands in for the view.
  bool shownFileHasRawData() const;

  const KMO_Prefs& prefs_;
  KMO_DisplayActionsPort& actions_;
  KMO_BottomBarPort& bar_;
  KMO_DisplayScenesPort& scenes_;
  KMO_ControlsProcessorPort& processor_;
  KMO_ManualWBPanelPort& panel_;
  KMO_ControlsWindowPort& window_;
  int focusPeaking_ = 0;  // 0, 2 edges, 4 details, 8 both

  // The white balance asked for in the manual panel, applied by the
  // preview timer.
  kmo_manual_wb_request_t preview_;
};
