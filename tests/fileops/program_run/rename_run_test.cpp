// Renaming in the built program: the rename key on the shown file renames it
// with its sidecar, the window goes on showing it under the new name, and
// its thumbnail is neither decoded again nor lost: the thumbnail database
// follows the new name, so a new start reads it from there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>

#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 30000;
const QString kDecoded = QStringLiteral("Decoding the thumbnail of");
const QString kFromDatabase = QStringLiteral("Thumbnail read from the database for");
const QString kStored = QStringLiteral("Thumbnail stored in the database for");
const QString kMoved = QStringLiteral("Thumbnail moved in the database to");

bool waitFor(const std::function<bool()>& done, int timeoutMs = kWaitMs) {
  return ProgramRun::pollUntil([&] { return done(); }, timeoutMs);
}

bool writeJpeg(const QString& path, const QColor& colour) {
  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(colour);
  QPainter painter(&image);
  painter.fillRect(0, 0, 320, 240, Qt::white);
  painter.end();
  return image.save(path, "JPG", 90);
}

bool writeSidecar(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"3\"/>\n"
      " </rdf:RDF>\n"
      "</x:xmpmeta>\n");
  return true;
}

// The log lines of `lines` that hold both texts.
int countLines(const QStringList& lines, const QString& what, const QString& file) {
  int n = 0;
  for (const QString& line : lines)
    if (line.contains(what) && line.contains(file)) ++n;
  return n;
}

TEST(RenameRun, TheShownFileKeepsShowingAndItsThumbnailFollowsTheNewName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(writeJpeg(dir.filePath("01.jpg"), Qt::red));
  ASSERT_TRUE(writeJpeg(dir.filePath("02.jpg"), Qt::blue));
  ASSERT_TRUE(writeSidecar(dir.filePath("01.xmp")));
  const QString oldPath = dir.filePath("01.jpg");
  const QString newPath = dir.filePath("renamed.jpg");

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  // Thumbnails made from JPEG data go into the database however fast they
  // were made.
  run.setPref(pref_key::ThumbnailDatabaseFilesProcessing, 1);
  run.setPref(pref_key::ThumbnailDatabasePixMinProcTime, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.output());
  ASSERT_TRUE(waitFor([&] { return run.displaysEnded() >= 1 && run.waitForWindow("01.jpg", 0); }))
      << qPrintable(run.logLines().join('\n'));
  ASSERT_TRUE(waitFor([&] { return countLines(run.logLines(), kDecoded, oldPath) >= 1; }))
      << qPrintable(run.logLines().join('\n'));
  // The decoded thumbnail is in the database before the rename moves it.
  ASSERT_TRUE(waitFor([&] { return countLines(run.logLines(), kStored, oldPath) >= 1; }))
      << qPrintable(run.logLines().join('\n'));

  const unsigned long mainWindow = run.mainWindowId();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("shift+F2")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("renameFiles: started"), kWaitMs))
      << qPrintable(run.logLines().join('\n'));
  // The dialog takes the focus as it opens, with the old name selected;
  // typing replaces it. Keys typed before it has the focus would reach the
  // main window.
  ASSERT_NE(run.waitForFocusAwayFrom(mainWindow, kWaitMs), 0ul);
  ASSERT_TRUE(run.sendKeysToFocus(QStringLiteral("r e n a m e d Return")));
  ASSERT_TRUE(waitFor([&] { return QFile::exists(newPath); })) << qPrintable(run.logLines().join('\n'));
  EXPECT_TRUE(QFile::exists(dir.filePath("renamed.xmp")));
  EXPECT_FALSE(QFile::exists(oldPath));
  EXPECT_FALSE(QFile::exists(dir.filePath("01.xmp")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("getFileList: Renamed files list received"), kWaitMs))
      << qPrintable(run.logLines().join('\n'));

  EXPECT_TRUE(run.waitForWindow(QStringLiteral("renamed.jpg"), kWaitMs))
      << "the window's title names the new file";
  // Shown again under its new name, from the image cache.
  EXPECT_TRUE(waitFor([&] { return countLines(run.logLines(), QStringLiteral("already in cache"), newPath) >= 1; }))
      << qPrintable(run.logLines().join('\n'));
  run.saveScreen(QDir(QStringLiteral(KMO_TEST_OUTPUT_DIR)).filePath(QStringLiteral("rename_run_after.png")));
  const QStringList lines = run.logLines();
  EXPECT_EQ(countLines(lines, kDecoded, oldPath), 1) << qPrintable(lines.join('\n'));
  EXPECT_EQ(countLines(lines, kDecoded, newPath), 0) << qPrintable(lines.join('\n'));
  // Closing drops the database writer's pending work: the move must have
  // been made first.
  EXPECT_TRUE(waitFor([&] { return countLines(run.logLines(), kMoved, newPath) >= 1; }))
      << qPrintable(run.logLines().join('\n'));
  ASSERT_TRUE(run.closePolitely());

  // A new start finds the renamed file's thumbnail in the database.
  const int before = run.logLines().size();
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.output());
  EXPECT_TRUE(waitFor([&] { return countLines(run.logLines().mid(before), kFromDatabase, newPath) >= 1; }))
      << qPrintable(run.logLines().join('\n'));
  EXPECT_EQ(countLines(run.logLines().mid(before), kDecoded, newPath), 0);
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace
