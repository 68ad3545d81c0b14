// Writes the seed corpus of the whole-raw-file driver: the whole files the
// test encoders build (DNGs of every data layout, colour bars, an ORF, a
// compressed RAF, CRWs, SMaL, X3F and NX1 files) and every file of the
// samples folder (KMO_SAMPLES, else the configured one) when it is there.
// With a second folder argument, and when the shared rebuild tool can run,
// the full-size camera files it rebuilds around known data go there too
// (made once into the build folder beside this program; the folder only
// links to them).
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "tests/support/decode/nx1_encoder.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/rawlib/crw_writer.h"
#include "tests/support/rawlib/dng_layouts.h"
#include "tests/support/rawlib/fuji_encoder.h"
#include "tests/support/rawlib/fuji_raf_builder.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/olympus_encoder.h"
#include "tests/support/rawlib/smal_writers.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/x3f_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<uint16_t> ramp(size_t count, int bits, unsigned seed) {
  std::vector<uint16_t> v(count);
  for (size_t i = 0; i < count; i++) v[i] = uint16_t((i * 37 + seed * 101 + (i >> 5) * 11) & ((1u << bits) - 1));
  return v;
}

std::vector<std::pair<std::string, Bytes>> encoderFiles() {
  using namespace kmo::test;
  std::vector<std::pair<std::string, Bytes>> files;
  for (const DngLayoutFile& f : dng_layout_files()) files.push_back({"dng_" + f.name + ".dng", f.bytes});
  files.push_back({"small_le.dng", makeSmallDng(true, 32, 16)});
  files.push_back({"small_be.dng", makeSmallDng(false, 16, 32)});
  for (bool mosaic : {false, true}) {
    ColourBarLayout bars;
    bars.width = 48;
    bars.height = 32;
    bars.mosaic = mosaic;
    files.push_back({mosaic ? "colour_bars_mosaic.dng" : "colour_bars_linear.dng", colourBarDng(bars)});
  }
  {
    const int w = 64, h = 32;
    oly::Params14 p;
    p.diff_mode = 2;
    p.diff_shift = 2;
    const Bytes data = oly::encode14(ramp(size_t(w) * h, 12, 1), w, h, p);
    // The decoder's parameters as the camera's note keeps them.
    const int v[14] = {p.tail_bits,    p.flat_shift,  p.pred_init,   p.diff_mode,    p.diff_shift,
                       p.run_reset_shift, p.run_limit, p.k_base_long, p.k_sub_long, p.k_base_short,
                       p.k_sub_short,  p.k_max,       p.unary_max,   p.header_bytes};
    std::vector<NoteEntry> decoder = {{0x0611, 3, 1, u16s(true, {14})}};
    for (int i = 0; i < 14; i++)
      decoder.push_back({uint16_t(i < 10 ? 0x0640 + i : 0x0650 + i - 10), 3, 1, u16s(true, {uint16_t(v[i])})});
    const Bytes note = oly::olympus_note(false, true, {}, {{0x2040, decoder}});
    files.push_back({"olympus.orf", oly::olympus_file("OLYMPUS IMAGING CORP.", "E-M5", w, h, data, note)});
  }
  {
    fuji::Options o;
    o.raw_width = 768;
    o.raw_height = 12;
    const fuji::Encoded enc = fuji::encode(o, ramp(size_t(o.raw_width) * o.raw_height, 14, 2));
    Bytes cells;
    for (int i = 35; i >= 0; i--) cells.push_back(fuji::kXtrans[i / 6][i % 6]);
    const Bytes dir = fuji::rafDirectory(
        {{0x0100, fuji::be16s({12, 768})}, {0x0110, fuji::be16s({3, 2})}, {0x0111, fuji::be16s({6, 750})}, {0x0131, cells}});
    files.push_back({"compressed.raf", fuji::rafFile("X-T3", dir, enc.bytes)});
  }
  for (int set = 0; set < 3; set++)
    for (bool lowbits : {false, true})
      files.push_back({"canon_set" + std::to_string(set) + (lowbits ? "_low" : "") + ".crw",
                       crw_file(ramp(64 * 8, lowbits ? 12 : 10, set), 64, 8, set, lowbits)});
  {
    Bytes data;
    for (uint16_t v : ramp(40 * 16, 8, 3)) data.push_back(uint8_t(v));
    files.push_back({"smal_v9.smal", smal_v9_file({{0, 0}, {40, 160}}, 0, data)});
    files.push_back({"smal_v6.smal", smal_v6_file(data)});
  }
  int n = 0;
  for (const Bytes& x3f : x3f_seed_files()) files.push_back({"sigma_" + std::to_string(n++) + ".x3f", x3f});
  {
    Nx1Header h;
    h.width = 96;
    h.height = 16;
    const Nx1Strip strip = encodeNx1(
        h, [](int plane, int line, int column) { return 200 + plane * 50 + line * 3 + column; },
        [](int, int) { return Nx1BlockChoice(); });
    files.push_back({"samsung_nx1.srw", nx1File(h, strip.bytes)});
  }
  return files;
}

