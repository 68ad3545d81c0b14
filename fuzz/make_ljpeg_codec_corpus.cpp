// Writes the seed corpus of the lossless-JPEG codec driver: streams made by
// the test encoder (predictors, components, restarts, sampled luma) with
// plain, sliced and interlaced layouts, which decode without error; a wider
// one decoded on threads as well.
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "fuzz/ljpeg_codec_input.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/ljpeg_encoder.h"

int main(int argc, char** argv) {
  const std::string dir = kmo::fuzz::corpus_folder(argc, argv);
  if (dir.empty()) return 2;
  struct Seed {
    const char* name;
    int components, predictor, h, restart;
    uint8_t flags;
    unsigned short slices[3];
    int width = 16, height = 8;
  };
  const Seed seeds[] = {
      {"plain_1c_p1", 1, 1, 1, 0, 0, {0, 0, 0}},     {"plain_2c_p6_restart", 2, 6, 1, 32, 0, {0, 0, 0}},
      {"sliced_2c_p1", 2, 1, 1, 0, 0, {2, 12, 8}},   {"interlaced_4c_p4", 4, 4, 1, 0, 4, {0, 0, 0}},
      {"luma_2x1_p1_dng", 3, 1, 2, 0, 1, {0, 0, 0}},
      {"threaded_2c_p1", 2, 1, 1, 0, 16, {0, 0, 0}, 500, 48},
  };
  for (const Seed& s : seeds) {
    kmo::test::LjpegParams p;
    p.width = s.width;
    p.height = s.height;
    p.components = s.components;
    p.predictor = s.predictor;
    p.h = s.h;
    p.restart_interval = s.restart;
    p.second_table = s.components > 1;
    p.dng = s.flags & 1;
    const int n = p.width * p.decoded_components();
    std::vector<uint8_t> input = kmo::fuzz::ljpeg::header_bytes(s.flags, n, p.height, s.slices);
    const std::vector<uint8_t> stream =
        kmo::test::encode_ljpeg(p, kmo::test::values((size_t)n * p.height, p.precision, 9));
    input.insert(input.end(), stream.begin(), stream.end());
    kmo::fuzz::write_file(dir + "/" + s.name, input);
  }
  return 0;
}
