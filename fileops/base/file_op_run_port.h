#pragma once
// What every batch file operation on the GUI thread asks of the program
// around it: preferences, the log, the clock, event passes, the
// image-processing lock's release, the delayed progress dialog and the
// folder tree's change monitor.
#include <QString>
#include <QtGlobal>

#include "vocab/pref_key_t.h"

class KMO_FileOpRunPort {
 public:
  virtual ~KMO_FileOpRunPort() = default;

  // An integer preference; 0 when absent.
  virtual int pref(const pref_key_t& key) = 0;
  virtual void log(const QString& line) = 0;
  virtual qint64 nowMs() = 0;
  // Lets pending events run; `all` includes the user's input.
  virtual void processEvents(bool all) = 0;
  virtual void releaseLock() = 0;

  virtual void progressOpen(const QString& label, int maximum) = 0;
  virtual void progressValue(int value) = 0;
  virtual bool progressCancelled() = 0;
  virtual void progressVisible(bool visible) = 0;
  virtual void progressClose() = 0;

  virtual bool exists(const QString& path) = 0;
  virtual void folderMonitorPaused(bool paused) = 0;
};
