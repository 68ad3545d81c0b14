// Every JPEG, PNG and TIFF sample through the cache as the display receives
// it, checked against decodes made here with each codec's plain interface
// and against the sample conversions of the TIFF reader.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <map>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "decode/jpeg_item.h"
#include "decode/rgb_color_info.h"
#include "exif/exif_info.h"
#include "tests/support/samples.h"
#include "tools/kmo_probe/image_cache_run.h"
#include "tools/kmo_probe/probe_commands.h"

namespace {

// R, G, B of every pixel, rows top to bottom.
using Rgb = std::vector<uint8_t>;

// What the sweep keeps of one sample. The colours are stored without alpha and without row
// padding, so they compare directly with the reference decodes.
struct Captured {
  kmo_probe::ImageCacheOutcome outcome;
  Rgb rgb;
  QByteArray exifBlock;
};

// Takes the files lying directly in the three folders. HEIF samples are left out; they have a test
// of their own at the end.
QStringList sampleFiles() {
  QStringList files;
  for (const char* folder : {"jpeg", "png", "tiff"})
    for (const QFileInfo& f : QDir(QString::fromStdString(kmo::test::samplePath(folder))).entryInfoList(QDir::Files))
      files << f.filePath();
  return files;
}

// The first call runs all samples through the cache and the static map keeps the results, so the
// tests share one run. Without a samples folder the map stays empty.
std::map<QString, Captured>& sweep() {
  static std::map<QString, Captured> results;
  if (!results.empty() || kmo::test::samplesDir().empty()) return results;
  const QStringList files = sampleFiles();
  std::map<QString, Rgb> pixels;
  std::map<QString, QByteArray> blocks;
  // Pixels and EXIF block are copied out while the item is at hand; nothing keeps a reference to
  // it after the callback returns.
  const auto outcomes = kmo_probe::runImageCache(files, 100, [&](const QString& file, const JpegItem& item) {
    const unaligned_data_t& b = item.image.bitmap;
    Rgb& rgb = pixels[file];
    for (int y = 0; y < b.height; y++)
      for (int x = 0; x < b.width; x++)
        for (int c = 0; c < 3; c++) rgb.push_back(b.data[y * b.pitch + 4 * x + c]);
    blocks[file] = item.image.color.exifBlock;
  });
  // The key is the bare file name, so names have to be unique across the three folders: a second
  // file of the same name would replace the first. An outcome whose callback never ran gets empty
  // pixels.
  for (const auto& o : outcomes) results[QFileInfo(o.file).fileName()] = {o, pixels[o.file], blocks[o.file]};
  return results;
}

// An unknown name gives a static empty record instead of a null pointer, so a missing sample shows
// up as a failed expectation. The references stay valid because both the record and the map are
// static.
const Captured& sample(const char* name) {
  static const Captured none;
  const auto it = sweep().find(QString::fromLatin1(name));
  return it == sweep().end() ? none : it->second;
}

struct JpegError {
  // Must stay the first member: the error handler casts the library's pointer to this manager back
  // to the whole JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

Rgb referenceJpeg(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  // libjpeg requires that error_exit doesn't return, so it jumps back to the setjmp below, where
  // the decoder is destroyed and an empty result returned.
  err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
  Rgb out;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return {};
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  // Known only after the header is read, and it has to be settled before decompression starts.
  // libjpeg has no conversion from CMYK or YCCK to RGB, so those files are taken as CMYK and
  // converted by hand below.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  // Output width and component count are final only once jpeg_start_decompress has run.
  std::vector<uint8_t> row(cinfo.output_width * cinfo.output_components);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    for (unsigned x = 0; x < cinfo.output_width; x++) {
      if (!cmyk) {
        out.insert(out.end(), row.begin() + 3 * x, row.begin() + 3 * x + 3);
        continue;
      }
      // Adobe files store the inks inverted.
      const uint8_t* p = &row[4 * x];
      const int k = cinfo.saw_Adobe_marker ? p[3] : 255 - p[3];
      // Works on inverted inks, where 255 means no ink. A stored 200 with k = 128 gives 200 x 128
      // / 255 = 100, cut to an integer; files without the marker are inverted first.
      for (int c = 0; c < 3; c++) out.push_back(uint8_t((cinfo.saw_Adobe_marker ? p[c] : 255 - p[c]) * k / 255));
    }
  }
  jpeg_destroy_decompress(&cinfo);
  return out;
}

Rgb referencePng(const QString& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.toUtf8().constData())) return {};
  // Set between the two calls, because the first one fills in the file's own format and the second
  // converts to the one requested here.
  image.format = PNG_FORMAT_RGB;
  Rgb out(PNG_IMAGE_SIZE(image));
  // Stride 0 means rows without gaps, the layout of Rgb. With no background given, transparent
  // pixels are composed onto the buffer's zeros, that is onto black.
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
  return out;
}

