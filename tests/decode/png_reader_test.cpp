/*
 * Checks the decoding of PNG files into bitmaps of four bytes a pixel, together with the colour,
 * EXIF and XMP data found on the way. Inputs are built in memory, by a hand-made writer from a
 * recipe or by libpng itself, saved to a temporary directory and read back by path. The first
 * group of tests compares png2bitmap with values written out by hand. The second group uses
 * png2bitmapRowByRow as the reference: the same bytes go through both readers and must give the
 * same result code, flags, EXIF and pixels. Because png2bitmap may fall back to the row reader, a
 * further helper runs the one-pass road alone and reports whether it took the file.
 */
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "decode/decode_options.h"
#include "decode/png_direct.h"
#include "decode/png_reader.h"
#include "decode/rgb_color_info.h"
#include "decode/tiff_format.h"
#include "decode/unaligned_data.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/samples.h"
#include "tests/support/open_files.h"

namespace {

using kmo::test::PngChunk;
using kmo::test::PngRecipe;

// What one read hands back. The result starts at -1, a value none of the tests expects from a
// reader, so a read that never ran can't pass for a success (0) or a refusal (1 or 3).
struct Decoded {
  int result = -1;
  unaligned_data_t bitmap;
  rgb_color_info_t color;
  QByteArray xmp;
  // Returns the four bytes in memory order, so a BGR decode shows blue first. Neither the
  // coordinates nor the data pointer are checked: call it only after a successful decode and
  // inside the bitmap.
  std::vector<int> pixel(int x, int y) const {
    const quint8* p = bitmap.data + y * bitmap.pitch + 4 * x;
    return {p[0], p[1], p[2], p[3]};
  }
};

// Most significant byte first, the order PNG uses for lengths, checksums and numbers: 45455 is
// 0xB18F and gives 0, 0, 0xB1, 0x8F.
std::vector<uint8_t> be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// The smallest profile libpng accepts: a 128-byte header and no tags.
std::vector<uint8_t> minimalProfile() {
  // The 128 header bytes are followed by a four-byte tag count, which stays zero; that makes 132.
  std::vector<uint8_t> p(132, 0);
  auto put = [&p](size_t at, std::vector<uint8_t> v) { std::copy(v.begin(), v.end(), p.begin() + long(at)); };
  // The profile states its own length in its first field, so this number must change together with
  // the size of the vector.
  put(0, be32(132));
  put(8, {2, 0x10, 0, 0});
  put(12, {'m', 'n', 't', 'r'});
  put(16, {'R', 'G', 'B', ' '});
  put(20, {'X', 'Y', 'Z', ' '});
  put(36, {'a', 'c', 's', 'p'});
  put(68, be32(0xF6D6));
  put(72, be32(0x10000));
  put(76, be32(0xD32D));
  return p;
}

class PngReader : public testing::Test {
 protected:
  // Writes the recipe to a file and decodes it with png2bitmap. Each call overwrites the same
  // p.png, which is fine because the file is read before the call returns. A maxPixels of 0 means
  // no pixel limit, and the run flag stays at 1 so that the decode isn't stopped.
  Decoded read(const PngRecipe& recipe, quint32 flags = 7, qint64 maxPixels = 0) {
    Decoded d;
    std::atomic<int> run{1};
    const QString path = kmo::test::writeBytes(dir.filePath("p.png"), kmo::test::makePng(recipe));
    d.result = png2bitmap(path, run, d.bitmap, flags, d.color, d.xmp, maxPixels);
    return d;
  }
  // Each test gets its own fixture and so its own directory, which is deleted with its files when
  // the test ends. Fixed file names therefore can't clash between tests.
  QTemporaryDir dir;
};

TEST_F(PngReader, PixelFormsBecomeFourBytesAPixel) {
  // Entry 0 is red and entry 1 is blue; the palette rows below use the indices 0 and 1 for their
  // two pixels.
  const PngChunk palette{"PLTE", {255, 0, 0, 0, 0, 255}};
  struct Case {
    const char* name;
    PngRecipe recipe;
    // Expected bytes of the left and the right pixel. Worked through: the 16-bit sample 0x8000
    // becomes 128; a tRNS with the single value 10 covers entry 0 only, so entry 1 stays opaque at
    // 255; a fully transparent entry 0 over background entry 1 comes out as opaque blue; and 0x40
    // is binary 01000000, so the first 1-bit pixel is black and the second white.
    std::vector<int> first, second;
  } cases[] = {
      {"16-bit scaled", {2, 1, 16, 2, {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0}, {}, {}},
       {255, 128, 0, 255}, {0, 0, 0, 255}},
      {"palette with tRNS", {2, 1, 8, 3, {0, 1}, {palette, {"tRNS", {10}}}, {}}, {255, 0, 0, 10}, {0, 0, 255, 255}},
      {"palette without tRNS", {2, 1, 8, 3, {0, 1}, {palette}, {}}, {255, 0, 0, 255}, {0, 0, 255, 255}},
      {"bKGD composites", {2, 1, 8, 3, {0, 1}, {palette, {"tRNS", {0}}, {"bKGD", {1}}}, {}}, {0, 0, 255, 255},
       {0, 0, 255, 255}},
      {"grey 1-bit", {2, 1, 1, 0, {0x40}, {}, {}}, {0, 0, 0, 255}, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = read(c.recipe);
    // Has to be fatal: after a failed decode the pixel lookups below would read through a bitmap
    // that may hold no memory.
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.pixel(0, 0), c.first);
    EXPECT_EQ(d.pixel(1, 0), c.second);
  }
  // These two checks pick their rows by position, 4 for the grey image and 0 for the 16-bit one,
  // so keep the indices in step when the table is reordered or extended.
  EXPECT_TRUE(read(cases[4].recipe).color.flags & RGBCI_GRAY);
  const Decoded bgr = read(cases[0].recipe, 7 | DECODE_BGR);
  EXPECT_EQ(bgr.pixel(0, 0), (std::vector<int>{0, 128, 255, 255}));
}

TEST_F(PngReader, SizeLimits) {
  const Decoded wide = read({65535, 1, 8, 0, {}, {}, {}});
  EXPECT_EQ(wide.result, 0);
  // Both pitches checked in this test fit one rule, four bytes a pixel rounded up to a multiple of
  // 64 plus another 64: 65535 pixels need 262140 bytes, rounded to 262144, giving 262208; 100
  // pixels need 400, rounded to 448, giving 512.
  EXPECT_EQ(wide.bitmap.pitch, 262208);
  // One pixel past the side limit. This refusal leaves the size unreported, unlike the refusal by
  // pixel count that follows.
  const Decoded tooWide = read({65536, 1, 8, 0, {}, {}, {}});
  EXPECT_EQ(tooWide.result, 3);
  EXPECT_FALSE(tooWide.color.flags & RGBCI_SIZE);
  // 40 x 30 is 1200 pixels, over the limit of 1000. The caller still learns the image size, but no
  // bitmap is allocated.
  const Decoded limited = read({40, 30, 8, 2, {}, {}, {}}, 7, 1000);
  EXPECT_EQ(limited.result, 3);
  EXPECT_EQ(limited.color.imageSize, QSize(40, 30));
  EXPECT_EQ(limited.bitmap.memory, nullptr);
  EXPECT_EQ(read({40, 30, 8, 2, {}, {}, {}}, 7, 0).result, 0);
  EXPECT_EQ(read({100, 1, 8, 2, {}, {}, {}}).bitmap.pitch, 512);
  // 60000 x 60000 is within the side limit but beyond the bitmap's 32 bits.
  EXPECT_EQ(read({60000, 60000, 8, 0, {}, {}, {}}).result, 3);
}

TEST_F(PngReader, ColourChunksInOrderOfPrecedence) {
  // gAMA and cHRM store their values multiplied by 100000, so 45455 is read back as 0.45455.
  const PngChunk gama{"gAMA", be32(45455)};
  std::vector<uint8_t> chrmData;
  // The order is fixed by the chunk: white, red, green, blue, each as x then y. The two arrays
  // compared further down follow the same order.
  for (uint32_t v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u}) {
    const auto b = be32(v);
    chrmData.insert(chrmData.end(), b.begin(), b.end());
  }
  const PngChunk chrm{"cHRM", chrmData};
  const std::vector<uint8_t> profile = minimalProfile();
  const Decoded icc = read({2, 2, 8, 2, {}, {kmo::test::pngIccp(profile), gama}, {}});
  // Masking both flags and comparing with one of them proves two things at once: the profile was
  // taken, and the gAMA chunk beside it was not reported.
  EXPECT_EQ(icc.color.flags & (RGBCI_ICC | RGBCI_GAMMA), RGBCI_ICC);
  EXPECT_EQ(icc.color.iccProfile, QByteArray(reinterpret_cast<const char*>(profile.data()), 132));
  const Decoded gamma = read({2, 2, 8, 2, {}, {gama, chrm}, {}});
  EXPECT_EQ(gamma.color.flags & (RGBCI_GAMMA | RGBCI_CHROMATICITIES), RGBCI_GAMMA | RGBCI_CHROMATICITIES);
  EXPECT_FLOAT_EQ(gamma.color.gamma, 0.45455f);
  const float chromaticities[] = {gamma.color.whiteX, gamma.color.whiteY, gamma.color.redX,  gamma.color.redY,
                                  gamma.color.greenX, gamma.color.greenY, gamma.color.blueX, gamma.color.blueY};
  const float stored[] = {0.3127f, 0.329f, 0.64f, 0.33f, 0.3f, 0.6f, 0.15f, 0.06f};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(chromaticities[i], stored[i], 1e-5f) << i;
  const Decoded chrmOnly = read({2, 2, 8, 2, {}, {chrm}, {}});
  // Chromaticities without a gAMA chunk set no colour flag at all.
  EXPECT_FALSE(chrmOnly.color.flags & (RGBCI_GAMMA | RGBCI_CHROMATICITIES | RGBCI_ICC | RGBCI_SRGB));
  EXPECT_TRUE(read({2, 2, 8, 2, {}, {{"sRGB", {0}}, gama}, {}}).color.flags & RGBCI_SRGB);
}

