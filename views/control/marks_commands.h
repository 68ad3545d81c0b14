#pragma once
// The marks the primary window draws over the image: focus peaking and the
// over- and under-exposure marks, from the display menus and the bottom
// bar's buttons, and the bottom bar's focus-peaking indicator. The state
// lives in the display controls.
#include <QObject>

#include <array>

class KMO_DisplayController;

class KMO_MarksCommands : public QObject {
  Q_OBJECT

 public:
  KMO_MarksCommands(KMO_DisplayController& display, QObject* parent);

  // The focus peaking the controls hold applied to the image views.
  void setFP();
  // The focus-peaking indicator of the bottom bar follows the controls.
  void setFPindicator();
  std::array<float, 4> currentOELevels();
  std::array<float, 4> currentUELevels();

 public slots:
  // Commands of the action table; the action's sender tells apart the
  // focus-peaking modes that share a slot.
  void turnFP();
  void turnOE();
  void turnUE();

  // The bottom bar's buttons.
  void turnOEButton();
  void turnUEButton();

 private:
  KMO_DisplayController& display_;
};
