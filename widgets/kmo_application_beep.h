#pragma once
// The desktop's warning sound.
#include "mainwindow/base/kmo_beep_port.h"

class KMO_ApplicationBeep : public KMO_BeepPort {
 public:
  void beep() override;
};
