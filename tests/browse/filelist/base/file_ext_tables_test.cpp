/*
 * Builds the extension tables from preferences and checks which list a mask lands in: RAW, pairing
 * JPEG, HEIF, standalone or text list. Additional TIFF extensions come from file_type_detector,
 * not from the preferences, so a test sets them before it builds its tables.
 */
#include "browse/filelist/base/file_ext_tables.h"

#include <gtest/gtest.h>

#include "vocab/file_type_detector.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

class FileExtTables : public ::testing::Test {
 protected:
  // The TIFF extensions are kept outside the fixture, so without this reset a later test could
  // find tif2 or ptif among its standalone masks.
  void TearDown() override { file_type_detector::init_TIFF(QString()); }
  KMO_Prefs prefs;
};

TEST_F(FileExtTables, DefaultTables) {
  file_type_detector::init_TIFF("tif2 ptif");
  const extFileListInfo_t t = buildFileExtData(prefs);
  const QStringList builtin = builtinRawMasks();
  ASSERT_EQ(builtin.size(), 52);
  EXPECT_EQ(builtin.first(), "*.jpg");
  EXPECT_EQ(builtin.last(), "*.qtk");
  EXPECT_EQ(t.rawMasks, builtin);
  EXPECT_TRUE(t.rawExt.contains("JPG"));
  EXPECT_TRUE(t.rawExt.contains("JPEG"));
  EXPECT_EQ(t.pairingJpegMasks, QStringList({"*.jpg"}));
  EXPECT_EQ(t.heifMasks, QStringList({"*.heic", "*.hif", "*.heif"}));
  EXPECT_EQ(t.standaloneMasks.mid(0, 4), QStringList({"*.jpeg", "*.png", "*.tif", "*.tiff"}));
  QStringList extraTiff = t.standaloneMasks.mid(4);
  // The order of the additional TIFF masks is left open, so they are sorted before the comparison.
  extraTiff.sort();
  EXPECT_EQ(extraTiff, QStringList({"*.ptif", "*.tif2"}));
  EXPECT_EQ(t.fileListMasks, QStringList({"*.txt"}));
  // 50 built-in extensions besides jpg and jpeg, then png, tif, tiff, the
  // three HEIF and the two additional TIFF extensions.
  EXPECT_EQ(t.allExtLower.size(), 52 + 3 + 3 + 2);
  for (const char* e : {"jpg", "jpeg", "png", "tif", "tiff", "heic", "hif", "heif", "cr2", "qtk"})
    EXPECT_TRUE(t.allExtLower.contains(e)) << e;
  EXPECT_EQ(t.allMasks, t.fullList());
}

TEST_F(FileExtTables, UnpairedJpegIsShownOnItsOwnBeforeJpeg) {
  prefs.ints[pref_key::JoinRawAndJpeg] = 0;
  const extFileListInfo_t t = buildFileExtData(prefs);
  EXPECT_TRUE(t.pairingJpegMasks.isEmpty());
  EXPECT_EQ(t.standaloneMasks.mid(0, 2), QStringList({"*.jpg", "*.jpeg"}));
}

TEST_F(FileExtTables, ExclusionPartsAreLowerCasedAndMustBeMasks) {
  // The three masks hit three different lists, so the RAW list loses just one entry, from 52 to
  // 51.
  prefs.strings[pref_key::ExcludeExtFromBrowsing] = "*.DNG dng *.PNG *.hif";
  const extFileListInfo_t t = buildFileExtData(prefs);
  EXPECT_FALSE(t.rawMasks.contains("*.dng"));
  EXPECT_FALSE(t.standaloneMasks.contains("*.png"));
  EXPECT_EQ(t.heifMasks, QStringList({"*.heic", "*.heif"}));
  EXPECT_EQ(t.rawMasks.size(), 51);  // the bare word removed nothing
}

TEST_F(FileExtTables, AdditionalRawMasksGoFirstInReverseOrder) {
  prefs.strings[pref_key::AdditionalRawExts] = "*.AAA  *.bbb";
  const extFileListInfo_t t = buildFileExtData(prefs);
  // Each additional mask goes to the front in turn, so the last one named leads. The double space
  // adds no empty mask.
  EXPECT_EQ(t.rawMasks.mid(0, 3), QStringList({"*.bbb", "*.aaa", "*.jpg"}));
  prefs.strings[pref_key::AdditionalRawExts] = "x";
  EXPECT_EQ(buildFileExtData(prefs).rawMasks.size(), 52);
}

TEST_F(FileExtTables, TiffMasksLeaveTheRawListOnlyWithTiffSupport) {
  prefs.strings[pref_key::AdditionalRawExts] = "*.tif *.tif2";
  file_type_detector::init_TIFF("TIF2");
  const extFileListInfo_t on = buildFileExtData(prefs);
  EXPECT_FALSE(on.rawMasks.contains("*.tif"));
  EXPECT_FALSE(on.rawMasks.contains("*.tif2"));
  EXPECT_TRUE(on.standaloneMasks.contains("*.tif2"));
  // Without TIFF support *.tif is no longer standalone, so it has to stay in the RAW list or the
  // added mask would be lost.
  prefs.ints[pref_key::TIFFSupport] = 0;
  const extFileListInfo_t off = buildFileExtData(prefs);
  EXPECT_TRUE(off.rawMasks.contains("*.tif"));
  EXPECT_FALSE(off.standaloneMasks.contains("*.tif"));
}

TEST_F(FileExtTables, OneCharacterListExtensionsLeaveNoListMasks) {
  prefs.strings[pref_key::FileListExtensions] = "*";
  const extFileListInfo_t t = buildFileExtData(prefs);
  EXPECT_TRUE(t.fileListMasks.isEmpty());
  EXPECT_EQ(t.textfilefilter(), "All files(*.*)");
}

TEST(AdditionalExtensions, DefaultSettingAndIgnoredItems) {
  const QMap<QString, QStringList> table = parseAdditionalExtensions("ORF+ORI *+.dop *+acr");
  EXPECT_EQ(table.keys(), QStringList({"*", "orf"}));
  EXPECT_EQ(table.value("*"), QStringList({".dop", "acr"}));
  EXPECT_EQ(table.value("orf"), QStringList({"ORI"}));
  // Items under * come first, then those of the file's own extension, looked up in lower case. An
  // item with a leading dot is appended to the extension, so ORF and .dop give ORF.dop; one
  // without a dot is used as it stands.
  EXPECT_EQ(file2additionalSuff("/p/IMG_0001.ORF", table), QStringList({"ORF.dop", "acr", "ORI"}));
  EXPECT_EQ(file2additionalSuff("/p/IMG_0002.CR2", table), QStringList({"CR2.dop", "acr"}));
  EXPECT_EQ(file2additionalSuff("/p/README", table), QStringList({".dop", "acr"}));
  EXPECT_TRUE(file2additionalSuff("/p/IMG_0002.CR2", {}).isEmpty());

  // Ignored here are an item with two plus signs, a key that starts with a dot, a bare dot as the
  // addition, and a word without a plus sign.
  EXPECT_TRUE(parseAdditionalExtensions("a+b+c .x+y cr2+. solo").isEmpty());
}

}  // namespace
