#pragma once
// The start of the opening road: keeps every file handed to it.
#include <QList>

#include "browse/opening/base/kmo_opening_road_port.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakeOpeningRoad : public KMO_OpeningRoadPort, public FakeCalls {
 public:
  struct Fetched {
    QString file, paired;
    int direction;
    unsigned flags;
  };
  void internalFetchedFile(const QString& file, const QString& paired, int direction, unsigned flags) override {
    fetched << Fetched{file, paired, direction, flags};
    note("internalFetchedFile " + file);
  }
  QList<Fetched> fetched;
};

}  // namespace kmo::test
