// Writes the seed corpus of the whole-file DNG driver: small DNG files of
// every data layout the DNG loaders read (lossless-JPEG, Deflate and plain
// float, uncompressed and packed tiles and strips, sound and damaged).
#include <cstdio>
#include <string>

#include "fuzz/corpus_files.h"
#include "tests/support/rawlib/dng_layouts.h"

int main(int argc, char** argv) {
  const std::string dir = kmo::fuzz::corpus_folder(argc, argv);
  if (dir.empty()) return 2;
  int written = 0;
  for (const kmo::test::DngLayoutFile& f : kmo::test::dng_layout_files()) {
    if (!kmo::fuzz::write_file(dir + "/" + f.name + ".dng", f.bytes)) {
      std::fprintf(stderr, "cannot write %s/%s.dng\n", dir.c_str(), f.name.c_str());
      return 1;
    }
    written++;
  }
  std::printf("%d seed inputs in %s\n", written, dir.c_str());
  return 0;
}
