#pragma once
// What a benchmark run asks of the window: the place in the displayed list
// and closing; and its dialog and summary box.
#include <QString>

class KMO_BenchmarkPort {
 public:
  virtual ~KMO_BenchmarkPort() = default;
  virtual int rowCount() = 0;
  // The active thumbnail's row; -1 when there is none.
  virtual int activeRow() = 0;
  // Closes the main window, which ends the program.
  virtual void closeWindow() = 0;
};

// The benchmark's dialog and summary box; tests answer them themselves.
class KMO_BenchmarkBoxes {
 public:
  virtual ~KMO_BenchmarkBoxes() = default;
  // Shows the benchmark dialog initialised from the settings word; on
  // acceptance gives the file count (1..65535) and the end choice (0 do
  // nothing, 1 display the summary, 2 exit) and answers true.
  virtual bool askBenchmark(unsigned settings, int& count, int& choice) = 0;
  // The modal summary box.
  virtual void showSummary(const QString& title, const QString& text) = 0;
};
