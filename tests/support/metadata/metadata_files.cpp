/*
 * Builds small JPEG, PNG, TIFF and raw files in memory, some well formed with known EXIF values
 * and some damaged in one chosen way. The EXIF values pass through a TIFF directory builder, and
 * the same block serves as a JPEG segment, a PNG chunk or the directories of a TIFF or DNG. Most
 * damaged files start from a good one that is cut short or patched at fixed offsets. Those patches
 * rely on the layout the builders write: little-endian, with IFD0 at byte 8 and its entries from
 * byte 10. Contents come from fixed values and formulas, with no clock or random source used here.
 */
#include "tests/support/metadata/metadata_files.h"

#include <algorithm>

#include "tests/support/decode/image_writers.h"
#include "tests/support/rawlib/dng_writers.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace kmo::test {

namespace {

using Ifd = TiffBuilder::Ifd;

constexpr uint16_t kOrientation = 274;
constexpr uint16_t kMake = 271;
constexpr uint16_t kModel = 272;
// The value of this tag and of kSubIfds is the offset of another directory, so the loop fixtures
// point them at 8, where IFD0 itself starts.
constexpr uint16_t kExifIfd = 34665;
constexpr uint16_t kSubIfds = 330;
constexpr uint16_t kDateTimeOriginal = 36867;
constexpr uint16_t kSubSecTimeOriginal = 37521;

// Zero orientation and empty texts mean "leave the tag out", so an orientation of 0 cannot be
// written through here.
void addIfd0Values(Ifd& ifd, const ExifValues& v) {
  if (v.orientation) ifd.add(kOrientation, TiffBuilder::SHORT, {v.orientation});
  if (!v.make.empty()) ifd.addText(kMake, v.make);
  if (!v.model.empty()) ifd.addText(kModel, v.model);
}

// The EXIF directory, when any of its values is given.
void addExifDirectory(Ifd& ifd, const ExifValues& v, bool little) {
  // Without this return a file with no dates would still carry a pointer to an empty EXIF
  // directory.
  if (v.dateTimeOriginal.empty() && v.subSecTimeOriginal.empty()) return;
  Ifd exif(little);
  if (!v.dateTimeOriginal.empty()) exif.addText(kDateTimeOriginal, v.dateTimeOriginal);
  if (!v.subSecTimeOriginal.empty()) exif.addText(kSubSecTimeOriginal, v.subSecTimeOriginal);
  ifd.addChildren(kExifIfd, {exif});
}

// Puts the six-byte "Exif" signature of a JPEG APP1 segment before the TIFF block. Offsets inside
// the block count from the TIFF header, not from this signature.
std::vector<uint8_t> withExif(std::vector<uint8_t> tiff) {
  std::vector<uint8_t> out = {'E', 'x', 'i', 'f', 0, 0};
  out.insert(out.end(), tiff.begin(), tiff.end());
  return out;
}

std::vector<uint8_t> jpegWithPayload(int width, int height, std::vector<uint8_t> app1) {
  JpegRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.segments.push_back({0xE1, std::move(app1)});
  return makeJpeg(recipe);
}

// Overwrites in place and checks no bounds: b must already hold the bytes at `at` and `at + 1`.
void put16le(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

void put32le(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}

// PNG stores its numbers high byte first, so the shifts run 24, 16, 8, 0.
void put32be(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// Never lengthens: a length beyond the end gives the bytes back whole.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t length) {
  bytes.resize(std::min(bytes.size(), length));
  return bytes;
}

// Position of the first occurrence of `marker` (two bytes) in a JPEG.
size_t findMarker(const std::vector<uint8_t>& b, uint8_t marker) {
  for (size_t i = 0; i + 1 < b.size(); i++)
    if (b[i] == 0xFF && b[i + 1] == marker) return i;
  // The size stands for "not found". Callers add offsets to the result without testing it, so the
  // marker has to be in the bytes they pass.
  return b.size();
}

// Side of the fixture DNGs' 16-bit raw mosaic.
constexpr uint32_t kRawSide = 32;

// Orientation 6 asks for a quarter turn clockwise on display. The texts are built during static
// initialization, so the makers that use this value should be called after that, not from another
// file's static initializer.
const ExifValues kCamera = {6, "2024:06:01 12:34:56", "25", "Kelmora", "Fixture One"};

// The raw sub-directory of the fixture DNGs: a 12-bit RGGB mosaic stored
// in 16-bit little-endian samples.
Ifd rawSubIfd() {
  Ifd raw;
  std::vector<uint8_t> mosaic(kRawSide * kRawSide * 2);
  // Odd bytes are the high halves, masked to four bits so that no sample exceeds 4095. Bytes 34
  // and 35 are 238 and 1, which makes the sample 256 + 238 = 494.
  for (size_t i = 0; i < mosaic.size(); i++) mosaic[i] = uint8_t(i % 2 ? (i >> 5) & 0x0F : i * 7);
  // Subfile type 0 marks the full-size image, where previews carry 1; photometric 32803 marks a
  // colour filter mosaic.
  raw.add(254, TiffBuilder::LONG, {0}).setImage(kRawSide, kRawSide, 16, 1, 32803, mosaic);
  // The 2 x 2 pattern 0, 1, 1, 2 reads red, green, green, blue.
  raw.add(33421, TiffBuilder::SHORT, {2, 2}).addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2});
  raw.add(50717, TiffBuilder::LONG, {4095});
  return raw;
}

