// The memory report's line names every field once, in its order, with the
// values the window's caches and list hold.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/memory_report.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "window/window_caches.h"

namespace app_memory_report_test {

// Gives a window three listed files, takes its memory report as one line of name=number parts and
// splits it into an ordered list of names and a map of values. The names are compared as a whole;
// a few values are checked against the window's own caches and model.
TEST(MemoryReport, NamesEveryFieldWithTheWindowsValues) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.thumbnailData()->decoder->fetchPaused = 1;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList paths;
  for (const char* name : {"a.dng", "b.dng", "c.dng"}) {
    paths << QDir(dir.path()).filePath(QString::fromLatin1(name));
    QFile f(paths.back());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  deliverNewList(window, dir.path(), paths);
  ASSERT_EQ(window.thumbnailData()->model->rowCount(), 3);

  const QString report = kmo_memoryReport(window);
  QStringList names;
  QMap<QString, qint64> values;
  // The split keeps empty parts, so a doubled or trailing space fails the check on eq, as does a
  // part without a name. For model_rows=3, eq is 10: the name is the first 10 characters and the
  // number starts at index 11.
  for (const QString& part : report.split(QLatin1Char(' '))) {
    const int eq = part.indexOf(QLatin1Char('='));
    ASSERT_GT(eq, 0) << qPrintable(part);
    bool number = false;
    values.insert(part.left(eq), part.mid(eq + 1).toLongLong(&number));
    EXPECT_TRUE(number) << qPrintable(part);
    names << part.left(eq);
  }
  // A repeated field would overwrite its value in the map, but the list keeps both names, so it
  // fails here.
  EXPECT_EQ(names, QStringList({"rss_mb", "malloc_inuse_mb", "malloc_free_mb", "malloc_mmap_mb", "raw_slots",
                                "raw_holding", "raw_busy", "raw_mb", "kept_blocks", "kept_mb", "kept_limit_mb",
                                "image_slots", "image_holding", "image_busy", "image_pixel_mb", "image_file_mb",
                                "image_warm_mb", "thumb_items", "thumb_mb", "thumb_budget_mb", "model_rows",
                                "slices_mb", "textures_mb"}))
      << qPrintable(report);
  EXPECT_GT(values.value("rss_mb"), 0);
  EXPECT_EQ(values.value("model_rows"), 3);
  EXPECT_EQ(values.value("raw_slots"), window.root().caches.rawCache()->memoryHeld().usableSlots);
  EXPECT_EQ(values.value("image_slots"), window.root().caches.jpegCache()->memoryHeld().usableSlots);
  // Shifting the KB budget right by 10 divides it by 1024 and drops the remainder: 1536 KB is
  // expected as 1.
  EXPECT_EQ(values.value("thumb_budget_mb"),
            window.thumbnailData()->decoder->metadataCache().budgetKB.load() >> 10);
}

}  // namespace app_memory_report_test
