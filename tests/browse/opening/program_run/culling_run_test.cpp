// Culling in the built program: a rating key on the shown file writes its
// sidecar, which an independent reader sees, and confirms over the image;
// the undo key puts the earlier rating back, and a sidecar another program
// wrote in ISO-8859-1 keeps its encoding and its caption's bytes. Colour labels set with the
// label keys, and one a sidecar was given by hand, are read back after a
// restart, so that the label filter passes them; a sidecar that is not XMP
// is named once in the log and nothing of the parser reaches the output.
// Checked files show what they share on the XMP panel, in the batch title
// editor and on the bottom bar. The screens are kept in the test's build
// folder as culling-before.png, culling-rated.png and culling-batch-bar.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_culling_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 30000;

// The XMP properties an independent reader finds in a sidecar; empty when
// it cannot be run.
QString readSidecar(const QString& path) {
  QProcess reader;
  reader.start(QStringLiteral("exiv2"), {QStringLiteral("-px"), path});
  if (!reader.waitForStarted(5000) || !reader.waitForFinished(10000)) return QString();
  return QString::fromUtf8(reader.readAllStandardOutput());
}

bool hasRating(const QString& properties, int rating) {
  for (const QString& line : properties.split('\n'))
    if (line.startsWith(QLatin1String("Xmp.xmp.Rating")) && line.trimmed().endsWith(QString::number(rating)))
      return true;
  return false;
}

bool waitFor(const std::function<bool()>& done) {
  return ProgramRun::pollUntil([&] { return done(); }, kWaitMs);
}

bool fileHolds(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString logText(const ProgramRun& run) {
  return run.logLines().join(QLatin1Char('\n'));
}

TEST(CullingRun, RatingKeyWritesTheSidecarAndUndoRestoresIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo::test::ColourBarLayout bars;
  bars.bars = {"red", "green", "blue"};
  bars.width = 300;
  bars.height = 200;
  const QString image = QDir(dir.path()).filePath("01.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(image.toStdString(), bars));
  ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath("02.dng").toStdString(), bars));
  const QString sidecar = QDir(dir.path()).filePath("01.xmp");
  if (readSidecar(image).isNull() && QProcess::execute(QStringLiteral("exiv2"), {QStringLiteral("-V")}) < 0)
    GTEST_SKIP() << "exiv2 is not installed";

  ProgramRun run;
  run.setPref(pref_key::XMPRatingLabelVisualFeedback, 1);
  // The folder opens at its first image rather than in the thumbnail grid.
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("OpenFileAndDisplay: finally unlocking processing"), kWaitMs));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  const QImage before = run.steadyScreen();
  before.save(QDir::current().filePath("culling-before.png"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+3")));
  ASSERT_TRUE(waitFor([&] { return hasRating(readSidecar(sidecar), 3); }))
      << qPrintable(readSidecar(sidecar)) << qPrintable(run.logLines().join('\n'));
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("XMP feedback: Rating set to: 3"), kWaitMs));
  // The feedback's repaint trails its log line.
  QImage rated;
  run.waitForScreen([&](const QImage& s) { return s != before; }, kWaitMs, &rated);
  rated.save(QDir::current().filePath("culling-rated.png"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+z")));
  EXPECT_TRUE(waitFor([&] { return hasRating(readSidecar(sidecar), 0); }))
      << qPrintable(readSidecar(sidecar)) << qPrintable(run.logLines().join('\n'));
  EXPECT_TRUE(run.closePolitely());
}

// A sidecar another program wrote in ISO-8859-1 keeps its declaration and
// the Latin-1 bytes of its caption through a rating key.
TEST(CullingRun, RatingKeyKeepsTheTextEncodingOfASidecarAnotherProgramWrote) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath("01.dng").toStdString(), {}));
  const QString sidecar = QDir(dir.path()).filePath("01.xmp");
  const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  const QByteArray caption = ">caf\xE9 \xE0 la cr\xE8me<";
  ASSERT_TRUE(writeFile(sidecar, declaration + R"(
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
   <dc:description><rdf:Alt><rdf:li xml:lang="x-default")" + caption + R"(/rdf:li></rdf:Alt></dc:description>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
)"));

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("OpenFileAndDisplay: finally unlocking processing"), kWaitMs));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+4")));
  ASSERT_TRUE(waitFor([&] { return fileHolds(sidecar, "<xmp:Rating>4</xmp:Rating>"); })) << qPrintable(logText(run));
  QFile file(sidecar);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray after = file.readAll();
  EXPECT_TRUE(after.startsWith(declaration)) << after.constData();
  EXPECT_EQ(after.count(caption), 1) << after.constData();
  EXPECT_TRUE(run.closePolitely());
}

