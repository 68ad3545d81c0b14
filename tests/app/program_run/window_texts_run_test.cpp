// The texts the built program shows follow the shown file: the bottom bar's
// raw-only controls show nothing for a JPEG or without a file, the window
// title and the view's message name a file that cannot be shown by its
// name, the white-balance field holds its channel multipliers whole, and
// the overlay-grid menu marks "No Grid" while no grid shows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/program_run.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/samples.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_window_texts_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kWaitMs = 60000;

QString sample(const char* relative) {
  return QString::fromStdString(kmo::test::samplePath(relative));
}

bool copySample(const char* relative, const QString& to) {
  return QFile::copy(sample(relative), to);
}

bool writeJpeg(const QString& path) {
  return !kmo::test::writeBytes(path, kmo::test::makeJpeg({480, 320})).isEmpty();
}

// The texts of a bottom-bar item without its separators: what its buttons
// and labels show together.
QString itemText(const QMap<QString, QString>& shown, const char* item) {
  QString texts = shown.value(QLatin1String(item));
  return texts.remove(QLatin1Char(','));
}

QString describe(const QMap<QString, QString>& shown) {
  QStringList lines;
  for (auto it = shown.cbegin(); it != shown.cend(); ++it) lines << it.key() + QLatin1Char('=') + it.value();
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

// After a raw file whose white balance and contrast were changed, a JPEG
// and the no-file state show no white-balance preset and no contrast.
TEST(WindowTextsRun, RawOnlyControlsShowNothingForAJpegOrWithoutAFile) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString raw = dir.filePath(QStringLiteral("a.dng")), jpeg = dir.filePath(QStringLiteral("b.jpg"));
  ASSERT_TRUE(copySample("dng/canon_eos_6d.dng", raw));
  ASSERT_TRUE(writeJpeg(jpeg));
  ProgramRun run;
  ASSERT_TRUE(run.startShowing(raw)) << qPrintable(run.output().right(8000));

  // W steps the white balance from the camera's to daylight, K raises the
  // contrast one step.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("w k")));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  QMap<QString, QString> shown = run.shownTexts();
  ASSERT_EQ(itemText(shown, "sb_WBPresets"), QStringLiteral("Daylight")) << qPrintable(describe(shown));
  ASSERT_EQ(itemText(shown, "sb_contrastCurve"), QStringLiteral("+1")) << qPrintable(describe(shown));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(run.waitForLastOpened(jpeg, 2, kWaitMs));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  shown = run.shownTexts();
  EXPECT_EQ(shown.value(QStringLiteral("title")), QStringLiteral("b.jpg")) << qPrintable(describe(shown));
  for (const char* item : {"sb_WBPresets", "sb_WBTune", "sb_contrastCurve"})
    EXPECT_EQ(itemText(shown, item), QString()) << item << "\n" << qPrintable(describe(shown));

  // Close File: the no-file state.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+u")));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  shown = run.shownTexts();
  EXPECT_EQ(shown.value(QStringLiteral("title")), QStringLiteral("Kelmora")) << qPrintable(describe(shown));
  for (const char* item : {"sb_WBPresets", "sb_WBTune", "sb_contrastCurve"})
    EXPECT_EQ(itemText(shown, item), QString()) << item << "\n" << qPrintable(describe(shown));
  EXPECT_TRUE(run.closePolitely()) << qPrintable(run.crashReport());
}

// A file the program cannot show is named by its name in the window title
// and in the view's message, as every other file is.
TEST(WindowTextsRun, AnUnsupportedFileIsNamedInTheTitleAndTheMessage) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString jpeg = dir.filePath(QStringLiteral("a.jpg")), x3f = dir.filePath(QStringLiteral("Sigma.x3f"));
  ASSERT_TRUE(writeJpeg(jpeg));
  ASSERT_TRUE(copySample("sigma/Sigma.x3f", x3f));
  ProgramRun run;
  ASSERT_TRUE(run.startShowing(jpeg)) << qPrintable(run.output().right(8000));
  EXPECT_EQ(run.shownTexts().value(QStringLiteral("title")), QStringLiteral("a.jpg"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.openedFiles().value(1) == x3f; }, kWaitMs));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  const QMap<QString, QString> shown = run.shownTexts();
  EXPECT_EQ(shown.value(QStringLiteral("title")), QStringLiteral("Sigma.x3f")) << qPrintable(describe(shown));
  const QString message = shown.value(QStringLiteral("message"));
  EXPECT_TRUE(message.contains(QStringLiteral("<b>Sigma.x3f</b>"))) << qPrintable(message);
  EXPECT_FALSE(message.contains(dir.path())) << qPrintable(message);
  EXPECT_TRUE(run.closePolitely()) << qPrintable(run.crashReport());
}

