#pragma once
// The thread through which the thumbnail database is written. It takes
// requests from _thumbWriterQ; until the database itself exists it ends at
// its exit request and drops every other request.
#include <QString>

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

 signals:
  // The database file now in use; empty when none is open.
  void dbReopened(QString path);

 protected:
  void run() override;
};
