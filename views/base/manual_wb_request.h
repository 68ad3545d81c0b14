#pragma once
// A white balance asked for in the manual white-balance dialog, waiting to be
// applied to the shown image. The dialog's changes fill it; the animated
// white-balance timeline applies it once multipliers exist for it. Every
// read and write takes its mutex.
#include <QMutex>
#include <QVector>

struct kmo_manual_wb_request_t {
  QMutex mutex;
  int temperature = 5500;  // kelvin
  int tint = 0;
  bool pending = false;
  int mode = 0;  // 1: the request carries its own channel multipliers
  QVector<float> multipliers;
};
