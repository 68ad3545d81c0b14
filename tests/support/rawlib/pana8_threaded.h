#pragma once
// A library object whose Panasonic C8 strip loop runs one plain thread per
// strip (every hand-over visible to the thread sanitizer), and a runner that
// unpacks C8 data on any library object.
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "rawlib/core/corvid_class.h"

namespace kmo::test::pana {

class StripThreadsCorvid : public Corvid {
 public:
  void pana8_decode_loop(void* param) override {
    const int count = unpacker_data.pana8.stripe_count < 5 ? unpacker_data.pana8.stripe_count : 5;
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    for (int strip = 0; strip < count; strip++)
      workers.emplace_back([this, param, strip, &failed] {
        if (pana8_decode_strip(param, strip)) failed++;
      });
    for (std::thread& t : workers) t.join();
    if (failed.load()) throw CORVID_EXC_CORRUPT_DATA;
  }
};

// Unpacks the C8 data on `in` (the whole file) as raw_width x raw_height
// with the given tags; unpack's result. The stream stays the caller's.
inline int unpack_c8_from(Corvid& c, Corvid_abstract_datastream* in, const pana8_tags_t& tags,
                          int raw_width, int raw_height) {
  c.internal_data.input = nullptr;
  c.recycle();
  c.initdata();
  c.set_dataerror_handler(nullptr, nullptr);
  c.internal_data.input = in;
  c.internal_data.input_internal = 0;
  corvid_image_sizes_t& s = c.imgdata.sizes;
  s.raw_width = s.width = (unsigned short)raw_width;
  s.raw_height = s.height = (unsigned short)raw_height;
  c.imgdata.identity.filters = 0x94949494;
  c.imgdata.identity.colors = 1;
  c.imgdata.identity.raw_count = 1;
  c.imgdata.color.maximum = 0xFFFF;
  c.unpacker_data.pana8 = tags;
  c.unpacker_data.data_offset = 0;
  c.load_raw = &Corvid::panasonicC8_load_raw;
  c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
  return c.unpack();
}

// The same on a memory stream over `file`, kept in the caller's `stream`.
inline int unpack_c8(Corvid& c, std::unique_ptr<Corvid_buffer_datastream>& stream,
                     const std::vector<uint8_t>& file, const pana8_tags_t& tags, int raw_width,
                     int raw_height) {
  c.internal_data.input = nullptr;
  stream.reset(new Corvid_buffer_datastream(file.data(), file.size()));
  return unpack_c8_from(c, stream.get(), tags, raw_width, raw_height);
}

}  // namespace kmo::test::pana
