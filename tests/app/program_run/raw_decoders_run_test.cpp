// Which decoder the built program's raw images come from, as its log tells:
// with the default preferences a CR2 opened at start is decoded by the
// current rawspeed generation in a build that carries the rawspeed bridges
// (by the library's own loader in one that does not), and with
// "UseRawSpeed" 0 by the library's own loader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_raw_decoders_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 90000;

// Opens the file at start and returns the line the raw decoder object
// writes about the current rawspeed generation once it has unpacked it.
QString rawspeedLine(const QString& file, const QVariant& useRawSpeed) {
  ProgramRun run;
  if (useRawSpeed.isValid()) run.setPref(QStringLiteral("UseRawSpeed"), useRawSpeed);
  if (!run.start({file})) return QStringLiteral("not started");
  const QString name = QFileInfo(file).fileName();
  QString found;
  ProgramRun::pollUntil(
      [&] {
        for (const QString& line : run.logLines())
          if (line.contains(name) &&
              (line.contains(QStringLiteral(": RS3 ")) || line.contains(QStringLiteral(": Proceeded via RS3")))) {
            found = line;
            return true;
          }
        return !run.running();
      },
      kWaitMs);
  if (found.isEmpty()) found = QStringLiteral("no line about ") + name + QStringLiteral(":\n") + run.output();
  run.closePolitely(30000);
  return found;
}

TEST(RawDecodersRun, TheDefaultPreferencesDecodeThroughRawspeedAndUseRawSpeedZeroDoesNot) {
  KMO_NEED_GENERATORS();
  const std::string rebuilt = kmo::test::completeRaw("cr2_350d", "cr2");
  ASSERT_FALSE(rebuilt.empty());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = QDir(dir.path()).filePath(QStringLiteral("IMG_0001.CR2"));
  ASSERT_TRUE(QFile::copy(QString::fromStdString(rebuilt), file));

  const QString byDefault = rawspeedLine(file, QVariant());
  EXPECT_TRUE(byDefault.contains(KMO_RAWSPEED_BUILT ? QStringLiteral(": Proceeded via RS3")
                                                    : QStringLiteral(": RS3 no info")))
      << qPrintable(byDefault);
  const QString off = rawspeedLine(file, 0);
  EXPECT_TRUE(off.contains(QStringLiteral(": RS3 no info"))) << qPrintable(off);
}

}  // namespace

}  // namespace program_run_raw_decoders_run_test
