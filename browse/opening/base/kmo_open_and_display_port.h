#pragma once
// The last stage of the opening road: a decoded file (raw, image or both)
// is processed, shown and handed back; the lock held on entry is released.
#include <QString>

class CorvidData_wrapper;
struct JpegItem;

class KMO_OpenAndDisplayPort {
 public:
  virtual ~KMO_OpenAndDisplayPort() = default;
  virtual void openFileAndDisplay(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item,
                                  int direction, unsigned flags) = 0;
};
