#pragma once
// Checking the files of the thumbnail list that match a rating, label and
// name filter the user picks. Files whose metadata is not read yet are
// read first, with a progress dialog and a guard that stops waiting one
// second after the count of pending files last changed.
#include <QString>
#include <QStringList>

class KMO_SelectByRatingPort {
 public:
  virtual ~KMO_SelectByRatingPort() = default;
  // Runs the filter dialog; false when it was not accepted. clearOthers
  // receives whether the matches replace the checked files.
  virtual bool askFilter(bool& clearOthers) = 0;
  // Whether the filter picked holds no category and no name pattern.
  virtual bool filterEmpty() = 0;
  virtual void selectAll() = 0;
  // The paths that pass the filter; missing receives how many files could
  // not be judged for lack of metadata (the port keeps them).
  virtual QStringList tryFilter(int& missing) = 0;
  virtual void requestMissingMetadata() = 0;
  // Recounts the list: its files and those still without metadata.
  virtual void countPending(int& total, int& pending) = 0;
  virtual void progressOpen(const QString& label, int maximum) = 0;
  virtual void progressValue(int value) = 0;
  virtual bool progressCancelled() = 0;
  virtual void progressClose() = 0;
  virtual qint64 nowMs() = 0;
  // Processes all events when 100 ms passed since lastRun (always when
  // lastRun is 0).
  virtual void processEventsIfTimePassed(qint64& lastRun) = 0;
  virtual void select(const QStringList& paths, bool clearOthers) = 0;
};

void selectByRatingLabel(KMO_SelectByRatingPort& port);
