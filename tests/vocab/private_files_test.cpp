// The program's own folders and files are the user's alone, and a damaged
// one is set aside, never lost.
#include "vocab/private_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/decode/file_bytes.h"

namespace vocab_private_files_test {

namespace {

using kmo::test::modeOf;
const auto contents = kmo::test::readBytes;

void put(const QString& path, const QByteArray& data, mode_t mode) {
  ASSERT_FALSE(kmo::test::writeBytes(path, data).isEmpty());
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Runs with the given umask, as the program may be started.
struct Umask {
  explicit Umask(mode_t mask) : previous(::umask(mask)) {}
  ~Umask() { ::umask(previous); }
  mode_t previous;
};

TEST(PrivateFiles, FoldersAndFilesOfTheProgramAreTheUsersAlone) {
  QTemporaryDir dir;
  Umask open(0);
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  // Every missing level is made owner-only; a level that was there keeps
  // its mode, the folder itself is made owner-only.
  EXPECT_TRUE(kmo_make_private_folder(dir.filePath("a/b/c")));
  for (const char* level : {"a", "a/b", "a/b/c"}) EXPECT_EQ(modeOf(dir.filePath(level)), mode_t(0700)) << level;
  EXPECT_EQ(modeOf(dir.path()), mode_t(0755));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("old")));
  ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("old")).constData(), 0775), 0);
  EXPECT_TRUE(kmo_make_private_folder(dir.filePath("old")));
  EXPECT_EQ(modeOf(dir.filePath("old")), mode_t(0700));

  // A missing file is made empty and owner-only whatever the umask; an
  // older one keeps its bytes and loses what group and others had.
  EXPECT_TRUE(kmo_make_private_file(dir.filePath("a/new.db")));
  EXPECT_EQ(modeOf(dir.filePath("a/new.db")), mode_t(0600));
  EXPECT_EQ(QFileInfo(dir.filePath("a/new.db")).size(), 0);
  put(dir.filePath("a/old.log"), "earlier run", 0664);
  EXPECT_TRUE(kmo_make_private_file(dir.filePath("a/old.log")));
  EXPECT_EQ(modeOf(dir.filePath("a/old.log")), mode_t(0600));
  EXPECT_EQ(contents(dir.filePath("a/old.log")), "earlier run");
  put(dir.filePath("a/mine.conf"), "kept", 0400);
  EXPECT_TRUE(kmo_make_private_file(dir.filePath("a/mine.conf")));
  EXPECT_EQ(modeOf(dir.filePath("a/mine.conf")), mode_t(0400)) << "the owner's own bits stay";
  EXPECT_FALSE(kmo_make_private_file(dir.filePath("missing/x.db")));
}

TEST(PrivateFiles, ADamagedFileIsSetAsideUnderANameOfItsOwn) {
  QTemporaryDir dir;
  const QString path = dir.filePath("KMOThumbs.db");
  put(path, "first", 0600);
  const QString first = kmo_set_aside_damaged_file(path);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_TRUE(first.startsWith(path + ".damaged-")) << qPrintable(first);
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(contents(first), "first");
  // A second one in the same second takes another name; neither is lost.
  put(path, "second", 0600);
  put(first + "-2", "a file already there", 0600);
  const QString second = kmo_set_aside_damaged_file(path);
  ASSERT_FALSE(second.isEmpty());
  EXPECT_NE(second, first + "-2");
  EXPECT_EQ(contents(second), "second");
  EXPECT_EQ(contents(first), "first");
  EXPECT_EQ(contents(first + "-2"), "a file already there");
  EXPECT_TRUE(kmo_set_aside_damaged_file(dir.filePath("missing")).isEmpty());
}

}  // namespace

}  // namespace vocab_private_files_test
