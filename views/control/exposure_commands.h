#pragma once
// The exposure and tone commands of the primary window: the exposure
// correction and its steps, the contrast steps, the shadow and highlight
// boosts, the linear display and the default rendering, from the display
// menus and the bottom bar's buttons. The state lives in the display
// controls; each slot hands them the sender of the signal it handles.
#include <QObject>

class KMO_DisplayController;

class KMO_ExposureCommands : public QObject {
  Q_OBJECT

 public:
  KMO_ExposureCommands(KMO_DisplayController& display, QObject* parent);

  void setExposureShift(float ev);
  // The bottom bar's exposure buttons on, or off (showing "n/a" when asked).
  void enableExposureButtons();
  void disableExposureButtons(bool showNA);
  void displayExposureValue();
  void displayImageExposureChanged(bool store);
  void saveExposureToXMP(bool zero);
  void saveContrastToXMP();
  // The contrast control on or off, and a contrast step (0 resets it).
  void enableContrast(bool on);
  void contrastChange(int step);

 public slots:
  // Commands of the action table.
  void turnExposureCorrection();
  void turnExposureCorrectionAuto();
  void exposurePlus();
  void exposureMinus();
  void contrastUp();
  void contrastDown();
  void boostShadows();
  void boostHighlights();
  void linearMode();
  void turnDefaultRendering();

  // The bottom bar's buttons.
  void turnExposureCorrectionButton();
  void boostShadowsButton();
  void boostHighlightsButton();
  void linearModeButton();

 private:
  KMO_DisplayController& display_;
};