TEST_F(PngReader, ExifAndXmpChunks) {
  const PngChunk exif{"eXIf", {'M', 'M', 0, 42, 0, 0, 0, 8}};
  const PngChunk xmp = kmo::test::pngText("XML:com.adobe.xmp", "<x:xmpmeta/>", true);
  const Decoded after = read({2, 2, 8, 2, {}, {}, {exif, xmp}});
  EXPECT_EQ(after.result, 0);
  // The block gets the six-byte prefix "Exif\0\0" before the 8 bytes of the chunk, 14 in all. The
  // length has to be spelled out because the data holds zero bytes, at which a plain C string
  // would end.
  EXPECT_EQ(after.color.exifBlock, QByteArray("Exif\0\0MM\0*\0\0\0\x08", 14));
  // The two kinds of metadata differ here: an EXIF chunk behind the image data is picked up, an
  // XMP text chunk in the same place is not. Placed before the image data, as in the last read of
  // this test, the XMP is returned.
  EXPECT_TRUE(after.xmp.isEmpty());
  EXPECT_FALSE(after.color.flags & RGBCI_XMP);
  // A read for metadata only succeeds without reaching the chunks behind the image data, so this
  // EXIF chunk goes unreported although it was asked for.
  const Decoded metadataOnly = read({2, 2, 8, 2, {}, {}, {exif}}, DECODE_EXIF | DECODE_METADATA_ONLY);
  EXPECT_EQ(metadataOnly.result, 0);
  EXPECT_FALSE(metadataOnly.color.flags & RGBCI_EXIF);
  EXPECT_EQ(metadataOnly.bitmap.memory, nullptr);
  const Decoded before = read({2, 2, 8, 2, {}, {xmp, exif}, {}});
  EXPECT_EQ(before.xmp, QByteArray("<x:xmpmeta/>"));
  EXPECT_TRUE(before.color.flags & (RGBCI_XMP | RGBCI_EXIF));
}

