// Writes the seed corpus of the image reader drivers: JPEG files (colour,
// grey, with XMP and a profile), PNG files (palette with transparency,
// 16-bit, grey, with EXIF and XMP chunks, every row filter) and TIFF files (strips, tiles,
// floats, Lab, CMYK, sub-directories and an Exif directory, a tile far
// wider than its image).
#include <cstring>

#include "fuzz/corpus_files.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using kmo::test::TiffBuilder;

std::vector<std::vector<uint8_t>> jpegSeeds() {
  return {kmo::test::makeJpeg({24, 16, 3, {}, {}}),
          kmo::test::makeJpeg({16, 8, 1, {}, std::vector<uint8_t>(300, 5)}),
          kmo::test::makeJpeg({8, 8, 3, {{0xE1, kmo::test::xmpSegment(100)}}, {}})};
}

std::vector<std::vector<uint8_t>> pngSeeds() {
  const kmo::test::PngChunk palette{"PLTE", {255, 0, 0, 0, 0, 255}};
  return {kmo::test::makePng({4, 3, 8, 3, {}, {palette, {"tRNS", {10}}, {"bKGD", {1}}}, {}}),
          kmo::test::makePng({3, 2, 16, 2, {}, {{"gAMA", {0, 0, 0xB1, 0x8F}}}, {{"eXIf", {'M', 'M', 0, 42, 0, 0, 0, 8}}}}),
          kmo::test::makePng({9, 2, 1, 0, {}, {kmo::test::pngText("XML:com.adobe.xmp", "<x/>", true)}, {}}),
          kmo::test::makePng({2, 2, 8, 6, {}, {}, {}}),
          // Every row filter in turn, in 8-bit RGB and 16-bit grey with alpha.
          kmo::test::makePng({7, 5, 8, 2, {}, {}, {}, 5}),
          kmo::test::makePng({5, 5, 16, 4, {}, {}, {{"eXIf", {'I', 'I', 42, 0, 8, 0, 0, 0}}}, 5})};
}

std::vector<uint8_t> floats(std::vector<float> v) {
  std::vector<uint8_t> out(v.size() * 4);
  std::memcpy(out.data(), v.data(), out.size());
  return out;
}

std::vector<std::vector<uint8_t>> tiffSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  TiffBuilder rgb;
  TiffBuilder::Ifd exif;
  exif.addBytes(36864, TiffBuilder::UNDEFINED, {'0', '2', '3', '0'}).add(33434, TiffBuilder::RATIONAL, {1, 250});
  rgb.addIfd().setImage(3, 2, 8, 3, 2, std::vector<uint8_t>(18, 90)).add(274, TiffBuilder::SHORT, {6})
      .addChildren(34665, {exif});
  seeds.push_back(rgb.build());
  TiffBuilder flt;
  flt.addIfd().setImage(2, 1, 32, 1, 1, floats({0.25f, 1.5f})).add(339, TiffBuilder::SHORT, {3});
  seeds.push_back(flt.build());
  TiffBuilder lab;
  lab.addIfd().setImage(1, 1, 8, 3, 8, {200, 10, 250});
  seeds.push_back(lab.build());
  TiffBuilder cmyk;
  cmyk.addIfd().setImage(1, 1, 8, 4, 5, {0, 50, 100, 150});
  seeds.push_back(cmyk.build());
  TiffBuilder tiled;
  tiled.addIfd().setTiledImage(20, 3, 16, 1, 1, 16, 16, {std::vector<uint8_t>(512, 7), std::vector<uint8_t>(512, 9)});
  seeds.push_back(tiled.build());
  TiffBuilder withSubs;
  TiffBuilder::Ifd small;
  small.setImage(2, 2, 8, 1, 1, {1, 2, 3, 4});
  withSubs.addIfd().setImage(4, 4, 8, 1, 1, std::vector<uint8_t>(16, 5)).addChildren(330, {small});
  seeds.push_back(withSubs.build());
  // A tile far wider than its image: its buffer would be gigabytes.
  seeds.push_back(kmo::test::makeWideTileTiff(63764, 0x5B000010));
  return seeds;
}

bool writeAll(const std::string& folder, const char* prefix, const std::vector<std::vector<uint8_t>>& seeds) {
  bool ok = true;
  for (size_t i = 0; i < seeds.size(); i++)
    ok = kmo::fuzz::write_file(folder + "/" + prefix + std::to_string(i), seeds[i]) && ok;
  return ok;
}

}  // namespace

// Three folders under the one given: jpeg, png, tiff.
int main(int argc, char** argv) {
  const std::string root = kmo::fuzz::corpus_folder(argc, argv);
  if (root.empty()) return 2;
  for (const char* sub : {"/jpeg", "/png", "/tiff"}) kmo::fuzz::make_dirs(root + sub);
  const bool ok = writeAll(root + "/jpeg", "seed", jpegSeeds()) && writeAll(root + "/png", "seed", pngSeeds()) &&
                  writeAll(root + "/tiff", "seed", tiffSeeds());
  return ok ? 0 : 1;
}
