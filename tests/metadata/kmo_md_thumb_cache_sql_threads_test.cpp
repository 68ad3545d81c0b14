#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "metadata/kmo_md_thumb_cache_sql_reader.h"
#include "metadata/kmo_md_thumb_cache_sql_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/metadata/scripted_threads.h"
#include "tests/support/metadata/thumb_db_fixture.h"

using kmo::test::Latch;
using kmo::test::rowsThumb;
using kmo::test::thumbDbJob;
using kmo::test::ThumbDbFolder;

namespace {

// Four reader threads, each with its own connection, reading random files
// of `files` without pause until `stop`; `found` counts the rows they got.
std::vector<std::thread> startReaders(const QString& path, const QStringList& files, const std::atomic<bool>& stop,
                                      std::atomic<int>& found) {
  std::vector<std::thread> readers;
  for (int n = 1; n <= 4; ++n)
    readers.emplace_back([&, n, path, files] {
      KMO_MD_ThumbCacheSQLReader reader(n);
      reader.reopenDB(1, path);
      std::mt19937 random(n);
      while (!stop.load()) {
        qint64 staleId = -1;
        std::unique_ptr<MetadataDBCacheItem> row(
            reader.get(thumbDbJob(files[int(random() % unsigned(files.size()))]), staleId));
        if (row) found.fetch_add(1);
      }
      reader.close();
    });
  return readers;
}

}  // namespace

TEST(ThumbsDatabaseThreads, OneWriterAndFourReadersShareTheFileWithoutThreadWarnings) {
  LogCapture log;
  ThumbDbFolder folder;
  const QStringList files = folder.addFiles(40);
  const auto runFor = std::chrono::seconds(2);
  Latch opened, readersEnded;
  std::atomic<bool> stop{false};
  QString path;

  std::thread writerThread([&] {
    KMO_MD_ThumbCacheSQLWriter writer(0);
    path = writer.reopenDB(folder.dbFolder());
    opened.open();
    for (int round = 0; !stop.load(); ++round)
      for (int i = 0; i < files.size() && !stop.load(); ++i)
        writer.put(thumbDbJob(files[i]), rowsThumb(64, char('a' + round % 20)), 1, round);
    // Every file stored once more, whatever the readers did meanwhile; a
    // reader still in its last read would hold the tables.
    readersEnded.wait();
    for (const QString& file : files) writer.put(thumbDbJob(file), rowsThumb(64, 'z'), 1, 0);
    writer.closeConnection();
  });
  ASSERT_TRUE(opened.wait());
  ASSERT_FALSE(path.isEmpty());

  std::atomic<int> found{0};
  std::vector<std::thread> readers = startReaders(path, files, stop, found);
  // The readers run for a while and at least until one of them has seen a
  // stored row (a loaded machine can hold the writer's first rows back).
  std::this_thread::sleep_for(runFor);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (found.load() == 0 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop.store(true);
  for (std::thread& reader : readers) reader.join();
  readersEnded.open();
  writerThread.join();

  EXPECT_GT(found.load(), 0);
  KMO_MD_ThumbCacheSQLReader reader(5);
  reader.reopenDB(1, path);
  for (const QString& file : files) {
    qint64 staleId = -1;
    std::unique_ptr<MetadataDBCacheItem> row(reader.get(thumbDbJob(file), staleId));
    ASSERT_TRUE(row) << file.toStdString();
    EXPECT_EQ(row->thumbnail, QByteArray(512, 'z'));
  }
  reader.close();
  for (const QString& line : LogCapture::lines()) EXPECT_FALSE(line.contains(QStringLiteral("QSql"))) << line.toStdString();
}

// Readers reading without pause hold the shared tables for moments at a
// time; a store or a move made meanwhile waits for them instead of being
// lost, and reports what it did.
TEST(ThumbsDatabaseThreads, StoresAndMovesMadeWhileReadersReadAllLand) {
  ThumbDbFolder folder;
  const QStringList files = folder.addFiles(40);
  const QStringList read = files.mid(0, 20);
  QStringList moved;
  for (const QString& file : files.mid(20)) moved << file + QStringLiteral(".renamed");

  KMO_MD_ThumbCacheSQLWriter writer(0);
  const QString path = writer.reopenDB(folder.dbFolder());
  ASSERT_FALSE(path.isEmpty());
  for (const QString& file : read) ASSERT_TRUE(writer.put(thumbDbJob(file), rowsThumb(64, 'a'), 1, 0));

  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::vector<std::thread> readers = startReaders(path, read, stop, reads);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (reads.load() < 100 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));

  int stored = 0, movedCount = 0;
  for (int i = 0; i < 20; ++i) {
    if (writer.put(thumbDbJob(files[20 + i]), rowsThumb(64, 'b'), 1, 0)) ++stored;
    if (!QFile::rename(files[20 + i], moved[i])) continue;
    MetadataQueueItem rename = thumbDbJob(files[20 + i]);
    rename.pairedFile = QFileInfo(moved[i]);
    if (writer.updatePath(rename)) ++movedCount;
  }
  stop.store(true);
  for (std::thread& reader : readers) reader.join();
  writer.closeConnection();

  EXPECT_GE(reads.load(), 100);
  EXPECT_EQ(stored, 20);
  EXPECT_EQ(movedCount, 20);
  KMO_MD_ThumbCacheSQLReader reader(5);
  reader.reopenDB(1, path);
  for (const QString& file : moved) {
    qint64 staleId = -1;
    std::unique_ptr<MetadataDBCacheItem> row(reader.get(thumbDbJob(file), staleId));
    EXPECT_TRUE(row) << file.toStdString();
  }
  reader.close();
}
