/*
 * Checks how byte arrays, plain texts and rectangle maps are written to QSettings and read back,
 * and how a file filter becomes text and a compiled pattern. The settings tests share a fixture
 * that opens an INI store in a temporary folder and enters one group, so their keys are relative
 * to it. They write through the helpers and then look at the raw keys as well, because bytes and
 * texts move from a plain key to a prefixed one. The filter tests need no store: they turn ids
 * into text and back, and compile patterns of different forms.
 */
#include "widgets/settings_bytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsBytesTest : public ::testing::Test {
 protected:
  // The group stays open for the whole test, so a second QSettings without it has to spell out
  // "LastUsed/" before a key.
  void SetUp() override { store_.beginGroup(QStringLiteral("LastUsed")); }
  // The folder must be declared before the store: the store's path is made from it, and members
  // are destroyed in reverse order, so the store can still write its file before the folder is
  // removed.
  QTemporaryDir dir_;
  QSettings store_{dir_.path() + QStringLiteral("/s.conf"), QSettings::IniFormat};
};

}  // namespace

TEST_F(SettingsBytesTest, BytesAreStoredAsBase64UnderThePrefixedKey) {
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end: three escaped bytes, five letters and the newline make 9.
  const QByteArray bytes("\x00\x01\xFFstate\n", 9);
  writeSettingsBytes(store_, QStringLiteral("dockWidgets"), bytes);
  EXPECT_EQ(store_.value(QStringLiteral("oxs_dockWidgets")).toString(), QString::fromLatin1(bytes.toBase64()));
  EXPECT_FALSE(store_.contains(QStringLiteral("dockWidgets")));
  EXPECT_EQ(readSettingsBytes(store_, QStringLiteral("dockWidgets")), bytes);
}

TEST_F(SettingsBytesTest, OlderPlainKeyIsReadThenReplaced) {
  store_.setValue(QStringLiteral("dockWidgets"), QByteArray("old raw"));
  store_.setValue(QStringLiteral("oxs_dockWidgets"), QStringLiteral("bmV3"));
  // While both keys exist the plain one wins, and its bytes are returned as they are. A write must
  // therefore remove it, or reads would go on giving "old raw".
  EXPECT_EQ(readSettingsBytes(store_, QStringLiteral("dockWidgets")), QByteArray("old raw"));
  writeSettingsBytes(store_, QStringLiteral("dockWidgets"), QByteArray("new"));
  EXPECT_FALSE(store_.contains(QStringLiteral("dockWidgets")));
  EXPECT_EQ(readSettingsBytes(store_, QStringLiteral("dockWidgets")), QByteArray("new"));
}

TEST_F(SettingsBytesTest, MissingKeyReadsEmpty) {
  EXPECT_TRUE(readSettingsBytes(store_, QStringLiteral("ExifSplitter")).isEmpty());
}

TEST_F(SettingsBytesTest, EmptyKeyLeavesTheGroupAlone) {
  store_.setValue(QStringLiteral("MainWindowMode"), true);
  // QSettings::remove takes an empty key to mean every key of the current group. A write that
  // clears the plain key must stop before that, or unrelated settings such as MainWindowMode would
  // be lost.
  writeSettingsBytes(store_, QString(), QByteArray("x"));
  writeSettingsPlainText(store_, QString(), QStringLiteral("y"));
  EXPECT_TRUE(store_.contains(QStringLiteral("MainWindowMode")));
}

