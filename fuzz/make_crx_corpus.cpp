// Writes the seed corpus of the CR3 (CRX) fuzz driver: raw samples made by
// the test encoder for each encoding type, colour layout and wavelet level
// count, in both header versions, each behind its 32-byte "CMP1" payload;
// and samples behind headers of no bits per sample.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "tests/support/rawlib/crx_harness.h"

int main(int argc, char** argv) {
  using namespace kmo::test::crx;
  const std::string dir = kmo::fuzz::corpus_folder(argc, argv);
  if (dir.empty()) return 2;

  std::mt19937 random(7);
  int written = 0;
  // Tiles narrower or lower than 22 samples are refused: the smallest image
  // the decoder accepts.
  const int pw = 22, ph = 22;
  for (unsigned version : {0x100u, 0x200u})
    for (int encoding : {0, 1, 3})
      for (int levels = 0; levels <= 3; levels++) {
        if (version == 0x200 && levels) continue;  // the encoder writes no step tables
        Options o;
        o.version = version;
        o.encoding = encoding;
        o.bits = encoding == 3 ? 14 : 12;
        o.cfa = written % 4;
        o.levels = levels;
        o.line_prediction = levels == 0 ? (written % 2 == 0) : true;
        std::vector<Plane> planes(o.planes, Plane(pw * ph));
        for (Plane& p : planes)
          for (int32_t& v : p) v = int32_t(random() % 512) - 256;
        const Sample s = encodeSample(o, pw, ph, planes);
        Bytes bytes = kmo::test::cr3::cmp1Payload(headerFor(o, pw, ph, s.header_block_size));
        bytes.resize(32);
        bytes.insert(bytes.end(), s.bytes.begin(), s.bytes.end());
        const std::string name = dir + "/crx-v" + std::to_string(version >> 8) + "-e" +
                                 std::to_string(encoding) + "-l" + std::to_string(levels);
        if (!kmo::fuzz::write_file(name, bytes)) {
          std::fprintf(stderr, "cannot write %s\n", name.c_str());
          return 1;
        }
        written++;
      }
  // Headers of no bits per sample, of types 0 and 1: the codec refuses
  // them, whatever the sample.
  for (int encoding : {0, 1}) {
    Options o;
    o.encoding = encoding;
    o.bits = 12;
    std::vector<Plane> planes(o.planes, Plane(pw * ph, 0));
    const Sample s = encodeSample(o, pw, ph, planes);
    kmo::test::cr3::CrxHeader h = headerFor(o, pw, ph, s.header_block_size);
    h.bits = 0;
    Bytes bytes = kmo::test::cr3::cmp1Payload(h);
    bytes.resize(32);
    bytes.insert(bytes.end(), s.bytes.begin(), s.bytes.end());
    const std::string name = dir + "/crx-e" + std::to_string(encoding) + "-no-bits";
    if (!kmo::fuzz::write_file(name, bytes)) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      return 1;
    }
    written++;
  }
  std::printf("%d seeds in %s\n", written, dir.c_str());
  return 0;
}
