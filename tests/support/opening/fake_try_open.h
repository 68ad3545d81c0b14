#pragma once
// Keeps every file handed over, with its flag word.
#include <QList>

#include "browse/opening/base/kmo_try_open_port.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakeTryOpen : public KMO_TryOpenPort, public FakeCalls {
 public:
  struct HandOver {
    QString file;
    KMO_FC_REFRESHFLAGS flags;
  };
  void tryOpenFile(const QString& file, KMO_FC_REFRESHFLAGS flags) override {
    handOvers << HandOver{file, flags};
    note("tryOpenFile " + file);
  }
  QList<HandOver> handOvers;
};

}  // namespace kmo::test
