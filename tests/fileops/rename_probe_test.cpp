// kmo_probe fileops rename and rename-undo run as programs: the policy
// named on the command line decides a group conflict, and the undo state
// written by the rename takes the files back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace fileops_rename_probe_test {

namespace {

QJsonObject probe(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(KMO_PROBE_PATH), QStringList{"fileops"} + arguments);
  process.waitForFinished(60000);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
  return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(RenameProbe, PoliciesDecideAGroupConflictAndTheUndoTakesItBack) {
  struct Case {
    const char* policy;
    QStringList files;
    bool stopped;
  };
  const Case cases[] = {
      {"stop", {"IMG_1.CR2", "IMG_1.xmp", "NEW.xmp"}, true},
      {"skip", {"IMG_1.CR2", "IMG_1.xmp", "NEW.xmp"}, false},
      {"number", {"NEW-(1).CR2", "NEW-(1).xmp", "NEW.xmp"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    QTemporaryDir dir;
    write(dir.filePath("IMG_1.CR2"), "raw");
    write(dir.filePath("IMG_1.xmp"), "sidecar");
    write(dir.filePath("NEW.xmp"), "other sidecar");
    const QString state = dir.filePath("state.json");
    QDir(dir.path()).mkdir("folder");
    for (const char* name : {"IMG_1.CR2", "IMG_1.xmp", "NEW.xmp"})
      QFile::rename(dir.filePath(name), dir.filePath(QStringLiteral("folder/") + name));
    const QString folder = dir.filePath("folder");
    const QJsonObject result =
        probe({"rename", "--pattern", "NEW", "--policy", c.policy, "--state", state, folder});
    EXPECT_EQ(QStringList(result.value("files").toObject().keys()), c.files);
    const QJsonArray boxes = result.value("boxes").toArray();
    if (QLatin1String(c.policy) != QLatin1String("number")) {
      ASSERT_EQ(boxes.size(), 1);
      const QString text = boxes.at(0).toObject().value("text").toString();
      EXPECT_TRUE(text.contains("Name conflict: IMG_1.xmp -> NEW.xmp"));
      EXPECT_EQ(text.endsWith("Stopped on 1st conflict"), c.stopped);
    } else {
      EXPECT_TRUE(boxes.isEmpty());
    }
    if (!QFile::exists(state)) continue;
    const QJsonObject undo = probe({"rename-undo", "--state", state});
    EXPECT_TRUE(undo.value("done").toBool());
    EXPECT_EQ(QStringList(undo.value("files").toObject().keys()),
              (QStringList{"IMG_1.CR2", "IMG_1.xmp", "NEW.xmp"}));
  }
}

// A sidecar-less JPEG renamed to the name of a DNG with its sidecar would
// take that sidecar over: a name conflict, reported like the others, and
// nothing renamed. With numbered suffixes it gets a name of its own.
TEST(RenameProbe, ANameWhoseSidecarBelongsToAnotherImageConflicts) {
  for (const char* policy : {"stop", "number"}) {
    SCOPED_TRACE(policy);
    QTemporaryDir dir;
    write(dir.filePath("A.jpg"), "jpeg");
    write(dir.filePath("B.dng"), "dng");
    write(dir.filePath("B.xmp"), "the DNG's sidecar");
    const QJsonObject result = probe({"rename", "--pattern", "B", "--policy", policy, "--current", "A.jpg", dir.path()});
    const QJsonArray boxes = result.value("boxes").toArray();
    if (QLatin1String(policy) == QLatin1String("stop")) {
      EXPECT_EQ(QStringList(result.value("files").toObject().keys()), (QStringList{"A.jpg", "B.dng", "B.xmp"}));
      ASSERT_EQ(boxes.size(), 1);
      EXPECT_TRUE(boxes.at(0).toObject().value("text").toString().contains("Name conflict: A.jpg -> B.xmp"))
          << boxes.at(0).toObject().value("text").toString().toStdString();
    } else {
      EXPECT_EQ(QStringList(result.value("files").toObject().keys()), (QStringList{"B-(1).jpg", "B.dng", "B.xmp"}));
      EXPECT_TRUE(boxes.isEmpty());
    }
  }
}

// Patterns that give no file name rename nothing, and a box says why.
TEST(RenameProbe, APatternThatGivesNoNameIsRefusedWithABoxThatSaysWhy) {
  const struct {
    const char* pattern;
    const char* why;
  } cases[] = {{"../up", "opens a token that is not closed"},
               {"x//y", "a token without a name"},
               {"/", "opens a token that is not closed"},
               {"/up/", "<b>up</b> between \"/\" is not a token"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    QTemporaryDir dir;
    write(dir.filePath("A.jpg"), "jpeg");
    const QJsonObject result = probe({"rename", "--pattern", c.pattern, "--current", "A.jpg", dir.path()});
    EXPECT_EQ(QStringList(result.value("files").toObject().keys()), QStringList{"A.jpg"});
    const QJsonArray boxes = result.value("boxes").toArray();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0).toObject().value("title").toString(), "Rename pattern error");
    EXPECT_TRUE(boxes.at(0).toObject().value("text").toString().contains(QString::fromLatin1(c.why)))
        << boxes.at(0).toObject().value("text").toString().toStdString();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(dir.path()).absolutePath() + "/up.jpg"));
  }
}

}  // namespace
}  // namespace fileops_rename_probe_test
