// Writes the seed corpus of the whole-file DNG driver: small DNG files of
// every data layout the DNG loaders read (lossless-JPEG, Deflate and plain
// float, uncompressed and packed tiles and strips, sound and damaged), and
// colour-bar DNGs with the colour tags a camera writes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/rawlib/dng_layouts.h"

int main(int argc, char** argv) {
  const std::string dir = kmo::fuzz::corpus_folder(argc, argv);
  if (dir.empty()) return 2;
  int written = 0;
  const auto emit = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!kmo::fuzz::write_file(dir + "/" + name + ".dng", bytes)) {
      std::fprintf(stderr, "cannot write %s/%s.dng\n", dir.c_str(), name.c_str());
      return false;
    }
    written++;
    return true;
  };
  for (const kmo::test::DngLayoutFile& f : kmo::test::dng_layout_files())
    if (!emit(f.name, f.bytes)) return 1;
  for (bool mosaic : {false, true}) {
    kmo::test::ColourBarLayout bars;
    bars.width = 48;
    bars.height = 32;
    bars.mosaic = mosaic;
    if (!emit(mosaic ? "colour_bars_mosaic" : "colour_bars_linear", kmo::test::colourBarDng(bars))) return 1;
  }
  std::printf("%d seed inputs in %s\n", written, dir.c_str());
  return 0;
}
