#pragma once
// Clearing the thumbnail database for real: a database writer of its own
// on the GUI thread, the writer thread's control record, a progress dialog
// and the event loop.
#include <memory>

#include "folders/base/thumbs_db_clearing.h"

class KMO_MD_ThumbCacheSQLWriter;
class QProgressDialog;
class QWidget;
struct thread_control_t;

class KMO_ThumbsDBClearIO : public KMO_ThumbsDBClearPort {
 public:
  // `writerThread` is the database writer thread's control record, or null;
  // `parent` the progress dialog's parent, or null for none.
  KMO_ThumbsDBClearIO(thread_control_t* writerThread, QWidget* parent);
  ~KMO_ThumbsDBClearIO() override;

  bool openWriter(const QString& folder) override;
  bool purge() override;
  bool vacuum() override;
  void closeWriter() override;
  void progress(int value) override;
  bool pauseWriterThread() override;
  bool writerThreadPaused() override;
  void resumeWriterThread() override;
  void processEvents(int ms) override;

 private:
  thread_control_t* thread_;
  QWidget* parent_;
  std::unique_ptr<KMO_MD_ThumbCacheSQLWriter> writer_;
  std::unique_ptr<QProgressDialog> dialog_;
};
