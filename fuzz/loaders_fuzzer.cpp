// Fuzz driver of the base raw loaders. An input is a serialised loader setup
// (which loader, a small geometry, flags, byte order, slices, strips, DNG
// tiles and samples) followed by the data the loader reads. The loader index
// one past the table takes the Nikon high-efficiency loader behind a JPEG XS
// codec double, which reads its own setup from the data; two past the table,
// the data are a whole file (X3F seeds) opened, unpacked and previewed.
// The budget of an input grows with its data and the frame it fills.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/input_budget.h"
#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/jpegxs_double.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/loader_samples.h"
#include "tests/support/rawlib/x3f_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kmo::test;
  if (size < LoaderSetup::kBytes) return 0;
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size), "a loader's run");
  LoaderSetup setup = LoaderSetup::parse(data);
  const auto& table = loader_table();
  setup.loader = (uint8_t)(setup.loader % (table.size() + 2));
  if (setup.raw_width > 4096) setup.raw_width = (uint16_t)(setup.raw_width % 4097);
  setup.dng_tile %= 9;  // DNG tiles up to 64 x 64 keep each run small
  // One object for the whole run, reset before every input.
  static LoaderFixture fx;
  if (setup.loader == table.size()) {
    kmo::fuzz::budget_pixels(2 * 65 * 65);  // two passes over a frame of up to 65 x 65
    run_nikon_he_input(fx, data + LoaderSetup::kBytes, size - LoaderSetup::kBytes);
    return 0;
  }
  if (setup.loader == table.size() + 1) {
    // The frame's three colours, then the preview.
    run_x3f_file(data + LoaderSetup::kBytes, size - LoaderSetup::kBytes, [](const Corvid& c) {
      kmo::fuzz::budget_pixels(4.0 * c.imgdata.sizes.raw_width * c.imgdata.sizes.raw_height);
    });
    return 0;
  }
  fx.reset();
  kmo::fuzz::budget_pixels(double(setup.raw_width) * setup.raw_height * ((setup.dng & 3) + 1));
  setup.apply(fx, std::vector<uint8_t>(data + LoaderSetup::kBytes, data + size));
  fx.run(table[setup.loader].loader);
  return 0;
}
