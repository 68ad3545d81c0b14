#pragma once
// The display profile as colour daemons publish it on X: the property
// "_ICC_PROFILE" of the root window for the first screen, "_ICC_PROFILE_<n>"
// for screen n. Empty without an X display (offscreen) or without the
// property (a bare X server), so sRGB is assumed.
#include "render/system_display_profile.h"

class KMO_X11DisplayProfileSource : public KMO_DisplayProfileSource {
 public:
  QByteArray profileAt(const QPoint& globalPoint) override;

  // The most profile data read from the property; anything larger is taken
  // as no profile.
  static constexpr quint32 kMaxProfileBytes = 16u << 20;
};
