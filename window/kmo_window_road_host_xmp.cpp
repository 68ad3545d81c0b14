// The opening road's calls into the rating and label panel, the XMP and
// rotation controls, and the culling controller's XMP state.
#include "services/kmo_culling_service.h"
#include "window/image_controls.h"
#include "window/kmo_window.h"
#include "window/kmo_window_road_host.h"

bool KMO_WindowRoadHost::xmpWritable() const {
  return w.services().culling->xmpWritable();
}

// The rating, label and rotation controls follow whether the shown file's
// XMP can be written.
void KMO_WindowRoadHost::enableXMPControls() { w.enableXMPControls(); }

void KMO_WindowRoadHost::disableXMPControls(bool xmpEnabled) { w.disableXMPControls(!xmpEnabled); }

void KMO_WindowRoadHost::enableRotationControls() {
  w.imageControls().enableRotationControls();
}

void KMO_WindowRoadHost::disableRotationControls() {
  w.imageControls().disableRotationControls();
}
