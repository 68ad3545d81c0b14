// Writes the seed corpus of the Panasonic C8 codec driver: strips made by
// the test encoder that decode without error.
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "fuzz/pana8_codec_input.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/panasonic_encoder.h"

namespace pana = kmo::test::pana;

int main(int argc, char** argv) {
  const std::string dir = kmo::fuzz::corpus_folder(argc, argv);
  if (dir.empty()) return 2;
  const struct {
    int width, height, bits;
    const char* name;
  } cases[] = {{16, 6, 14, "c8_16x6"}, {8, 2, 12, "c8_8x2"}, {40, 10, 16, "c8_40x10"}};
  for (const auto& c : cases) {
    const auto v = kmo::test::values((size_t)c.width * c.height, c.bits, 3);
    const pana::C8Image img = pana::encode_c8(v, c.width, c.height, {c.width}, pana::c8_default_codes());
    std::vector<uint8_t> input = kmo::fuzz::pana8::header_bytes(c.width, c.height, img.tags);
    input.insert(input.end(), img.file.begin(), img.file.end());
    kmo::fuzz::write_file(dir + "/" + c.name, input);
  }
  return 0;
}
