#pragma once
// The thread through which the thumbnail database is written. It takes
// requests from thumbWriterQueue and carries them out in queue order with its
// own writer, whose connection it makes, uses and closes itself.
#include <QString>

#include "metadata/kmo_md_thumb_cache_sql_writer.h"
#include "metadata/kmo_thread_base.h"

class KMO_ThumbDBWriterThread : public KMO_ThreadBase {
  Q_OBJECT

 public:
  // Starts the thread.
  explicit KMO_ThumbDBWriterThread(thread_control_t* control, QObject* parent = nullptr);

  // Pushes `copies` copies of request into the writer queue, after emptying
  // it when clearFirst is true.
  static void pushToQueue(const ThumbsDBCache_params& request, bool clearFirst, int copies);
  void pushCommand(int command, bool clearFirst, int copies) override;

  // The record a store request carries for a finished thumbnail of width x
  // height 32-bit pixels, rows `pitch` bytes apart: raw rows, or a JPEG of
  // quality 90 (flags 0x8) or 30 (flags 0x4) from the libjpeg colour space
  // `colourSpace`. Null when the pixels are missing or the encoder fails.
  static SharedMetadataDBCacheItem pixmap2Cache(uchar* pixels, unsigned int width, unsigned int height,
                                                unsigned int pitch, int colourSpace, unsigned int flags,
                                                int nativeOrientation);

  // What a cleanup check does for a database file of dbMB (fileBytes in
  // bytes) with freeMB free on its disk and a limit of limitMB: false when
  // the file is small enough; else true with the MiB to free and whether
  // the file may be compacted.
  struct CleanupPlan {
    bool clean = false;
    bool compact = false;
    qint64 toFreeMB = 0;
  };
  static CleanupPlan planCleanup(qint64 dbMB, qint64 freeMB, int limitMB, qint64 fileBytes);

 signals:
  // The database file now in use; empty when none is open.
  void dbReopened(QString path);

 protected:
  void run() override;

 private:
  // Carries out one request other than the control commands.
  void handle(const ThumbsDBCache_params& request);
  // Publishes the database path to the readers and announces it.
  void publishPath(const QString& path);
  void cleanupCheck();

  int sizeLimitMB = 100;
  KMO_MD_ThumbCacheSQLWriter writer{0};
  int changed = 0;
};
