/*
 * Builds the sample images and raw files that benchmarks open, and keeps them on disk between
 * runs. pagingFiles() walks a table of makers once per process, and each entry either takes a
 * container rebuilt from a recipe or runs a local function. Those functions draw on two sources:
 * mosaic(), a noisy colour-pattern gradient fed to the raw encoders, and photo(), one stretched
 * picture cached for the JPEG, PNG and TIFF writers. Files written here get a temporary name and
 * are then renamed, because a non-empty file at the final path counts as finished and is not made
 * again.
 */
#include "bench/support/paging_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "tests/support/rawlib/fuji_encoder.h"
#include "tests/support/rawlib/fuji_raf_builder.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace kmo::test {
std::string samplesDirWanted();  // tests/support/samples.cpp
}  // namespace kmo::test

namespace kmo::bench {

namespace {

using kmo::test::TiffBuilder;

// Tile side in samples. It must stay even, because pagingDng() codes each tile row as kTile / 2
// groups of two.
constexpr int kTile = 256;

// Colour of a site: 0 red, 1 green, 2 blue.
int bayerColour(int r, int c) {
  // The cell repeats every 2 x 2 sites: (0,0) gives 0, (0,1) and (1,0) give 1, (1,1) gives 2.
  // pagingDng() writes the same four values into the file's pattern tag.
  return (r & 1) == 0 ? ((c & 1) == 0 ? 0 : 1) : ((c & 1) == 0 ? 1 : 2);
}

// Used both to draw the mosaic and to fill the pattern tag in pagingDng(), so samples and tag
// cannot disagree.
constexpr unsigned char kXTrans[6][6] = {{1, 1, 0, 1, 1, 2}, {1, 1, 2, 1, 1, 0}, {2, 0, 1, 0, 2, 1},
                                         {1, 1, 2, 1, 1, 0}, {1, 1, 0, 1, 1, 2}, {0, 2, 1, 2, 0, 1}};

// A smooth scene under a colour pattern with some noise, 14-bit, black 256.
std::vector<uint16_t> mosaic(int width, int height, const std::function<int(int, int)>& colourAt,
                             unsigned seed) {
  std::vector<uint16_t> v(size_t(width) * height);
  const double gain[3] = {0.45, 1.0, 0.6};
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      // Unsigned arithmetic wraps, so the sequence is well defined and the same starting seed
      // yields the same image on each run.
      seed = seed * 1664525u + 1013904223u;
      const double level = 0.05 + 0.8 * double(r + c) / double(width + height);
      // The top five bits of the seed add noise of 0 to 31. At site (0,0) a red sample is 256 +
      // int(0.05 * 0.45 * 15000) = 593 plus noise; green stays below 13040 at the far corner, well
      // under the 16383 limit.
      const int value = 256 + int(level * gain[colourAt(r, c)] * 15000.0) + int(seed >> 27);
      v[size_t(r) * width + c] = uint16_t(std::min(value, 16383));
    }
  return v;
}

// The part of the image under one tile, zeros past its edges.
std::vector<uint16_t> tileOf(const std::vector<uint16_t>& image, int x0, int y0) {
  // With 6000 x 4000 samples the last tile column starts at x 5888 and holds 112 image columns,
  // and the last tile row starts at y 3840 and holds 160 rows. The rest keeps the zeros set here,
  // so each tile has full size for the encoder.
  std::vector<uint16_t> out(size_t(kTile) * kTile, 0);
  for (int y = 0; y < kTile && y0 + y < kPagingHeight; ++y)
    for (int x = 0; x < kTile && x0 + x < kPagingWidth; ++x)
      out[size_t(y) * kTile + x] = image[size_t(y0 + y) * kPagingWidth + x0 + x];
  return out;
}

// An empty file counts as absent, so it is made again.
bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// Writes `bytes` to `path` through a temporary name, so that a cut run
// leaves no half file behind.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string part = path + ".part";
  {
    // The inner block ends the stream's life, which flushes and closes the file before it is
    // renamed.
    std::ofstream out(part, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) return false;
  }
  return ::rename(part.c_str(), path.c_str()) == 0;
}

// A 24-megapixel compressed X-Trans RAF of a camera of that size: 6048 x
// 4032 coded, 6000 x 4000 shown.
std::vector<uint8_t> xtransRaf() {
  namespace fuji = kmo::test::fuji;
  fuji::Options o;
  o.raw_width = 6048;
  o.raw_height = 4032;
  const auto colourAt = [](int r, int c) { return int(fuji::kXtrans[r % 6][c % 6]); };
  const fuji::Encoded enc = fuji::encode(o, mosaic(o.raw_width, o.raw_height, colourAt, 13u));
  std::vector<uint8_t> cells;
  // The pattern goes in from its last cell to its first, so the first byte is kXtrans[5][5].
  for (int i = 35; i >= 0; i--) cells.push_back(fuji::kXtrans[i / 6][i % 6]);
  // Sizes are given height first, as big-endian 16-bit pairs.
  const std::vector<uint8_t> dir = fuji::rafDirectory({{0x0100, fuji::be16s({4032, 6048})},
                                                       {0x0110, fuji::be16s({0, 0})},
                                                       {0x0111, fuji::be16s({4000, 6000})},
                                                       {0x0131, cells}});
  return fuji::rafFile("X-T2", dir, enc.bytes);
}

