// The focus-peaking and exposure-mark commands, and the bottom-bar buttons
// that drive them.
#include "views/control/marks_commands.h"

#include "views/base/kmo_display_controls.h"
#include "views/control/display_controller.h"
#include "views/control/kmo_display_controls_host.h"

// A non-null parent deletes this object through Qt's ownership, but the display is only referenced
// and must outlive it.
KMO_MarksCommands::KMO_MarksCommands(KMO_DisplayController& display, QObject* parent)
    : QObject(parent), display_(display) {}

void KMO_MarksCommands::setFP() {
  display_.controls().setFP();
}

void KMO_MarksCommands::setFPindicator() {
  display_.controls().setFPindicator();
}

std::array<float, 4> KMO_MarksCommands::currentOELevels() {
  return display_.controls().currentOELevels();
}

std::array<float, 4> KMO_MarksCommands::currentUELevels() {
  return display_.controls().currentUELevels();
}

// Qt's sender() is valid only while a slot runs in response to a signal and is null on a direct
// call, so it is read here and translated by the host before the controls take over.
void KMO_MarksCommands::turnFP() {
  display_.controls().turnFP(display_.displayHost()->senderOf(sender()));
}

void KMO_MarksCommands::turnOE() {
  display_.controls().turnOE();
}

void KMO_MarksCommands::turnUE() {
  display_.controls().turnUE();
}

void KMO_MarksCommands::turnOEButton() {
  display_.controls().turnOEButton();
}

void KMO_MarksCommands::turnUEButton() {
  display_.controls().turnUEButton();
}

#include "moc_marks_commands.cpp"
