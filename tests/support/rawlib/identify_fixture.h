#pragma once
// Runs identification of a Corvid over bytes in memory or over any stream,
// the way opening starts it (reset, stream bound), and keeps the error kind
// it raised. The object stays identified for inspection; opening's own
// corrections do not run.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rawlib/corvid.h"

namespace kmo::test {

struct Identified {
  std::vector<uint8_t> bytes;
  std::unique_ptr<Corvid_abstract_datastream> stream;
  std::unique_ptr<Corvid> c = std::make_unique<Corvid>(2);
  int error = 0;  // error kind raised, 0 for none

  explicit Identified(std::vector<uint8_t> file, const std::function<void(Corvid&)>& setup = {})
      : bytes(std::move(file)) {
    run(std::make_unique<Corvid_buffer_datastream>(bytes.data(), bytes.size()), setup);
  }
  explicit Identified(std::unique_ptr<Corvid_abstract_datastream> s,
                      const std::function<void(Corvid&)>& setup = {}) {
    run(std::move(s), setup);
  }
  ~Identified() {
    if (c) c->internal_data.input = nullptr;  // the stream is ours
  }
  Corvid& operator*() { return *c; }
  Corvid* operator->() { return c.get(); }
  const char* decoder() { return c->load_raw ? c->unpack_function_name() : ""; }

 private:
  void run(std::unique_ptr<Corvid_abstract_datastream> s, const std::function<void(Corvid&)>& setup) {
    stream = std::move(s);
    c->recycle();
    if (setup) setup(*c);
    c->internal_data.input = stream.get();
    try {
      c->identify();
    } catch (Corvid_exceptions kind) {
      error = kind;
    }
  }
};

}  // namespace kmo::test