Rgb referenceTiff(const QString& path) {
  TIFF* tif = TIFFOpen(path.toUtf8().constData(), "r");
  if (!tif) return {};
  uint32_t w = 0, h = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  std::vector<uint32_t> raster(size_t(w) * h);
  Rgb out;
  // The top-left origin is asked for explicitly, since the plain call delivers the bottom row
  // first. If reading fails the result stays empty, which the test reports.
  if (TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0))
    for (uint32_t v : raster) out.insert(out.end(), {uint8_t(TIFFGetR(v)), uint8_t(TIFFGetG(v)), uint8_t(TIFFGetB(v))});
  TIFFClose(tif);
  return out;
}

// The samples of directory 0 as libtiff delivers them, rows of width x spp.
std::vector<uint8_t> tiffSamples(const QString& path, uint32_t& w, uint32_t& h, uint16_t& spp, uint16_t& bits) {
  TIFF* tif = TIFFOpen(path.toUtf8().constData(), "r");
  std::vector<uint8_t> out;
  if (!tif) return out;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  // Absent tags give the TIFF default of 1 here, not an error.
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  // Assumes that a row fills whole bytes and that the samples of a pixel lie together, as the
  // plane argument 0 in the reads below does too.
  const size_t rowBytes = size_t(w) * spp * bits / 8;
  out.resize(rowBytes * h);
  if (TIFFIsTiled(tif)) {
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
    std::vector<uint8_t> tile(size_t(TIFFTileSize(tif)));
    // A tile is stored at its full width even at the right edge, so the source advances by this
    // size and not by the columns copied.
    const size_t tileRow = size_t(tw) * spp * bits / 8;
    for (uint32_t y = 0; y < h; y += th)
      for (uint32_t x = 0; x < w; x += tw) {
        TIFFReadTile(tif, tile.data(), x, y, 0, 0);
        // Cuts tiles at the right edge: with a width of 100 and tiles of 64, the second one gives
        // 36 columns. The loop below cuts the rows in the same way.
        const size_t cols = std::min<size_t>(tw, w - x) * spp * bits / 8;
        for (uint32_t r = 0; r < th && y + r < h; r++)
          std::memcpy(&out[(y + r) * rowBytes + size_t(x) * spp * bits / 8], &tile[r * tileRow], cols);
      }
  } else {
    for (uint32_t y = 0; y < h; y++) TIFFReadScanline(tif, &out[y * rowBytes], y, 0);
  }
  TIFFClose(tif);
  return out;
}

// The conversion rule of the TIFF reader without the encoding table: the
// high byte of 16-bit samples, floats clamped to 0..1 and truncated x 255;
// grey repeats its one sample.
Rgb expectedConversion(const QString& path) {
  uint32_t w = 0, h = 0;
  uint16_t spp = 1, bits = 8;
  const std::vector<uint8_t> s = tiffSamples(path, w, h, spp, bits);
  Rgb out;
  auto value = [&](size_t i) -> uint8_t {
    if (bits == 16) {
      uint16_t v;
      std::memcpy(&v, &s[2 * i], 2);
      // libtiff delivers samples in the machine's byte order, so 0xABCD gives 0xAB on any host.
      return uint8_t(v >> 8);
    }
    float f;
    std::memcpy(&f, &s[4 * i], 4);
    // A NaN fails the first comparison and becomes 0, so the cast below sees only values from 0 to
    // 255. As the cast truncates, 0.5 x 255 = 127.5 gives 127.
    f = f > 0 ? (f < 1 ? f : 1) : 0;
    return uint8_t(f * 255.0f);
  };
  for (size_t p = 0; p < size_t(w) * h; p++)
    for (int c = 0; c < 3; c++) out.push_back(value(p * spp + (spp >= 3 ? c : 0)));
  return out;
}

