// File names in the built program. A name that is not valid text is listed
// with the others, and Clear _Rejected removes it with them. The rename key:
// a pattern that gives no name is answered with a box that says why, and a
// name whose sidecar belongs to another image is a name conflict. What a
// killed run left in a folder is put right when the program opens it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include "shortcuts/base/menu_action_defaults.h"
#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_names_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

QString logText(const ProgramRun& run) { return run.logLines().join(QLatin1Char('\n')); }

// A small JPEG at `path`, whose bytes need not be valid text.
bool writeJpeg(const QByteArray& path, const QColor& colour) {
  QImage image(160, 120, QImage::Format_RGB32);
  image.fill(colour);
  QPainter(&image).fillRect(0, 0, 40, 40, Qt::white);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "JPG")) return false;
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
  ::close(fd);
  return ok;
}

bool writeText(const QString& path, const QByteArray& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

bool existsRaw(const QByteArray& path) {
  struct stat st;
  return ::lstat(path.constData(), &st) == 0;
}

// Gives a command through its menu entry, from the menu bar down, as the
// user clicks it; false when no entry was found.
bool giveThroughMenu(ProgramRun& run, const char* id) {
  int row = 0;
  while (row < actionTableSize && qstrcmp(menuActionDefaults[row].actionId, id) != 0) ++row;
  for (int click = 0; click < 4; ++click) {
    QPoint centre;
    const QString place = run.menuPlace(row, &centre);
    if (place == QLatin1String("none") || !run.clickAtPoint(centre)) return false;
    if (place == QLatin1String("item")) return true;
    run.waitUntilIdle(kWaitMs);
  }
  return false;
}

void startOn(ProgramRun& run, const QString& folder) {
  run.clearLog();
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({folder}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return !run.openedFiles().isEmpty() && run.displaysEnded() >= 1; }, kWaitMs))
      << qPrintable(logText(run));
}

TEST(NamesRun, ANameThatIsNotTextIsListedAndClearedWithTheOthers) {
  QTemporaryDir dir;
  const QByteArray folder = QFile::encodeName(dir.path());
  for (int i = 1; i <= 9; ++i)
    ASSERT_TRUE(writeJpeg(folder + "/IMG_000" + QByteArray::number(i) + ".jpg", QColor(20 * i, 80, 160)));
  ASSERT_TRUE(writeJpeg(folder + "/caf\xe9.jpg", Qt::darkGreen));  // a Latin-1 name
  ASSERT_TRUE(QDir().mkpath(dir.filePath("_Rejected")));
  ASSERT_TRUE(writeJpeg(folder + "/_Rejected/A.jpg", Qt::red));
  ASSERT_TRUE(writeJpeg(folder + "/_Rejected/B\xff.jpg", Qt::blue));

  ProgramRun run;
  startOn(run, dir.path());
  if (HasFatalFailure()) return;
  EXPECT_TRUE(ProgramRun::pollUntil(
      [&] { return run.logContains(QStringLiteral("fillDirectoryCache sending filelist for \"%1\" size= 10").arg(dir.path())); },
      kWaitMs))
      << qPrintable(logText(run));

  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  ASSERT_TRUE(giveThroughMenu(run, "ClearRejected"));
  const unsigned long box = run.waitForWindow(QStringLiteral("Clear _Rejected folder"), kWaitMs);
  ASSERT_NE(box, 0u) << qPrintable(run.windowTitles().join(", ") + "\n" + logText(run));
  // From Cancel, the box's default, two steps to "Yes, I'm sure", then one
  // back to OK.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Tab Tab space shift+Tab space"), box));
  EXPECT_TRUE(ProgramRun::pollUntil(
      [&] { return !existsRaw(folder + "/_Rejected/A.jpg") && !existsRaw(folder + "/_Rejected/B\xff.jpg"); }, kWaitMs))
      << qPrintable(logText(run));
  EXPECT_TRUE(run.logContains(QStringLiteral("clearRejected: removing 2 files from")));
  EXPECT_TRUE(run.closePolitely(kWaitMs));
}

