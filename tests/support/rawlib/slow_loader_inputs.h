#pragma once
// Inputs of the loaders' fuzz driver whose headers claim far more than their
// image holds: seeds of the driver, and the loaders' tests that their work
// stays bounded by the image and the data.
#include <cstdint>
#include <string>
#include <vector>

namespace kmo::test {

struct slow_loader_input_t {
  std::string name;
  std::vector<uint8_t> bytes;  // a serialised LoaderSetup, then the loader's data
};

std::vector<slow_loader_input_t> slow_loader_inputs();

}  // namespace kmo::test
