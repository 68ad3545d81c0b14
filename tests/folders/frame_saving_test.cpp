/*
 * Writes a small gradient picture through `saveFrameImage`, then checks both the bytes on disk and
 * the returned text, which is empty on success and holds a message on failure. TIFF output is read
 * back tag by tag as well as decoded. The failure test first puts an old file in place, then makes
 * saves fail in several ways and checks that the old bytes remain.
 */
#include "folders/frame_saving.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/support/full_volume.h"
#include "vocab/kmo_file_io.h"

namespace {

QImage frame() {
  QImage image(64, 48, QImage::Format_ARGB32);
  // Red reaches at most 63 * 4 = 252 and green 47 * 5 = 235, so no channel overflows and each
  // pixel has its own colour.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
  return image;
}

// The value of a short or long tag of the first directory of a TIFF file;
// -1 when absent.
qint64 tiffTag(const QByteArray& file, int tag) {
  const bool little = file.startsWith("II");
  auto u16 = [&](int at) -> quint32 {
    const auto* p = reinterpret_cast<const uchar*>(file.constData() + at);
    return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
  };
  auto u32 = [&](int at) -> quint32 {
    const auto* p = reinterpret_cast<const uchar*>(file.constData() + at);
    return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
  };
  const int ifd = int(u32(4));
  const int count = int(u16(ifd));
  for (int i = 0; i < count; ++i) {
    // A two-byte count precedes the 12-byte entries: with the directory at 8, entry 2 starts at 8
    // + 2 + 24 = 34.
    const int entry = ifd + 2 + 12 * i;
    if (int(u16(entry)) != tag) continue;
    // Type 3 is a short, stored in the first two of the four value bytes; a big-endian file read
    // as a long would give it shifted.
    return u16(entry + 2) == 3 ? u16(entry + 8) : u32(entry + 8);
  }
  return -1;
}

QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FrameSaving, TiffIsLzwRgbAndPngFollowsTheSuffix) {
  if (!QImageReader::supportedImageFormats().contains("tiff")) GTEST_SKIP() << "no TIFF image-format plugin";
  QTemporaryDir dir;
  const QString tif = dir.filePath("IMG_0001-0.tif");
  ASSERT_EQ(saveFrameImage(frame(), tif), QString());
  const QByteArray bytes = contentOf(tif);
  EXPECT_EQ(tiffTag(bytes, 259), 5);  // LZW
  EXPECT_EQ(tiffTag(bytes, 277), 3);  // three samples: no alpha
  const QImage back(tif);
  ASSERT_EQ(back.size(), QSize(64, 48));
  EXPECT_EQ(back.pixel(10, 20), qRgb(40, 100, 128));

  const QString png = dir.filePath("frame.png");
  ASSERT_EQ(saveFrameImage(frame(), png), QString());
  EXPECT_TRUE(contentOf(png).startsWith("\x89PNG"));
}

TEST(FrameSaving, AFailedSaveReportsAndKeepsTheFileItWasToReplace) {
  QTemporaryDir dir;
  const QString path = dir.filePath("frame.png");
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old frame");
  old.close();
  {
    KMO_FaultyFileIO diskFull(KMO_FaultyFileIO::Write, ENOSPC, 100);
    KMO_ScopedFileIO scoped(&diskFull);
    EXPECT_FALSE(saveFrameImage(frame(), path).isEmpty());
  }
  EXPECT_EQ(contentOf(path), QByteArray("old frame"));
  EXPECT_FALSE(saveFrameImage(QImage(), path).isEmpty());
  EXPECT_FALSE(saveFrameImage(frame(), dir.filePath("frame.nosuchformat")).isEmpty());
  EXPECT_EQ(contentOf(path), QByteArray("old frame"));

  // The same on a real disk full to its last block and inode.
  kmo::test::FullVolume volume;
  if (!volume.ok()) GTEST_SKIP() << qPrintable(volume.why());
  const QString onFull = volume.filePath("frame.png");
  QFile kept(onFull);
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write("old frame");
  kept.close();
  volume.fill();
  // Here the whole message is compared, so the system's error must arrive unaltered.
  EXPECT_EQ(saveFrameImage(frame(), onFull), QString::fromLocal8Bit(std::strerror(ENOSPC)));
  EXPECT_EQ(contentOf(onFull), QByteArray("old frame"));
}

}  // namespace
