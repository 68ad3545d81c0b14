// kmo_probe fileops copymove|undo run as a program on real folders.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "tests/support/filelist/temp_image_folder.h"

namespace {

// Gives the digest as lowercase hex text, the form in which the tests expect the probe to report a
// file's contents.
QString sha256(const QByteArray& data) {
  return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// A program that does not start, runs past 60 seconds, exits with a code other than 0 or prints no
// JSON object gives an empty object here. Lookups in it then yield empty arrays, empty strings and
// false, so a failed run shows up as a wrong count or value in the test.
QJsonObject probe(const QStringList& arguments) {
  QProcess process;
  // Error output goes straight to the test's own error stream, so log lines cannot mix with the
  // JSON read from standard output.
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QStringLiteral(KMO_PROBE_PATH), QStringList({"fileops"}) + arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return QJsonObject();
  return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

TEST(FileopsProbe, RememberedReplaceMeetingAReadOnlyFileAsksAgainAndKeepsIt) {
  TempImageFolder src, dst;
  // Each file's content carries its own name, so a hash tells which file ended up where.
  for (const char* name : {"IMG_1.CR2", "IMG_2.CR2", "IMG_3.CR2"}) src.add(name, QByteArray("new ") + name);
  dst.add("IMG_1.CR2", "old 1");
  dst.add("IMG_2.CR2", "old 2");
  // IMG_1 uses up "replace+all", which would also cover IMG_2. IMG_2 is read-only, so it is asked
  // about again and takes "skip". IMG_3 has no namesake in the target and raises no question,
  // which makes two in all.
  const QJsonObject out = probe({"copymove", "--move", "--answers", "replace+all,skip", "--readonly", "IMG_2.CR2",
                                 src.path(), dst.path()});
  const QJsonArray questions = out.value("questions").toArray();
  ASSERT_EQ(questions.size(), 2);
  EXPECT_EQ(questions.at(1).toObject().value("title").toString(), "IMG_2.CR2");
  EXPECT_EQ(out.value("dst").toObject().value("IMG_2.CR2").toString(), sha256("old 2"));
  EXPECT_EQ(out.value("dst").toObject().value("IMG_1.CR2").toString(), sha256("new IMG_1.CR2"));
  // Only the skipped file stays behind; IMG_1 and IMG_3 have left the source.
  EXPECT_EQ(out.value("src").toObject().keys(), QStringList({"IMG_2.CR2"}));
}

TEST(FileopsProbe, CancelledMoveIsUndoneToTheStartingTables) {
  TempImageFolder src, dst, state;
  for (int i = 1; i <= 10; ++i) {
    src.add(QStringLiteral("IMG_%1.CR2").arg(i), QByteArray::number(i));
    src.add(QStringLiteral("IMG_%1.xmp").arg(i), QByteArray("side ") + QByteArray::number(i));
  }
  // The state file lies in a third folder, so it appears in neither of the two file tables being
  // compared.
  const QString stateFile = state.path("undo.json");
  QJsonObject start;
  // The hashes must be taken before the move, because files leave this folder during it.
  for (const QString& name : QDir(src.path()).entryList(QDir::Files)) {
    QFile f(src.path(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    start.insert(name, sha256(f.readAll()));
  }
  const QJsonObject moved =
      probe({"copymove", "--move", "--cancel-after", "3", "--state", stateFile, src.path(), dst.path()});
  EXPECT_EQ(moved.value("dst").toObject().size(), 6);  // three images with their sidecars
  // Six files but three items: a sidecar is counted in the item of its image.
  EXPECT_EQ(moved.value("record").toObject().value("items").toArray().size(), 3);

  // This is a new process that is given the state file but neither folder, so the undo has to
  // learn from that file what to put back.
  const QJsonObject undone = probe({"undo", "--state", stateFile});
  EXPECT_TRUE(undone.value("done").toBool());
  // Comparing whole objects checks names and hashes together, so a missing, extra or altered file
  // fails.
  EXPECT_EQ(undone.value("src").toObject(), start);
  EXPECT_TRUE(undone.value("dst").toObject().isEmpty());
}

// The commands of the report: a picture copied (or moved) over a different
// picture of its name with the answer Replace, then undone. The folder is
// back exactly as it was; without an undo kept, the question says the
// replace cannot be undone.
TEST(FileopsProbe, UndoOfAReplaceBringsTheReplacedPictureBack) {
  for (const QString mode : {"--copy", "--move"}) {
    SCOPED_TRACE(mode.toStdString());
    TempImageFolder src, dst, state;
    src.add("A.jpg", "the new picture");
    dst.add("A.jpg", "the old picture");
    const QString stateFile = state.path("undo.json");
    const QJsonObject copied =
        probe({"copymove", mode, "--answers", "replace", "--state", stateFile, src.path(), dst.path()});
    const QJsonArray questions = copied.value("questions").toArray();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_FALSE(questions.at(0).toObject().value("text").toString().contains("can not be undone"));
    EXPECT_EQ(copied.value("dst").toObject().value(QDir(dst.path()).relativeFilePath(dst.path("A.jpg"))).toString(),
              sha256("the new picture"));

    const QJsonObject undone = probe({"undo", "--state", stateFile});
    EXPECT_TRUE(undone.value("done").toBool());
    // The replaced picture must be the sole entry left; a leftover copy under another name would
    // add a key.
    EXPECT_EQ(undone.value("dst").toObject().keys(), QStringList({QDir(dst.path()).relativeFilePath(dst.path("A.jpg"))}));
    QFile back(dst.path("A.jpg"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "the old picture");
    // After a move the undo has to bring this file back; after a copy it must simply have left it
    // alone.
    QFile source(src.path("A.jpg"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(source.readAll(), "the new picture");
  }
  TempImageFolder src, dst;
  src.add("A.jpg", "the new picture");
  dst.add("A.jpg", "the old picture");
  const QJsonObject out =
      probe({"copymove", "--copy", "--answers", "replace", "--set", "UndoDepth=0", src.path(), dst.path()});
  EXPECT_TRUE(out.value("questions").toArray().at(0).toObject().value("text").toString().contains(
      "Replace can not be undone"));
  // Hidden files are listed too, so a backup left under a dot name would be noticed.
  EXPECT_EQ(QDir(dst.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"A.jpg"});
}

}  // namespace
