// Moving a file out of a filtered folder in the built program, then the
// undo key: the file comes back on disk and the folder's list is filtered
// again, so that it passes the same files as before the move.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_filtered_move_undo_run_test {

using kmo::test::ProgramRun;
using kmo::test::readBytes;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

bool writeRating(const QString& path, int rating) {
  QFile sidecar(path);
  return sidecar.open(QIODevice::WriteOnly) &&
         sidecar.write(QByteArray("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                                  " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                                  "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                                  "   xmp:Rating=\"") +
                       QByteArray::number(rating) +
                       "\"/>\n"
                       " </rdf:RDF>\n"
                       "</x:xmpmeta>\n") > 0;
}

TEST(FilteredMoveUndoRun, UndoingAMoveFiltersTheListThatComesBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString photos = dir.filePath(QStringLiteral("photos"));
  const QString other = dir.filePath(QStringLiteral("other"));
  ASSERT_TRUE(QDir().mkpath(photos) && QDir().mkpath(other));
  kmo::test::ColourBarLayout bars;
  bars.width = 240;
  bars.height = 160;
  // Five files; the second and the fourth rated three stars.
  for (int i = 1; i <= 5; ++i)
    ASSERT_TRUE(kmo::test::writeColourBarDng(QStringLiteral("%1/0%2.dng").arg(photos).arg(i).toStdString(), bars));
  ASSERT_TRUE(writeRating(photos + "/02.xmp", 3));
  ASSERT_TRUE(writeRating(photos + "/04.xmp", 3));
  const QByteArray picture = readBytes(photos + "/02.dng");

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  // The three-star row of the rating group, recalled with Ctrl+V.
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("FilesFilter"), QStringLiteral("517"));
  const auto log = [&] { return run.logLines().join(QLatin1Char('\n')); };
  ASSERT_TRUE(run.start({photos + "/02.dng"}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(photos + "/02.dng", 1, kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+v")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("2 passed through filter,"), kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));

  run.clearLog();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("m")));
  const unsigned long ask = run.waitForWindow(QStringLiteral("Select folder to move"), kWaitMs);
  ASSERT_NE(ask, 0u) << qPrintable(run.windowTitles().join(", "));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+a ") + ProgramRun::keysTyping(other) + QStringLiteral(" Return"), ask));
  ASSERT_TRUE(ProgramRun::pollUntil(
      [&] { return readBytes(other + "/02.dng") == picture && !QFile::exists(photos + "/02.dng"); }, kWaitMs))
      << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));

  run.clearLog();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+z")));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return readBytes(photos + "/02.dng") == picture; }, kWaitMs))
      << qPrintable(log());
  // The list that comes back passes the two rated files again, not all five.
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("2 passed through filter,"), kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  EXPECT_FALSE(run.logContains(QStringLiteral("5 passed through filter,"))) << qPrintable(log());
  fprintf(stderr, "%s\n", qPrintable(log()));
  EXPECT_TRUE(run.closePolitely(kWaitMs)) << qPrintable(run.windowTitles().join(", "));
}

}  // namespace
}  // namespace program_run_filtered_move_undo_run_test
