// Sidecars written when a file is shown, in the built program: with
// "WriteRPPS" and "ForceRPPSCreate" on, the processing-settings sidecar
// appears beside the raw file; with "ForceXMPCreate" on, the XMP sidecar is
// rewritten with the processing state and keeps its title, description and
// keywords.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_sidecars_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

QByteArray fileText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString logText(const ProgramRun& run) {
  return run.logLines().join(QLatin1Char('\n'));
}

bool writeBars(const QString& path) {
  kmo::test::ColourBarLayout layout;
  layout.width = 240;
  layout.height = 160;
  return kmo::test::writeColourBarDng(path.toStdString(), layout);
}

TEST(SidecarsRun, ProcessingSettingsSidecarAppearsWhenAFileIsShown) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString image = dir.filePath(QStringLiteral("01.dng"));
  ASSERT_TRUE(writeBars(image));

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  run.setPref(pref_key::WriteRPPS, 1);
  run.setPref(pref_key::ForceRPPSCreate, 1);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1, kWaitMs)) << qPrintable(logText(run));
  const QString rpps = image + QStringLiteral(".rpps");
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return fileText(rpps).contains("exposure "); }, kWaitMs))
      << qPrintable(logText(run));
  const QByteArray text = fileText(rpps);
  for (const char* key : {"evRed ", "evGreen ", "evBlue ", "evGreen2 ", "useCameraWB 0", "manualGreen2 "})
    EXPECT_TRUE(text.contains(key)) << key << '\n' << text.constData();
  EXPECT_TRUE(run.closePolitely(30000));
}

TEST(SidecarsRun, ForcedXmpCreationKeepsTheCaptionsOfTheSidecar) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(writeBars(dir.filePath(QStringLiteral("01.dng"))));
  const QString sidecar = dir.filePath(QStringLiteral("01.xmp"));
  {
    QFile f(sidecar);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour at dawn</rdf:li></rdf:Alt></dc:title>\n"
        "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Boats leaving the quay</rdf:li>"
        "</rdf:Alt></dc:description>\n"
        "   <dc:subject><rdf:Bag><rdf:li>harbour</rdf:li><rdf:li>fishing boats</rdf:li></rdf:Bag>"
        "</dc:subject>\n"
        "  </rdf:Description>\n"
        " </rdf:RDF>\n"
        "</x:xmpmeta>\n");
  }

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  run.setPref(pref_key::ForceXMPCreate, 1);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1, kWaitMs)) << qPrintable(logText(run));
  // The forced write stores the white balance of the shown file.
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return fileText(sidecar).contains("WBCoeffs"); }, kWaitMs))
      << fileText(sidecar).constData() << qPrintable(logText(run));
  const QByteArray text = fileText(sidecar);
  EXPECT_TRUE(text.contains("Harbour at dawn")) << text.constData();
  EXPECT_TRUE(text.contains("Boats leaving the quay")) << text.constData();
  EXPECT_TRUE(text.contains("fishing boats")) << text.constData();
  EXPECT_TRUE(run.closePolitely(30000));
}

}  // namespace
}  // namespace program_run_sidecars_run_test
