/*
 * Carries out the single steps of a database clearing, whose order is decided by the caller. A
 * writer is opened, purged, perhaps vacuumed and closed, while the background writer thread is
 * asked to pause and later to resume. The writer and the dialog are created when first needed and
 * owned here.
 */
#include "folders/thumbs_db_clear_io.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "metadata/kmo_md_thumb_cache_sql_writer.h"
#include "metadata/kmo_thumb_db_writer_thread.h"
#include "metadata/thread_control.h"

namespace {

// The connection number the database writer reserves for clearing.
constexpr int kClearingConnection = 1;

}  // namespace

KMO_ThumbsDBClearIO::KMO_ThumbsDBClearIO(thread_control_t* writerThread, QWidget* parent)
    : thread_(writerThread), parent_(parent) {}

// Closes a connection that a clearing left open when it ended early.
KMO_ThumbsDBClearIO::~KMO_ThumbsDBClearIO() { closeWriter(); }

bool KMO_ThumbsDBClearIO::openWriter(const QString& folder) {
  writer_ = std::make_unique<KMO_MD_ThumbCacheSQLWriter>(kClearingConnection);
  // An empty answer from reopenDB() means failure. The writer is then dropped, so purge() and
  // vacuum() return false.
  if (!writer_->reopenDB(folder).isEmpty()) return true;
  closeWriter();
  return false;
}

bool KMO_ThumbsDBClearIO::purge() { return writer_ && writer_->purge(false); }

bool KMO_ThumbsDBClearIO::vacuum() { return writer_ && writer_->vacuum(); }

void KMO_ThumbsDBClearIO::closeWriter() {
  // Makes a second call harmless, as after a failed open or in the destructor.
  if (!writer_) return;
  writer_->closeConnection();
  writer_.reset();
}

void KMO_ThumbsDBClearIO::progress(int value) {
  // A negative value hides the dialog; others are positions on its scale of 0 to 10.
  if (value < 0) {
    if (dialog_) dialog_->hide();
    return;
  }
  if (!dialog_) {
    dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Clearing thumbnails database, please wait"),
                                                QString(), 0, 10, parent_);
    dialog_->setWindowFlags(dialog_->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Qt would otherwise hold the dialog back for a while.
    dialog_->setMinimumDuration(0);
    dialog_->setValue(value);
    dialog_->show();
    return;
  }
  dialog_->setValue(value);
}

bool KMO_ThumbsDBClearIO::pauseWriterThread() {
  if (!thread_) return false;
  thread_->setState(THR_PAUSE);
  // Pending writes are dropped, and a writer blocked on its empty queue
  // wakes and sees the pause.
  KMO_ThumbDBWriterThread::pushToQueue(ThumbsDBCache_params(0), true, 1);
  return true;
}

// pauseWriterThread() only asks for the pause. This bit in the thread's activity tells that it has
// taken effect, so the caller has to poll it.
bool KMO_ThumbsDBClearIO::writerThreadPaused() { return thread_ && (thread_->activity.load() & THR_IN_GATE); }

void KMO_ThumbsDBClearIO::resumeWriterThread() {
  if (thread_) thread_->setState(THR_RESUME);
}

void KMO_ThumbsDBClearIO::processEvents(int ms) {
  // Clicks and keys are held back while the clearing runs, so no other command can start from
  // them; repaints still go through.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, ms);
}
