// The settings store before its first use in a run: a file that is no
// settings file at all is set aside and the defaults taken; the store is
// the user's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/support/decode/file_bytes.h"
#include "tests/vocab/prefs_test_support.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"

namespace vocab_settings_store_test {

namespace {

using kmo::test::modeOf;
const auto contents = kmo::test::readBytes;

class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override { QDir(folder()).removeRecursively(); }
  void TearDown() override { QDir(folder()).removeRecursively(); }
  static QString folder() { return QFileInfo(KMO_Settings::storeFile()).absolutePath(); }
  static void putStore(const QByteArray& bytes) {
    QDir().mkpath(folder());
    QFile f(KMO_Settings::storeFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The files beside the store that were set aside.
  static QStringList aside() {
    return QDir(folder()).entryList({QFileInfo(KMO_Settings::storeFile()).fileName() + ".damaged-*"},
                                    QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  }
};

TEST_F(SettingsStore, IsTheFileEverySettingsObjectOpens) {
  EXPECT_EQ(KMO_Settings::storeFile(), KMO_Settings().fileName());
}

TEST_F(SettingsStore, AFileThatIsNoSettingsFileIsSetAsideAndTheDefaultsTaken) {
  struct row_t {
    const char* what;
    QByteArray bytes;
  };
  const row_t rows[] = {{"random bytes", kmo::test::randomBytes(20000, 122)},
                        {"zeros left by a crash", QByteArray(4096, '\0')},
                        {"text without a group", "just some words\nkey=value\n"}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.what);
    QDir(folder()).removeRecursively();
    putStore(r.bytes);
    LogCapture log;
    const QString kept = KMO_Settings::prepareStore();
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(aside(), QStringList{QFileInfo(kept).fileName()});
    EXPECT_EQ(contents(kept), r.bytes);
    EXPECT_EQ(log.count(QStringLiteral("is no settings file")), 1);
    EXPECT_TRUE(log.contains(kept));

    KMO_Prefs prefs;
    prefs.loadPrefs_ex(8192);
    EXPECT_EQ(prefs.ints, KMO_Prefs().ints);
    EXPECT_EQ(prefs.strings.value(QStringLiteral("ThumbnailDatabaseThumbCompression")),
              KMO_Prefs().strings.value(QStringLiteral("ThumbnailDatabaseThumbCompression")));
    EXPECT_EQ(KMO_Settings().allKeys(), QStringList{"LastRunWasClosed"});
  }
}

TEST_F(SettingsStore, ASettingsFileWithDamageOfItsOwnOrNothingInItStays) {
  const QByteArray rows[] = {QByteArray(), QByteArray("\n \n"),
                             QByteArray("[General]\nLastRunVersion=2097297\n") + QByteArray("\0\0\x01", 3) +
                                 "garbage line\n[Prefs]\nDebugLog=1\n"};
  for (const QByteArray& bytes : rows) {
    QDir(folder()).removeRecursively();
    putStore(bytes);
    LogCapture log;
    EXPECT_TRUE(KMO_Settings::prepareStore().isEmpty());
    EXPECT_EQ(contents(KMO_Settings::storeFile()), bytes);
    EXPECT_TRUE(aside().isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("is no settings file")));
  }
  EXPECT_EQ(KMO_Settings("Prefs").value(QStringLiteral("DebugLog")).toInt(), 1);
}

// A file is a settings file when one line is a group header: a name of one
// printable character or more between brackets; the printable range ends
// at space and tilde, and a bracket inside the name spoils it.
TEST_F(SettingsStore, GroupHeaderNeedsANameOfPrintableCharacters) {
  const struct {
    QByteArray header;
    bool settingsFile;
  } rows[] = {
      {"[a]", true},         {"  [a]  ", true},      {"[ ]", true},        {"[~]", true},
      {"[]", false},         {"[\x1f]", false},      {"[\x7f]", false},    {"[a[b]", false},
      {"[a]b]", false},      {"a]", false},          {"[a", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.header.toStdString());
    QDir(folder()).removeRecursively();
    const QByteArray bytes = "words\n" + r.header + "\nkey=1\n";
    putStore(bytes);
    LogCapture log;
    EXPECT_EQ(KMO_Settings::prepareStore().isEmpty(), r.settingsFile);
    EXPECT_EQ(aside().isEmpty(), r.settingsFile);
  }
}

TEST_F(SettingsStore, FolderAndFileAreTheUsersAlone) {
  // Made by the store.
  EXPECT_TRUE(KMO_Settings::prepareStore().isEmpty());
  EXPECT_EQ(modeOf(folder()), mode_t(0700));
  EXPECT_EQ(modeOf(KMO_Settings::storeFile()), mode_t(0600));
  {
    KMO_Settings s("Prefs");
    s.setValue(QStringLiteral("DebugLog"), 1);
  }
  EXPECT_EQ(modeOf(KMO_Settings::storeFile()), mode_t(0600)) << "a write keeps the mode";

  // Left open to others by an earlier version.
  ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(KMO_Settings::storeFile()).constData(), 0644), 0);
  EXPECT_TRUE(KMO_Settings::prepareStore().isEmpty());
  EXPECT_EQ(modeOf(folder()), mode_t(0700));
  EXPECT_EQ(modeOf(KMO_Settings::storeFile()), mode_t(0600));
  EXPECT_EQ(KMO_Settings("Prefs").value(QStringLiteral("DebugLog")).toInt(), 1);
}

}  // namespace

}  // namespace vocab_settings_store_test
