#pragma once
// Synthetic inputs for every loader of the base decoders, each with the
// setup that decodes it: shared by the truncation tests, the fuzz driver
// (whose inputs start with a serialised setup) and its seed corpus.
#include <cstdint>
#include <string>
#include <vector>

#include "rawlib/corvid.h"

namespace kmo::test {

class LoaderFixture;

// Everything a loader needs besides its data, in a form that fits a few
// bytes at the start of a fuzz input.
struct LoaderSetup {
  uint8_t loader = 0;  // index into loader_table()
  uint16_t raw_width = 0;
  uint8_t raw_height = 0;
  uint8_t top = 0, left = 0;  // margins; the visible area is the rest
  uint16_t load_flags = 0;
  uint8_t sample_bits = 0;
  uint8_t options = 0;  // bit 0 little-endian, 1 full colour, 2/3 specials 0x40/0x80, 4 compression
  uint16_t slices[3] = {0, 0, 0};
  uint16_t maximum = 0;
  uint16_t stored_row_bytes = 0;
  uint8_t rows_per_strip = 0;
  uint8_t strip_count = 0;
  uint16_t strip_step = 0;  // strip k starts at k x strip_step
  uint8_t dng_tile = 0;     // square DNG tiles of 8 x dng_tile; 0 for none
  // DNG fields: bits 0-1 samples - 1, bit 2 the frame takes the second
  // sample, bits 3-4 predictor (1: 34894, 2: 34895), bit 5 floating-point
  // samples, bit 6 integer copy of floats, bit 7 DNG fields in use. The raw
  // directory starts at the data; tiled data start with their offset table,
  // then (for floats) the byte-count table; untiled floats are one strip of
  // strip_step bytes (all the data when 0).
  uint8_t dng = 0;

  static constexpr size_t kBytes = 26;
  std::vector<uint8_t> serialise() const;
  static LoaderSetup parse(const uint8_t* data);  // kBytes bytes
  // Sets sizes, flags and strips on the fixture and hands it the data.
  void apply(LoaderFixture& fx, std::vector<uint8_t> data) const;
  // The DNG tiles and raw directory of `dng`.
  void apply_dng(Corvid& c, size_t data_size) const;
};

struct LoaderEntry {
  const char* name;
  void (Corvid::*loader)();
  // Sets what the serialised setup cannot carry, from the setup and the data.
  void (*prepare)(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data) = nullptr;
  // Where the data start, for loaders that refuse data at the file's start.
  long long (*data_offset)(const LoaderSetup& s) = nullptr;
};
// The loaders reachable by index.
const std::vector<LoaderEntry>& loader_table();

struct LoaderSample {
  LoaderSetup setup;
  std::vector<uint8_t> data;
  // The format has no length of its own: a cut input stores less, no error.
  bool ends_with_stream = false;
};
// One synthetic input per loader (in table order) that decodes without error.
std::vector<LoaderSample> loader_samples();

}  // namespace kmo::test
