// Writes the seed corpus of the EXIF parser's fuzz driver: JPEG files and
// bare EXIF segments in both byte orders with IFD0, the Exif, GPS and
// interoperability directories, a user comment and a Panasonic maker note
// in the other byte order.
#include <cstdio>
#include <string>

#include "fuzz/corpus_files.h"
#include "tests/support/exif/exif_fixture.h"

namespace {

using kmo::test::TiffBuilder;
using namespace kmo::test::exif;

TiffBuilder fullTiff(bool little) {
  TiffBuilder::Ifd interop(little);
  interop.addText(1, "R98").addBytes(2, TiffBuilder::UNDEFINED, {'0', '1', '0', '0'});
  TiffBuilder::Ifd exif(little);
  exif.add(33434, TiffBuilder::RATIONAL, {1, 250})
      .add(34855, TiffBuilder::SHORT, {400})
      .add(37377, TiffBuilder::SRATIONAL, {-1, 3})
      .addBytes(37500, TiffBuilder::UNDEFINED, makerNote("Panasonic", !little, {{1, 3, 2}, {0x51, 4, 7}}))
      .addBytes(37510, TiffBuilder::UNDEFINED, {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'h', 'i'})
      .addReal(41486, TiffBuilder::DOUBLE, {4438.35})
      .addChildren(40965, {interop});
  TiffBuilder::Ifd gps(little);
  gps.addBytes(1, TiffBuilder::ASCII, {'N', 0})
      .add(2, TiffBuilder::RATIONAL, {48, 1, 8, 1, 1234, 100})
      .add(6, TiffBuilder::RATIONAL, {520, 1})
      .add(7, TiffBuilder::RATIONAL, {12, 1, 0, 1, 5, 1});
  TiffBuilder t(little);
  t.addIfd()
      .addText(271, "Panasonic")
      .addText(272, "DC-G9")
      .add(274, TiffBuilder::SHORT, {1})
      .addChildren(34665, {exif})
      .addChildren(34853, {gps});
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = kmo::fuzz::corpus_folder(argc, argv);
  if (dir.empty()) return 2;
  int written = 0;
  for (bool little : {true, false}) {
    const TiffBuilder t = fullTiff(little);
    const std::string order = little ? "ii" : "mm";
    const std::pair<std::string, Bytes> seeds[] = {
        {"jpeg-" + order, jpeg({app1(xmpPayload()), app1(segment(t))})},
        {"segment-" + order, segment(t)},
    };
    for (const auto& [name, bytes] : seeds) {
      if (!kmo::fuzz::write_file(dir + "/" + name, bytes)) {
        std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name.c_str());
        return 1;
      }
      written++;
    }
  }
  std::printf("%d seeds in %s\n", written, dir.c_str());
  return 0;
}
