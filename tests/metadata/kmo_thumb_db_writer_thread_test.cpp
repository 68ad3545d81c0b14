#include <QImage>
#include <QMap>
#include <QSqlDatabase>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/kmo_thumb_db_writer_thread.h"
#include "tests/support/metadata/scripted_threads.h"
#include "tests/support/metadata/thumb_db_fixture.h"
#include "tests/support/wait_events.h"

namespace {

// A 40 x 30 image in B, G, R, A order with rows padded to 176 bytes.
constexpr unsigned kWidth = 40, kHeight = 30, kPitch = 176;

std::vector<uchar> testPixels() {
  std::vector<uchar> pixels(kPitch * kHeight, 0);
  for (unsigned y = 0; y < kHeight; ++y)
    for (unsigned x = 0; x < kWidth; ++x) {
      uchar* p = &pixels[y * kPitch + x * 4];
      p[0] = uchar(x * 6);
      p[1] = uchar(y * 8);
      p[2] = 200;
      p[3] = 255;
    }
  return pixels;
}

}  // namespace

TEST(ThumbDBWriterPixmap2Cache, CompressionFollowsTheFlags) {
  std::vector<uchar> pixels = testPixels();
  struct Case {
    unsigned flags;
    qint32 compression;
  };
  QMap<qint32, int> jpegBytes;
  for (const Case& c : {Case{0x0, 0}, Case{0x8, 1}, Case{0x4, 2}, Case{0xC, 1}}) {
    SCOPED_TRACE(c.flags);
    SharedMetadataDBCacheItem item =
        KMO_ThumbDBWriterThread::pixmap2Cache(pixels.data(), kWidth, kHeight, kPitch, JCS_EXT_BGRA, c.flags, 0x106);
    ASSERT_FALSE(item.isNull());
    EXPECT_EQ(item->id, -1);
    EXPECT_EQ(item->compression, c.compression);
    EXPECT_EQ(item->nativeOrientation, 0x106);
    EXPECT_EQ(item->width, int(kWidth));
    EXPECT_EQ(item->height, int(kHeight));
    EXPECT_EQ(item->pitch, int(kPitch));
    if (c.compression == 0) {
      EXPECT_EQ(item->thumbnail, QByteArray(reinterpret_cast<const char*>(pixels.data()), int(pixels.size())));
      continue;
    }
    jpegBytes[c.compression] = item->thumbnail.size();
    const QImage decoded = QImage::fromData(item->thumbnail, "JPEG");
    ASSERT_EQ(decoded.size(), QSize(kWidth, kHeight));
    const QRgb centre = decoded.pixel(20, 15);
    EXPECT_NEAR(qRed(centre), 200, c.compression == 1 ? 6 : 20);
    EXPECT_NEAR(qGreen(centre), 120, c.compression == 1 ? 6 : 20);
  }
  // The high quality keeps far more of the picture than the low one.
  EXPECT_GT(jpegBytes.value(1), jpegBytes.value(2) + 64);
}

TEST(ThumbDBWriterPixmap2Cache, AnEncoderErrorOrUnusableRowsGiveNoRecord) {
  // Wider than a JPEG may be: the encoder fails and hands control back.
  std::vector<uchar> wide(70000 * 4, 128);
  EXPECT_TRUE(KMO_ThumbDBWriterThread::pixmap2Cache(wide.data(), 70000, 1, 70000 * 4, JCS_EXT_BGRA, 0x8, 1).isNull());
  std::vector<uchar> pixels = testPixels();
  EXPECT_TRUE(KMO_ThumbDBWriterThread::pixmap2Cache(pixels.data(), kWidth, kHeight, kPitch, 9999, 0x8, 1).isNull());
  EXPECT_TRUE(KMO_ThumbDBWriterThread::pixmap2Cache(pixels.data(), kWidth, kHeight, 100, JCS_EXT_BGRA, 0x8, 1).isNull());
  EXPECT_TRUE(KMO_ThumbDBWriterThread::pixmap2Cache(nullptr, kWidth, kHeight, kPitch, JCS_EXT_BGRA, 0x0, 1).isNull());
  // The same object still encodes afterwards.
  EXPECT_FALSE(KMO_ThumbDBWriterThread::pixmap2Cache(pixels.data(), kWidth, kHeight, kPitch, JCS_EXT_BGRA, 0x4, 1).isNull());
}

