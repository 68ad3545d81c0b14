/*
 * Checks on a real temporary folder that a path becomes a single encoded file URI and that the
 * fallback folder is a file's parent.
 */
#include "fileops/file_manager_reveal.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"

namespace {

TEST(FileManagerReveal, ThePathTravelsAsOneUriAndTheOpenerGetsItsFolder) {
  QTemporaryDir dir;
  // The space, the semicolon and $(x) would split or expand if a shell read the path.
  const QString folder = dir.filePath("a b;$(x)");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = QDir(folder).filePath("IMG 1.CR2");
  QFile(file).open(QIODevice::WriteOnly);
  const QStringList items = fileManagerItems(file);
  ASSERT_EQ(items.size(), 1);
  EXPECT_TRUE(items.first().startsWith("file:///"));
  EXPECT_FALSE(items.first().contains(' '));
  EXPECT_EQ(QUrl(items.first()).toLocalFile(), file);
  EXPECT_EQ(fileManagerFallbackFolder(file), folder);
  EXPECT_EQ(fileManagerFallbackFolder(folder), folder);
}

}  // namespace
