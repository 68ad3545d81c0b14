// The custom camera definitions read for the raw decoders.
#include "app/base/custom_cameras.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

#include "vocab/kmo_settings.h"

namespace {

class CustomCameras : public testing::Test {
 protected:
  // dir is declared before store, so it exists when the store's path is formed and is removed only
  // after the store has written its last changes.
  QTemporaryDir dir;
  QSettings store{dir.filePath(QStringLiteral("CustomCameras.conf")), QSettings::IniFormat};
};

// Length and key are tested apart. Camera65 and Camera1 hold texts longer than eleven characters,
// so their absence shows that the key decides: two digits, with 64 still read and 65 not.
TEST_F(CustomCameras, OnlyTextsOfElevenCharactersOrMoreAreKeptInKeyOrder) {
  store.setValue(QStringLiteral("Camera01"), QStringLiteral("123456789012"));  // 12 characters
  store.setValue(QStringLiteral("Camera02"), QStringLiteral("12345"));
  store.setValue(QStringLiteral("Camera03"), QStringLiteral("1234567890"));  // exactly 10
  store.setValue(QStringLiteral("Camera04"), QStringLiteral("1234,678901"));  // 11: the shortest kept
  store.setValue(QStringLiteral("Camera64"), QStringLiteral("6291456,2048,1536"));
  store.setValue(QStringLiteral("Camera65"), QStringLiteral("never read at all"));
  store.setValue(QStringLiteral("Camera1"), QStringLiteral("not a two-digit key"));
  EXPECT_EQ(acceptedCustomCameras(store), (QList<QByteArray>{"123456789012", "1234,678901", "6291456,2048,1536"}));
}

TEST_F(CustomCameras, AnUnquotedLineInTheStoreFileIsOneDefinition) {
  {
    // Written by hand because setValue would put quotes round a text with commas.
    QFile file(store.fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nCamera05=6291456, 2048, 1536, 0, 0, 0, 0, 0, 148, 0, 0, Maker, Model\nCamera06=@ByteArray(x)\n");
  }
  QSettings reread(store.fileName(), QSettings::IniFormat);
  const QList<QByteArray> kept = acceptedCustomCameras(reread);
  // QSettings reads an unquoted line with commas as a list of items; the definition is expected
  // joined again with bare commas. Camera06 yields the single character x and is dropped as too
  // short.
  ASSERT_EQ(kept.size(), 1);
  EXPECT_TRUE(kept[0].startsWith("6291456,"));
  EXPECT_TRUE(kept[0].endsWith(",Maker,Model"));
}

TEST(CustomCameraList, ReadOnceAndKeptForTheProcess) {
  // The test store is empty: no list, and the same answer every time.
  char** first = customCameraList();
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(customCameraList(), first);
}

// The list is made once per process: the test runs itself again as a fresh
// process, which finds definitions in the user's store and reads them as
// one null-terminated array of copies.
TEST(CustomCameraList, TheStoresDefinitionsBecomeANullTerminatedList) {
  static const char kChild[] = "KMO_CUSTOM_CAMERA_LIST_CHILD";
  if (std::getenv(kChild)) {
    {
      // The inner block destroys the store, which writes the definitions out before
      // customCameraList reads them.
      QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                      QString::fromLatin1(KMO_Settings::organizationName), QStringLiteral("CustomCameras"));
      store.setValue(QStringLiteral("Camera01"), QStringLiteral("6291456,2048,1536"));
      store.setValue(QStringLiteral("Camera02"), QStringLiteral("short"));
      store.setValue(QStringLiteral("Camera03"), QStringLiteral("12345678901"));
    }
    char** list = customCameraList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list[0], nullptr);
    EXPECT_STREQ(list[0], "6291456,2048,1536");
    // The five characters of Camera02 are dropped without leaving a gap, so Camera03 follows at
    // index 1 and the null ends the list at index 2.
    ASSERT_NE(list[1], nullptr);
    EXPECT_STREQ(list[1], "12345678901");
    EXPECT_EQ(list[2], nullptr);
    EXPECT_EQ(customCameraList(), list);
    return;
  }
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  // readlink writes no terminating zero; the size passed above leaves room for it.
  self[length] = 0;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv(kChild, "1", 1);
    // Without the filter the child would run the program's other tests as well.
    char filter[] = "--gtest_filter=CustomCameraList.TheStoresDefinitionsBecomeANullTerminatedList";
    char* argv[] = {self, filter, nullptr};
    ::execv(self, argv);
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  // The child's failed assertions reach the parent through the exit status, which gtest makes
  // nonzero; a failed execv gives 127.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
