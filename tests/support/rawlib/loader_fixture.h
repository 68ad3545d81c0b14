#pragma once
// Runs one raw loader through Corvid::unpack over a memory stream, with the
// sizes, pattern, flags, byte order and data offset a test sets, and reports
// the error kind the loader raised besides unpack's code.
#include <cstdint>
#include <memory>
#include <vector>

#include "rawlib/corvid.h"

namespace kmo::test {

class LoaderFixture {
 public:
  using Loader = void (Corvid::*)();

  LoaderFixture();
  ~LoaderFixture();

  // The object under test: tests set any further field directly.
  Corvid& corvid();
  // Recycles the object and returns it to the fixture's starting state, so
  // one fixture can run many inputs (the fuzz driver does).
  void reset();
  // Sizes: visible area defaults to the raw area, no margins.
  void geometry(int raw_width, int raw_height, int width = -1, int height = -1, int top = 0,
                int left = 0);
  // Mosaic pattern and colour count (defaults: 0x94949494, 1 colour).
  void pattern(unsigned filters, int colors);
  void flags(unsigned load_flags);
  void little_endian(bool yes);
  void sample_bits(int bits);
  // The file: its bytes and the offset of the raw data inside it.
  void file(std::vector<uint8_t> bytes, long long data_offset = 0);
  // The same over bytes the caller keeps alive (no copy; for benchmarks).
  void file_view(const std::vector<uint8_t>& bytes, long long data_offset = 0);
  // The stream lends none of its bytes in place and reads only at its
  // position, as a stream over a file does (until reset()).
  void reading_stream(bool yes);
  // The read calls the reading stream took since the last run bound it.
  int stream_reads() const;

  // Binds the stream at the data offset without running a loader, for tests
  // of the decoder services (bit reader, lossless-JPEG rows).
  void attach();
  // unpack()'s result.
  int run(Loader loader);
  // After a successful run: fills the raw frame with `stale`, as a kept
  // buffer holds an earlier image, and runs the loader straight over it
  // from the data offset (unpack clears nothing first). The loader's result.
  int rerun_over_stale(Loader loader, uint16_t stale);
  // Runs the loader straight over a rows x cols raw buffer that holds
  // `fill` in every sample, as over a buffer kept from an earlier image;
  // returns the buffer afterwards. kind() tells how the loader ended.
  std::vector<uint16_t> run_over(Loader loader, int rows, int cols, uint16_t fill);
  // The error kind that left the loader (CORVID_EXC_NONE when it returned).
  int kind() const;
  // Data errors counted by a run that returned normally.
  int data_errors() const;
  // The cancellation checks the last run() made, unpack's own among them.
  unsigned long long cancel_checks() const;

  // Results after a successful run.
  uint16_t raw(int row, int col) const;
  const uint16_t* pixel(int row, int col) const;  // four-colour image
  std::vector<uint16_t> raw_rows(int rows, int cols) const;

 private:
  struct Harness;
  std::unique_ptr<Harness> h_;
};

// Prefixes of an input cut at `count` evenly spread points strictly inside it.
std::vector<std::vector<uint8_t>> cut_points(const std::vector<uint8_t>& input, int count = 3);

}  // namespace kmo::test