TEST(CullingRun, ColourLabelsComeBackAfterARestartAndFromAHandWrittenSidecar) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo::test::ColourBarLayout bars;
  bars.bars = {"red", "green", "blue"};
  bars.width = 300;
  bars.height = 200;
  for (const char* name : {"01.dng", "02.dng", "03.dng", "04.dng"})
    ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath(name).toStdString(), bars));
  ASSERT_TRUE(writeFile(dir.filePath("03.xmp"),
                        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                        "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                        "   xmp:Rating=\"2\" xmp:Label=\"Red\"/>\n"
                        " </rdf:RDF>\n"
                        "</x:xmpmeta>\n"));
  // Cut short: no parser can read it.
  ASSERT_TRUE(writeFile(dir.filePath("04.xmp"), "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n <rdf:RDF"));

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.output());
  ASSERT_TRUE(waitFor([&] { return run.displaysEnded() >= 1; })) << qPrintable(logText(run));
  // Label 3 and label 4 of the default style: Green and Blue.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+8")));
  ASSERT_TRUE(waitFor([&] { return fileHolds(dir.filePath("01.xmp"), "Green"); }))
      << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(waitFor([&] { return run.displaysEnded() >= 2 && run.logContains(dir.filePath("02.dng")); }))
      << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+9")));
  ASSERT_TRUE(waitFor([&] { return fileHolds(dir.filePath("02.xmp"), "Blue"); })) << qPrintable(logText(run));
  ASSERT_TRUE(run.closePolitely(30000));

  // The next run remembers a filter of labels 1, 3 and 4 (codes 0x302,
  // 0x304 and 0x305); recalled, it passes exactly the three labelled files.
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("FilesFilter"), QStringLiteral("770;772;773"));
  run.clearLog();
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.output());
  ASSERT_TRUE(waitFor([&] { return run.displaysEnded() >= 1; })) << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+v")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("File filtering settings recalled"), kWaitMs))
      << qPrintable(logText(run));
  EXPECT_TRUE(waitFor([&] { return run.logContains(QStringLiteral("3 passed through filter,")); }))
      << qPrintable(logText(run));

  const QString unreadable = QStringLiteral("Unreadable XMP in %1: ").arg(dir.filePath("04.xmp"));
  EXPECT_TRUE(waitFor([&] { return run.logCount(unreadable) >= 1; })) << qPrintable(logText(run));
  EXPECT_TRUE(run.closePolitely(30000));
  EXPECT_EQ(run.logCount(unreadable), 1) << qPrintable(logText(run));
  // The toolkit's own complaint stays out of the output: only the log's line
  // names the failure.
  for (const QString& line : run.output().split(QLatin1Char('\n')))
    if (line.contains(QStringLiteral("XML parsing failure")))
      EXPECT_TRUE(line.contains(unreadable)) << qPrintable(line);
}

// Three bar files in `dir`; the program started on them in the grid, its
// first file shown before.
void startInTheGrid(ProgramRun& run, const QString& dir) {
  kmo::test::ColourBarLayout bars;
  bars.bars = {"red", "green", "blue"};
  bars.width = 300;
  bars.height = 200;
  for (const char* name : {"01.dng", "02.dng", "03.dng"})
    ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir).filePath(name).toStdString(), bars));
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(waitFor([&] { return run.displaysEnded() >= 1; })) << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("switchGrid: true false"), kWaitMs)) << qPrintable(logText(run));
}