TEST_F(SettingsBytesTest, PlainTextsAndRectangleMapsRoundTrip) {
  store_.setValue(QStringLiteral("dockWidgetsVisibility"), QStringLiteral("stale"));
  writeSettingsPlainText(store_, QStringLiteral("dockWidgetsVisibility"), QStringLiteral("1;0;0;0;0;0;0;0"));
  // Texts move to the prefixed key as bytes do, but are stored as they stand, without base64.
  EXPECT_FALSE(store_.contains(QStringLiteral("dockWidgetsVisibility")));
  EXPECT_EQ(store_.value(QStringLiteral("oxs_dockWidgetsVisibility")).toString(), QStringLiteral("1;0;0;0;0;0;0;0"));

  // A negative position is valid, and 1 by 1 is the smallest size that still counts as a valid
  // rectangle.
  const QMap<QString, QRect> rects{{QStringLiteral("histogram"), QRect(10, 20, 300, 200)},
                                   {QStringLiteral("exif"), QRect(-5, 0, 1, 1)}};
  writeSettingsRectMap(store_, QStringLiteral("floatingDockWidgets"), rects);
  // Pending changes are flushed so that the second object, opened on the same file name, finds
  // them. The map lies under its plain key, without the prefix.
  store_.sync();
  QSettings again(store_.fileName(), QSettings::IniFormat);
  const QVariantMap read = again.value(QStringLiteral("LastUsed/floatingDockWidgets")).toMap();
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read.value(QStringLiteral("histogram")).toRect(), QRect(10, 20, 300, 200));
  EXPECT_EQ(read.value(QStringLiteral("exif")).toRect(), QRect(-5, 0, 1, 1));
  // Read back, the map holds every valid rectangle; an empty one is dropped.
  EXPECT_EQ(readSettingsRectMap(store_, QStringLiteral("floatingDockWidgets")), rects);
  // A write replaces the whole map, so histogram and exif are gone afterwards. The stats rectangle
  // has width 0, which makes it invalid, and only xmp is read back.
  writeSettingsRectMap(store_, QStringLiteral("floatingDockWidgets"),
                       {{QStringLiteral("stats"), QRect(0, 0, 0, 5)}, {QStringLiteral("xmp"), QRect(1, 2, 3, 4)}});
  EXPECT_EQ(readSettingsRectMap(store_, QStringLiteral("floatingDockWidgets")),
            (QMap<QString, QRect>{{QStringLiteral("xmp"), QRect(1, 2, 3, 4)}}));
  EXPECT_TRUE(readSettingsRectMap(store_, QStringLiteral("noSuchMap")).isEmpty());
}

TEST(FilterSettingsText, ListAndIdTextsOfAFilter) {
  filterSettings f;
  EXPECT_EQ(filterSettingsToStringList(f), (QStringList{"1", "", "", "0"}));
  // The ids are grouped by what lies above their low byte but kept whole: 513 is 0x201 and goes
  // under 2, 770 is 0x302 and goes under 3. The empty part and "junk" both give 0 and merge into
  // one entry.
  f.deserializeCriteria(QStringLiteral("513;;515;770;junk"));
  EXPECT_EQ(f.criteria.value(2), (QSet<quint32>{0x201, 0x203}));
  EXPECT_EQ(f.criteria.value(3), (QSet<quint32>{0x302}));
  EXPECT_EQ(f.criteria.value(0), QSet<quint32>{0});  // an empty part or one that is no number gives 0
  f.pattern = QStringLiteral("img_*");
  f.invert = true;
  const QStringList list = filterSettingsToStringList(f);
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list[0], QStringLiteral("1"));
  EXPECT_EQ(list[2], QStringLiteral("img_*"));
  EXPECT_EQ(list[3], QStringLiteral("1"));
  // The ids come out of hashed sets in no fixed order, so they are sorted before the comparison.
  QStringList ids = filterSettingsIdsToString(f).split(QLatin1Char(';'));
  ids.sort();
  EXPECT_EQ(ids, (QStringList{"0", "513", "515", "770"}));
  EXPECT_EQ(list[1], filterSettingsIdsToString(f));
  filterSettings back;
  back.deserializeCriteria(list[1]);
  EXPECT_EQ(back.criteria, f.criteria);
}

TEST(FilterSettingsText, PatternsCompileByTheirForm) {
  filterSettings f;
  // A leading slash marks a regular expression, made from the text after it. It ignores case, so
  // "^dsc\d+" finds "DSC0042" at index 0.
  f.pattern = QStringLiteral("/^dsc\\d+");
  filterSettings copy(f);
  copy.compilePattern();
  EXPECT_TRUE(copy.compiled.isValid());
  EXPECT_EQ(copy.compiled.patternSyntax(), QRegExp::RegExp2);
  EXPECT_TRUE(copy.compiled.indexIn(QStringLiteral("DSC0042.NEF")) == 0);
  // A slash with nothing after it compiles to an empty expression.
  f.pattern = QStringLiteral("/");
  f.compilePattern();
  EXPECT_TRUE(f.compiled.isEmpty());
  f.pattern = QStringLiteral("*.nef");
  f.compilePattern();
  EXPECT_EQ(f.compiled.patternSyntax(), QRegExp::Wildcard);
  EXPECT_TRUE(f.compiled.exactMatch(QStringLiteral("A.NEF")));
  // Text with neither slash nor wildcard leaves the expression empty. The same filter has just
  // held "*.nef", so compiling must also clear the earlier result.
  f.pattern = QStringLiteral("plain");
  f.compilePattern();
  EXPECT_TRUE(f.compiled.isEmpty());
}
