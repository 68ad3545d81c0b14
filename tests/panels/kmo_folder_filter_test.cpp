#include "panels/kmo_folder_filter.h"

#include <QDir>
#include <QIcon>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(FolderFilter, SizesFollowTheSideBarLineHeight) {
  KMO_FolderFilter bar;
  kmo_fontinfo_t fonts;
  fonts.sideBarLineHeight = 16;
  bar.applyStyle({}, fonts, 85);
  EXPECT_EQ(bar.height(), 27);
  EXPECT_EQ(bar.resetButton->size(), QSize(23, 15));
  EXPECT_EQ(bar.upButton->size(), QSize(23, 14));
  EXPECT_EQ(bar.messageLabel->text(), "Filtered nah");
}

// The buttons' icons are made again only when the tone picks other files
// or another part of the program replaced them.
TEST(FolderFilter, RestylingKeepsTheIconsOfTheSameFiles) {
  KMO_FolderFilter bar;
  kmo_fontinfo_t fonts;
  bar.applyStyle({}, fonts, 200);
  const qint64 dark = bar.upButton->icon().cacheKey();
  ASSERT_FALSE(bar.upButton->icon().isNull());
  bar.applyStyle({}, fonts, 150);
  EXPECT_EQ(bar.upButton->icon().cacheKey(), dark) << "both tones take the same files";
  bar.applyStyle({}, fonts, 50);
  const qint64 white = bar.upButton->icon().cacheKey();
  EXPECT_NE(white, dark);
  bar.upButton->setIcon(QIcon(":/svg/up-filter.svg"));
  bar.applyStyle({}, fonts, 50);
  const qint64 restored = bar.upButton->icon().cacheKey();
  EXPECT_NE(restored, white);
  bar.applyStyle({}, fonts, 50);
  EXPECT_EQ(bar.upButton->icon().cacheKey(), restored);
}

// Dark interface tones (below 119) take the white pictures, lighter ones
// the dark pictures, for both buttons.
TEST(FolderFilter, TheToneChoosesThePicturesOfBothButtons) {
  KMO_FolderFilter bar;
  kmo_fontinfo_t fonts;
  const struct {
    int tone;
    const char* suffix;
  } tones[] = {{118, "-white"}, {119, ""}, {0, "-white"}, {255, ""}};
  for (const auto& t : tones) {
    SCOPED_TRACE(t.tone);
    bar.applyStyle({}, fonts, t.tone);
    EXPECT_EQ(bar.upButton->property("kmoIconMadeOf").toString(),
              QStringLiteral(":/svg/up-filter%1.svg").arg(QLatin1String(t.suffix)));
    EXPECT_EQ(bar.resetButton->property("kmoIconMadeOf").toString(),
              QStringLiteral(":/svg/cancel-filter%1.svg").arg(QLatin1String(t.suffix)));
  }
}

TEST(FolderFilter, ShowsTheFolderAndRelaysItsButtons) {
  KMO_FolderFilter bar;
  bar.setFilterFolder("/home/photos/2026");
  EXPECT_EQ(bar.messageLabel->text(), QDir::toNativeSeparators("/home/photos/2026"));
  EXPECT_EQ(bar.messageLabel->toolTip(), "Folder tree limited to <b>/home/photos/2026</b>");
  bar.setFilterFolder("/");
  EXPECT_EQ(bar.messageLabel->text(), "/");
  EXPECT_TRUE(bar.messageLabel->toolTip().isEmpty());
  // A folder of four characters or more is named in the tip; a shorter one
  // (a drive root or a short top folder) gets none.
  const struct {
    const char* folder;
    bool tip;
  } folders[] = {{"/abc", true}, {"/ab", false}, {"/abcd", true}, {"/a", false}};
  for (const auto& f : folders) {
    SCOPED_TRACE(f.folder);
    bar.setFilterFolder(f.folder);
    EXPECT_EQ(bar.messageLabel->text(), QDir::toNativeSeparators(f.folder));
    EXPECT_EQ(bar.messageLabel->toolTip(),
              f.tip ? QStringLiteral("Folder tree limited to <b>%1</b>").arg(QDir::toNativeSeparators(f.folder))
                    : QString());
  }

  QSignalSpy clear(&bar, &KMO_FolderFilter::clearPressed);
  QSignalSpy up(&bar, &KMO_FolderFilter::upPressed);
  bar.resetButton->click();
  bar.upButton->click();
  bar.upButton->click();
  EXPECT_EQ(clear.count(), 1);
  EXPECT_EQ(up.count(), 2);
}

}  // namespace
