#pragma once
// Where the main window's roads write their debug lines. A line's items are
// already joined by single blanks.
#include <QString>

class KMO_LogPort {
 public:
  virtual ~KMO_LogPort() = default;
  virtual void debug(const QString& line) = 0;
};

// Writes to the debug stream, and thus to the program's log.
class KMO_DebugLog : public KMO_LogPort {
 public:
  void debug(const QString& line) override;
};
