/*
 * Stores a raw thumbnail in a temporary database and reads it back through the thumbnail reader.
 * The image file and the stored row have different colours, so the colour of the result tells
 * which one was used. The writer fills the row first, the database path is then published in the
 * shared runtime configuration, and each reader must return the row and queue a stamp request for
 * it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <atomic>
#include <memory>

#include "metadata/kmo_md_thumb_cache_sql_writer.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/thread_control.h"
#include "tests/metadata/thumb_test_support.h"
#include "tests/support/metadata/thumb_db_fixture.h"

using namespace kmo::test;

namespace {

// Stored raw rows of 60 x 40 red pixels, B, G, R, A in memory, rows padded
// to 256 bytes.
SharedMetadataDBCacheItem redRows() {
  SharedMetadataDBCacheItem thumb(new MetadataDBCacheItem);
  thumb->width = 60;
  thumb->height = 40;
  // 60 pixels of 4 bytes take 240 bytes, so each row ends in 16 bytes of padding and must be
  // addressed by the pitch, not the width.
  thumb->pitch = 256;
  thumb->compression = MDB_RAW_ROWS;
  thumb->nativeOrientation = 1 | MDB_KEEP_ORIENTATION;
  thumb->thumbnail = QByteArray(thumb->pitch * thumb->height, '\0');
  for (int y = 0; y < thumb->height; ++y)
    for (int x = 0; x < thumb->width; ++x) {
      char* p = thumb->thumbnail.data() + y * thumb->pitch + x * 4;
      // Bytes 2 and 3 are red and alpha; blue and green keep the zero of the fill.
      p[2] = char(255);
      p[3] = char(255);
    }
  return thumb;
}

}  // namespace

TEST(ThumbsDatabaseReadBack, StoredRawRowsBecomeTheThumbnailAndTheRowIsStamped) {
  publishThumbnailDefaults();
  // With threaded pixmaps off the result stays a QImage, whose pixels the test can read directly.
  kmo_setThreadedPixmapsForTest(0);
  ThumbDbFolder folder;
  // The file itself is blue: a red thumbnail can only come from the row.
  QImage blue(120, 80, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  const QString file = folder.addFile(QStringLiteral("blue.jpg"));
  ASSERT_TRUE(blue.save(file, "JPG"));
  const MetadataQueueItem job = thumbJob(file, QSize(48, 48));

  KMO_MD_ThumbCacheSQLWriter writer(2);
  const QString path = writer.reopenDB(folder.dbFolder());
  ASSERT_FALSE(path.isEmpty());
  writer.put(job, redRows(), 900, 1);
  set_thumbnail_db_params(true, false, 0, 0, true);
  KMO_RuntimeConfig::instance().set(GP_DB_PATH, KMO_GlobalParamsItem(path));
  // Raised after the path is set, so that the new generation stands for the new path.
  KMO_RuntimeConfig::instance().raiseGeneration(GP_DB_PATH_GENERATION);
  // Requests left by earlier tests would otherwise be popped in place of the stamp.
  thumbWriterQueue.clear();

  // Every worker's reader, the first one's too, reads the stored row.
  for (int worker : {0, 1}) {
    SCOPED_TRACE(worker);
    KMO_MetadataRW reader(worker);
    std::atomic<int> run{1};
    QSharedPointer<MetadataCacheItem> result(new MetadataCacheItem);
    EXPECT_EQ(reader.thumbnailReader(job, result, run), MDT_DONE);
    // One returned row confirms that the database was used and not the file.
    EXPECT_EQ(reader.databaseReader().rowsReturned(), 1);
    ASSERT_FALSE(result->thumbnailImage.isNull());
    EXPECT_LE(result->thumbnailImage.width(), 48);
    EXPECT_TRUE(isRed(result->thumbnailImage.pixel(result->thumbnailImage.width() / 2,
                                                   result->thumbnailImage.height() / 2)));
    ThumbsDBCache_params request;
    ASSERT_TRUE(thumbWriterQueue.try_pop(request));
    EXPECT_EQ(request.kind, TDB_STAMP);
    // The stamp must name the same record that the writer finds for this job.
    EXPECT_EQ(request.recordId, writer.selectID(job));
    thumbWriterQueue.clear();
    reader.databaseReader().close();
  }
  // Puts back the process-wide pixmap setting for the tests that follow.
  kmo_setThreadedPixmapsForTest(-1);
}