bool eightBitPng(const QString& path) {
  QFile f(path);
  // Byte 24 is the bit depth: it follows the signature (8 bytes), the length and type of the IHDR
  // chunk (8), and the width and height (8).
  return f.open(QIODevice::ReadOnly) && f.read(25).at(24) == 8;
}

bool eightBitTiff(const QString& path) {
  uint32_t w, h;
  uint16_t spp, bits;
  TIFF* tif = TIFFOpen(path.toUtf8().constData(), "r");
  if (!tif) return false;
  uint16_t format = 1;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFClose(tif);
  (void)w, (void)h, (void)spp;
  // Format 1 is unsigned integer, also the default set above for files without the tag.
  return bits == 8 && format == 1;
}

TEST(ImageSampleSweep, EverySampleDecodesAndEightBitOnesEqualTheCodecsOwnDecode) {
  KMO_NEED_SAMPLES();
  // Without a lower bound, a missing or empty folder would let the loop below pass with little to
  // check.
  ASSERT_GE(sweep().size(), 27u);
  int compared = 0;
  for (const auto& [name, c] : sweep()) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(c.outcome.answer, "processedJpegFile");
    EXPECT_TRUE(c.outcome.decoded);
    EXPECT_EQ(c.outcome.decodeResult, 0);
    const QString path = c.outcome.file;
    Rgb reference;
    if (path.contains("/jpeg/")) reference = referenceJpeg(path);
    else if (path.contains("/png/") && eightBitPng(path)) reference = referencePng(path);
    else if (path.contains("/tiff/") && eightBitTiff(path)) reference = referenceTiff(path);
    else continue;
    // A failed reference decode is empty too and would otherwise equal an empty capture.
    ASSERT_FALSE(reference.empty());
    EXPECT_TRUE(reference == c.rgb) << "pixels differ from the reference decode";
    compared++;
  }
  // Files of other depths skip the comparison, so this makes sure that enough of them really were
  // compared.
  EXPECT_GE(compared, 18);
}

TEST(ImageSampleSweep, TheProbeWritesEveryBitmapAsTheDisplayReceivedIt) {
  KMO_NEED_SAMPLES();
  const QStringList files = sampleFiles();
  QTemporaryDir dir;
  kmo_probe::Args args;
  for (const QString& f : files) args.push_back(f.toStdString());
  args.insert(args.end(), {"--out", dir.filePath("out.png").toStdString()});
  EXPECT_EQ(kmo_probe::runImage(args), 0);
  for (int i = 0; i < files.size(); i++) {
    const QString name = QFileInfo(files[i]).fileName();
    SCOPED_TRACE(name.toStdString());
    // The first picture gets the name as given and later ones their number counted from 1, so the
    // second file is out-2.png. The numbers follow the order of the arguments.
    const QImage written(dir.filePath(i == 0 ? QString("out.png") : QString("out-%1.png").arg(i + 1)));
    ASSERT_FALSE(written.isNull());
    // Pixel by pixel: Qt converts whole images on pool threads that the
    // thread sanitizer cannot follow.
    Rgb pixels;
    for (int y = 0; y < written.height(); y++)
      for (int x = 0; x < written.width(); x++) {
        const QRgb p = written.pixel(x, y);
        pixels.insert(pixels.end(), {uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p))});
      }
    EXPECT_TRUE(pixels == sample(name.toLatin1().constData()).rgb) << "written pixels differ from the slot's";
  }
}