TEST(ThumbsDatabaseWriterThread, CleanupStartsAbove85PercentOfTheLimitAndCompactsNearTheFreeSpace) {
  struct Case {
    qint64 dbMB, freeMB;
    int limitMB;
    bool clean, compact;
    qint64 toFree;
  };
  const Case cases[] = {
      {85, 100000, 150, false, false, 0},   // 150 / 100 x 85 = 85
      {86, 100000, 150, true, false, 11},   // not only above 127
      {900, 10000, 1000, true, false, 150}, // neither above 3333 nor above 900
      {900, 2400, 1000, true, true, 150},   // above 800 and below 2400
      {900, 800, 1000, true, false, 150},   // the disk is fuller than the file is large
      {50, 400, 1000, true, false, 0},      // a tenth of the free space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dbMB << " MB, " << c.freeMB << " free, limit " << c.limitMB);
    const auto plan = KMO_ThumbDBWriterThread::planCleanup(c.dbMB, c.freeMB, c.limitMB, c.dbMB * 1048576);
    EXPECT_EQ(plan.clean, c.clean);
    if (!plan.clean) continue;
    EXPECT_EQ(plan.compact, c.compact);
    EXPECT_EQ(plan.toFreeMB, c.toFree);
  }
}

namespace {

// The writer thread of a controller, its dbReopened paths collected on the
// test's thread, and the threads ended at the end.
class WriterThreadRun {
 public:
  WriterThreadRun() : controller(1) {
    writer = static_cast<KMO_ThumbDBWriterThread*>(controller.firstThread(THR_DB_WRITER)->thread);
    QObject::connect(writer, &KMO_ThumbDBWriterThread::dbReopened, &context,
                     [this](const QString& path) { paths << path; }, Qt::QueuedConnection);
  }
  ~WriterThreadRun() {
    controller.exitThreads(~0u);
    controller.joinThreads(~0u, 5000);
  }
  // Opens the database in the folder through the thread.
  bool open(const kmo::test::ThumbDbFolder& folder) {
    push(ThumbsDBCache_params(TDB_REOPEN, folder.dbFolder(), 300), true);
    return waitForPaths(paths.size() + 1);
  }
  bool waitForPaths(int count) {
    return kmo::test::waitFor([&] { return paths.size() >= count; });
  }
  static void push(const ThumbsDBCache_params& request, bool clearFirst = false) {
    KMO_ThumbDBWriterThread::pushToQueue(request, clearFirst, 1);
  }
  static ThumbsDBCache_params store(const QString& file) {
    ThumbsDBCache_params request(TDB_STORE);
    request.item = kmo::test::thumbDbJob(file);
    request.thumb = kmo::test::rowsThumb(3, 'a');
    request.procTime = 5;
    return request;
  }

  KMO_ThreadController controller;
  KMO_ThumbDBWriterThread* writer;
  QObject context;
  QStringList paths;
};

}  // namespace

TEST(ThumbsDatabaseWriterThread, ReopenAnnouncesThePathStoresAndCloseAnnouncesNone) {
  kmo::test::ThumbDbFolder folder;
  const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
  WriterThreadRun run;
  ASSERT_TRUE(run.open(folder));
  EXPECT_EQ(run.paths[0], folder.dbFile());
  WriterThreadRun::push(WriterThreadRun::store(file));
  WriterThreadRun::push(ThumbsDBCache_params(TDB_CLOSE));
  ASSERT_TRUE(run.waitForPaths(2));
  EXPECT_TRUE(run.paths[1].isEmpty());
  EXPECT_EQ(folder.rows("metadata"), 1);
  EXPECT_EQ(folder.rows("thumbs"), 1);
}

// The readers find the path as soon as the writer thread has opened the
// database, without waiting for the window's event loop to pass it on: the
// thumbnails of a folder shown at start are read from the database, not
// decoded again, however late the window gets to the announcement.
TEST(ThumbsDatabaseWriterThread, TheWriterThreadPublishesTheOpenedPathItself) {
  kmo::test::ThumbDbFolder folder;
  WriterThreadRun run;
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  const int generation = KMO_RuntimeConfig::intValue(GP_DB_PATH_GENERATION);
  WriterThreadRun::push(ThumbsDBCache_params(TDB_REOPEN, folder.dbFolder(), 300), true);
  // No events are processed on this thread until the path is there.
  ASSERT_TRUE(config.waitForDatabaseOpen(60000));
  EXPECT_EQ(runtimeString(GP_DB_PATH), folder.dbFile());
  EXPECT_GT(KMO_RuntimeConfig::intValue(GP_DB_PATH_GENERATION), generation);
  ASSERT_TRUE(run.waitForPaths(1));
  EXPECT_EQ(run.paths[0], folder.dbFile());
}

