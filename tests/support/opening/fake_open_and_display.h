#pragma once
// The display stage as the cache receivers hand it a decoded file.
#include <QList>
#include <QString>

#include "browse/opening/base/kmo_open_and_display_port.h"

namespace kmo::test {

class FakeOpenAndDisplay : public KMO_OpenAndDisplayPort {
 public:
  struct Call {
    QString file;
    CorvidData_wrapper* wrapper;
    JpegItem* item;
    int direction;
    unsigned flags;
  };
  void openFileAndDisplay(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item, int direction,
                          unsigned flags) override {
    calls << Call{file, wrapper, item, direction, flags};
  }
  QList<Call> calls;
};

}  // namespace kmo::test
