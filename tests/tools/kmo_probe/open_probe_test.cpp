// kmo_probe open run as a program under Xvfb: a file opened as a drop goes
// through the whole opening road, and the primary view shows its image.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/samples.h"

namespace {

// The probe's JSON report; an empty object when it failed.
QJsonObject runOpen(const QString& file, const QString& shot) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QStringLiteral("xvfb-run"), {"-a", "-s", "-screen 0 1920x1080x24", QStringLiteral(KMO_PROBE_PATH),
                                             "open", file, "--shot", shot, "--json"});
  if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return {};
  const QByteArray out = process.readAllStandardOutput();
  return QJsonDocument::fromJson(out.left(out.lastIndexOf('}') + 1)).object();
}

void expectRoadMarks(const QJsonObject& report) {
  const QJsonObject marks = report.value("marks").toObject();
  for (const char* mark : {"openFilePart2: received file", "Primary window processing for file",
                           "OpenFileAndDisplay: finally unlocking processing"}) {
    SCOPED_TRACE(mark);
    EXPECT_EQ(marks.value(mark).toInt(), 1);
  }
  EXPECT_TRUE(report.value("lockReleased").toBool());
}

TEST(OpenProbe, RawSampleShowsItsRawDataFittedInThePrimaryView) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString shot = dir.filePath("shot.png");
  const QJsonObject report =
      runOpen(QString::fromStdString(kmo::test::samplePath("dng/canon_eos_6d.dng")), shot);
  ASSERT_FALSE(report.isEmpty());
  expectRoadMarks(report);
  EXPECT_TRUE(report.value("displayed").toBool());
  EXPECT_EQ(report.value("shownIndex").toInt(), 0);
  EXPECT_EQ(report.value("type").toString(), "R");
  EXPECT_EQ(report.value("orientation").toInt(), 1);
  EXPECT_EQ(report.value("colourName").toString(), "srgb");
  // The processing parameters were set for the file.
  EXPECT_GT(report.value("exposure").toDouble(), -19.9);
  // The fitted image fills the view: its centre is not the empty scene's
  // flat background of the corner.
  const QImage image(shot);
  ASSERT_FALSE(image.isNull());
  EXPECT_NE(image.pixel(image.width() / 2, image.height() / 2), image.pixel(0, 0));
}

// The rectangle of the pixels that differ from the view's background (the
// colour of its top-left corner).
QRect shownImageRect(const QImage& image) {
  const QRgb background = image.pixel(4, 4);
  QRect r;
  for (int y = 4; y < image.height() - 4; ++y)
    for (int x = 4; x < image.width() - 4; ++x)
      if (image.pixel(x, y) != background) r |= QRect(x, y, 1, 1);
  return r;
}

// Probes at the middle of each bar on the shown image's centre row. The
// folder holds a second file: the thumbnail model lists both, and the
// controller's active file is the opened one.
TEST(OpenProbe, ColourBarDngShowsItsBarsInOrder) {
  QTemporaryDir dir, shots;
  ASSERT_TRUE(dir.isValid() && shots.isValid());
  kmo::test::ColourBarLayout layout;
  layout.bars = {"green", "red", "blue"};
  layout.width = 150;
  layout.height = 50;
  const QString file = dir.filePath("bars.dng");
  const QString other = dir.filePath("other.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(file.toStdString(), layout));
  ASSERT_TRUE(kmo::test::writeColourBarDng(other.toStdString(), layout));
  const QString shot = shots.filePath("bars.png");
  const QJsonObject report = runOpen(file, shot);
  ASSERT_FALSE(report.isEmpty());
  expectRoadMarks(report);
  EXPECT_EQ(report.value("type").toString(), "R");
  QStringList listed;
  for (const QJsonValue& path : report.value("listed").toArray()) listed << path.toString();
  listed.sort();
  EXPECT_EQ(listed, QStringList({file, other}));
  EXPECT_EQ(report.value("activeFile").toString(), file);
  const QImage image = QImage(shot).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  const QRect shown = shownImageRect(image);
  ASSERT_GT(shown.width(), 30);
  const int y = shown.center().y();
  const int dominant[] = {1, 0, 2};  // channel of green, red, blue
  for (int bar = 0; bar < 3; ++bar) {
    const QColor c = image.pixelColor(shown.x() + shown.width() * (2 * bar + 1) / 6, y);
    const int channels[] = {c.red(), c.green(), c.blue()};
    SCOPED_TRACE(layout.bars[bar] + " at " + c.name().toStdString());
    for (int ch = 0; ch < 3; ++ch)
      if (ch != dominant[bar]) EXPECT_GT(channels[dominant[bar]], channels[ch] + 60);
  }
}

}  // namespace
