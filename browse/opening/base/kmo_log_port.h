#pragma once
// Where the main window's roads write their debug lines. A line's items are
// already joined by single blanks.
#include <QString>

class KMO_LogPort {
 public:
  virtual ~KMO_LogPort() = default;
  virtual void debug(const QString& line) = 0;
  // A line at warning level; a log without levels writes it as any other.
  virtual void warning(const QString& line) { debug(line); }
};

// Writes to the debug stream, and thus to the program's log.
class KMO_DebugLog : public KMO_LogPort {
 public:
  void debug(const QString& line) override;
  void warning(const QString& line) override;
};
