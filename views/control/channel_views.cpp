// The channel, overlay-grid and raw/JPEG view commands, and the bottom-bar
// buttons that drive them.
#include "views/control/channel_views.h"

#include "views/base/kmo_display_controls.h"
#include "views/control/display_controller.h"
#include "views/control/kmo_display_controls_host.h"

KMO_ChannelViews::KMO_ChannelViews(KMO_DisplayController& display, QObject* parent)
    : QObject(parent), display_(display) {}

void KMO_ChannelViews::setChannelMask(int mask, bool setActions) {
  display_.controls().setChannelMask(mask, setActions);
}

void KMO_ChannelViews::setOverlayGridByIndex(int index) {
  display_.controls().setOverlayGridByIndex(index);
}

void KMO_ChannelViews::switchRGB() {
  display_.controls().switchRGB();
}

void KMO_ChannelViews::switchRGBButtons() {
  // QObject::sender() is meaningful only while this object's slot runs in answer to a signal, and
  // is null on a direct call. It is therefore read here, before control passes to the display
  // controls, which are another object and could not ask for it.
  display_.controls().switchRGBButtons(display_.displayHost()->senderOf(sender()));
}

void KMO_ChannelViews::switchBWRotate() {
  display_.controls().switchBWRotate();
}

void KMO_ChannelViews::switchRGBRotate() {
  display_.controls().switchRGBRotate();
}

void KMO_ChannelViews::switchOverlayGrid() {
  // As with the channel buttons, the sender has to be taken inside this slot; rotateJPEG() below
  // follows the same rule.
  display_.controls().switchOverlayGrid(display_.displayHost()->senderOf(sender()));
}

void KMO_ChannelViews::rotateJPEG() {
  display_.controls().rotateJPEG(display_.displayHost()->senderOf(sender()));
}

#include "moc_channel_views.cpp"
