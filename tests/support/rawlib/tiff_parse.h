#pragma once
// Runs the TIFF directory parser of a Corvid over bytes in memory, the way
// opening and identification start it: per-file reset, three colours, the header at
// offset 0, and (on request) the raw and thumbnail choice.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rawlib/corvid.h"

namespace kmo::test {

struct ParsedTiff {
  std::vector<uint8_t> bytes;
  std::unique_ptr<Corvid> c = std::make_unique<Corvid>(2);
  int result = 0;
  int error = 0;  // error kind raised by the parser, 0 for none

  explicit ParsedTiff(std::vector<uint8_t> file, const std::function<void(Corvid&)>& setup = {},
                      bool choose = false)
      : bytes(std::move(file)) {
    c->recycle();
    c->internal_data.input = new Corvid_buffer_datastream(bytes.data(), bytes.size());
    c->internal_data.input_internal = 1;
    c->initdata();
    c->imgdata.identity.colors = 3;
    if (setup) setup(*c);
    try {
      result = c->parse_tiff(0);
      if (result && choose) c->apply_tiff();
    } catch (Corvid_exceptions kind) {
      error = kind;
    }
  }
  Corvid& operator*() { return *c; }
  Corvid* operator->() { return c.get(); }
  const tiff_ifd_t& ifd(int i) const { return c->ifds[i]; }
  int count() const { return c->unpacker_data.ifd_count; }
};

}  // namespace kmo::test