// The shared sample photo stretched to 6000 x 4000 with a little noise, so
// that its coded size is near a camera's; null when the samples are missing.
QImage photo() {
  // Built on the first call and kept. A null result is kept too, so later calls in the same
  // process do not look for the samples again.
  static const QImage image = [] {
    const QImage source(QString::fromStdString(kmo::test::samplesDirWanted() + "/jpeg/HMD_Nokia_8.3_5G.jpg"));
    if (source.isNull()) return QImage();
    QImage scaled =
        source.scaled(kPagingWidth, kPagingHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB888);
    unsigned seed = 5;
    for (int y = 0; y < scaled.height(); ++y) {
      uchar* line = scaled.scanLine(y);
      for (int x = 0; x < scaled.width() * 3; ++x) {
        seed = seed * 1664525u + 1013904223u;
        // The noise runs from -8 to 7, and the clamp stops wraparound: 3 - 8 becomes 0, not 251.
        line[x] = uchar(std::clamp(int(line[x]) + int(seed >> 28) - 8, 0, 255));
      }
    }
    return scaled;
  }();
  return image;
}

bool writeImage(const std::string& path, const char* format, int quality) {
  const QImage image = photo();
  if (image.isNull()) return false;
  const QString part = QString::fromStdString(path + ".part");
  // The format is passed explicitly because the temporary name ends in .part and says nothing
  // about it.
  QImageWriter writer(part, format);
  // Quality 0 means the writer's default stays, as for PNG.
  if (quality > 0) writer.setQuality(quality);
  return writer.write(image) && ::rename(part.toStdString().c_str(), path.c_str()) == 0;
}

// A 16-bit RGB TIFF of the photo, uncompressed, in strips of 32 rows.
bool writeTiff16(const std::string& path) {
  const QImage image = photo();
  if (image.isNull()) return false;
  constexpr int kRows = 32;
  std::vector<std::vector<uint8_t>> strips;
  for (int y0 = 0; y0 < image.height(); y0 += kRows) {
    std::vector<uint8_t> strip;
    for (int y = y0; y < std::min(y0 + kRows, image.height()); ++y) {
      const uchar* line = image.constScanLine(y);
      for (int x = 0; x < image.width() * 3; ++x) {
        // Multiplying by 257 spreads 0..255 over 0..65535 exactly: 128 becomes 0x8080. Both bytes
        // are equal, so their order has no effect on the value.
        const unsigned v = line[x] * 257u;
        strip.push_back(uint8_t(v)), strip.push_back(uint8_t(v >> 8));
      }
    }
    strips.push_back(std::move(strip));
  }
  TiffBuilder b(true);
  b.addIfd()
      .add(256, TiffBuilder::LONG, {image.width()})
      .add(257, TiffBuilder::LONG, {image.height()})
      .add(258, TiffBuilder::SHORT, {16, 16, 16})
      .add(259, TiffBuilder::SHORT, {1})
      .add(262, TiffBuilder::SHORT, {2})
      .add(277, TiffBuilder::SHORT, {3})
      .add(278, TiffBuilder::LONG, {kRows})
      .add(284, TiffBuilder::SHORT, {1})
      .setStrips(std::move(strips));
  return writeFile(path, b.build());
}

bool copyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  return writeFile(to, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace

// Draws the whole mosaic, cuts it into tiles from left to right and top to bottom, the order in
// which TIFF numbers them, and codes each as its own JPEG stream. That makes 24 x 16 = 384 tiles.
std::vector<uint8_t> pagingDng(bool xtrans, unsigned seed) {
  const std::vector<uint16_t> image = mosaic(
      kPagingWidth, kPagingHeight,
      [xtrans](int r, int c) { return xtrans ? int(kXTrans[r % 6][c % 6]) : bayerColour(r, c); }, seed);
  std::vector<std::vector<uint8_t>> tiles;
  for (int y = 0; y < kPagingHeight; y += kTile)
    for (int x = 0; x < kPagingWidth; x += kTile) {
      kmo::test::LjpegParams p;
      p.components = 2;
      // Two components across 128 columns carry the 256 samples of a tile row.
      p.width = kTile / 2;
      p.height = kTile;
      p.precision = 14;
      p.predictor = 1;
      p.dng = true;
      tiles.push_back(kmo::test::encode_ljpeg(p, tileOf(image, x, y)));
    }
  TiffBuilder b(true);
  TiffBuilder::Ifd& ifd = b.addIfd();
  // Black 256 and the neutral values 0.45, 1.0 and 0.6 repeat mosaic()'s offset and gains, and
  // 16383 its upper limit. Change them together, or the decoded scene gets a colour cast or wrong
  // levels.
  ifd.add(254, TiffBuilder::LONG, {0})
      .add(256, TiffBuilder::LONG, {kPagingWidth})
      .add(257, TiffBuilder::LONG, {kPagingHeight})
      .add(258, TiffBuilder::SHORT, {14})
      .add(259, TiffBuilder::SHORT, {7})
      .add(262, TiffBuilder::SHORT, {32803})
      .addText(271, "Kelmora")
      .addText(272, xtrans ? "Paging XT" : "Paging Bayer")
      .add(277, TiffBuilder::SHORT, {1})
      .add(284, TiffBuilder::SHORT, {1})
      .addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0})
      .addText(50708, xtrans ? "Kelmora Paging XT" : "Kelmora Paging Bayer")
      .add(50714, TiffBuilder::LONG, {256})
      .add(50717, TiffBuilder::LONG, {16383})
      .add(50778, TiffBuilder::SHORT, {21})
      .addReal(50721, TiffBuilder::SRATIONAL,
               {0.6722, -0.0635, -0.0963, -0.4287, 1.2460, 0.2028, -0.0908, 0.2162, 0.5668})
      .addReal(50728, TiffBuilder::RATIONAL, {0.45, 1.0, 0.6});
  if (xtrans) {
    ifd.add(33421, TiffBuilder::SHORT, {6, 6});
    std::vector<uint8_t> pattern;
    for (const auto& row : kXTrans) pattern.insert(pattern.end(), row, row + 6);
    ifd.addBytes(33422, TiffBuilder::BYTE, pattern);
  } else {
    ifd.add(33421, TiffBuilder::SHORT, {2, 2});
    ifd.addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2});
  }
  ifd.setTiles(kTile, kTile, std::move(tiles));
  return b.build();
}

