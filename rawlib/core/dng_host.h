#pragma once
// The DNG decoding host: the operations the DNG bridge of Corvid calls, in
// the order it calls them. A host is owned by the caller and installed with
// Corvid::set_dng_host; without one the bridge is never used.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "rawlib/core/dng_area_task.h"
#include "rawlib/core/large_block.h"

namespace corvid_dng {

// What the host reads through: the library's input stream.
class dng_stream {
 public:
  virtual ~dng_stream() = default;
  virtual uint64_t DoGetLength() = 0;
  // Reads count bytes at offset and returns the bytes read; short reads
  // leave the rest untouched.
  virtual uint32_t DoRead(void* data, uint32_t count, uint64_t offset) = 0;
};

enum pixel_type : uint32_t { ttByte = 1, ttShort = 3, ttFloat = 11 };

// One image directory as parsed by the host.
struct dng_ifd {
  uint32_t width = 0, length = 0, samples_per_pixel = 1, bits_per_sample = 0;
  uint32_t compression = 1, new_subfile_type = 0;
  uint32_t pixel_type = ttShort;
  bool little_endian = true;      // the file's byte order, which stored samples follow
  uint64_t offsets_position = 0;  // file position of the tile or strip offsets
  std::vector<uint64_t> tile_offsets, tile_byte_counts;
  uint32_t tile_width = 0, tile_length = 0;  // strips: the width and rows per strip
  uint32_t black = 0, white = 0;             // first BlackLevel and WhiteLevel values
  bool opcode_list2 = false, opcode_list3 = false;
  uint32_t predictor = 1;
  std::vector<uint8_t> opcodes[3];              // OpcodeList1, 2 and 3 as stored
  std::vector<uint16_t> linearisation;          // LinearizationTable
  uint32_t black_repeat_rows = 1, black_repeat_cols = 1;
  std::vector<double> black_levels;             // rows x columns x samples
  std::vector<double> black_delta_h, black_delta_v;
  std::vector<double> white_levels;             // per sample
};

// Allocates large blocks for huge pages and leaves new elements unset: a
// frame of tens of megabytes is then first touched by the threads that fill
// it, in parallel, instead of being cleared on one thread before it is
// filled.
template <typename T>
struct dng_frame_allocator {
  using value_type = T;
  dng_frame_allocator() = default;
  template <typename U>
  dng_frame_allocator(const dng_frame_allocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
    void* p = corvid_large_block(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { corvid_release_block(p); }
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const dng_frame_allocator<U>&) const noexcept {
    return true;
  }
  template <typename U>
  bool operator!=(const dng_frame_allocator<U>&) const noexcept {
    return false;
  }
};

// The bytes of an image; resize leaves new bytes unset, so whoever resizes
// writes every byte it owns.
using dng_pixels = std::vector<uint8_t, dng_frame_allocator<uint8_t>>;

struct dng_image {
  uint32_t width = 0, height = 0, planes = 0, pixel_type = ttShort;
  dng_pixels pixels;  // rows of width x planes values

  // The bytes of one value: 4 for floats, 1 for bytes, 2 for shorts.
  size_t sample_bytes() const { return pixel_type == ttFloat ? 4 : pixel_type == ttByte ? 1 : 2; }
};

struct dng_info {
  std::vector<dng_ifd> main, chained;
  std::vector<std::vector<dng_ifd>> sub;
  int main_index = -1;
  bool valid = false;
  bool IsValidDNG() const { return valid; }
};

class dng_negative {
 public:
  virtual ~dng_negative() = default;
  virtual void Parse(dng_stream& stream, dng_info& info) = 0;
  virtual void PostParse(dng_stream& stream, dng_info& info) = 0;
  virtual void ReadStage1Image(dng_stream& stream, dng_info& info) = 0;
  virtual void BuildStage2Image() = 0;
  virtual void BuildStage3Image(int) = 0;
  virtual dng_image* Stage1Image() = 0;
  virtual dng_image* Stage2Image() = 0;
  virtual dng_image* Stage3Image() = 0;
};

// Every operation reports failure by throwing; the bridge catches all and
// ends the unpack as cancelled when the host's sniffer stopped the work.
class dng_host {
 public:
  explicit dng_host(dng_abort_sniffer* sniffer = nullptr) : sniffer_(sniffer) {}
  virtual ~dng_host() = default;
  dng_host(const dng_host&) = delete;
  dng_host& operator=(const dng_host&) = delete;

  // The sniffer every area task of this host consults (may be null).
  dng_abort_sniffer* Sniffer() const { return sniffer_; }
  void SetSniffer(dng_abort_sniffer* sniffer) { sniffer_ = sniffer; }

  // Runs an area task over the area; here on the calling thread alone.
  virtual void PerformAreaTask(dng_area_task& task, const dng_rect& area,
                               dng_area_task_progress* progress = nullptr) {
    dng_area_task::Perform(task, area, sniffer_, progress);
  }
  // How many threads PerformAreaTask may use at most.
  virtual uint32_t PerformAreaTaskThreads() { return 1; }

  virtual std::unique_ptr<dng_negative> Make_dng_negative() = 0;
  virtual void ParseInfo(dng_info& info, dng_stream& stream) = 0;  // Parse
  virtual void PostParseInfo(dng_info& info) = 0;                   // PostParse
  virtual void ApplyOpcodeList(int list, dng_negative& negative, dng_image& image) = 0;
  // Reads one directory's pixels into an image of its size (direct read).
  virtual void ReadImage(const dng_ifd& ifd, dng_stream& stream, dng_image& image) = 0;
  // The same for VC-5 data, which needs the GoPro reader.
  virtual void GprReadImage(const dng_ifd& ifd, dng_stream& stream, dng_image& image) = 0;

 private:
  dng_abort_sniffer* sniffer_;
};

}  // namespace corvid_dng