// With the white balance shown as channel multipliers, a custom white
// balance picked with Alt+click shows its four multipliers whole.
TEST(WindowTextsRun, TheWhiteBalanceFieldHoldsFourMultipliersAfterACustomPick) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString raw = dir.filePath(QStringLiteral("canon_eos_6d.dng"));
  ASSERT_TRUE(copySample("dng/canon_eos_6d.dng", raw));
  ProgramRun run;
  run.setPref(pref_key::WBShowMode, 2);
  ASSERT_TRUE(run.startShowing(raw)) << qPrintable(run.output().right(8000));
  EXPECT_FALSE(run.shownTexts().value(QStringLiteral("sb_WBTune")).contains(QStringLiteral("(cut)")));

  // The pick, in the middle of the image shown.
  const QImage screen = run.steadyScreen(kWaitMs);
  ASSERT_FALSE(screen.isNull());
  const QRect window = run.mainWindowRect();
  QPoint picked;
  for (int y = window.top() + window.height() / 4;
       picked.isNull() && y < window.bottom() - window.height() / 3; ++y)
    for (int x = window.left() + window.width() * 3 / 10; x < window.right() - window.width() * 3 / 10; ++x) {
      const QRgb p = screen.pixel(x, y);
      if (qBlue(p) > qRed(p) + 40 && qBlue(p) > qGreen(p) + 40) {
        picked = QPoint(x, y);
        break;
      }
    }
  ASSERT_FALSE(picked.isNull()) << "no image shown in the window";
  ASSERT_TRUE(run.clickAtPoint(picked, 1, 1, QStringLiteral("alt")));
  ASSERT_TRUE(ProgramRun::pollUntil(
      [&] { return itemText(run.shownTexts(), "sb_WBPresets") == QStringLiteral("Custom"); }, kWaitMs));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  const QMap<QString, QString> shown = run.shownTexts();
  const QString field = shown.value(QStringLiteral("sb_WBTune"));
  EXPECT_EQ(field.count(QLatin1Char(' ')), 3) << qPrintable(describe(shown));
  EXPECT_FALSE(field.contains(QStringLiteral("(cut)"))) << qPrintable(describe(shown));
  EXPECT_TRUE(run.closePolitely()) << qPrintable(run.crashReport());
}

// Without a grid over the image the overlay-grid menu marks "No Grid";
// the next grid moves the mark to it.
TEST(WindowTextsRun, TheOverlayGridMenuMarksNoGridWhileNoneShows) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString jpeg = dir.filePath(QStringLiteral("a.jpg"));
  ASSERT_TRUE(writeJpeg(jpeg));
  ProgramRun run;
  ASSERT_TRUE(run.startShowing(jpeg)) << qPrintable(run.output().right(8000));
  const char* const none = "OverlayOff";
  const char* const golden = "Overlay0";
  EXPECT_TRUE(run.actionState(none).contains(QStringLiteral("checked=1")))
      << qPrintable(run.actionState(none));
  EXPECT_TRUE(run.actionState(golden).contains(QStringLiteral("checked=0")));

  // Alt+G: the next grid, the golden ratio.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+g")));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  EXPECT_TRUE(run.actionState(none).contains(QStringLiteral("checked=0")));
  EXPECT_TRUE(run.actionState(golden).contains(QStringLiteral("checked=1")));
  EXPECT_TRUE(run.closePolitely()) << qPrintable(run.crashReport());
}

}  // namespace program_run_window_texts_run_test
