#pragma once
// What a benchmark run asks of the window: the run's dialog, the place in
// the displayed list, the next page-turn, the summary box and closing.
#include <QString>

class KMO_BenchmarkPort {
 public:
  virtual ~KMO_BenchmarkPort() = default;
  // Shows the benchmark dialog initialised from the settings word; on
  // acceptance gives the file count (1..65535) and the end choice (0 do
  // nothing, 1 display the summary, 2 exit) and answers true.
  virtual bool askBenchmark(unsigned settings, int& count, int& choice) = 0;
  virtual int rowCount() = 0;
  // The active thumbnail's row; -1 when there is none.
  virtual int activeRow() = 0;
  // The paging operation "next file".
  virtual void nextFile() = 0;
  // The modal summary box.
  virtual void showSummary(const QString& title, const QString& text) = 0;
  // Closes the main window, which ends the program.
  virtual void closeWindow() = 0;
};
