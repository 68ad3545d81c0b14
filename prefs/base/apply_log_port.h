#pragma once
// What the debug-log preferences need of the logger: requests posted to the
// logging thread, each taking effect between the lines around it.

class KMO_ApplyLogPort {
 public:
  virtual ~KMO_ApplyLogPort() = default;

  // Opens the debug log file; with `writeBuffered` the lines kept in memory
  // are written into it first.
  virtual void openLogFile(bool writeBuffered) = 0;
  // Closes the debug log file, deleting it with `deleteFile`.
  virtual void closeLogFile(bool deleteFile) = 0;
  // Flushes the file after every line while set.
  virtual void setSyncWrite(bool sync) = 0;
  // The log level; a new level also empties the lines kept in memory.
  virtual void setLogMode(int mode) = 0;
};
