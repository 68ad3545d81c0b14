// Writes the seed corpus of the HEIF container, CR3 preview and NX1 strip
// drivers: HEIF files from the box writer (single item, grid in idat,
// thumbnail, Exif and XMP items), CR3 preview buffers in both atom orders,
// and NX1 strips of both formats from the mirror encoder behind their
// image size.
#include "fuzz/corpus_files.h"
#include "tests/support/decode/heif_writer.h"
#include "tests/support/decode/nx1_encoder.h"

namespace {

using namespace kmo::test;

std::vector<Bytes> heifSeeds() {
  HeifFile single;
  single.items.push_back(hvc1Item(1, "tile8_0", 64, 64));
  single.items[0].properties.push_back(irotBox(90));
  single.items[0].properties.push_back(colrNclxBox(9, 16, 9, false));
  HeifItem thumb = hvc1Item(2, "tile8_1", 64, 64);
  single.items.push_back(thumb);
  single.references.push_back({"thmb", 2, {1}});
  single.items.push_back(exifItem(3, exifItemData({'E', 'x', 'i', 'f', 0, 0}, {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0})));
  single.items.push_back(xmpItem(4, "<x/>"));

  HeifFile grid;
  HeifItem g;
  g.id = 1;
  g.type = "grid";
  g.data = gridItemData(1, 2, 120, 64);
  g.inIdat = true;
  g.properties = {ispeBox(120, 64), colrIccBox("prof", Bytes(16, 3))};
  grid.items.push_back(g);
  grid.items.push_back(hvc1Item(10, "tile8_2", 64, 64));
  grid.items.push_back(hvc1Item(11, "pic10", 64, 64));
  grid.references.push_back({"dimg", 1, {10, 11}});
  return {heifFileBytes(single), heifFileBytes(grid)};
}

std::vector<Bytes> cr3Seeds() {
  return {cr3PreviewBuffer("pic10", 64, 64), cr3PreviewBuffer("pic10", 64, 64, true),
          cr3PreviewBuffer("tile8_3", 2048, 1536)};
}

std::vector<Bytes> nx1Seeds() {
  std::vector<Bytes> seeds;
  auto sampler = [](int plane, int line, int column) { return 500 + plane * 200 + (line * 5 + column * 3) % 61; };
  auto choose = [](int line, int column) {
    Nx1BlockChoice c;
    if (line >= 2) c.motion = (column / 8 + line) % 8;
    c.skip = (column / 8) % 5 == 3;
    c.errorBoundCode = (column / 16) % 4;
    c.errorBoundValue = 2;
    c.escapeRanges = (column / 8) % 3 == 1;
    return c;
  };
  for (int version : {0x5632, 0x5633}) {
    Nx1Header h;
    h.version = version;
    h.height = 8;
    h.errorBoundPeriod = 2;
    const Nx1Strip strip = encodeNx1(h, sampler, choose);
    Bytes seed = {uint8_t(h.width >> 8), uint8_t(h.width), 0, uint8_t(h.height)};
    seed.insert(seed.end(), strip.bytes.begin(), strip.bytes.end());
    seeds.push_back(seed);
  }
  return seeds;
}

bool writeAll(const std::string& folder, const std::vector<Bytes>& seeds) {
  kmo::fuzz::make_dirs(folder);
  bool ok = true;
  for (size_t i = 0; i < seeds.size(); i++) ok = kmo::fuzz::write_file(folder + "/seed" + std::to_string(i), seeds[i]) && ok;
  return ok;
}

}  // namespace

// Three folders under the one given: heif, cr3_preview, nx1.
int main(int argc, char** argv) {
  const std::string root = kmo::fuzz::corpus_folder(argc, argv);
  if (root.empty()) return 2;
  const bool ok = writeAll(root + "/heif", heifSeeds()) && writeAll(root + "/cr3_preview", cr3Seeds()) &&
                  writeAll(root + "/nx1", nx1Seeds());
  return ok ? 0 : 1;
}