TEST_F(PngReader, RefusalsBeforeDecoding) {
  std::atomic<int> run{1};
  Decoded d;
  // The name says PNG but the content starts like a JPEG: the reader has to judge by the
  // signature, not by the extension.
  const QString jpeg = kmo::test::writeBytes(dir.filePath("j.png"), {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(png2bitmap(jpeg, run, d.bitmap, 7, d.color, d.xmp, 0), 1);
  EXPECT_EQ(png2bitmap(dir.filePath("missing.png"), run, d.bitmap, 7, d.color, d.xmp, 0), 1);
  // A chunk that claims 2 GiB ends the read instead of being allocated.
  std::vector<uint8_t> huge = kmo::test::makePng({2, 2, 8, 2, {}, {}, {}});
  // 8 bytes of signature plus the header chunk of 25: length 4, type 4, data 13, checksum 4.
  huge.resize(33);  // signature and header
  // The first four bytes stand where a chunk length belongs and read as 0x789C6360, or 2023514976.
  // The type iTXt follows, and then the file ends after three bytes of data.
  huge.insert(huge.end(), {0x78, 0x9C, 0x63, 0x60, 'i', 'T', 'X', 't', 'X', 'M', 'L'});
  EXPECT_EQ(png2bitmap(kmo::test::writeBytes(dir.filePath("h.png"), huge), run, d.bitmap, 7, d.color, d.xmp, 0), 1);
  const QString good = kmo::test::writeBytes(dir.filePath("g.png"), kmo::test::makePng({2, 2, 8, 2, {}, {}, {}}));
  // The file is a valid one, so the result of 1 comes from the cleared run flag alone.
  run = 0;
  EXPECT_EQ(png2bitmap(good, run, d.bitmap, 7, d.color, d.xmp, 0), 1);
}

// PNGs written by libpng itself, every row with the filter asked for (or
// libpng's own choice), the data split into many small chunks.
struct WrittenPng {
  uint32_t width, height;
  int bitDepth, colorType;
  // A mask of libpng's PNG_FILTER_ bits. One bit forces that filter; several let libpng choose row
  // by row.
  int filters;
  std::vector<uint8_t> samples;  // rows as stored, without filter bytes
};

// libpng's write callback. The pointer it fetches is the vector that writePng registers with
// png_set_write_fn, so it must outlive the writing.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Encodes the samples and returns the file's bytes, or an empty vector when libpng reports an
// error. The chunks in `after` land between the last image data and the end chunk, because they
// are written once the final row has closed the compressed stream.
std::vector<uint8_t> writePng(const WrittenPng& w, const std::vector<PngChunk>& after = {}) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, which must be set up before the first call that
  // can fail.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, appendBytes, nullptr);
  png_set_IHDR(png, info, w.width, w.height, w.bitDepth, w.colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, w.filters);
  // Limits an image data chunk to 512 bytes, so even small images spread over several chunks. The
  // damage tests depend on this.
  png_set_compression_buffer_size(png, 512);
  png_write_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  // The samples must hold height times the row length libpng computes: 37 pixels of 8-bit RGB make
  // rows of 111 bytes.
  for (uint32_t y = 0; y < w.height; y++) png_write_row(png, const_cast<png_bytep>(&w.samples[y * rowBytes]));
  for (const PngChunk& c : after)
    png_write_chunk(png, reinterpret_cast<png_const_bytep>(c.type.c_str()), c.data.data(), c.data.size());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Noise with smooth stretches, so that every filter wins some rows.
std::vector<uint8_t> photoLikeSamples(size_t count, uint32_t seed) {
  std::vector<uint8_t> v(count);
  uint32_t state = seed;
  for (size_t i = 0; i < count; i++) {
    // Unsigned arithmetic wraps, so a given seed yields the same bytes on every run. The state
    // advances for the smooth bytes too.
    state = state * 1664525u + 1013904223u;
    // Out of every 291 bytes the first 97 are noise and the other 194 follow a ramp. Byte 100, for
    // example, lies in the ramp: 700 + 3 = 703, of which the low eight bits are 191.
    v[i] = (i / 97) % 3 == 0 ? uint8_t(state >> 24) : uint8_t((i * 7 + (i >> 5)) & 0xFF);
  }
  return v;
}

// Both bitmaps hold the same pixels, row by row.
void expectSameRows(const unaligned_data_t& got, const unaligned_data_t& want) {
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  // Compares width times four bytes of each row and leaves out the padding up to the pitch, whose
  // content isn't part of the image.
  for (int y = 0; y < got.height; y++)
    ASSERT_EQ(std::memcmp(got.data + y * got.pitch, want.data + y * want.pitch, size_t(got.width) * 4), 0)
        << "row " << y;
}

// The one-pass road alone, started as the reader starts it (libpng's header
// read first): true when the road took the file through to its pixels.
// With `exif` the road reads the chunks after the image data too, and
// `exif` receives the EXIF chunk it kept.
bool readDirectly(const QString& path, bool bgr, unaligned_data_t& bitmap, QByteArray* exif = nullptr) {
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  QByteArray trailing;
  bool taken = false;
  // An error inside libpng jumps past the whole block with `taken` still false, and the cleanup
  // below runs either way.
  if (!setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    // Stops at the first image data chunk, with its length and type already consumed.
    // pngReadDirect carries on from that position in the same FILE, so nothing may read from the
    // file in between.
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    const PngDirectImage image{width, height, bitDepth, colorType, bgr, exif != nullptr};
    bool tooLarge = false;
    // The order matters: the form of the image is judged first, the bitmap is allocated only for a
    // form the road accepts, and pixels are read only into a prepared bitmap.
    taken = pngDirectApplies(image, interlace != PNG_INTERLACE_NONE, png_get_valid(png, info, PNG_INFO_tRNS),
                             png_get_valid(png, info, PNG_INFO_bKGD)) &&
            prepareBitmap32(bitmap, width, height, tooLarge) && pngReadDirect(file, image, bitmap, trailing);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  if (exif) *exif = trailing;
  return taken;
}

class PngRoads : public PngReader {
 protected:
  // A plain file goes the one-pass road itself (it never falls back to the
  // row reader), with the row reader's pixels.
  void expectTheDirectRoad(const std::vector<uint8_t>& bytes, bool bgr) {
    const QString path = kmo::test::writeBytes(dir.filePath("d.png"), bytes);
    std::atomic<int> run{1};
    Decoded direct, reference;
    reference.result = png2bitmapRowByRow(path, run, reference.bitmap, bgr ? 7 | DECODE_BGR : 7, reference.color,
                                          reference.xmp, 0);
    ASSERT_EQ(reference.result, 0);
    ASSERT_TRUE(readDirectly(path, bgr, direct.bitmap));
    expectSameRows(direct.bitmap, reference.bitmap);
  }
  // Both reads of `bytes` must give the same answer, pixels and metadata.
  void expectSameAsRowReader(const std::vector<uint8_t>& bytes, quint32 flags, int expectedResult) {
    const QString path = kmo::test::writeBytes(dir.filePath("r.png"), bytes);
    expectSameAsRowReader(path, flags, expectedResult);
  }
  // Runs both readers on one file and compares what they return. A negative expectedResult asks
  // only that the two agree, for damage whose outcome is left to the row reader.
  void expectSameAsRowReader(const QString& path, quint32 flags, int expectedResult) {
    std::atomic<int> run{1};
    Decoded direct, reference;
    direct.result = png2bitmap(path, run, direct.bitmap, flags, direct.color, direct.xmp, 0);
    reference.result =
        png2bitmapRowByRow(path, run, reference.bitmap, flags, reference.color, reference.xmp, 0);
    ASSERT_EQ(direct.result, reference.result);
    if (expectedResult >= 0) {
      EXPECT_EQ(direct.result, expectedResult);
    }
    EXPECT_EQ(direct.color.flags, reference.color.flags);
    EXPECT_EQ(direct.color.exifBlock, reference.color.exifBlock);
    // Flags and EXIF have to agree even after a failure, whereas bitmaps are compared only when
    // there is an image.
    if (direct.result != 0) return;
    ASSERT_EQ(direct.bitmap.pitch, reference.bitmap.pitch);
    expectSameRows(direct.bitmap, reference.bitmap);
  }
};

TEST_F(PngRoads, EveryPlainFormAndFilterAsTheRowReaderGivesIt) {
  const struct {
    int bitDepth, colorType, channels;
  } forms[] = {{8, 0, 1}, {8, 2, 3}, {8, 4, 2}, {8, 6, 4}, {16, 0, 1}, {16, 2, 3}, {16, 4, 2}, {16, 6, 4}};
  const int filterSets[] = {PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                            PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
  for (const auto& form : forms) {
    for (int filters : filterSets) {
      SCOPED_TRACE(testing::Message() << form.bitDepth << "-bit type " << form.colorType << " filters " << filters);
      WrittenPng w{37, 23, form.bitDepth, form.colorType, filters, {}};
      // Samples times bytes per sample: 8-bit RGB takes 37 * 23 * 3 = 2553 bytes, 16-bit RGBA 37 *
      // 23 * 4 * 2 = 6808. The seed changes with filter and colour type, so the forms don't share
      // one noise pattern.
      w.samples = photoLikeSamples(size_t(w.width) * w.height * form.channels * form.bitDepth / 8,
                                   uint32_t(filters * 31 + form.colorType));
      const std::vector<uint8_t> bytes = writePng(w);
      ASSERT_FALSE(bytes.empty());
      expectSameAsRowReader(bytes, 7, 0);
      expectSameAsRowReader(bytes, DECODE_EXIF | DECODE_BGR, 0);
      expectTheDirectRoad(bytes, false);
      expectTheDirectRoad(bytes, true);
    }
  }
  // The test writer's own filters, each row another: the same pixels as unfiltered.
  for (const PngRecipe& plainRows : {PngRecipe{7, 5, 8, 2, {}, {}, {}}, PngRecipe{5, 6, 16, 4, {}, {}, {}}}) {
    PngRecipe filtered = plainRows;
    filtered.filter = 5;
    const Decoded unfiltered = read(plainRows), direct = read(filtered);
    ASSERT_EQ(direct.result, 0);
    for (int y = 0; y < direct.bitmap.height; y++)
      for (int x = 0; x < direct.bitmap.width; x++) EXPECT_EQ(direct.pixel(x, y), unfiltered.pixel(x, y));
    expectSameAsRowReader(kmo::test::makePng(filtered), 7, 0);
  }
  // Rows of 16-bit RGBA are twice as long as the bitmap's: inflated apart.
  WrittenPng wide{1024, 300, 16, 6, PNG_ALL_FILTERS, photoLikeSamples(1024 * 300 * 8, 3)};
  expectSameAsRowReader(writePng(wide), 7, 0);
  // Every 16-bit value scaled to 8 bits, through each filter.
  for (int filters : filterSets) {
    WrittenPng w{256, 256, 16, 0, filters, {}};
    // 256 x 256 pixels hold each of the 65536 values exactly once, high byte first: 0x1234 is
    // stored as 0x12, 0x34.
    for (uint32_t v = 0; v < 65536; v++) w.samples.insert(w.samples.end(), {uint8_t(v >> 8), uint8_t(v)});
    expectSameAsRowReader(writePng(w), 7, 0);
  }
}

// Offsets of each chunk's length field, by type, in file order.
std::vector<std::pair<std::string, size_t>> chunkOffsets(const std::vector<uint8_t>& png) {
  std::vector<std::pair<std::string, size_t>> chunks;
  // Starts behind the 8-byte signature. The condition guarantees that length and type can be read,
  // and each step skips the data plus 12 bytes for length, type and checksum: the header chunk at
  // 8 has 13 bytes of data, so the next chunk is at 33.
  for (size_t at = 8; at + 8 <= png.size();) {
    const uint32_t length = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 |
                            png[at + 3];
    chunks.emplace_back(std::string(reinterpret_cast<const char*>(&png[at + 4]), 4), at);
    at += 12 + size_t(length);
  }
  return chunks;
}

// Builds a chunk by hand, for chunks that writePng wouldn't place or damage as needed. With
// goodCrc false one bit of the computed checksum is flipped, while length, type and data stay as
// given.
std::vector<uint8_t> chunkBytes(const std::string& type, const std::vector<uint8_t>& data, bool goodCrc = true) {
  std::vector<uint8_t> out = be32(uint32_t(data.size()));
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  crc = crc32(crc, data.data(), uInt(data.size()));
  const auto crcBytes = be32(uint32_t(crc) ^ (goodCrc ? 0u : 1u));
  out.insert(out.end(), crcBytes.begin(), crcBytes.end());
  return out;
}

// Damaged or unusual files: the direct road hands them to libpng, so the
// answer (a failure, the pixels, the EXIF found after the image) stays the
// row reader's.
TEST_F(PngRoads, DamagedAndUnusualFilesAsTheRowReaderJudgesThem) {
  WrittenPng w{29, 17, 8, 2, PNG_ALL_FILTERS, {}};
  w.samples = photoLikeSamples(29 * 17 * 3, 5);
  const PngChunk exif{"eXIf", {'I', 'I', 42, 0, 8, 0, 0, 0}};
  const std::vector<uint8_t> plain = writePng(w);
  const auto chunks = chunkOffsets(plain);
  // Zero can stand for "not found yet" because no chunk starts before offset 8.
  size_t firstData = 0, lastData = 0, end = 0;
  for (const auto& [type, at] : chunks) {
    if (type == "IDAT" && !firstData) firstData = at;
    if (type == "IDAT") lastData = at;
    if (type == "IEND") end = at;
  }
  // At least two image data chunks are needed; otherwise the case that puts a text chunk between
  // them would put it in front of the image data instead.
  ASSERT_GT(lastData, firstData);
  // Works on a copy of the plain file, so the offsets found above stay valid for every case.
  auto edited = [&plain](size_t at, size_t erase, const std::vector<uint8_t>& insert) {
    std::vector<uint8_t> v = plain;
    v.erase(v.begin() + long(at), v.begin() + long(at + erase));
    v.insert(v.begin() + long(at), insert.begin(), insert.end());
    return v;
  };
  auto flipped = [&plain](size_t at) {
    std::vector<uint8_t> v = plain;
    v[at] ^= 0x10;
    return v;
  };
  // A zlib stream of one stored row, its filter byte given.
  auto oneRowStream = [](uint8_t filter) {
    std::vector<uint8_t> raw(1 + 29 * 3, 9);
    raw[0] = filter;
    // compressBound gives the worst-case size; compress then stores the real one in `size`, and
    // the buffer is cut down to it.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(size);
    compress(z.data(), &size, raw.data(), uLong(raw.size()));
    z.resize(size);
    return z;
  };
  WrittenPng oneRow{29, 1, 8, 2, PNG_FILTER_NONE, std::vector<uint8_t>(29 * 3, 9)};
  const std::vector<uint8_t> single = writePng(oneRow);
  // Index 1 is the image data chunk, since writePng puts nothing between the header and the image.
  const size_t singleData = chunkOffsets(single)[1].second;
  // Keeps the signature and header of the one-row file and replaces everything behind them, so the
  // stream under test is described by a matching 29 x 1 header.
  auto withData = [&](const std::vector<uint8_t>& stream, bool goodCrc = true) {
    std::vector<uint8_t> v(single.begin(), single.begin() + long(singleData));
    const auto c = chunkBytes("IDAT", stream, goodCrc);
    v.insert(v.end(), c.begin(), c.end());
    const auto e = chunkBytes("IEND", {});
    v.insert(v.end(), e.begin(), e.end());
    return v;
  };
  std::vector<uint8_t> longer = oneRowStream(0);
  longer.insert(longer.end(), {1, 2, 3});
  std::vector<uint8_t> badAdler = oneRowStream(0);
  // Drops the four bytes of the zlib checksum and the last four of the compressed data.
  const std::vector<uint8_t> shorter(badAdler.begin(), badAdler.end() - 8);
  // Only the checksum inside the zlib stream is damaged: withData computes the chunk's own
  // checksum afterwards, over the altered bytes.
  badAdler.back() ^= 1;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    // 7 asks for the EXIF data and 5 does not, which decides whether the chunks behind the image
    // matter to the read.
    quint32 flags;
    int result;  // -1: whatever the row reader says
  } cases[] = {
      {"plain", plain, 7, 0},
      {"EXIF after the image", writePng(w, {exif}), 7, 0},
      {"two EXIF chunks after the image", writePng(w, {exif, {"eXIf", {'M', 'M', 0, 42}}}), 7, 0},
      {"EXIF after the image, not asked for", writePng(w, {exif}), 5, 0},
      {"short EXIF after the image", writePng(w, {{"eXIf", {'I'}}}), 7, 0},
      {"EXIF of an unknown byte order", writePng(w, {{"eXIf", {'I', 'M', 0, 0}}}), 7, 0},
      {"EXIF with a damaged checksum", edited(end, 0, chunkBytes("eXIf", exif.data, false)), 7, 0},
      {"text after the image", writePng(w, {kmo::test::pngText("Comment", "x", false)}), 7, 0},
      {"damaged image data checksum", flipped(lastData + 8), 7, 1},
      {"damaged image data", flipped(firstData + 20), 7, -1},
      {"cut inside the image data", std::vector<uint8_t>(plain.begin(), plain.begin() + long(lastData + 4)), 7,
       1},
      {"cut after the image data", std::vector<uint8_t>(plain.begin(), plain.begin() + long(end)), 7, -1},
      {"cut after the image data, no EXIF asked", std::vector<uint8_t>(plain.begin(), plain.begin() + long(end)),
       5, -1},
      {"no end chunk", std::vector<uint8_t>(plain.begin(), plain.begin() + long(end)), 7, -1},
      {"image data after another chunk", edited(lastData, 0, chunkBytes("tEXt", {'a', 0, 'b'})), 7, -1},
      {"unknown critical chunk after the image", edited(end, 0, chunkBytes("CRIT", {1})), 7, -1},
      {"badly named chunk after the image", edited(end, 0, chunkBytes("e/If", {'I', 'I', 42, 0})), 7, 1},
      {"large chunk after the image", edited(end, 0, chunkBytes("zzZz", std::vector<uint8_t>(9000000))), 7, -1},
      {"data beyond the stream's end", withData(longer), 7, -1},
      {"stream checksum wrong", withData(badAdler), 7, -1},
      {"unknown filter type", withData(oneRowStream(5)), 7, 1},
      {"stream short of the image", withData(shorter), 7, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectSameAsRowReader(c.bytes, c.flags, c.result);
  }
}

// The chunks after the image data that the one-pass road reads itself when
// asked for a trailing EXIF chunk: an ancillary chunk up to 999999 bytes,
// text, and one EXIF chunk of at least two bytes in either byte order, which
// it keeps. A longer chunk, a second or malformed EXIF chunk, a badly named
// or a critical chunk leave the file to the row reader, with nothing kept.
TEST_F(PngRoads, TheOnePassRoadReadsTrailingChunksWithinItsLimits) {
  // The chunk names are part of the test: a capital first letter marks a chunk as critical, and a
  // name may hold letters only, which rules out the digit in zz1z.
  WrittenPng w{9, 5, 8, 2, PNG_ALL_FILTERS, {}};
  w.samples = photoLikeSamples(9 * 5 * 3, 3);
  const PngChunk exif{"eXIf", {'M', 'M', 0, 42}};
  const struct {
    const char* name;
    std::vector<PngChunk> chunks;
    bool taken;
    QByteArray kept;
  } cases[] = {
      {"nothing", {}, true, {}},
      {"a chunk at the limit", {{"zzZz", std::vector<uint8_t>(999999, 7)}}, true, {}},
      {"a chunk past the limit", {{"zzZz", std::vector<uint8_t>(1000000, 7)}}, false, {}},
      {"text", {kmo::test::pngText("Comment", "x", false)}, true, {}},
      {"EXIF of two bytes", {{"eXIf", {'I', 'I'}}}, true, QByteArray("II")},
      {"EXIF big-endian", {exif}, true, QByteArray("MM\0*", 4)},
      {"EXIF of one byte", {{"eXIf", {'I'}}}, false, {}},
      {"EXIF of mixed order", {{"eXIf", {'M', 'I', 0, 0}}}, false, {}},
      {"EXIF twice", {exif, exif}, false, {}},
      {"a critical chunk", {{"CRIT", {1}}}, false, {}},
      {"a badly named chunk", {{"zz1z", {1}}}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = kmo::test::writeBytes(dir.filePath("t.png"), writePng(w, c.chunks));
    unaligned_data_t bitmap;
    QByteArray kept;
    EXPECT_EQ(readDirectly(path, false, bitmap, &kept), c.taken);
    // Compared for refused files as well: with two EXIF chunks, the first, valid one must not be
    // left behind.
    EXPECT_EQ(kept, c.kept);
    // Not asked to read them, the road stops at the end of the image data.
    unaligned_data_t imageOnly;
    // Holds for the refused cases too, which shows that their trailing chunks caused the refusal
    // and not the image.
    EXPECT_TRUE(readDirectly(path, false, imageOnly));
  }
}

TEST_F(PngRoads, SamplesAsTheRowReaderGivesThem) {
  KMO_NEED_SAMPLES();
  for (const char* name : {"png/PNG.png", "png/exif.png", "png/mode_16bit.png"}) {
    SCOPED_TRACE(name);
    expectSameAsRowReader(QString::fromStdString(kmo::test::samplePath(name)), 7 | DECODE_BGR, 0);
  }
}

using kmo::test::openFileCount;

// Both readers close the file on every path: a decode, a description only,
// a file cut short, a file that is no PNG.
TEST_F(PngReader, EveryReadClosesItsFile) {
  const std::vector<uint8_t> png = kmo::test::makePng({2, 2, 8, 2, std::vector<uint8_t>(14, 90), {}, {}});
  const QString whole = kmo::test::writeBytes(dir.filePath("whole.png"), png);
  // The end chunk takes 12 bytes, so dropping 20 also cuts 8 bytes off the chunk in front of it.
  const QString cut = kmo::test::writeBytes(dir.filePath("cut.png"),
                                            std::vector<uint8_t>(png.begin(), png.begin() + long(png.size()) - 20));
  const QString other = kmo::test::writeBytes(dir.filePath("other.png"), std::vector<uint8_t>(64, 0x47));
  // Counted after the test files are written, so a difference at the end can only come from the
  // reads. Their results aren't checked here, as some of them are meant to fail.
  const int before = openFileCount();
  for (const QString& path : {whole, cut, other}) {
    for (const quint32 flags : {7u, 7u | DECODE_METADATA_ONLY}) {
      std::atomic<int> run{1};
      Decoded a, b;
      png2bitmap(path, run, a.bitmap, flags, a.color, a.xmp, 0);
      png2bitmapRowByRow(path, run, b.bitmap, flags, b.color, b.xmp, 0);
    }
  }
  EXPECT_EQ(openFileCount(), before);
}

}  // namespace
