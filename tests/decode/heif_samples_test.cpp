// Real HEIF files read as the image cache reads them, compared after their
// orientation with reference crops recorded from another decoder's output
// (four 32 x 32 crops each, tests/decode/data/heif_ref); AVIF files, which
// are not images of this program, end without a bitmap.
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "decode/decode_options.h"
#include "decode/heic_reader.h"
#include "decode/kmo_h265_engine.h"
#include "decode/rgb_color_info.h"
#include "decode/unaligned_data.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/samples.h"

namespace {

constexpr int kCrop = 32;
// Fractions of the free span, the width or height less one crop, so a crop can't leave the
// picture. The reference files hold bare bytes without coordinates, so these numbers, their order
// and kCrop have to stay as they were when the files were recorded.
constexpr double kCropX[4] = {0.1, 0.5, 0.9, 0.3};
constexpr double kCropY[4] = {0.1, 0.5, 0.2, 0.85};

struct Sample {
  const char* file;
  int width, height;  // as displayed, after the orientation
  int orientation;
};

const Sample kSamples[] = {
    {"heif/IMG_3578.heic", 4032, 3024, 1},
    {"heif/iphone_13_pro_max.HEIC", 3024, 4032, 6},
    {"heif/samsung-one-ui-6.heic", 3000, 4000, 6},
    {"heif/example.heic", 1280, 854, 1},  // no colour box: range from the stream
    {"heif/Canon.HIF", 2400, 1600, 1},    // 10 bits a sample
};

struct Read {
  // Starts at -1, so that a call which never set it can't pass for 0 (decoded) or for the 1 that
  // the AVIF test expects.
  int result = -1;
  rgb_color_info_t color;
  QByteArray xmp;
  unaligned_data_t bitmap;
};

std::unique_ptr<Read> readAsTheCacheDoes(const std::string& path) {
  auto r = std::make_unique<Read>();
  // The run flag stays 1 for the whole call, so nothing here cancels the decode.
  std::atomic<int> run{1};
  r->result = heic2bitmap(K265_PRIO_DISPLAY, QString::fromStdString(path), run, r->bitmap,
                          DECODE_COLORINFO | DECODE_EXIF | DECODE_XMP, r->color, r->xmp, 0, 4);
  return r;
}

// The stored pixel shown at (x, y) of the picture turned by its orientation.
const uint8_t* shownPixel(const unaligned_data_t& b, int orientation, int x, int y) {
  // Example for orientation 6: a picture shown as 3024 x 4032 is stored as 4032 x 3024, and its
  // shown corner (0, 0) comes from stored column 0, row 3023. Orientations other than 3, 6 and 8
  // read the pixel at its own place.
  int sx = x, sy = y;
  if (orientation == 3) sx = b.width - 1 - x, sy = b.height - 1 - y;
  else if (orientation == 6) sx = y, sy = b.height - 1 - x;
  else if (orientation == 8) sx = b.width - 1 - y, sy = x;
  return b.data + size_t(sy) * size_t(b.pitch) + size_t(sx) * size_t(b.bytesPerPixel);
}

QByteArray referenceCrops(const char* file) {
  // Drops the folder and appends to the full name: "heif/Canon.HIF" reads "Canon.HIF.rgb". A file
  // that can't be opened gives an empty array, which the caller's size check catches.
  QFile f(QStringLiteral(KMO_DECODE_DATA "/heif_ref/") + QString::fromLatin1(file).section('/', 1) + ".rgb");
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads 4 x 32 x 32 x 3 = 12288 reference bytes without a bounds check, so the caller has to check
// the size first.
double cropPsnr(const Read& r, const Sample& s, const QByteArray& reference) {
  double squares = 0;
  const auto* ref = reinterpret_cast<const uint8_t*>(reference.constData());
  for (int k = 0; k < 4; ++k) {
    // For the 1280 x 854 sample the last crop starts at int(0.3 x 1248) = 374 and int(0.85 x 822)
    // = 698. The positions are in shown coordinates; shownPixel turns them into stored ones.
    const int x0 = int(kCropX[k] * (s.width - kCrop)), y0 = int(kCropY[k] * (s.height - kCrop));
    for (int y = 0; y < kCrop; ++y)
      for (int x = 0; x < kCrop; ++x)
        for (int c = 0; c < 3; ++c) {
          const double d = double(shownPixel(r.bitmap, s.orientation, x0 + x, y0 + y)[c]) - *ref++;
          squares += d * d;
        }
  }
  const double mse = squares / (4.0 * kCrop * kCrop * 3);
  // Equal crops have no error to divide by and get 99. The limit of 35 dB used below allows a mean
  // square error of about 20.6, or roughly 4.5 steps a sample.
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(HeifSamples, PrimaryImagesMatchTheReferenceAfterTheirOrientation) {
  KMO_NEED_SAMPLES();
  KMO_H265_Engine engine(4, 2, 2, 2, 1);
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.file);
    const auto r = readAsTheCacheDoes(kmo::test::samplePath(s.file));
    ASSERT_EQ(r->result, 0);
    EXPECT_EQ(r->color.orientation, s.orientation);
    // Orientations 6 and 8 are quarter turns: the bitmap keeps the stored layout, so its width is
    // the shown height.
    const bool turned = s.orientation == 6 || s.orientation == 8;
    EXPECT_EQ(r->bitmap.width, turned ? s.height : s.width);
    EXPECT_EQ(r->bitmap.height, turned ? s.width : s.height);
    EXPECT_EQ(r->color.imageSize, QSize(r->bitmap.width, r->bitmap.height));
    EXPECT_TRUE(r->color.flags & RGBCI_EXIF || QByteArray(s.file).endsWith("example.heic"));
    const QByteArray reference = referenceCrops(s.file);
    // Has to be fatal and come before cropPsnr, which would read past the end of a short or
    // missing reference.
    ASSERT_EQ(reference.size(), 4 * kCrop * kCrop * 3);
    EXPECT_GE(cropPsnr(*r, s, reference), 35.0);
  }
}

TEST(HeifSamples, AvifFilesEndWithoutABitmap) {
  KMO_NEED_SAMPLES();
  KMO_H265_Engine engine(1, 1, 1, 1, 1);
  for (const char* file : {"avif/avif_exif_xmp.avif", "avif/exif.avif"}) {
    SCOPED_TRACE(file);
    const auto r = readAsTheCacheDoes(kmo::test::samplePath(file));
    EXPECT_EQ(r->result, 1);
    EXPECT_EQ(r->bitmap.width, 0);
    EXPECT_EQ(r->bitmap.data, nullptr);
  }
}

// A file's bytes with every byte of a span inverted.
QByteArray damaged(QByteArray file, double from, int length) {
  // The start is a fraction of the size: 0.6 of 1000 bytes with length 64 inverts bytes 600 to
  // 663. A span that passes the end stops there, and the size never changes. Inverting guarantees
  // that each byte touched differs.
  const int at = int(from * file.size());
  for (int i = at; i < at + length && i < file.size(); ++i) file[i] = char(~file[i]);
  return file;
}

struct Decoded {
  int result = -1;
  QByteArray pixels;  // the rows without their padding
};

Decoded decodeInMemory(const QByteArray& file) {
  Decoded d;
  std::atomic<int> run{1};
  rgb_color_info_t colour;
  QByteArray xmp;
  unaligned_data_t bitmap;
  d.result = heicmem2bitmap(K265_PRIO_DISPLAY, file.constData(), file.size(), run, bitmap, DECODE_COLORINFO, colour,
                            xmp, 0, 4);
  // The rows are copied into the array, so the result doesn't depend on the local bitmap. On any
  // other result the pixels stay empty.
  if (d.result == 0)
    for (int y = 0; y < bitmap.height; ++y)
      d.pixels.append(reinterpret_cast<const char*>(bitmap.data) + qint64(y) * bitmap.pitch,
                      bitmap.width * bitmap.bytesPerPixel);
  return d;
}

TEST(HeifSamples, TilesOnDecodersSideBySideGiveThePixelsOfOneDecoder) {
  KMO_NEED_SAMPLES();
  const QByteArray iphone = kmo::test::readBytes(QString::fromStdString(kmo::test::samplePath("heif/IMG_3578.heic")));
  ASSERT_FALSE(iphone.isEmpty());
  struct Case {
    const char* what;
    QByteArray file;
  };
  const Case cases[] = {
      {"iPhone", iphone},
      {"iPhone portrait", kmo::test::readBytes(QString::fromStdString(kmo::test::samplePath("heif/iphone_13_pro_max.HEIC")))},
      {"10-bit", kmo::test::readBytes(QString::fromStdString(kmo::test::samplePath("heif/Canon.HIF")))},
      {"damaged tile data", damaged(iphone, 0.6, 64)},
      {"cut in the tile data", iphone.left(iphone.size() * 2 / 3)},
  };
  // Display requests: on the one decoder of a display thread with one
  // worker, then on four decoders taking the tiles as each becomes free.
  std::vector<Decoded> plain;
  {
    // The inner block ends this engine before the one with four decoders is made, so the two never
    // exist together.
    KMO_H265_Engine engine(1, 1, 1, 1, 1);
    for (const Case& c : cases) plain.push_back(decodeInMemory(c.file));
  }
  KMO_H265_Engine engine(4, 1, 1, 1, 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const Decoded sideBySide = decodeInMemory(cases[i].file);
    EXPECT_EQ(sideBySide.result, plain[i].result);
    EXPECT_EQ(sideBySide.pixels.size(), plain[i].pixels.size());
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would try to print both pixel arrays on a
    // failure.
    EXPECT_TRUE(sideBySide.pixels == plain[i].pixels);
    // The first three cases are intact files and must decode. The damaged and the cut one may end
    // either way, as long as both engines agree, so new intact cases belong before them.
    if (i < 3) {
      EXPECT_EQ(sideBySide.result, 0);
    }
  }
}

}  // namespace