// A writer that has handled its requests is no longer busy. The thread that
// made the writer's connection ends it: once the thread has ended the
// connection is gone, before the thread object is deleted.
TEST(ThumbsDatabaseWriterThread, AnIdleWriterIsNotBusyAndAnEndedOneLeavesNoConnection) {
  kmo::test::ThumbDbFolder folder;
  const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
  WriterThreadRun run;
  ASSERT_TRUE(run.open(folder));
  thread_control_t* record = run.controller.firstThread(THR_DB_WRITER);
  // The writer takes its requests in order: once the reopen behind the
  // store is announced, the store has been handled. The database is not
  // read meanwhile: a reader polling it would hold locks the writer's
  // commit has to wait for.
  WriterThreadRun::push(WriterThreadRun::store(file));
  WriterThreadRun::push(ThumbsDBCache_params(TDB_REOPEN, folder.dbFolder(), 300));
  ASSERT_TRUE(run.waitForPaths(2));
  EXPECT_EQ(folder.rows("metadata"), 1);
  EXPECT_TRUE(kmo::test::spinUntil([&] { return (record->activity.load() & THR_BUSY) == 0; }));
  const QString name = QStringLiteral("ThumbCacheSQLWriter0");
  EXPECT_TRUE(QSqlDatabase::contains(name));
  run.controller.exitThreads(THR_DB_WRITER);
  ASSERT_TRUE(record->thread->wait(60000));
  EXPECT_FALSE(QSqlDatabase::contains(name));
}

TEST(ThumbsDatabaseWriterThread, AStoreFollowedByAClearingSizeRequestIsLost) {
  kmo::test::ThumbDbFolder folder;
  const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
  WriterThreadRun run;
  ASSERT_TRUE(run.open(folder));
  // Hold the writer in its gate, as the database clearing does.
  thread_control_t* record = run.controller.firstThread(THR_DB_WRITER);
  record->setState(THR_PAUSE);
  WriterThreadRun::push(ThumbsDBCache_params(THR_RESUME));
  ASSERT_TRUE(kmo::test::spinUntil([&] { return record->activity.load() & THR_IN_GATE; }));
  WriterThreadRun::push(WriterThreadRun::store(file));
  WriterThreadRun::push(ThumbsDBCache_params(TDB_SET_LIMIT, QString(), 500), true);
  record->setState(THR_RESUME);
  // Not clearing: a store still queued would be carried out before it.
  WriterThreadRun::push(ThumbsDBCache_params(TDB_REOPEN, folder.dbFolder(), 300));
  ASSERT_TRUE(run.waitForPaths(2));
  EXPECT_EQ(folder.rows("metadata"), 0);
}

// A database of 130 rows of 20000 bytes (2 MiB) under the given limit; a
// store since the last look, or none, and then the cleanup request.
TEST(ThumbsDatabaseWriterThread, ACleanupRequestTrimsTheFileOnlyAboveItsLimitAndAfterAStore) {
  struct Case {
    const char* name;
    int limitMB;
    bool store;
    bool trimmed;
  } cases[] = {
      {"above the limit after a store", 2, true, true},
      {"above the limit without a store", 2, false, false},
      {"below the limit", 300, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kmo::test::ThumbDbFolder folder;
    const QStringList files = folder.addFiles(130);
    const QString stored = folder.addFile(QStringLiteral("new.CR2"));
    WriterThreadRun run;
    ASSERT_TRUE(run.open(folder));
    ASSERT_TRUE(folder.seed(files, 20000));
    WriterThreadRun::push(ThumbsDBCache_params(TDB_SET_LIMIT, QString(), c.limitMB));
    if (c.store) WriterThreadRun::push(WriterThreadRun::store(stored));
    WriterThreadRun::push(ThumbsDBCache_params(TDB_CLEANUP));
    WriterThreadRun::push(ThumbsDBCache_params(TDB_CLOSE));
    ASSERT_TRUE(run.waitForPaths(2));
    const qint64 rows = folder.rows("metadata");
    const qint64 all = 130 + (c.store ? 1 : 0);
    if (c.trimmed) {
      EXPECT_LT(rows, all - 29);
      EXPECT_EQ(folder.rows("thumbs"), rows);
      EXPECT_EQ(folder.rows("lastaccess"), rows);
    } else {
      EXPECT_EQ(rows, all);
    }
  }
}
