#pragma once
// Raw files with exactly known data, written at test time into the build
// folder by the shared Python builders (make_dng.py, complete_raw.py), and
// their expected frames (.npy). Nothing generated is kept in the sources.
#include <cstdint>
#include <string>
#include <vector>


namespace kmo::test {

// The folder the generated files go to: beside the test program, or the
// folder KMO_GENERATED_RAW_DIR names.
std::string generatedDir();
// True when the builders can run (python3 with numpy, the tools folder).
bool generatorsAvailable();
// Runs make_dng.py for `name` (written once per build folder) with the
// given options; returns the .dng path, or an empty string on failure.
std::string makeDng(const std::string& name, const std::string& options);
// Runs make_dng.py --corpus (once per build folder: several minutes for its
// large files) and returns the corpus's .dng paths in name order, each with
// its .npy beside it; none when the builder failed.
std::vector<std::string> makeDngCorpus();
// Runs complete_raw.py for a recipe; returns the rebuilt file's path.
std::string completeRaw(const std::string& recipe, const std::string& extension);
// The names of every recipe complete_raw.py knows (its --list), empty when
// it cannot run.
std::vector<std::string> completeRawRecipes();

// A .npy array: its shape and its values as doubles (uint16 or float32).
struct NpyArray {
  std::vector<size_t> shape;
  std::vector<double> values;
  bool floating = false;  // float32 values
  bool ok = false;
};
NpyArray readNpy(const std::string& path);
std::vector<uint8_t> readFile(const std::string& path);

}  // namespace kmo::test

// Skips the test (fails it with KMO_REQUIRE_SAMPLES=1) when the builders
// cannot run. Needs tests/support/samples.h.
#define KMO_NEED_GENERATORS()                                                       \
  do {                                                                              \
    KMO_NEED_SAMPLES();                                                             \
    if (!::kmo::test::generatorsAvailable()) {                                      \
      if (::kmo::test::samplesRequired()) FAIL() << "python3-numpy missing";        \
      GTEST_SKIP() << "python3-numpy missing: generated raw files are not made";    \
    }                                                                               \
  } while (0)
