/*
 * Empties the thumbnail database through a port in a fixed order: open a writer, pause the writer
 * thread, purge, compact on request, resume, close.
 */
#include "folders/base/thumbs_db_clearing.h"

#include <QFileInfo>

namespace {

// The writer thread gets this many short rounds of the event loop to
// confirm the pause.
constexpr int kPauseRounds = 25;
// Together with the 25 rounds this limits the wait to about 625 ms.
constexpr int kPauseRoundMs = 25;

}  // namespace

bool thumbsDBInUse(int use, const QString& folder) { return use > 0 && !folder.isEmpty(); }

bool clearThumbsDB(KMO_ThumbsDBClearPort& port, const QString& folder, bool vacuum) {
  if (!port.openWriter(folder)) return false;
  port.progress(1);
  const bool paused = port.pauseWriterThread();
  if (paused) {
    for (int i = 0; i < kPauseRounds && !port.writerThreadPaused(); ++i) port.processEvents(kPauseRoundMs);
  }
  port.progress(2);
  port.processEvents(4);
  const bool purged = port.purge();
  if (vacuum && purged) {
    port.progress(6);
    port.processEvents(4);
    port.vacuum();
  }
  port.progress(-1);
  if (paused) port.resumeWriterThread();
  port.closeWriter();
  return purged;
}

QString frameFileName(const QString& currentFile, int profile) {
  // Only the last suffix goes: "a.b.cr2" with profile 3 gives "a.b-3.tif".
  return QStringLiteral("%1-%2.tif").arg(QFileInfo(currentFile).completeBaseName()).arg(profile);
}
