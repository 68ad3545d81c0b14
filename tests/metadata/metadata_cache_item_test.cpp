/*
 * Checks how a thumbnail result number becomes a single flag bit, and how images waiting in a
 * cache item are turned into pixmaps and then released.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "metadata/metadata_cache_item.h"

TEST(MetadataCacheItem, ThumbnailResultSetsExactlyOneBit) {
  // Numbers outside 1 to 6, here 0, 7 and -1, fall back to 0x200, the bit that result 4 also gets.
  const std::pair<int, unsigned int> cases[] = {{1, 0x80},  {2, 0x400},  {3, 0x800}, {4, 0x200}, {5, 0x1000},
                                                {6, 0x2000}, {0, 0x200}, {7, 0x200},  {-1, 0x200}};
  for (const auto& [result, flag] : cases) {
    SCOPED_TRACE(result);
    EXPECT_EQ(thumbResultFlag(result), flag);
  }
}

TEST(MetadataCacheItem, AdoptImagesMakesPixmapsWithTheirPixelRatio) {
  MetadataCacheItem item;
  item.thumbnailImage = QImage(320, 240, QImage::Format_RGB32);
  item.thumbnailImage.fill(Qt::red);
  item.thumbnailImage.setDevicePixelRatio(2.0);
  item.secondThumbnailImage = QImage(120, 80, QImage::Format_RGB32);
  item.secondThumbnailImage.fill(Qt::blue);
  item.adoptImages();
  ASSERT_TRUE(item.hasThumbnail());
  ASSERT_TRUE(item.secondThumbnail);
  // A pixmap's size counts device pixels, so the ratio of 2.0 leaves it at 320 x 240 and does not
  // halve it.
  EXPECT_EQ(item.thumbnail->size(), QSize(320, 240));
  EXPECT_DOUBLE_EQ(item.thumbnail->devicePixelRatio(), 2.0);
  EXPECT_EQ(item.thumbnail->toImage().pixel(5, 5), QColor(Qt::red).rgb());
  EXPECT_EQ(item.secondThumbnail->size(), QSize(120, 80));
  EXPECT_TRUE(item.thumbnailImage.isNull());
  EXPECT_TRUE(item.secondThumbnailImage.isNull());

  // Nothing waiting: the pixmaps stay as they are.
  item.adoptImages();
  EXPECT_TRUE(item.hasThumbnail());
}
