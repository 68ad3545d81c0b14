#pragma once
// Keeps every debug line written through the log port.
#include <QStringList>

#include "browse/opening/base/kmo_log_port.h"

namespace kmo::test {

class FakeLog : public KMO_LogPort {
 public:
  void debug(const QString& line) override { lines << line; }
  // How many lines equal `line`.
  int count(const QString& line) const { return lines.count(line); }
  // How many lines contain `text`.
  int countContaining(const QString& text) const {
    int n = 0;
    for (const QString& l : lines) n += l.contains(text) ? 1 : 0;
    return n;
  }
  bool contains(const QString& text) const { return countContaining(text) > 0; }

  QStringList lines;
};

}  // namespace kmo::test
