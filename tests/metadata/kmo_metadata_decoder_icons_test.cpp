// The status pictures of thumbnails that could not be made.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryFile>

#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_svg_icon_engine.h"
#include "tests/metadata/metadata_decoder_test_peer.h"

using namespace kmo::test;

namespace {

// The number of pixels of the image close to the colour.
int pixelsOf(const QImage& image, QColor colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Blended pixels at the edges of strokes and letters miss the pure colour slightly, so each
      // channel may be off by up to 39 while alpha has to exceed 200. For Qt::red this counts an
      // opaque (230, 20, 20) and rejects (200, 0, 0), whose red is 55 away.
      if (c.alpha() > 200 && qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 &&
          qAbs(c.blue() - colour.blue()) < 40)
        ++n;
    }
  return n;
}

}  // namespace

TEST(MetadataDecoderIcons, ReadFileFillsBothColoursAndStopsAtAZeroByte) {
  // The second argument ends up as the fill and the third as the stroke. Swapping them would still
  // leave no placeholder behind, so both places are checked by value.
  const QByteArray document = KMO_MetadataDecoder::readFile(":/svg/warning-thumb-text.svg", "#123456", "#abcdef");
  EXPECT_TRUE(document.contains("stroke: #abcdef"));
  EXPECT_TRUE(document.contains("fill: #123456"));
  EXPECT_FALSE(document.contains("%%"));
  EXPECT_TRUE(KMO_MetadataDecoder::readFile(":/svg/no-such.svg", "#fff", "#000").isEmpty());

  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  // The explicit length keeps the zero byte and the tail in the file; built from the pointer
  // alone, the array would end at the zero. The 19 bytes are 5 for the tag, 8 for the placeholder,
  // the zero, 4 for the tail and the literal's own terminator.
  file.write(QByteArray("<svg>%%SIGN%%\0tail", 19));
  file.close();
  EXPECT_EQ(KMO_MetadataDecoder::readFile(file.fileName(), "F", "S"), QByteArray("<svg>S"));
}

TEST(MetadataDecoderIcons, IconsAreSquaresOfTheSmallerSideAndNeedBothColours) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->thumbSize = QSize(200, 150);
  decoder->secondSize = QSize(60, 40);
  decoder->signColor = "#ff0000";
  decoder->setIcons();
  // With only the sign colour set, setIcons() leaves the icon null instead of drawing it half
  // coloured.
  EXPECT_FALSE(peer.warningIcon());

  decoder->fontColor = "#0000ff";
  decoder->setIcons();
  for (const auto& icon : {peer.warningIcon(), peer.errorIcon(), peer.tooBigIcon(), peer.notSupportedIcon()}) {
    ASSERT_TRUE(icon);
    // The side is the smaller one of the configured size: 200 x 150 gives 150, and 60 x 40 gives
    // 40 for the second set.
    EXPECT_EQ(icon->size(), QSize(150, 150));
  }
  EXPECT_EQ(peer.errorIconSecond()->size(), QSize(40, 40));
  const QImage image = peer.warningIcon()->toImage();
  EXPECT_GT(pixelsOf(image, Qt::red), 1000);  // the sign
  EXPECT_GT(pixelsOf(image, Qt::blue), 50);   // the caption
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(MetadataDecoderIcons, ColourChangeRepaintsEveryItemSharingTheIcon) {
  auto decoder = makeDecoderWithIcons();
  decoder->decoderFinished(0, returnedJob("/p/a.cr2", 0x9E), resultItem(MDI_EXIF | MDI_THUMB_NOFILE));
  decoder->decoderFinished(0, returnedJob("/p/b.cr2", 0x9E), resultItem(MDI_EXIF | MDI_THUMB_NOFILE));
  SharedMetadataCacheItem a = decoder->metadataCache().getNoLock("/p/a.cr2", 0);
  SharedMetadataCacheItem b = decoder->metadataCache().getNoLock("/p/b.cr2", 0);
  ASSERT_TRUE(a->thumbnail && b->thumbnail);
  EXPECT_GT(pixelsOf(a->thumbnail->toImage(), Qt::red), 1000);

  decoder->signColor = "#00ff00";
  decoder->setIcons();
  // No result arrives between the colour change and these checks, so setIcons() itself has to make
  // items that are already cached show the new colour, in both sizes.
  for (const SharedMetadataCacheItem& item : {a, b}) {
    EXPECT_EQ(pixelsOf(item->thumbnail->toImage(), Qt::red), 0);
    EXPECT_GT(pixelsOf(item->thumbnail->toImage(), Qt::green), 1000);
    EXPECT_GT(pixelsOf(item->secondThumbnail->toImage(), Qt::green), 100);
  }
}

TEST(MetadataDecoderIcons, EngineDrawsADocumentOnATransparentPixmap) {
  KMO_SVGIconEngine engine(QString("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                                   "<rect x=\"0\" y=\"0\" width=\"5\" height=\"10\" fill=\"#00ff00\"/></svg>"));
  const QImage image = engine.pixmap(QSize(20, 20), QIcon::Normal, QIcon::Off).toImage();
  EXPECT_EQ(image.size(), QSize(20, 20));
  // The 10-unit view box is drawn on 20 pixels, so the 5-unit rectangle covers columns 0 to 9:
  // column 2 is inside it and column 17 is outside.
  EXPECT_EQ(image.pixelColor(2, 10), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(17, 10).alpha(), 0);
  // The document fills the whole pixmap: its left half is the first ten
  // columns, to the bottom row.
  EXPECT_EQ(image.pixelColor(9, 19), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0);
  // clone() hands over a new engine that the caller owns, hence the unique_ptr. The copy has to
  // draw the same picture on its own.
  std::unique_ptr<QIconEngine> copy(engine.clone());
  EXPECT_EQ(copy->pixmap(QSize(20, 20), QIcon::Normal, QIcon::Off).toImage(), image);
  // The braces matter: with round brackets this line would declare a function instead of an
  // engine.
  KMO_SVGIconEngine empty{QByteArray()};
  EXPECT_EQ(empty.pixmap(QSize(8, 8), QIcon::Normal, QIcon::Off).toImage().pixelColor(4, 4).alpha(), 0);
}
