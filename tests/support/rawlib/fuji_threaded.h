#pragma once
// A library object whose Fujifilm strip loop runs every strip on a plain
// thread of its own (every hand-over visible to the thread sanitizer); the
// first error of any strip is raised once all strips are done.
#include <exception>
#include <thread>
#include <vector>

#include "rawlib/core/corvid_class.h"

namespace kmo::test::fuji {

class StripThreadsCorvid : public Corvid {
 public:
  void fuji_decode_loop(fuji_compressed_params* params, int count, long long* offsets, unsigned* sizes,
                        unsigned char* q_bases) override {
    const size_t stride = (size_t)(unpacker_data.fuji_line_count + 15) & ~(size_t)15;
    std::vector<std::exception_ptr> failures(count);
    std::vector<std::thread> workers;
    for (int i = 0; i < count; i++)
      workers.emplace_back([=, &failures] {
        try {
          fuji_decode_strip(params, i, offsets[i], sizes[i], q_bases ? q_bases + stride * i : nullptr);
        } catch (...) {
          failures[i] = std::current_exception();
        }
      });
    for (std::thread& t : workers) t.join();
    for (const std::exception_ptr& e : failures)
      if (e) std::rethrow_exception(e);
  }
};

}  // namespace kmo::test::fuji