// A seed's name from a sample's path below the folder.
std::string seedName(const std::string& root, const std::string& path) {
  std::string name = "sample_" + path.substr(root.size() + 1);
  for (char& c : name)
    if (c == '/' || c == ' ') c = '_';
  return name;
}

// The camera file the rebuild tool made for a recipe (it keeps the
// camera's extension beside the frame and its description); empty when
// none was made yet.
std::string rebuiltFile(const std::string& recipe) {
  const std::string folder = kmo::test::generatedDir();
  std::string found;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name.compare(0, recipe.size() + 1, recipe + ".") != 0) continue;
      const std::string rest = name.substr(recipe.size() + 1);
      if (rest.find('.') == std::string::npos && rest != "npy" && rest != "json") found = folder + "/" + name;
    }
    ::closedir(d);
  }
  return found;
}

// The tool's expected frames and descriptions beside the rebuilt file: the
// seeds need the file alone, and the frames take more room than the files.
void dropExpectedFrames(const std::string& recipe) {
  const std::string folder = kmo::test::generatedDir();
  if (DIR* d = ::opendir(folder.c_str())) {
    std::vector<std::string> drop;
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      const bool frame = name.size() > 4 && (name.compare(name.size() - 4, 4, ".npy") == 0 ||
                                             (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0));
      if (frame && name.compare(0, recipe.size() + 1, recipe + ".") == 0) drop.push_back(folder + "/" + name);
    }
    ::closedir(d);
    for (const std::string& path : drop) ::unlink(path.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <corpus folder> [<rebuilt files folder>]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  kmo::fuzz::make_dirs(dir);
  int written = 0;
  for (const auto& [name, bytes] : encoderFiles()) {
    if (!kmo::fuzz::write_file(dir + "/" + name, bytes)) {
      std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name.c_str());
      return 1;
    }
    written++;
  }
  const std::string samples = kmo::fuzz::samples_folder();
  std::vector<std::string> found;
  if (!samples.empty()) kmo::fuzz::files_below(samples, 8u << 20, found);
  for (const std::string& path : found) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name == "README.md" || name == "manifest.tsv") continue;  // the folder's own description
    if (!kmo::fuzz::write_file(dir + "/" + seedName(samples, path), kmo::test::readFile(path))) return 1;
    written++;
  }
  std::printf("%d seed inputs in %s\n", written, dir.c_str());

  if (argc == 3 && kmo::test::generatorsAvailable()) {
    const std::string rebuilt = argv[2];
    kmo::fuzz::make_dirs(rebuilt);
    int linked = 0;
    for (const std::string& recipe : kmo::test::completeRawRecipes()) {
      std::string made = rebuiltFile(recipe);
      if (made.empty()) {
        kmo::test::completeRaw(recipe, "");
        made = rebuiltFile(recipe);
        dropExpectedFrames(recipe);
      }
      if (made.empty()) continue;
      const std::string link = rebuilt + "/" + made.substr(made.rfind('/') + 1);
      ::unlink(link.c_str());
      if (::symlink(made.c_str(), link.c_str()) == 0) linked++;
    }
    std::printf("%d rebuilt camera files in %s\n", linked, rebuilt.c_str());
  }
  return 0;
}
