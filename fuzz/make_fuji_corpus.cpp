// Writes the seed corpus of the Fujifilm fuzz driver: inputs made by the
// test encoders that decode without error.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "fuzz/fuji_input.h"
#include "tests/support/rawlib/fuji_encoder.h"

namespace {

using namespace kmo::fuzz::fuji;
namespace enc = kmo::test::fuji;

void write(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  kmo::fuzz::write_file(dir + "/" + name, bytes);
}

// Samples climb by 29 along a row, with 7 more for each row down, and wrap to fit the bit depth:
// at 864 wide and 14 bits, sample 864 is 25063 mod 16384 = 8679.
std::vector<uint16_t> ramp(int w, int h, int bits) {
  std::vector<uint16_t> v((size_t)w * h);
  for (size_t i = 0; i < v.size(); i++) v[i] = (uint16_t)((i * 29 + (i / w) * 7) % (1u << bits));
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = kmo::fuzz::corpus_folder(argc, argv);
  if (dir.empty()) return 2;
  {
    enc::Options o;
    o.raw_width = 768 + 96;
    o.raw_height = 12;
    write(dir, "xtrans_lossless", input(0, 0, 0, 0, enc::encode(o, ramp(864, 12, 14)).bytes));
    // The options are reused, so the 864 x 12 size carries over; the ramp's depth must follow
    // o.bits down to 12.
    o.xtrans = false;
    o.lossless = false;
    o.bits = 12;
    o.q_base = [](int, int line) { return (uint8_t)(line * 5); };
    write(dir, "bayer_lossy", input(0, 1, 0, 0, enc::encode(o, ramp(864, 12, 12)).bytes));
  }
  // Constant filler instead of encoder output: 32 samples of 14 bits take 56 bytes a row, times 4
  // rows.
  write(dir, "rows_14bit", input(1, 0, 32, 4, std::vector<uint8_t>(56 * 4, 0x5A)));
  write(dir, "rows_two_exposures", input(2, 6, 8, 4, std::vector<uint8_t>(2 * 16 * 4 + 16, 0x33)));
  return 0;
}
