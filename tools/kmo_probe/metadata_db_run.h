#pragma once
// The thumbnail database side of kmo_probe meta --db DIR: the database
// options from the settings store, the opening of the database in DIR
// through the writer thread, and a thread controller whose workers all have
// a database connection and note, per file, whether its thumbnail was read
// from the database or decoded.
#include <QHash>
#include <QMutex>
#include <QString>

#include "metadata/kmo_thread_controller.h"

namespace kmo_probe {

// Per lower-cased path: whether the last read of its thumbnail took it
// from the database. Written by the workers, read once they are done.
class ThumbOrigins {
 public:
  void note(const QString& path, bool fromDatabase);
  // "database", "decoded", or empty when no thumbnail was read.
  QString of(const QString& path) const;

 private:
  mutable QMutex mutex;
  QHash<QString, bool> origins;
};

// A controller whose metadata readers are numbered from 1, so that every
// worker reads the database (a reader numbered 0 never does), and whose
// workers note where each thumbnail came from. Worker slots are filled by
// startThreads only.
class DatabaseProbeController : public KMO_ThreadController {
 public:
  DatabaseProbeController(int workers, ThumbOrigins* origins, QObject* parent);

 protected:
  KMO_ThreadBase* newThread(THR_TYPE type, thread_control_t* record, int index) override;

 private:
  ThumbOrigins* origins;
};

// Publishes the thumbnail-database options as the application does, from
// "ThumbnailDatabaseThumbSize", "ThumbnailDatabaseThumbCompression",
// "ThumbnailDatabasePixMinProcTime" and "ThumbnailDatabaseFilesProcessing"
// of the settings store (read only), with the database in use.
void publishDatabaseOptions();
// Asks the writer thread to open the database in the folder and waits until
// the path is published to the readers; false when it could not be opened.
bool openDatabase(const QString& folder, int timeoutMs);
// Waits until the writer thread has carried out every queued request.
bool waitForDatabaseWrites(int timeoutMs);

}  // namespace kmo_probe