// IFD0 of a TIFF block whose one entry is `tag` with a raw value field.
std::vector<uint8_t> tiffWithRawEntry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
  // The value field is written as given, with nothing stored behind it, so count and offset can
  // claim data that does not exist.
  TiffBuilder tb;
  tb.addIfd().addRawEntry(tag, type, count, value);
  return tb.build();
}

std::vector<MetadataFile> corruptJpegs() {
  const std::vector<uint8_t> good = jpegWithExif(64, 48, kCamera);
  std::vector<MetadataFile> files;
  files.push_back({"empty", ".jpg", {}});
  files.push_back({"nine bytes", ".jpg", cut(good, 9)});
  files.push_back({"fifteen bytes", ".jpg", cut(good, 15)});
  files.push_back({"jpeg cut in the scan", ".jpg", cut(good, good.size() - 40)});
  files.push_back({"jpeg cut in the exif", ".jpg", cut(good, 40)});
  // APP1 whose length runs far past the end of the file.
  std::vector<uint8_t> longSegment = good;
  const size_t app1 = findMarker(longSegment, 0xE1);
  // The two bytes after the marker are the segment length, which becomes 65535.
  longSegment[app1 + 2] = 0xFF;
  longSegment[app1 + 3] = 0xFF;
  files.push_back({"exif segment longer than the file", ".jpg", longSegment});
  // EXIF whose IFD0 offset points outside the segment.
  TiffBuilder one;
  addIfd0Values(one.addIfd(), kCamera);
  std::vector<uint8_t> tiff = one.build();
  // Bytes 4 to 7 of a TIFF header hold the offset of IFD0.
  put32le(tiff, 4, 0x7FFFFFF0);
  files.push_back({"exif directory past the end", ".jpg", jpegWithPayload(32, 32, withExif(tiff))});
  // An entry count far beyond the segment.
  tiff = one.build();
  // A fresh build drops the offset patch made above. The count at byte 8 now claims 65535 entries
  // of 12 bytes, or 786420 bytes.
  put16le(tiff, 8, 0xFFFF);
  files.push_back({"exif entry count beyond the segment", ".jpg", jpegWithPayload(32, 32, withExif(tiff))});
  // Orientation as a text of 2^31 bytes, a make text whose offset wraps.
  files.push_back({"exif value of a huge count", ".jpg",
                   jpegWithPayload(32, 32, withExif(tiffWithRawEntry(kOrientation, 2, 0x7FFFFFFF, 8)))});
  // In 32 bits, 0xFFFFFFF8 + 64 wraps to 56, so a bounds check done on that sum would see a small,
  // plausible end.
  files.push_back({"exif value offset wrapping", ".jpg",
                   jpegWithPayload(32, 32, withExif(tiffWithRawEntry(kMake, 2, 64, 0xFFFFFFF8)))});
  // An EXIF directory pointing back at IFD0.
  files.push_back({"exif directory loop", ".jpg",
                   jpegWithPayload(32, 32, withExif(tiffWithRawEntry(kExifIfd, 4, 1, 8)))});
  // Dates and sub-seconds that read as nothing.
  files.push_back({"exif texts of no date", ".jpg",
                   jpegWithExif(32, 32, {9, "yyyy:mm:dd hh:mm:ss", "12345", std::string(300, 'M'), ""})});
  // A frame header of 0 x 0 and one of 65535 x 65535 with no scan behind it.
  std::vector<uint8_t> zero = good;
  const size_t sof = findMarker(zero, 0xC0);
  // After the marker come two length bytes and one precision byte, so bytes 5 to 8 are the height
  // and width.
  for (size_t i = 5; i < 9; i++) zero[sof + i] = 0;
  files.push_back({"jpeg frame of no pixels", ".jpg", zero});
  // Keeps the scan marker's two bytes and nothing after them. The frame header lies before the
  // cut, so `sof` still fits this copy.
  std::vector<uint8_t> huge = cut(good, findMarker(good, 0xDA) + 2);
  for (size_t i = 5; i < 9; i++) huge[sof + i] = 0xFF;
  files.push_back({"jpeg frame of 65535 x 65535 without a scan", ".jpg", huge});
  files.push_back({"jpeg named png", ".png", good});
  return files;
}

