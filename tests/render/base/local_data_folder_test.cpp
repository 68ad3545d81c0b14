#include "render/base/local_data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QFile::Permissions groupAndOther(const QString& path) {
  return QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

TEST(LocalDataFolder, EveryMissingLevelIsMadeOwnerOnly) {
  const QString folder = kmo_localDataFolder();
  ASSERT_FALSE(folder.isEmpty());
  const QString parent = QFileInfo(folder).absolutePath();
  QDir(parent).removeRecursively();
  ASSERT_TRUE(kmo_makeLocalDataFolder());
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(groupAndOther(folder), QFile::Permissions());
  EXPECT_EQ(groupAndOther(parent), QFile::Permissions());
  EXPECT_TRUE(kmo_makeLocalDataFolder()) << "an existing folder is fine";
}

}  // namespace
