// Writes the seed corpus of the loader fuzz driver: every synthetic loader
// input of the test kit, plus lossless-JPEG streams of every predictor,
// sampled components and restarts, and the inputs whose headers claim far
// more than their image holds.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "tests/support/rawlib/jpegxs_double.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/loader_samples.h"
#include "tests/support/rawlib/slow_loader_inputs.h"
#include "tests/support/rawlib/x3f_writer.h"
#include "tests/support/rawlib/smal_writers.h"

int main(int argc, char** argv) {
  using namespace kmo::test;
  const std::string dir = kmo::fuzz::corpus_folder(argc, argv);
  if (dir.empty()) return 2;
  int written = 0;
  auto emit = [&](const std::string& name, const LoaderSetup& s, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = s.serialise();
    bytes.insert(bytes.end(), data.begin(), data.end());
    if (!kmo::fuzz::write_file(dir + "/" + name, bytes)) {
      std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name.c_str());
      return false;
    }
    written++;
    return true;
  };
  for (const LoaderSample& s : loader_samples())
    if (!emit(loader_table()[s.setup.loader].name, s.setup, s.data)) return 1;
  {  // the high-efficiency loader, one past the table
    LoaderSetup s;
    s.loader = (uint8_t)loader_table().size();
    if (!emit("nikon_he", s, nikon_he_seed_input())) return 1;
  }
  {  // whole X3F files, two past the table
    LoaderSetup s;
    s.loader = (uint8_t)(loader_table().size() + 1);
    const auto files = x3f_seed_files();
    for (size_t k = 0; k < files.size(); k++)
      if (!emit("x3f_" + std::to_string(k), s, files[k])) return 1;
  }

  // Lossless JPEG streams of one raw row per JPEG row.
  for (int predictor = 1; predictor <= 7; predictor++)
    for (int variant = 0; variant < 3; variant++) {
      LjpegParams p;
      p.width = 12;
      p.height = 8;
      p.components = variant == 1 ? 3 : 2;
      p.h = variant == 1 ? 2 : 1;
      p.predictor = predictor;
      p.restart_interval = variant == 2 ? 24 : 0;
      p.second_table = variant > 0;
      const int per_row = p.width * p.decoded_components();
      std::vector<uint16_t> v((size_t)per_row * p.height);
      for (size_t i = 0; i < v.size(); i++) v[i] = (uint16_t)((i * 131 + predictor * 17) & 0xFFF);
      LoaderSetup s;
      s.loader = 0;
      s.raw_width = (uint16_t)per_row;
      s.raw_height = (uint8_t)p.height;
      s.load_flags = variant == 2 ? 1 : 0;  // interlaced rows
      const std::string name = "ljpeg_p" + std::to_string(predictor) + "_v" + std::to_string(variant);
      if (!emit(name, s, encode_ljpeg(p, v))) return 1;
    }
  // A SMaL version 9 table of 255 segments, the most its count byte holds.
  {
    std::vector<std::pair<uint32_t, uint32_t>> segments;
    for (uint32_t k = 0; k < 255; k++) segments.push_back({k * 3, k * 16});
    std::vector<uint8_t> data;
    for (uint16_t v : values(255 * 16, 8, 90)) data.push_back((uint8_t)v);
    LoaderSetup s;
    for (size_t k = 0; k < loader_table().size(); k++)
      if (Corvid::loader_id_of(loader_table()[k].loader) == corvid_loader_id::smal_v9) s.loader = (uint8_t)k;
    s.raw_width = 40;
    s.raw_height = 20;
    s.options = 1;
    if (!emit("smal_v9_255", s, smal_v9_file(segments, 0x11, data))) return 1;
  }
  for (const slow_loader_input_t& input : slow_loader_inputs()) {
    if (!kmo::fuzz::write_file(dir + "/" + input.name, input.bytes)) {
      std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), input.name.c_str());
      return 1;
    }
    written++;
  }
  std::printf("%d seed inputs in %s\n", written, dir.c_str());
  return 0;
}
