// The opening road's calls into the rating and label panel, the XMP and
// rotation controls, and the culling controller's XMP state.
#include "services/kmo_culling_service.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"

bool KMO_WindowRoadHost::xmpWritable() const {
  return d.services.culling->xmpWritable();
}

// The rating, label and rotation controls follow whether the shown file's
// XMP can be written.
void KMO_WindowRoadHost::enableXMPControls() {
  d.imageControls->enableXMPControls();
}

void KMO_WindowRoadHost::disableXMPControls(bool xmpEnabled) {
  d.imageControls->disableXMPControls(!xmpEnabled);
}

void KMO_WindowRoadHost::enableRotationControls() {
  d.imageControls->enableRotationControls();
}

void KMO_WindowRoadHost::disableRotationControls() {
  d.imageControls->disableRotationControls();
}
