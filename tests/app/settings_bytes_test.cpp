/*
 * Checks the keys and encodings under which byte arrays, plain texts and rectangle maps land in a
 * QSettings group, and that they can be read back. The tests inspect the store directly as well as
 * through the read helper, so a change of key form shows even when writer and reader still agree.
 * Each test gets its own INI file, with the group left open so that keys are relative to it.
 */
#include "app/settings_bytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsBytesTest : public ::testing::Test {
 protected:
  void SetUp() override { store_.beginGroup(QStringLiteral("LastUsed")); }
  QTemporaryDir dir_;
  // Declared after the directory because its initializer needs that path; it is also destroyed
  // first, so pending writes go out while the directory exists.
  QSettings store_{dir_.path() + QStringLiteral("/s.conf"), QSettings::IniFormat};
};

}  // namespace

TEST_F(SettingsBytesTest, BytesAreStoredAsBase64UnderThePrefixedKey) {
  // The explicit length (3 escaped bytes + 5 letters + newline = 9) keeps the leading zero byte,
  // which would otherwise end the string at once.
  const QByteArray bytes("\x00\x01\xFFstate\n", 9);
  writeSettingsBytes(store_, QStringLiteral("dockWidgets"), bytes);
  EXPECT_EQ(store_.value(QStringLiteral("oxs_dockWidgets")).toString(), QString::fromLatin1(bytes.toBase64()));
  EXPECT_FALSE(store_.contains(QStringLiteral("dockWidgets")));
  EXPECT_EQ(readSettingsBytes(store_, QStringLiteral("dockWidgets")), bytes);
}

TEST_F(SettingsBytesTest, OlderPlainKeyIsReadThenReplaced) {
  store_.setValue(QStringLiteral("dockWidgets"), QByteArray("old raw"));
  store_.setValue(QStringLiteral("oxs_dockWidgets"), QStringLiteral("bmV3"));
  // With both keys present the plain one wins, so the write must remove it or the old value would
  // keep hiding the new one.
  EXPECT_EQ(readSettingsBytes(store_, QStringLiteral("dockWidgets")), QByteArray("old raw"));
  writeSettingsBytes(store_, QStringLiteral("dockWidgets"), QByteArray("new"));
  EXPECT_FALSE(store_.contains(QStringLiteral("dockWidgets")));
  EXPECT_EQ(readSettingsBytes(store_, QStringLiteral("dockWidgets")), QByteArray("new"));
}

TEST_F(SettingsBytesTest, MissingKeyReadsEmpty) {
  EXPECT_TRUE(readSettingsBytes(store_, QStringLiteral("ExifSplitter")).isEmpty());
}

TEST_F(SettingsBytesTest, EmptyKeyLeavesTheGroupAlone) {
  // QSettings::remove() with an empty key clears the whole current group; this unrelated entry
  // would reveal that.
  store_.setValue(QStringLiteral("MainWindowMode"), true);
  writeSettingsBytes(store_, QString(), QByteArray("x"));
  writeSettingsPlainText(store_, QString(), QStringLiteral("y"));
  EXPECT_TRUE(store_.contains(QStringLiteral("MainWindowMode")));
}

TEST_F(SettingsBytesTest, PlainTextsAndRectangleMapsRoundTrip) {
  store_.setValue(QStringLiteral("dockWidgetsVisibility"), QStringLiteral("stale"));
  writeSettingsPlainText(store_, QStringLiteral("dockWidgetsVisibility"), QStringLiteral("1;0;0;0;0;0;0;0"));
  EXPECT_FALSE(store_.contains(QStringLiteral("dockWidgetsVisibility")));
  EXPECT_EQ(store_.value(QStringLiteral("oxs_dockWidgetsVisibility")).toString(), QStringLiteral("1;0;0;0;0;0;0;0"));

  const QMap<QString, QRect> rects{{QStringLiteral("histogram"), QRect(10, 20, 300, 200)},
                                   {QStringLiteral("exif"), QRect(-5, 0, 1, 1)}};
  // Unlike the texts and bytes, the map is stored under its unprefixed key.
  writeSettingsRectMap(store_, QStringLiteral("floatingDockWidgets"), rects);
  store_.sync();
  // This second object has no group open, hence the full path in its key.
  QSettings again(store_.fileName(), QSettings::IniFormat);
  const QVariantMap read = again.value(QStringLiteral("LastUsed/floatingDockWidgets")).toMap();
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read.value(QStringLiteral("histogram")).toRect(), QRect(10, 20, 300, 200));
  EXPECT_EQ(read.value(QStringLiteral("exif")).toRect(), QRect(-5, 0, 1, 1));
}
