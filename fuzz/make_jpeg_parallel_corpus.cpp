// Writes the seed corpus of the parallel JPEG decoder's driver: two option
// bytes, then JPEG streams of every sampling and grey, sizes that are and
// are not whole MCUs, restart intervals aligned and not aligned to the MCU
// rows, standard and optimised tables.
#include "fuzz/corpus_files.h"
#include "tests/support/decode/jpeg_encoder.h"

int main(int argc, char** argv) {
  const std::string folder = kmo::fuzz::corpus_folder(argc, argv);
  if (folder.empty()) return 2;
  const kmo::test::JpegLayout layouts[] = {
      {64, 48, 3, 2, 2, 90, 0, false},   {67, 45, 3, 2, 1, 75, 3, true},   {40, 41, 1, 1, 1, 80, 0, false},
      {50, 30, 3, 1, 1, 95, 5, false},   {130, 70, 3, 2, 2, 90, 9, true},  {97, 33, 3, 2, 2, 30, 0, true},
      {200, 120, 3, 2, 1, 92, 0, false}, {33, 90, 1, 1, 1, 60, 11, false},
  };
  bool ok = true;
  unsigned n = 0;
  for (const kmo::test::JpegLayout& l : layouts) {
    std::vector<uint8_t> seed = {uint8_t(7 * n + 3), uint8_t(0x31 + 0x11 * (n % 3) + n)};
    const std::vector<uint8_t> jpeg = kmo::test::encodeJpeg(l, n + 1);
    seed.insert(seed.end(), jpeg.begin(), jpeg.end());
    ok = kmo::fuzz::write_file(folder + "/seed" + std::to_string(n++), seed) && ok;
  }
  return ok ? 0 : 1;
}
