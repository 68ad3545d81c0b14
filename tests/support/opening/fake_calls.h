#pragma once
// The calls a fake port received, as text ("setCurrentFolder /x"), kept by
// the fake and, when the test gives one, in a journal shared by several
// fakes to check their order.
#include <QStringList>

namespace kmo::test {

class FakeCalls {
 public:
  void note(const QString& call) {
    calls << call;
    if (journal) *journal << call;
  }
  int count(const QString& call) const { return calls.count(call); }
  // How many calls start with `name`.
  int countOf(const QString& name) const {
    int n = 0;
    for (const QString& c : calls) n += c.startsWith(name) ? 1 : 0;
    return n;
  }

  QStringList calls;
  QStringList* journal = nullptr;
};

}  // namespace kmo::test