TEST(ImageSampleSweep, FlagsFollowTheFiles) {
  KMO_NEED_SAMPLES();
  EXPECT_TRUE(sample("pil_sample_cmyk.jpg").outcome.colorFlags & RGBCI_CMYK);
  EXPECT_GT(sample("hopper.iccprofile.tif").outcome.iccBytes, 0);
  EXPECT_TRUE(sample("hopper.iccprofile.tif").outcome.colorFlags & RGBCI_ICC);
  EXPECT_GT(sample("portrait_6.jpg").outcome.iccBytes, 0);
  // The XMP packet: the APP1 data after its 29-byte identifier, plus a zero.
  QFile xmpFile(QString::fromStdString(kmo::test::samplePath("jpeg/XMP.jpg")));
  ASSERT_TRUE(xmpFile.open(QIODevice::ReadOnly));
  const QByteArray bytes = xmpFile.readAll();
  // The length is given because the identifier ends in a zero byte, which a plain string
  // constructor would leave out.
  const int at = bytes.indexOf(QByteArray("http://ns.adobe.com/xap/1.0/\0", 29));
  ASSERT_GT(at, 4);
  // The two bytes before the identifier are the segment length, high byte first, and count
  // themselves. A length of 3000 means 2998 bytes of data; less the 29 of the identifier and plus
  // one zero, that is 2970, or 2998 - 28.
  const int segmentData = (uchar(bytes[at - 2]) << 8 | uchar(bytes[at - 1])) - 2;
  EXPECT_EQ(sample("XMP.jpg").outcome.xmpBytes, segmentData - 28);
  const Captured& exifPng = sample("exif.png");
  // Fatal, because the parser below is handed the block with this six-byte prefix in front.
  ASSERT_TRUE(exifPng.exifBlock.startsWith(QByteArray("Exif\0\0", 6)));
  EXIFInfo exif;
  EXPECT_EQ(exif.parseFromEXIFSegment(reinterpret_cast<const unsigned char*>(exifPng.exifBlock.constData()),
                                      unsigned(exifPng.exifBlock.size())),
            0);
  EXPECT_FALSE(exif.tags.isEmpty());
}

TEST(ImageSampleSweep, SixteenBitFloatTiledAndPredictorTiffsFollowTheConversions) {
  KMO_NEED_SAMPLES();
  // Only 16-bit and 32-bit float files belong in this list: expectedConversion treats every depth
  // other than 16 as a 32-bit float.
  for (const char* name : {"16bit.cropped.tif", "rgb-3c-16b.tiff", "sample_canon_dpp_16bit.tiff",
                           "seq-1c-16b-tiled-68f373a0.tiff", "10ct_32bit_128.tiff", "seq-3c-32f-9a471c2b.tiff",
                           "seq-1c-32f-deflate-fpredict-390fe673.tiff"}) {
    SCOPED_TRACE(name);
    const Captured& c = sample(name);
    ASSERT_TRUE(c.outcome.decoded);
    const Rgb expected = expectedConversion(c.outcome.file);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(expected == c.rgb);
  }
  // Predictor 2 files went through the same road (compared above with libtiff's reader).
  EXPECT_TRUE(sample("hopper_lzw.tif").outcome.decoded);
  EXPECT_TRUE(sample("ReaganLargeTiff.tiff").outcome.decoded);
}

}  // namespace

// HEIF files go through the real cache and processFile into image 1, at the
// size of their primary image (its rotation is kept as the orientation).
TEST(ImageSampleSweep, HeifFilesAreShownThroughTheProcessorInImageOne) {
  KMO_NEED_SAMPLES();
  const struct {
    const char* file;
    int width, height;
  } cases[] = {
      {"heif/IMG_3578.heic", 4032, 3024},        {"heif/example.heic", 1280, 854},
      {"heif/Canon.HIF", 2400, 1600},            {"heif/iphone_13_pro_max.HEIC", 4032, 3024},
      {"heif/samsung-one-ui-6.heic", 4000, 3000},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Folder and extension are dropped, so "heif/Canon.HIF" is written to Canon.png. Base names
    // have to differ, or one case could read the picture of another.
    const QString out = dir.filePath(QFileInfo(c.file).completeBaseName() + ".png");
    kmo_probe::Args args{kmo::test::samplePath(c.file), "--show", "1", "--out", out.toStdString()};
    EXPECT_EQ(kmo_probe::runRender(args), 0);
    const QImage shown(out);
    // A run that wrote nothing leaves no file to load, and this stops the test before the sizes
    // are compared.
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.width(), c.width);
    EXPECT_EQ(shown.height(), c.height);
  }
}
