/*
 * Runs the probe three times over one folder and one database and checks where each thumbnail came
 * from: all decoded, then all read back, then only the touched file decoded again. probeOrigins
 * reduces a JSON report to a map from file name to origin, and allFrom builds the map to expect,
 * so one comparison also catches missing or extra files. The runs share the database and the
 * settings written at the start, so their order matters.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <string>

#include "vocab/kmo_settings.h"

namespace {

// Per file name: "database", "decoded", or "none" without a thumbnail.
typedef std::map<std::string, std::string> Origins;

// Runs kmo_probe with the arguments; its standard output, empty on failure.
QByteArray runProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  // Only a timeout, a failed start or a crash empties the result; after a non-zero exit code the
  // printed output is still returned.
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return QByteArray();
  return process.readAllStandardOutput();
}

// Per file name, where kmo_probe meta says its thumbnail came from.
Origins probeOrigins(const QString& folder, const QString& db) {
  const QByteArray out = runProgram(QStringLiteral(KMO_PROBE_PATH),
                                    {QStringLiteral("meta"), folder, QStringLiteral("--db"), db,
                                     QStringLiteral("--workers"), QStringLiteral("2"), QStringLiteral("--json")});
  Origins origins;
  // Output that is not a JSON array gives no rows, and the empty map then fails against the
  // expected one.
  for (const QJsonValue& row : QJsonDocument::fromJson(out).array()) {
    const QJsonObject o = row.toObject();
    origins[QFileInfo(o.value("file").toString()).fileName().toStdString()] =
        o.value("thumbWidth").toInt() > 0 ? o.value("thumbOrigin").toString().toStdString() : "none";
  }
  return origins;
}

// The file named by except is expected as "decoded" whatever the origin of the others; the default
// matches no real file name.
Origins allFrom(const QStringList& names, const std::string& origin, const QString& except = QString()) {
  Origins origins;
  for (const QString& name : names) origins[name.toStdString()] = name == except ? "decoded" : origin;
  return origins;
}

}  // namespace

TEST(ThumbsDatabaseProbe, ThumbnailsMadeOnceAreReadBackUntilTheirFileChanges) {
  {
    // The inner block ends the settings object's life before the first probe process starts.
    KMO_Settings settings("Prefs");
    settings.setValue(QStringLiteral("ThumbnailDatabasePixMinProcTime"), 0);
    settings.setValue(QStringLiteral("ThumbnailDatabaseFilesProcessing"), 1);
  }
  QTemporaryDir root;
  const QString folder = root.filePath(QStringLiteral("files"));
  const QString db = root.filePath(QStringLiteral("thumbs db"));
  ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(db));
  QStringList names;
  for (int i = 0; i < 4; ++i) {
    QImage image(640 + 16 * i, 480, QImage::Format_RGB32);
    image.fill(qRgb(40 * i, 90, 200));
    names << QStringLiteral("IMG_%1.jpg").arg(i);
    ASSERT_TRUE(image.save(QDir(folder).filePath(names.last()), "JPG"));
  }
  for (int i = 0; i < 2; ++i) {
    QImage image(320, 240 + 8 * i, QImage::Format_RGB32);
    image.fill(qRgb(200, 30 * i, 60));
    names << QStringLiteral("shot_%1.png").arg(i);
    ASSERT_TRUE(image.save(QDir(folder).filePath(names.last()), "PNG"));
  }

  EXPECT_EQ(probeOrigins(folder, db), allFrom(names, "decoded"));
  EXPECT_EQ(probeOrigins(folder, db), allFrom(names, "database"));
  // Needs the sqlite3 command-line tool; without it the output is empty and the comparison fails.
  // Six rows for six files also show that the second run added none.
  const QByteArray count = runProgram(QStringLiteral("sqlite3"), {QDir(db).filePath(QStringLiteral("KMOThumbs.db")),
                                                                  QStringLiteral("select count(*) from thumbs")});
  EXPECT_EQ(count.trimmed(), QByteArray::number(names.size()));

  QFile touched(QDir(folder).filePath(names[1]));
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  // Qt sets file times only on an open file. The content stays the same and only the modification
  // time moves ten seconds on, so the time alone must cause the new decoding.
  ASSERT_TRUE(touched.setFileTime(touched.fileTime(QFileDevice::FileModificationTime).addSecs(10),
                                  QFileDevice::FileModificationTime));
  touched.close();
  EXPECT_EQ(probeOrigins(folder, db), allFrom(names, "database", names[1]));
}
