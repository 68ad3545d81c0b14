#include "folders/thumbs_db_clear_io.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QWidget>
#include <QVariant>

#include <gtest/gtest.h>

#include "metadata/kmo_md_thumb_cache_sql_writer.h"
#include "metadata/thread_control.h"

namespace {

// Fills the database of the folder with `rows` entries through a
// connection of its own; answers the database file.
QString fillDatabase(const QString& folder, int rows) {
  QString file;
  {
    KMO_MD_ThumbCacheSQLWriter writer(0);
    file = writer.reopenDB(folder);
    writer.closeConnection();
  }
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    db.transaction();
    for (int i = 0; i < rows; ++i) {
      EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO metadata (filekey, filesize, created, lastmod) "
                                        "VALUES ('key%1', 1, 2, 3)")
                             .arg(i)));
      EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO thumbs (ID, width, height, pitch, nativeorientation, "
                                        "compression, thumbnail) VALUES (%1, 1, 1, 4, 1, 0, zeroblob(4096))")
                             .arg(q.lastInsertId().toLongLong())));
    }
    db.commit();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("fill"));
  return file;
}

int rowsOf(const QString& file, const QString& table) {
  int count = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
    db.setDatabaseName(file);
    if (db.open()) {
      QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM ") + table, db);
      if (q.next()) count = q.value(0).toInt();
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("count"));
  return count;
}

TEST(ThumbsDBClearIO, PurgesAndCompactsARealDatabaseAndResumesThePausedWriter) {
  QTemporaryDir dir;
  const QString file = fillDatabase(dir.path(), 200);
  ASSERT_FALSE(file.isEmpty());
  ASSERT_EQ(rowsOf(file, "metadata"), 200);
  const qint64 before = QFileInfo(file).size();

  thread_control_t writer;  // a writer thread that never confirms a pause
  KMO_ThumbsDBClearIO io(&writer, nullptr);
  EXPECT_TRUE(clearThumbsDB(io, dir.path(), true));
  EXPECT_EQ(rowsOf(file, "metadata"), 0);
  EXPECT_EQ(rowsOf(file, "thumbs"), 0);
  EXPECT_LT(QFileInfo(file).size(), before);
  EXPECT_EQ(writer.state.load(), int(THR_RESUME));
}

// The writer is asked to pause, is seen paused only once it stands in its
// gate, and is resumed; without a writer there is nothing to pause.
TEST(ThumbsDBClearIO, TheWriterIsPausedSeenInItsGateAndResumed) {
  thread_control_t writer;
  KMO_ThumbsDBClearIO io(&writer, nullptr);
  EXPECT_TRUE(io.pauseWriterThread());
  EXPECT_EQ(writer.state.load(), int(THR_PAUSE));
  EXPECT_FALSE(io.writerThreadPaused());
  writer.activity.store(THR_IN_GATE);
  EXPECT_TRUE(io.writerThreadPaused());
  io.resumeWriterThread();
  EXPECT_EQ(writer.state.load(), int(THR_RESUME));

  KMO_ThumbsDBClearIO alone(nullptr, nullptr);
  EXPECT_FALSE(alone.pauseWriterThread());
  EXPECT_FALSE(alone.writerThreadPaused());
  alone.resumeWriterThread();
}

TEST(ThumbsDBClearIO, AFolderThatCannotHoldTheDatabaseEndsQuietly) {
  QTemporaryDir dir;
  thread_control_t writer;
  KMO_ThumbsDBClearIO io(&writer, nullptr);
  EXPECT_FALSE(clearThumbsDB(io, dir.filePath("missing"), true));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
  EXPECT_EQ(writer.state.load(), int(THR_RESUME));
}

// The clearing shows its progress at once (a clear of a small database is
// over before any delay), with its own caption over a range of ten steps,
// follows the steps in the same dialog and hides it at the end.
TEST(ThumbsDBClearIO, TheProgressDialogShowsAtOnceFollowsTheStepsAndHidesAtTheEnd) {
  QWidget parent;
  KMO_ThumbsDBClearIO io(nullptr, &parent);
  EXPECT_FALSE(io.pauseWriterThread());
  EXPECT_FALSE(io.writerThreadPaused());
  io.progress(-1);  // nothing shown yet: nothing to hide
  EXPECT_EQ(parent.findChild<QProgressDialog*>(), nullptr);
  io.progress(2);
  const QList<QProgressDialog*> dialogs = parent.findChildren<QProgressDialog*>();
  ASSERT_EQ(dialogs.size(), 1);
  QProgressDialog* dialog = dialogs.first();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->minimumDuration(), 0);
  EXPECT_EQ(dialog->labelText(), QStringLiteral("Clearing thumbnails database, please wait"));
  EXPECT_EQ(dialog->minimum(), 0);
  EXPECT_EQ(dialog->maximum(), 10);
  EXPECT_EQ(dialog->value(), 2);
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
  io.progress(7);
  EXPECT_EQ(parent.findChildren<QProgressDialog*>().size(), 1);
  EXPECT_EQ(dialog->value(), 7);
  EXPECT_TRUE(dialog->isVisible());
  io.progress(-1);
  EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
