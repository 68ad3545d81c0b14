// Writes the seed corpus of the Panasonic and Olympus fuzz driver: one input
// per loader, made by the test encoders, that decodes without error.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "fuzz/pana_olympus_input.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/olympus_encoder.h"
#include "tests/support/rawlib/panasonic_encoder.h"

namespace {

using namespace kmo::fuzz::pana_oly;
namespace pana = kmo::test::pana;
namespace oly = kmo::test::oly;

// Taking the left operand by value lets a chain such as setup + tags + file extend one moved
// temporary instead of copying it at each step.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void write(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  kmo::fuzz::write_file(dir + "/" + name, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = kmo::fuzz::corpus_folder(argc, argv);
  if (dir.empty()) return 2;
  {
    std::vector<uint16_t> v;
    const auto s = pana::delta_blocks(28, 8, 1, v);
    // The size given to setup_bytes has to repeat the size the data was encoded for, here 28 by 8;
    // the same holds for the blocks below.
    write(dir, "delta", setup_bytes(kDelta, 28, 8, 0, 12, false) + s);
  }
  {
    const auto v = kmo::test::values(20 * 6, 14, 2);
    write(dir, "encoding5", setup_bytes(kEncoding5, 20, 6, 0, 14, false) +
                                pana::encoding5_groups(v, 20, 6, 14));
  }
  {
    std::vector<uint8_t> d;
    // One page for each of the 18 rows in the setup; the row number goes into c6_random_fields as
    // its varying argument.
    for (int r = 0; r < 18; r++) {
      const auto p = pana::c6_page(false, pana::c6_random_fields(false, (unsigned)r));
      d.insert(d.end(), p.begin(), p.end());
    }
    write(dir, "c6", setup_bytes(kC6, 11, 18, 0, 14, false) + d);
  }
  {
    std::vector<uint8_t> d;
    const auto v = kmo::test::values(10 * 17, 12, 3);
    for (int r = 0; r < 17; r++) {
      // Row r takes the values from r * 10 up to r * 10 + 9, so the last row, 16, ends at 169, the
      // last of the 170 values.
      const auto p = pana::c7_page(12, std::vector<uint16_t>(v.begin() + r * 10, v.begin() + r * 10 + 10));
      d.insert(d.end(), p.begin(), p.end());
    }
    write(dir, "c7", setup_bytes(kC7, 10, 17, 0, 12, false) + d);
  }
  {
    const auto v = kmo::test::values(16 * 6, 14, 4);
    const pana::C8Image img = pana::encode_c8(v, 16, 6, {8, 8}, pana::c8_default_codes());
    std::vector<uint8_t> tags(sizeof(pana8_tags_t));
    // The tags go in as the struct's raw memory, so the seed depends on the layout and byte order
    // of pana8_tags_t in this build.
    std::memcpy(tags.data(), &img.tags, tags.size());
    write(dir, "c8", setup_bytes(kC8, 16, 6, 0, 14, false) + tags + img.file);
  }
  {
    oly::Params14 p;
    p.diff_mode = 2;
    p.diff_shift = 2;
    const auto v = kmo::test::values(24 * 6, 12, 5);
    // The order here fixes each parameter's place in the seed: diff_mode, at index 3, lands in
    // bytes 6 and 7 of the block.
    const int params[14] = {p.tail_bits, p.flat_shift, p.pred_init, p.diff_mode, p.diff_shift,
                            p.run_reset_shift, p.run_limit, p.k_base_long, p.k_sub_long,
                            p.k_base_short, p.k_sub_short, p.k_max, p.unary_max, p.header_bytes};
    std::vector<uint8_t> pb;
    for (int x : params) {
      // Low byte first, two bytes each, 28 in all; a diff_mode of 2 becomes 02 00.
      pb.push_back((uint8_t)x);
      pb.push_back((uint8_t)(x >> 8));
    }
    write(dir, "olympus14", setup_bytes(kOlympus14, 24, 6, 0, 14, false) + pb +
                                oly::encode14(v, 24, 6, p));
  }
  {
    const auto v = kmo::test::values(24 * 6, 12, 6);
    // No parameter block here: the encoded data follows the setup bytes directly.
    write(dir, "olympus_classic",
          setup_bytes(kOlympusClassic, 24, 6, 0, 12, true) + oly::encode_classic(v, 24, 6));
  }
  return 0;
}
