#pragma once
// Emptying the thumbnail database while its writer thread is paused, and
// the name suggested for a saved frame.
#include <QString>

// Whether the database is in use: "p_ThumbnailDatabaseUse" above 0 and a
// database folder set.
bool thumbsDBInUse(int use, const QString& folder);

// What clearing needs: a writer of its own on the database, the writer
// thread's pause and resume, a progress display and the event loop.
class KMO_ThumbsDBClearPort {
 public:
  virtual ~KMO_ThumbsDBClearPort() = default;
  // Opens the database in the folder with a writer of its own; false when
  // the folder is missing or not writable or the file cannot be opened.
  virtual bool openWriter(const QString& folder) = 0;
  virtual bool purge() = 0;
  virtual bool vacuum() = 0;
  virtual void closeWriter() = 0;
  // Shows the progress dialog at a value of 0 to 10; hidden with -1.
  virtual void progress(int value) = 0;
  // Asks the writer thread to pause and drops its pending writes; false
  // when there is no writer thread.
  virtual bool pauseWriterThread() = 0;
  virtual bool writerThreadPaused() = 0;
  virtual void resumeWriterThread() = 0;
  // Runs the event loop without user input for at most ms.
  virtual void processEvents(int ms) = 0;
};

// Empties the database in the folder, compacting it when `vacuum`. A
// database that cannot be opened ends it quietly. The writer thread is
// resumed whenever it was asked to pause, confirmed or not. True when the
// rows were deleted.
bool clearThumbsDB(KMO_ThumbsDBClearPort& port, const QString& folder, bool vacuum);

// "%1-%2.tif": the file's complete base name and the processing profile.
QString frameFileName(const QString& currentFile, int profile);
