#pragma once
// The desktop's warning sound.
#include "browse/opening/base/kmo_beep_port.h"

class KMO_ApplicationBeep : public KMO_BeepPort {
 public:
  void beep() override;
};
