#pragma once
// Keeps every file handed over, with its flag word, and every listed file
// handed on as it is.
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
  struct Fetched {
    QString file, paired;
    int direction;
    unsigned flags;
  };
  void tryOpenFile(const QString& file, KMO_FC_REFRESHFLAGS flags) override {
    handOvers << HandOver{file, flags};
    note("tryOpenFile " + file);
  }
  void openListedFile(const QString& file, const QString& paired, int direction, unsigned flags) override {
    fetched << Fetched{file, paired, direction, flags};
    note("openListedFile " + file);
  }
  QList<HandOver> handOvers;
  QList<Fetched> fetched;
};

}  // namespace kmo::test