std::vector<MetadataFile> corruptPngs() {
  PngRecipe recipe;
  recipe.width = 32;
  recipe.height = 24;
  const std::vector<uint8_t> good = makePng(recipe);
  std::vector<MetadataFile> files;
  // Signature (8) plus the whole IHDR chunk (4 + 4 + 13 + 4) makes 33 bytes, so the cut falls
  // exactly between two chunks.
  files.push_back({"png cut after its header", ".png", cut(good, 33)});
  files.push_back({"png cut in its data", ".png", cut(good, good.size() / 2)});
  std::vector<uint8_t> wide = good;
  // The width is the first field of the IHDR data, at 8 + 4 + 4 = 16. The chunk's checksum is not
  // recomputed.
  put32be(wide, 16, 0x7FFFFFFF);
  files.push_back({"png of 2^31 columns", ".png", wide});
  std::vector<uint8_t> longChunk = good;
  // Byte 33 starts the length field of the chunk that follows IHDR.
  put32be(longChunk, 33, 0xFFFFFFF0);
  files.push_back({"png chunk longer than the file", ".png", longChunk});
  PngRecipe exif = recipe;
  // A big-endian TIFF header alone, whose IFD0 offset is 0xFFFFFFF0.
  exif.after = {{"eXIf", {'M', 'M', 0, 42, 0xFF, 0xFF, 0xFF, 0xF0}}};
  files.push_back({"png exif directory past the end", ".png", makePng(exif)});
  return files;
}