// The list is built during the first call, which may take long when files have to be made; later
// calls return the same vector. A sample folder already set in the environment wins over the
// built-in one, since setenv is told not to overwrite.
const std::vector<PagingFile>& pagingFiles() {
  static const std::vector<PagingFile> files = [] {
    // The samples and the shared tools beside them, as the tests find them.
    ::setenv("KMO_DEFAULT_SAMPLES", KMO_BENCH_SAMPLES, 0);
    const std::string dir = kmo::test::generatedDir() + "/paging";
    ::mkdir(dir.c_str(), 0755);
    // Each kind's file: rebuilt by complete_raw.py, or made here.
    struct Maker {
      const char* kind;
      const char* extension;
      bool raw;
      // When set, the file comes from completeRaw() and `make` stays empty; when null, `make` must
      // be given.
      const char* recipe;
      std::function<bool(const std::string&)> make;
    };
    const Maker makers[] = {
        {"dng", "dng", true, nullptr,
         [](const std::string& p) { return writeFile(p, pagingDng(false, 11u)); }},
        {"cr2", "cr2", true, "cr2_1ds3", nullptr},
        {"nef", "nef", true, "nef_d70", nullptr},
        {"arw", "arw", true, "arw2_a55v", nullptr},
        {"raf_xtrans", "raf", true, nullptr, [](const std::string& p) { return writeFile(p, xtransRaf()); }},
        {"raf_rotated", "raf", true, "raf_s5pro", nullptr},
        {"rw2", "rw2", true, "rw2_lx3", nullptr},
        {"cr3", "cr3", true, "cr3_r6", nullptr},
        {"cr3_tiles", "cr3", true, "cr3_m50", nullptr},
        {"jpg", "jpg", false, nullptr, writePagingJpeg},
        {"heic", "heic", false, nullptr,
         [](const std::string& p) {
           return copyFile(kmo::test::samplesDirWanted() + "/heif/iphone_13_pro_max.HEIC", p);
         }},
        {"tif", "tif", false, nullptr, writeTiff16},
        {"png", "png", false, nullptr, [](const std::string& p) { return writeImage(p, "png", 0); }},
    };
    std::vector<PagingFile> out;
    for (const Maker& m : makers) {
      // The file is named after its kind, not just its extension, since two kinds share raf and
      // two share cr3.
      const PagingFile f{m.kind, m.extension, dir + "/" + m.kind + "." + m.extension, m.raw};
      // Only presence is checked, so after changing a maker or an encoder the old file must be
      // deleted to see the effect.
      bool made = exists(f.path);
      // A failed recipe must not reach the other branch, where calling its empty `make` would
      // throw.
      if (!made && m.recipe) {
        const std::string built = kmo::test::completeRaw(m.recipe, m.extension);
        made = !built.empty() && placeFile(built, f.path);
      } else if (!made) {
        made = m.make(f.path);
      }
      if (made)
        out.push_back(f);
      else
        fprintf(stderr, "paging files: no %s file could be made\n", m.kind);
    }
    return out;
  }();
  return files;
}

bool writePagingJpeg(const std::string& path) { return writeImage(path, "jpg", 92); }

bool placeFile(const std::string& from, const std::string& to) {
  if (exists(to)) return true;
  // A link shares its data with `from`, so writing into one in place would change both. Linking
  // fails across file systems, and also when `to` exists but is empty; the copy then replaces it
  // by renaming.
  return ::link(from.c_str(), to.c_str()) == 0 || copyFile(from, to);
}

}  // namespace kmo::bench
