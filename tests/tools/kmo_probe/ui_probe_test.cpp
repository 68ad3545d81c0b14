// kmo_probe ui --menus run as a program on the offscreen platform: the main
// window's menu bar over fresh settings, compared line by line with the
// menu tree kept beside this test.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Text ending in a newline splits into one empty piece too many, which is dropped: "a\nb\n" gives
// two lines. Only that one piece goes, so blank lines inside the text still count.
QStringList lines(const QByteArray& text) {
  QStringList out = QString::fromUtf8(text).split(QLatin1Char('\n'));
  if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  return out;
}

TEST(UiProbe, MenuTreeMatchesTheKeptTree) {
  QFile golden(QStringLiteral(KMO_MENU_TREE_GOLDEN));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  const QStringList expected = lines(golden.readAll());
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child's environment is replaced as a whole, so it starts from the system's and changes
  // just the platform, which lets the window run without a display.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QStringLiteral(KMO_PROBE_PATH), {"ui", "--menus"});
  ASSERT_TRUE(process.waitForFinished(120000));
  ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(process.exitCode(), 0);
  const QStringList printed = lines(process.readAllStandardOutput());
  // Runs to the end of the longer list. value(i) gives an empty string past the end, so with five
  // lines expected and four printed, the fifth is compared with "" and fails without an invalid
  // access. The assertion stops at the first difference, since one inserted line would shift all
  // those after it.
  for (int i = 0; i < std::max(expected.size(), printed.size()); ++i) {
    SCOPED_TRACE(i + 1);
    ASSERT_EQ(printed.value(i), expected.value(i));
  }
}

// kmo_probe ui --context-menu: the printed menu of a file, alone and as the
// first of three checked files.
QStringList contextMenu(const QStringList& args) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QStringLiteral(KMO_PROBE_PATH), QStringList({"ui", "--context-menu"}) + args);
  // Every kind of failure gives an empty list, which the missing-file check at the end of the next
  // test relies on.
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return {};
  return lines(process.readAllStandardOutput());
}

TEST(UiProbe, ContextMenuOfAFileAloneAndInABatch) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The files are empty, so the menu has to come without any image data. There are four of them
  // while the batch takes three, so the number in the batch title cannot simply be the folder's
  // file count.
  for (const char* name : {"a.dng", "b.dng", "c.dng", "d.dng"}) {
    QFile file(QDir(dir.path()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString file = QDir(dir.path()).filePath("a.dng");
  const QStringList single = contextMenu({file});
  // at() must not be called on an empty list, so a failed run has to stop the test here.
  ASSERT_FALSE(single.isEmpty());
  EXPECT_EQ(single.at(0), "menu single " + file);
  EXPECT_EQ(single.at(1), QStringLiteral("\"a.dng:\" disabled"));
  EXPECT_TRUE(single.contains(QStringLiteral("\"Rename file\" [RenameFile]")));
  EXPECT_TRUE(single.contains(QStringLiteral("\"Reveal file in file manager\" [OpenFileManager]")));
  EXPECT_TRUE(single.contains(QStringLiteral("\"Move to _Rejected\" [DeleteFiles]")));

  const QStringList batch = contextMenu({file, "--batch", "3"});
  ASSERT_FALSE(batch.isEmpty());
  // The batch heading names no file, so nothing follows its trailing space.
  EXPECT_EQ(batch.at(0), QStringLiteral("menu batch "));
  EXPECT_EQ(batch.at(1), QStringLiteral("\"Process 3 selected files:\" disabled"));
  EXPECT_TRUE(batch.contains(QStringLiteral("\"Rename files\" [BatchRenameFiles]")));
  EXPECT_TRUE(batch.contains(QStringLiteral("\"Move to _Rejected\" [BatchDeleteFiles]")));
  // Revealing a file is offered for a single file only, while renaming and rejecting switch to
  // their batch actions.
  EXPECT_FALSE(batch.contains(QStringLiteral("\"Reveal file in file manager\" [OpenFileManager]")));

  const QStringList fromView = contextMenu({file, "--window", "-1"});
  EXPECT_TRUE(fromView.contains(QStringLiteral("\"Reload file\" [RefreshFile]")));
  // A path that does not exist must yield no menu lines at all.
  EXPECT_TRUE(contextMenu({QDir(dir.path()).filePath("missing.dng")}).isEmpty());
}

}  // namespace