std::vector<MetadataFile> corruptTiffs() {
  std::vector<MetadataFile> files;
  std::vector<uint8_t> tiff = rgbTiff(16, 16, kCamera);
  std::vector<uint8_t> farIfd = tiff;
  put32le(farIfd, 4, 0x7FFFFFF0);
  files.push_back({"tiff directory past the end", ".tif", farIfd});
  // The first entry spans bytes 10 to 21, so this cut leaves ten of its twelve bytes.
  files.push_back({"tiff cut in its directory", ".tif", cut(tiff, 20)});
  TiffBuilder strips;
  // The image would need 40000 x 40000 x 3 = 4.8 billion bytes, more than 32 bits can count. Strip
  // offset plus length is 0xFFFFFE00, which fits an unsigned 32-bit number but not a signed one.
  strips.addIfd()
      .add(256, TiffBuilder::LONG, {40000})
      .add(257, TiffBuilder::LONG, {40000})
      .add(258, TiffBuilder::SHORT, {8, 8, 8})
      .add(277, TiffBuilder::SHORT, {3})
      .add(262, TiffBuilder::SHORT, {2})
      .addRawEntry(273, TiffBuilder::LONG, 1, 0x7FFFFF00)
      .addRawEntry(279, TiffBuilder::LONG, 1, 0x7FFFFF00);
  files.push_back({"tiff strip past the end", ".tif", strips.build()});
  TiffBuilder loop;
  loop.addIfd().setImage(4, 4, 8, 1, 1, std::vector<uint8_t>(16, 7)).addRawEntry(kSubIfds, TiffBuilder::LONG, 1, 8);
  std::vector<uint8_t> loopBytes = loop.build();
  files.push_back({"tiff sub-directory loop", ".tif", loopBytes});
  // The next-directory pointer of IFD0 points at IFD0.
  const size_t count = loopBytes[8] | (loopBytes[9] << 8);
  // The next-directory pointer follows the last entry: with 10 entries it would sit at 10 + 120 =
  // 130. The file added above is a copy and stays unchanged, while this one has both loops.
  put32le(loopBytes, 10 + 12 * count, 8);
  files.push_back({"tiff directory chain loop", ".tif", loopBytes});
  // 4 x 589828 grey pixels in strips of 4 rows, one 16-byte strip present,
  // and a sub-directory that is the directory itself: 147457 strips
  // declared by a file of a few hundred bytes.
  TiffBuilder tall;
  tall.addIfd()
      .add(256, TiffBuilder::LONG, {4})
      .add(257, TiffBuilder::LONG, {589828})
      .add(258, TiffBuilder::SHORT, {8})
      .add(259, TiffBuilder::SHORT, {1})
      .add(262, TiffBuilder::SHORT, {1})
      .add(277, TiffBuilder::SHORT, {1})
      .add(278, TiffBuilder::LONG, {4})
      .setStrips({std::vector<uint8_t>(16, 7)})
      .addRawEntry(kSubIfds, TiffBuilder::LONG, 1, 8);
  files.push_back({"tiff of more strips than bytes", ".tif", tall.build()});
  // These bytes are undamaged, as the patches above went into copies; only the extension disagrees
  // with the content.
  files.push_back({"tiff named cr2", ".cr2", tiff});
  return files;
}