TEST(NamesRun, TheRenameKeySaysWhyAPatternGivesNoNameAndAsksAboutAnAdoptedSidecar) {
  QTemporaryDir dir;
  const QByteArray folder = QFile::encodeName(dir.path());
  ASSERT_TRUE(writeJpeg(folder + "/A.jpg", Qt::red));
  ASSERT_TRUE(writeJpeg(folder + "/B.jpg", Qt::blue));  // stands for a RAW file of base name B
  ASSERT_TRUE(QFile::rename(dir.filePath("B.jpg"), dir.filePath("B.tif")));
  ASSERT_TRUE(writeText(dir.filePath("B.xmp"), "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                                               "rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                                               "xmp:Rating=\"5\"/></rdf:RDF></x:xmpmeta>\n"));
  ProgramRun run;
  startOn(run, dir.path());
  if (HasFatalFailure()) return;
  ASSERT_TRUE(run.waitForLastOpened(dir.filePath("A.jpg"), 1, kWaitMs)) << qPrintable(logText(run));
  const unsigned long mainWindow = run.mainWindowId();

  // A pattern that leaves a token open: Return shows why, the dialog stays.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("shift+F2")));
  ASSERT_NE(run.waitForFocusAwayFrom(mainWindow, kWaitMs), 0ul);
  ASSERT_TRUE(run.sendKeysToFocus(ProgramRun::keysTyping(QStringLiteral("x//y")) + QStringLiteral(" Return")));
  const unsigned long why = run.waitForWindow(QStringLiteral("Rename pattern error"), kWaitMs);
  ASSERT_NE(why, 0u) << qPrintable(run.windowTitles().join(", "));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), why));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.waitForWindow(QStringLiteral("Rename pattern error"), 0) == 0; },
                                    kWaitMs));
  EXPECT_TRUE(QFile::exists(dir.filePath("A.jpg")));

  // Back in the dialog: the name B, whose sidecar is B.tif's.
  ASSERT_TRUE(run.sendKeysToFocus(QStringLiteral("ctrl+a B Return")));
  const unsigned long conflict = run.waitForWindow(QStringLiteral("File not renamed"), kWaitMs);
  ASSERT_NE(conflict, 0u) << qPrintable(run.windowTitles().join(", ") + "\n" + logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), conflict));
  EXPECT_TRUE(QFile::exists(dir.filePath("A.jpg")));
  EXPECT_FALSE(QFile::exists(dir.filePath("B.jpg")));
  EXPECT_TRUE(run.closePolitely(kWaitMs));
}

// A copy killed half-way by another run left its journal and temporary copy,
// and a write killed half-way its temporary sidecar: the program opening the
// folder removes them and lists only the pictures.
TEST(NamesRun, WhatAKilledRunLeftGoesWhenTheFolderIsOpened) {
  QTemporaryDir src, dst;
  const QByteArray folder = QFile::encodeName(dst.path());
  ASSERT_TRUE(writeJpeg(QFile::encodeName(src.path()) + "/IMG_0100.jpg", Qt::red));
  ASSERT_TRUE(writeJpeg(folder + "/IMG_0001.jpg", Qt::blue));
  ASSERT_TRUE(writeText(dst.filePath("IMG_0001.xmp"), "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>\n"));
  // A killed run's debris, under the names it gives them, of a process that
  // has ended.
  const QString token = QStringLiteral("999999999-1");
  ASSERT_TRUE(writeText(dst.filePath(QStringLiteral(".kmo-part.%1.01234567.jpg").arg(token)), "half a copy"));
  ASSERT_TRUE(writeText(dst.filePath(QStringLiteral(".kmo-journal.%1.01234567").arg(token)),
                        "kmo-transfer 1\ncopy " + QFile::encodeName(src.filePath("IMG_0100.jpg")).toPercentEncoding() +
                            ' ' +
                            QFile::encodeName(dst.filePath(QStringLiteral(".kmo-part.%1.01234567.jpg").arg(token)))
                                .toPercentEncoding() +
                            ' ' + QFile::encodeName(dst.filePath("IMG_0100.jpg")).toPercentEncoding() + " -\nend\n"));
  const QString sidecarTemp = dst.filePath(".IMG_0001.xmp.78e53e91.tmp");
  ASSERT_TRUE(writeText(sidecarTemp, "<x:xmpmeta"));

  ProgramRun run;
  startOn(run, dst.path());
  if (HasFatalFailure()) return;
  EXPECT_TRUE(ProgramRun::pollUntil(
      [&] {
        return QDir(dst.path()).entryList(QDir::Files | QDir::Hidden) == QStringList({"IMG_0001.jpg", "IMG_0001.xmp"});
      },
      kWaitMs))
      << qPrintable(QDir(dst.path()).entryList(QDir::Files | QDir::Hidden).join(", ") + "\n" + logText(run));
  EXPECT_TRUE(run.logContains(QStringLiteral("Transfer debris: removed temporary copy")));
  EXPECT_TRUE(run.logContains(QStringLiteral("fillDirectoryCache sending filelist for \"%1\" size= 1").arg(dst.path())));
  EXPECT_TRUE(QFile::exists(src.filePath("IMG_0100.jpg")));
  EXPECT_TRUE(run.closePolitely(kWaitMs));
}

}  // namespace
}  // namespace program_run_names_run_test
