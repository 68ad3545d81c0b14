// Writes the seed corpus of the metadata reader's driver: each well-formed
// and each hostile file of the metadata fixture kit, behind the selector
// byte that makes the driver read it with its own extension, and a tall
// JPEG turned by its orientation.
#include <algorithm>
#include <string>

#include "fuzz/corpus_files.h"
#include "tests/support/metadata/metadata_files.h"

int main(int argc, char** argv) {
  const std::string root = kmo::fuzz::corpus_folder(argc, argv);
  if (root.empty()) return 2;
  const std::vector<std::string>& extensions = kmo::test::fuzzExtensions();
  bool ok = true;
  int n = 0;
  for (const auto& files : {kmo::test::wellFormedMetadataFiles(), kmo::test::corruptMetadataFiles()}) {
    for (const kmo::test::MetadataFile& f : files) {
      const auto at = std::find(extensions.begin(), extensions.end(), f.extension);
      if (at == extensions.end()) continue;
      std::vector<uint8_t> seed = {uint8_t(at - extensions.begin())};
      seed.insert(seed.end(), f.bytes.begin(), f.bytes.end());
      ok = kmo::fuzz::write_file(root + "/seed" + std::to_string(n++), seed) && ok;
    }
  }
  // A tall JPEG that its orientation turns: its thumbnail is scaled and
  // turned from far more rows than columns.
  kmo::test::ExifValues turned;
  turned.orientation = 6;
  std::vector<uint8_t> tall = {0};  // ".jpg"
  const std::vector<uint8_t> jpeg = kmo::test::jpegWithExif(64, 7424, turned);
  tall.insert(tall.end(), jpeg.begin(), jpeg.end());
  ok = kmo::fuzz::write_file(root + "/seed-tall-turned-jpeg", tall) && ok;
  return ok ? 0 : 1;
}