// Checked files show what they share on the XMP panel and in the batch
// title editor, also after one of them was changed alone: the first file
// is shown by itself, given a label and a title, and the grid comes back.
TEST(CullingRun, CheckedFilesShowWhatTheyShareAfterOneOfThemChangedAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ProgramRun run;
  startInTheGrid(run, dir.path());
  if (HasFatalFailure()) return;
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("XMP panel batch values: rating 0 label 0"), kWaitMs))
      << qPrintable(logText(run));
  // Rated together, in the grid.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+3")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("XMP panel batch values: rating 3 label 0"), kWaitMs))
      << qPrintable(logText(run));
  for (const char* sidecar : {"01.xmp", "02.xmp", "03.xmp"})
    EXPECT_TRUE(fileHolds(dir.filePath(sidecar), "<xmp:Rating>3</xmp:Rating>")) << sidecar;

  // The first file by itself: label 3 (Green) and a title.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("switchGrid: false false"), kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+8")));
  ASSERT_TRUE(waitFor([&] { return fileHolds(dir.filePath("01.xmp"), "Green"); })) << qPrintable(logText(run));
  const unsigned long mainWindow = run.mainWindowId();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+d")));
  ASSERT_NE(run.waitForFocusAwayFrom(mainWindow, kWaitMs), 0ul) << qPrintable(run.windowTitles().join(", "));
  ASSERT_TRUE(run.sendKeysToFocus(QStringLiteral("B e t a Return")));
  ASSERT_TRUE(waitFor([&] { return fileHolds(dir.filePath("01.xmp"), "Beta"); })) << qPrintable(logText(run));
  EXPECT_FALSE(fileHolds(dir.filePath("02.xmp"), "Green"));

  // Back in the grid the three files share their rating, not their label.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("XMP panel batch values: rating 3 label (several)"), kWaitMs))
      << qPrintable(logText(run));
  // The batch editor offers no common title.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+d")));
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("BatchTitleDescrEdit: common title (several) description \"\""),
                                 kWaitMs))
      << qPrintable(logText(run));
  ASSERT_NE(run.waitForFocusAwayFrom(mainWindow, kWaitMs), 0ul) << qPrintable(run.windowTitles().join(", "));
  ASSERT_TRUE(run.sendKeysToFocus(QStringLiteral("Escape")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("BatchTitleDescrEdit: refused"), kWaitMs)) << qPrintable(logText(run));
  EXPECT_TRUE(run.closePolitely());
}

// Selecting every file in the grid puts the bottom bar into its batch form
// (the rotation shown as "---", the rating and label buttons styled for the
// selection); unselecting them brings back what it showed before.
TEST(CullingRun, SelectingEveryFileInTheGridPutsTheBottomBarIntoItsBatchForm) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ProgramRun run;
  // The bar always shows the rotation, rating and label groups; the groups
  // that would crowd them out stay hidden.
  run.setPref(QStringLiteral("StatusBarItems"),
              QStringLiteral("FSB;sb_rotationControl:2;sb_ratingControl:2;sb_xmpLabelIndicator:2;sb_labelControl:2;"
                             "sb_imageSize:0;sb_zoom:0;sb_WBPresets:0;sb_exposureControl:0;sb_USMButtons:0;"
                             "sb_InspectionButtons:0;sb_rawJpegSelector:0;sb_fileName:0;sb_contrastCurve:0"));
  startInTheGrid(run, dir.path());
  if (HasFatalFailure()) return;
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  // The bottom bar along the window's lower edge.
  const QRect bar(window.left(), window.bottom() - 30, window.width(), 30);
  const QImage before = run.steadyScreen().copy(bar);
  ASSERT_FALSE(before.isNull());

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Bottom bar batch mode on"), kWaitMs)) << qPrintable(logText(run));
  QImage batch;
  EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return s.copy(bar) != before; }, kWaitMs, &batch));
  batch.save(QDir::current().filePath("culling-batch-bar.png"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+d")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Bottom bar batch mode off"), kWaitMs)) << qPrintable(logText(run));
  EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return s.copy(bar) == before; }, kWaitMs))
      << "the bottom bar does not show what it showed before the selection";
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace
}  // namespace program_run_culling_run_test
