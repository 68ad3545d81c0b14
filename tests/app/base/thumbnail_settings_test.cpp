// Thumbnail controller, database and reader settings derived from the
// preferences.
#include "app/base/thumbnail_settings.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Clears the default integers first, so a key that is not listed is absent instead of holding its
// default. Expected values then come from the listed keys alone. The string preferences are not
// cleared.
KMO_Prefs only(std::initializer_list<std::pair<const char*, qint32>> values) {
  KMO_Prefs prefs;
  prefs.ints.clear();
  for (const auto& [key, value] : values) prefs.ints.insert(pref_key_t(QString::fromLatin1(key)), value);
  return prefs;
}

// A default-constructed KMO_Prefs carries the built-in values, so a changed default in the
// preferences shows up here as well as a changed derivation.
TEST(ThumbnailSettings, DefaultsGiveTheDocumentedValues) {
  const KMO_Prefs prefs;
  const ThumbnailDbParams db = thumbnailDbParams(prefs);
  // Flags 0x5 (use, 30 % compression) and 500 ms once packed.
  EXPECT_TRUE(db.use);
  EXPECT_FALSE(db.smallThumbs);
  EXPECT_EQ(db.compression, 2);
  EXPECT_EQ(db.minProcMs, 500);
  EXPECT_FALSE(db.filesProcessing);

  const ThumbnailSelectionMode mode = thumbnailSelectionMode(prefs);
  EXPECT_TRUE(mode.own);
  EXPECT_TRUE(mode.immediate);

  // The whole option word is compared, 0xC10 in total, so an unexpected extra bit fails too.
  EXPECT_EQ(thumbnailControllerParams(prefs).options, 0x10u | 0x400u | 0x800u);
  EXPECT_EQ(thumbnailHandlingWord(prefs), 0x1);

  const ImageSizeLimits l = imageSizeLimits(prefs);
  EXPECT_EQ(l.pngPreviewMpix, 20);
  EXPECT_EQ(l.tiffMpix, 80);
  EXPECT_EQ(l.tiffSupportMode, 1);
  EXPECT_EQ(l.heicPreviewMpix, 15);
  EXPECT_EQ(l.tiffRawCheckMpix, 100);
}

TEST(ThumbnailSettings, DatabaseParamsFollowTheirPreferences) {
  const ThumbnailDbParams db = thumbnailDbParams(only({{"ThumbnailDatabaseThumbSize", 0},
                                                      {"ThumbnailDatabaseThumbCompression", 1200000},
                                                      {"ThumbnailDatabasePixMinProcTime", -3},
                                                      {"ThumbnailDatabaseFilesProcessing", 1}}));
  // The use key is not among those given, and an absent key reads as off.
  EXPECT_FALSE(db.use);
  EXPECT_TRUE(db.smallThumbs);
  // Out-of-range numbers are clamped and not rejected: 1200000 becomes 999999 here, and the
  // negative time below becomes 0.
  EXPECT_EQ(db.compression, 999999);
  EXPECT_EQ(db.minProcMs, 0);
  EXPECT_TRUE(db.filesProcessing);
  KMO_Prefs withPath = only({{"p_ThumbnailDatabaseUse", 1}});
  withPath.strings.insert(pref_key::p_ThumbnailDatabasePath, QStringLiteral("/cache/thumbs"));
  EXPECT_EQ(thumbnailDbFolder(withPath), QStringLiteral("/cache/thumbs"));
  // The stored path stays in place; switching the database off is enough to make the folder come
  // back empty.
  withPath.ints.insert(pref_key::p_ThumbnailDatabaseUse, 0);
  EXPECT_TRUE(thumbnailDbFolder(withPath).isEmpty());
  // A delay before opening, here 250, means the selection no longer acts at once.
  EXPECT_FALSE(thumbnailSelectionMode(only({{"FilmstripFileOpenDelay", 250}})).immediate);
}

// Each row sets only the keys it names and compares the whole word, so a stray bit fails. The
// external JPEG setting counts only together with joining: 2 alone gives 0, and with
// JoinRawAndJpeg it gives 0x1 | 0x4 = 0x5. The orientation bit 0x8 likewise needs match mode 2;
// mode 1 leaves it out although the analysis is on.
TEST(ThumbnailSettings, HandlingWordBits) {
  const struct {
    const char* what;
    KMO_Prefs prefs;
    int expected;
  } cases[] = {
      {"external JPEG without joining", only({{"UseExternalJPEGAsThumbnail", 2}}), 0},
      {"external JPEG 2, joined", only({{"UseExternalJPEGAsThumbnail", 2}, {"JoinRawAndJpeg", 1}}), 0x5},
      {"auto bright", only({{"ThumbnailsAutoBright", 1}}), 0x2},
      {"orientation match mode 1", only({{"AnalyzeExternalJpegOrientation", 1}, {"JpegRawOrientationMatchMode", 1}}),
       0},
      {"orientation match mode 2", only({{"AnalyzeExternalJpegOrientation", 1}, {"JpegRawOrientationMatchMode", 2}}),
       0x8},
      {"maker-note rotation ignored", only({{"CanonIgnoreRotationMakernotes", 1}}), 0x10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(thumbnailHandlingWord(c.prefs), c.expected);
  }
}

// The two switches add up to 0x240, and the default option bits are missing because only() removed
// their keys. Numbers are limited to 0 through 999999, so -4 becomes 0 and 2000000 becomes 999999.
TEST(ThumbnailSettings, ControllerParamsAreClamped) {
  const ThumbnailControllerParams p = thumbnailControllerParams(
      only({{"TIFFCMYKasGray", 1}, {"XMPHEICEnable", 1}, {"ShiftClickExpand", -4}, {"PrintResolution", 300},
            {"PrintSizeUnit", 2000000}}));
  EXPECT_EQ(p.options, 0x40u | 0x200u);
  EXPECT_EQ(p.shiftClickExpand, 0);
  // The print size packs two settings: the resolution as width and the unit as height.
  EXPECT_EQ(p.print, QSize(300, 999999));
}

}  // namespace
