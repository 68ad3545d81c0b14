// kmo_probe fileops transfer run as a program over the whole fault matrix:
// every step made to fail, for copies and moves, must leave the tables of
// both folders as --expect says, modes included, and no file of the
// transfer's own behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/qt_gtest_printers.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace fileops_transfer_probe_test {

namespace {

QJsonObject probe(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(KMO_PROBE_PATH), QStringList{"fileops", "transfer"} + arguments);
  process.waitForFinished(60000);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
  return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

void write(const QString& path, const QByteArray& bytes, mode_t mode) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  f.close();
  ::chmod(QFile::encodeName(path).constData(), mode);
}

TEST(TransferProbe, FaultMatrixLeavesTheExpectedTables) {
  const QStringList steps{"phase1:1", "phase1:2", "verify", "replace-remove:2", "phase2:1", "phase2:2"};
  for (const QString mode : {"--copy", "--move"}) {
    for (const QString& step : steps) {
      SCOPED_TRACE((mode + " " + step).toStdString());
      QTemporaryDir src, dst;
      write(src.filePath("IMG_1.CR2"), "raw data", 0644);
      write(src.filePath("IMG_1.JPG"), "jpeg data", 0444);  // locked: its mode must come back
      write(src.filePath("IMG_1.xmp"), "sidecar", 0600);
      write(dst.filePath("IMG_1.JPG"), "old jpeg", 0644);  // replaced
      const QStringList arguments{mode, "--fail-at", step, src.path(), dst.path()};
      const QJsonObject expected = probe(QStringList{"--expect"} + arguments);
      const QJsonObject result = probe(arguments);
      EXPECT_EQ(result.value("src"), expected.value("src"));
      EXPECT_EQ(result.value("dst"), expected.value("dst"));
      // No temporary file, journal or set-aside file stays in either folder.
      for (const char* folder : {"src", "dst"})
        for (const QString& name : result.value(folder).toObject().keys())
          EXPECT_FALSE(name.startsWith("*.") || name.startsWith('.')) << folder << " " << name.toStdString();
      EXPECT_NE(result.value("groups").toArray().at(0).toObject().value("error").toString(), "0x1");
    }
  }
}

}  // namespace
}  // namespace fileops_transfer_probe_test
