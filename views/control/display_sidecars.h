#pragma once
// The current file's display state written to its sidecars: the full XMP
// record, the display controls' record, and the processing-settings
// sidecar.
#include "views/control/display_controller.h"

class kmo_culling_service;
struct kmo_display_xmp_t;

class KMO_DisplaySidecars {
 public:
  // The XMP writes go through `culling`.
  KMO_DisplaySidecars(KMO_DisplayController& display, const kmo_display_parts_t& parts,
                      kmo_culling_service& culling);

  // The processing-settings sidecar of the shown file, with the given flags.
  void writeRPPS(unsigned flags);
  // The whole XMP record of the display controls written with the fields
  // `restrictMask` lets through.
  void writeFullXMP(unsigned restrictMask);
  // The display controls' record written into the shown file's XMP data.
  void writeDisplayXMP(const kmo_display_xmp_t& record, unsigned flags);
  // The XMP writes of the current file.
  kmo_culling_service& culling() const { return culling_; }

 private:
  KMO_DisplayController& display_;
  const kmo_display_parts_t parts_;
  kmo_culling_service& culling_;
};
