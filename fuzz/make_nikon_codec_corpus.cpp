// Writes the seed corpus of the compressed NEF codec driver: rows of both
// lossless trees, smooth and noisy, and of both lossy ones with a split
// row, made by the test encoder, which the threads decode.
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "fuzz/nikon_codec_input.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/nikon_writer.h"

int main(int argc, char** argv) {
  const std::string dir = kmo::fuzz::corpus_folder(argc, argv);
  if (dir.empty()) return 2;
  const struct {
    bool fourteen;
    int split, width, height;
    bool noisy;
    const char* name;
  } cases[] = {
      {false, 0, 256, 64, false, "lossless_12_smooth"}, {true, 0, 300, 60, false, "lossless_14_smooth"},
      {false, 0, 128, 64, true, "lossless_12_noisy"},   {true, 0, 97, 81, true, "lossless_14_noisy_odd"},
      {false, 30, 256, 64, false, "lossy_12_split"},    {true, 41, 200, 70, false, "lossy_14_split"}};
  const uint16_t predictors[2][2] = {{100, 200}, {300, 400}};
  for (const auto& k : cases) {
    const int bits = k.fourteen ? 14 : 12;
    const int tree = k.split ? (k.fourteen ? 3 : 0) : (k.fourteen ? 5 : 2);
    std::vector<uint16_t> v = kmo::test::values((size_t)k.width * k.height, bits, 9);
    if (!k.noisy)
      for (size_t i = 0; i < v.size(); i++) v[i] = (uint16_t)(500 + (i % (size_t)k.width) * 3 + (v[i] & 15));
    const std::vector<uint8_t> coded =
        kmo::test::NikonTreeWriter(tree, k.split, predictors)
            .encode(v, k.width, k.height, k.split ? (1 << bits) - 200 : 1 << bits);
    std::vector<uint8_t> input =
        kmo::fuzz::nikon_codec::header_bytes(k.fourteen, k.split, k.width, k.height, predictors);
    input.insert(input.end(), coded.begin(), coded.end());
    kmo::fuzz::write_file(dir + "/" + k.name, input);
  }
  return 0;
}