std::vector<MetadataFile> corruptRaws() {
  std::vector<MetadataFile> files;
  const std::vector<uint8_t> dng = dngWithJpegPreview(160, 120, kCamera);
  files.push_back({"dng cut in its preview", ".dng", cut(dng, 600)});
  // Ends eight bytes into the second entry, which starts at byte 22.
  files.push_back({"dng cut in its directory", ".dng", cut(dng, 30)});
  // The preview strip's offset and length far beyond the file.
  std::vector<uint8_t> farPreview = dng;
  const size_t count = farPreview[8] | (farPreview[9] << 8);
  for (size_t e = 0; e < count; e++) {
    const size_t at = 10 + 12 * e;
    const uint16_t tag = uint16_t(farPreview[at] | (farPreview[at + 1] << 8));
    // Tags 273 and 279 are the strip offset and strip length. The preview is a single strip, so
    // each value sits in the entry itself, 8 bytes in, after tag, type and count.
    if (tag == 273 || tag == 279) put32le(farPreview, at + 8, 0x7FFFFF00);
  }
  files.push_back({"dng preview past the end", ".dng", farPreview});
  // A preview that is no JPEG: its bytes overwritten.
  std::vector<uint8_t> noise = dng;
  // Only the first 200 bytes survive; the rest becomes a pattern that is the same on each run.
  for (size_t i = 200; i < noise.size(); i++) noise[i] = uint8_t(i * 131);
  files.push_back({"dng preview of noise", ".dng", noise});
  // An uncompressed RGB preview of 160 x 0.
  TiffBuilder flat;
  // Built by hand because dngWithPreviews takes an empty `rgb` to mean a JPEG preview and so
  // cannot express a bitmap without rows.
  auto& ifd0 = flat.addIfd();
  ifd0.add(254, TiffBuilder::LONG, {1}).setImage(160, 0, 8, 3, 2, {}).addText(kMake, "Kelmora");
  ifd0.addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0});
  ifd0.addChildren(kSubIfds, {rawSubIfd()});
  files.push_back({"dng bitmap preview of no rows", ".dng", flat.build()});
  files.push_back({"fifteen byte raw", ".cr2", cut(dng, 15)});
  // A CR2 header whose directories lie far past the end.
  std::vector<uint8_t> cr2 = {'I', 'I', 42, 0, 0x10, 0, 0, 0, 'C', 'R', 2, 0, 0xF0, 0xFF, 0xFF, 0x7F};
  cr2.resize(64, 0);
  // The header puts IFD0 at 16, so these two bytes are its entry count: 65535 entries in a 64-byte
  // file. The second directory offset, at byte 12, is 0x7FFFFFF0.
  cr2[16] = 0xFF;
  cr2[17] = 0xFF;
  files.push_back({"cr2 directories past the end", ".cr2", cr2});
  // An ISO box file of the raw kind whose second box claims 2^32 - 1 bytes.
  std::vector<uint8_t> box = {0, 0, 0, 24, 'f', 't', 'y', 'p', 'c', 'r', 'x', ' ', 0, 0, 0, 1,
                              'c', 'r', 'x', ' ', 'i', 's', 'o', 'm', 0xFF, 0xFF, 0xFF, 0xFF,
                              'm', 'o', 'o', 'v', 0, 0, 0, 0};
  files.push_back({"cr3 box longer than the file", ".cr3", box});
  std::vector<uint8_t> heic = box;
  // Byte 8 is the major brand in the first box. That box is 24 bytes long, so the second box's
  // type is at 24 + 4 = 28.
  std::copy_n("heic", 4, heic.begin() + 8);
  std::copy_n("meta", 4, heic.begin() + 28);
  files.push_back({"heif box longer than the file", ".heic", heic});
  std::vector<uint8_t> random(4096);
  uint32_t state = 12345;
  for (uint8_t& b : random) {
    // Unsigned arithmetic wraps by definition, so the fixed seed yields the same noise on every
    // platform. Bits 16 to 23 are used since the low bits of such a generator repeat quickly.
    state = state * 1103515245u + 12345u;
    b = uint8_t(state >> 16);
  }
  files.push_back({"noise named nef", ".nef", random});
  return files;
}

}  // namespace

// With no values given the result is still a valid signature and TIFF header, followed by a
// directory without entries.
std::vector<uint8_t> exifPayload(const ExifValues& values) {
  TiffBuilder tb;
  Ifd& ifd0 = tb.addIfd();
  addIfd0Values(ifd0, values);
  addExifDirectory(ifd0, values, true);
  return withExif(tb.build());
}

std::vector<uint8_t> jpegWithExif(int width, int height, const ExifValues& values) {
  return jpegWithPayload(width, height, exifPayload(values));
}

std::vector<uint8_t> dngWithJpegPreview(int previewWidth, int previewHeight, const ExifValues& values) {
  // Empty pixel and JPEG data make dngWithPreviews encode a JPEG itself, and 0 rows per strip
  // means one strip of full height.
  return dngWithPreviews({{previewWidth, previewHeight, {}, {}, 0}}, values);
}

