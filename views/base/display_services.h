#pragma once
// What the display controls and the side-by-side windows ask of each other,
// as two narrow services: the composition root hands each owner the other's.
#include "views/base/display_control_ports.h"

class KMO_DisplayControls;

// The display controls of the primary window and the sidecar writes that
// follow their changes.
class KMO_DisplayService {
 public:
  virtual ~KMO_DisplayService() = default;
  virtual KMO_DisplayControls& displayControls() = 0;
  // The processing-settings sidecar of the shown file, with the given flags.
  virtual void writeRPPS(unsigned flags) = 0;
  // The display controls' record written into the shown file's XMP data.
  virtual void writeDisplayXMP(const kmo_display_xmp_t& record, unsigned flags) = 0;
};

// The side-by-side windows' copy-settings entries and title-bar preset
// buttons, which follow the primary image's processing preset.
class KMO_CopySettingsButtons {
 public:
  virtual ~KMO_CopySettingsButtons() = default;
  virtual void enableCopySettingsButtons() = 0;
};
