// The opening road's calls into the rating and label panel, the XMP and
// rotation controls, and the culling controller's XMP state.
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/kmo_window_road_host.h"
#include "panels/culling_controller.h"

// The rating and label panel and the actions show the values of a file
// just opened.
void KMO_WindowRoadHost::initXMPValues(int rating, int label, int rotation, const QString& title,
                                       const QString& description) {
  w.initXMPValues(rating, label, rotation, title, description);
}

bool KMO_WindowRoadHost::xmpWritable() const { return w.cullingController()->xmpWritable(); }

// The rating, label and rotation controls follow whether the shown file's
// XMP can be written.
void KMO_WindowRoadHost::enableXMPControls() { w.enableXMPControls(); }

void KMO_WindowRoadHost::disableXMPControls(bool xmpEnabled) { w.disableXMPControls(!xmpEnabled); }

void KMO_WindowRoadHost::enableRotationControls() { w.enableRotationControls(); }

void KMO_WindowRoadHost::disableRotationControls() { w.disableRotationControls(); }

// A shown file whose XMP is in use: its values can be set when XMP writing
// is on, whichever files the keys act on.
void KMO_WindowRoadHost::enableXMPPanel() {
  if (xmpWritable()) enableXMPControls();
}

void KMO_WindowRoadHost::enableBottomBarRatingLabel() { w.cullingController()->bottomBarRatingLabelEnable(true, false); }
