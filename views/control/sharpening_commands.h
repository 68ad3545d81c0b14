#pragma once
// The on-screen sharpening of the primary window: the command of the
// display menu and of the bottom bar's button, the levels it steps
// through, and the primary scene's sharpener set up from the preferences.
#include <QObject>

#include "views/control/display_controller.h"

class KMO_SharpeningCommands : public QObject {
  Q_OBJECT

 public:
  KMO_SharpeningCommands(KMO_DisplayController& display, const kmo_display_parts_t& parts, QObject* parent);

  // The sharpening level the display controls make of `state`; the
  // command hands them -2.
  void turnUSMEX(int state);
  int minUSMState();
  int maxUSMState();
  // Sets up the primary scene's on-screen sharpener from the preferences;
  // nothing without frame buffers.
  void setupPrimarySharpener();

 public slots:
  // The command of the action table and of the bottom bar's button.
  void turnUSM();

 private:
  KMO_DisplayController& display_;
  const kmo_display_parts_t parts_;
};
