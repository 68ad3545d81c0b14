#include "browse/opening/folder_caption.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(FolderCaption, LongPathIsShortenedInTheMiddleToTwoThirdsOfThePage) {
  const QFont font = QGuiApplication::font();
  const QFontMetrics metrics(font);
  const QString path = "/home/photographer/pictures/2026/weddings/smith-jones/ceremony/raw files";
  const int page = metrics.horizontalAdvance(path) / 2;

  const QString caption = fitFolderCaption(path, font, page);
  EXPECT_LE(metrics.horizontalAdvance(caption), page * 2 / 3);
  EXPECT_TRUE(caption.startsWith("/home"));
  EXPECT_TRUE(caption.endsWith("files"));
  EXPECT_TRUE(caption.contains(QChar(0x2026)));

  // A path that fits stays whole.
  EXPECT_EQ(fitFolderCaption("/p", font, page), "/p");

  // Two thirds of the page: a page whose two thirds are a little wider
  // than the path keeps it whole, one whose two thirds are a little
  // narrower shortens it.
  const int width = metrics.horizontalAdvance(path);
  const int twoThirdsWide = (width + 3) * 3 / 2, twoThirdsNarrow = (width - 3) * 3 / 2;
  EXPECT_EQ(fitFolderCaption(path, font, twoThirdsWide), path);
  EXPECT_NE(fitFolderCaption(path, font, twoThirdsNarrow), path);
}

}  // namespace