// The first preview shares IFD0 with the camera tags; the raw mosaic is the first sub-directory
// and further previews follow it. With no previews, IFD0 holds only the tags.
std::vector<uint8_t> dngWithPreviews(const std::vector<DngPreview>& previews, const ExifValues& values) {
  const auto previewIfd = [](Ifd& ifd, const DngPreview& p) {
    const bool bitmap = !p.rgb.empty();
    const uint32_t rows = p.rowsPerStrip > 0 ? uint32_t(p.rowsPerStrip) : uint32_t(p.height);
    ifd.add(254, TiffBuilder::LONG, {1})
        .add(256, TiffBuilder::LONG, {uint32_t(p.width)})
        .add(257, TiffBuilder::LONG, {uint32_t(p.height)})
        .add(258, TiffBuilder::SHORT, {8, 8, 8})
        .add(259, TiffBuilder::SHORT, {bitmap ? 1u : 7u})
        .add(262, TiffBuilder::SHORT, {bitmap ? 2u : 6u})
        .add(277, TiffBuilder::SHORT, {3})
        .add(278, TiffBuilder::LONG, {rows});
    std::vector<std::vector<uint8_t>> strips;
    if (!bitmap) {
      // A JPEG is one strip whatever rowsPerStrip says.
      strips.push_back(p.jpeg.empty() ? encode_baseline_jpeg(p.width, p.height, 3, 1) : p.jpeg);
    } else {
      // The last strip may be short: 4 x 5 pixels in strips of 2 rows give 24, 24 and 12 bytes.
      // Width and rows must be above zero here, or `at` would not advance.
      const size_t stripBytes = size_t(rows) * size_t(p.width) * 3;
      for (size_t at = 0; at < p.rgb.size(); at += stripBytes)
        strips.emplace_back(p.rgb.begin() + long(at), p.rgb.begin() + long(std::min(p.rgb.size(), at + stripBytes)));
    }
    ifd.setStrips(std::move(strips));
  };
  TiffBuilder tb;
  Ifd& ifd0 = tb.addIfd();
  if (!previews.empty()) previewIfd(ifd0, previews.front());
  ifd0.addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0});
  ifd0.addText(50708, values.make + " " + values.model);
  addIfd0Values(ifd0, values);
  std::vector<Ifd> children = {rawSubIfd()};
  for (size_t i = 1; i < previews.size(); i++) {
    children.emplace_back();
    // The reference from back() is used up before the next emplace_back can move the elements.
    previewIfd(children.back(), previews[i]);
  }
  ifd0.addChildren(kSubIfds, children);
  addExifDirectory(ifd0, values, true);
  return tb.build();
}

std::vector<uint8_t> rgbTiff(int width, int height, const ExifValues& values) {
  TiffBuilder tb;
  std::vector<uint8_t> pixels(size_t(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); i++) pixels[i] = uint8_t(i * 5);
  Ifd& ifd0 = tb.addIfd();
  ifd0.setImage(uint32_t(width), uint32_t(height), 8, 3, 2, pixels);
  addIfd0Values(ifd0, values);
  addExifDirectory(ifd0, values, true);
  return tb.build();
}

std::vector<MetadataFile> wellFormedMetadataFiles() {
  PngRecipe png;
  png.width = 40;
  png.height = 30;
  const std::vector<uint8_t> exif = exifPayload(kCamera);
  // A PNG eXIf chunk starts directly at the TIFF header, so the six signature bytes are skipped.
  png.after.push_back({"eXIf", std::vector<uint8_t>(exif.begin() + 6, exif.end())});
  return {{"jpeg", ".jpg", jpegWithExif(64, 48, kCamera)},
          {"png", ".png", makePng(png)},
          {"tiff", ".tif", rgbTiff(24, 16, kCamera)},
          {"dng", ".dng", dngWithJpegPreview(160, 120, kCamera)}};
}

std::vector<MetadataFile> corruptMetadataFiles() {
  std::vector<MetadataFile> files;
  // The elements of a braced list are const, so each group is copied into the result rather than
  // moved.
  for (auto&& group : {corruptJpegs(), corruptPngs(), corruptTiffs(), corruptRaws()})
    files.insert(files.end(), group.begin(), group.end());
  return files;
}

const std::vector<std::string>& fuzzExtensions() {
  // Built on the first call and kept until exit, so callers may hold on to the reference.
  static const std::vector<std::string> extensions = {".jpg", ".png", ".tif", ".dng", ".cr2", ".nef",
                                                      ".arw", ".cr3", ".heic", ".orf", ".rw2", ".raf",
                                                      ".pef", ".crw", ".mrw", ".x3f"};
  return extensions;
}

}  // namespace kmo::test
