// The culling keys in the built program, by what lands on disk: on the
// shown file each rating and label key, the step keys included, writes
// that file's sidecar alone; with every file checked in the grid the
// same keys and the rotation keys write every file's sidecar, and the
// undo key takes back one batch at a time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_culling_keys_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;
const QStringList kNames = {"01", "02", "03"};

// The value of an XMP property in a sidecar, written as an attribute or as
// an element; empty when the sidecar or the property is missing.
QString property(const QString& sidecar, const QString& name) {
  QFile file(sidecar);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QString text = QString::fromUtf8(file.readAll());
  const QRegularExpressionMatch m =
      QRegularExpression(QRegularExpression::escape(name) + QStringLiteral("(?:=\"|>)([^\"<]*)")).match(text);
  return m.hasMatch() ? m.captured(1) : QString();
}

class CullingKeysRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    kmo::test::ColourBarLayout bars;
    bars.width = 240;
    bars.height = 160;
    for (const QString& name : kNames)
      ASSERT_TRUE(kmo::test::writeColourBarDng(dir.filePath(name + ".dng").toStdString(), bars));
    run.setPref(pref_key::GridFolderBrowse, 0);
  }
  QString sidecar(const QString& name) const { return dir.filePath(name + ".xmp"); }
  QString log() const { return run.logLines().join(QLatin1Char('\n')); }
  // The property of every file, in name order ("-" for none).
  QStringList everyFiles(const QString& name) const {
    QStringList values;
    for (const QString& file : kNames) {
      const QString value = property(sidecar(file), name);
      values << (value.isEmpty() ? QStringLiteral("-") : value);
    }
    return values;
  }
  bool waitForEvery(const QString& name, const QStringList& values) const {
    return ProgramRun::pollUntil([&] { return everyFiles(name) == values; }, kWaitMs);
  }

  QTemporaryDir dir;
  ProgramRun run;
};

TEST_F(CullingKeysRun, RatingAndLabelKeysWriteTheShownFilesSidecarAlone) {
  ASSERT_TRUE(run.start({dir.filePath("02.dng")}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(dir.filePath("02.dng"), 1, kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  const struct {
    const char* keys;
    const char* property;
    const char* value;
  } steps[] = {{"alt+period", "xmp:Rating", "1"}, {"alt+period", "xmp:Rating", "2"}, {"alt+comma", "xmp:Rating", "1"},
               {"alt+5", "xmp:Rating", "5"},       {"alt+0", "xmp:Rating", "0"},
               {"alt+6", "xmp:Label", "Red"},      {"alt+7", "xmp:Label", "Yellow"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    ASSERT_TRUE(run.sendKeys(QString::fromLatin1(step.keys)));
    const QStringList expected = {"-", QString::fromLatin1(step.value), "-"};
    ASSERT_TRUE(waitForEvery(QString::fromLatin1(step.property), expected))
        << qPrintable(everyFiles(QString::fromLatin1(step.property)).join(' ')) << "\n" << qPrintable(log());
    ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  }
  EXPECT_FALSE(QFile::exists(sidecar("01")));
  EXPECT_FALSE(QFile::exists(sidecar("03")));
  EXPECT_TRUE(run.closePolitely(kWaitMs));
}

TEST_F(CullingKeysRun, WithEveryFileCheckedTheKeysWriteEverySidecarAndUndoTakesBackOneBatch) {
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.displaysEnded() >= 1; }, kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("switchGrid: true false"), kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Bottom bar batch mode on"), kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));

  const struct {
    const char* keys;
    const char* property;
    QStringList values;
  } steps[] = {{"alt+3", "xmp:Rating", {"3", "3", "3"}},
               {"alt+period", "xmp:Rating", {"4", "4", "4"}},
               {"alt+comma", "xmp:Rating", {"3", "3", "3"}},
               {"alt+8", "xmp:Label", {"Green", "Green", "Green"}},
               {"ctrl+9", "tiff:Orientation", {"6", "6", "6"}},
               {"ctrl+8", "tiff:Orientation", {"8", "8", "8"}}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    ASSERT_TRUE(run.sendKeys(QString::fromLatin1(step.keys)));
    ASSERT_TRUE(waitForEvery(QString::fromLatin1(step.property), step.values))
        << qPrintable(everyFiles(QString::fromLatin1(step.property)).join(' ')) << "\n" << qPrintable(log());
    ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  }

  // Back one batch at a time: the half turn, then the quarter turn, then
  // the label; the ratings stay.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+z")));
  EXPECT_TRUE(waitForEvery(QStringLiteral("tiff:Orientation"), {"6", "6", "6"}))
      << qPrintable(everyFiles(QStringLiteral("tiff:Orientation")).join(' ')) << "\n" << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+z")));
  EXPECT_TRUE(waitForEvery(QStringLiteral("tiff:Orientation"), {"1", "1", "1"}))
      << qPrintable(everyFiles(QStringLiteral("tiff:Orientation")).join(' ')) << "\n" << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+z")));
  EXPECT_TRUE(ProgramRun::pollUntil(
      [&] { return everyFiles(QStringLiteral("xmp:Label")) != QStringList({"Green", "Green", "Green"}); }, kWaitMs))
      << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  EXPECT_EQ(everyFiles(QStringLiteral("xmp:Rating")), QStringList({"3", "3", "3"}));
  EXPECT_TRUE(run.closePolitely(kWaitMs));
}

}  // namespace
}  // namespace program_run_culling_keys_run_test
