#pragma once
// A full-size baseline JPEG decoded on several threads into exactly the
// rows libjpeg gives for it, byte for byte, with the settings the image
// reader uses (default transform and fancy upsampling, R, G, B, A out).
//
// It works in two stages. The scan stage reads the entropy-coded data on
// threads: restart intervals are independent; data without them is cut into
// stretches, each read from an arbitrary bit, and a stretch's reader comes
// into step with the true parse after some blocks (Huffman codes find
// their own boundaries again), where the reader before it, already known
// true, meets it at the same bit and the same place in the MCU. Every
// block of the image is walked and checked on the way, and every few MCUs
// the stage keeps where the MCU starts and its DC predictors. The row
// stage then decodes bands of MCU rows on threads, each through a
// libjpeg decompressor of its own whose entropy decoder is replaced by one
// that starts from the kept place nearest above its band: the inverse
// transform, upsampling and colour conversion are libjpeg's own.
//
// It takes the common layout: baseline sequential Huffman data, 8-bit
// samples, one interleaved scan, grey or YCbCr with luma sampled 1x1, 2x1
// or 2x2 and chroma 1x1, with or without restart intervals, at scale 1.
// Everything else is refused by prepare(), and a stream the scan stage
// finds irregular (a code that is no code, a wrong or missing restart
// marker, data that end early) is declined before any row is written:
// the caller then decodes it with libjpeg as before.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

#include <jpeglib.h>

// The rows the decoder writes: `height` rows of `width` pixels of four
// bytes, `stride` bytes apart.
struct kmo_jpeg_rows_t {
  uint8_t* data = nullptr;
  ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
};

struct unaligned_data_t;
// A bitmap's rows as the decoder writes them.
kmo_jpeg_rows_t kmo_jpegRowsOf(const unaligned_data_t& bitmap);

class KMO_JpegParallelDecoder {
 public:
  enum class Result { Decoded, Declined, Cancelled };

  struct Options {
    int threads = 1;
    // Stretches the scan stage cuts the data into (0: a choice by size
    // and threads); more than the data's size allows are not cut.
    int pieces = 0;
    // MCU rows of a band of the row stage (0: a choice by size and threads).
    int bandRows = 0;
  };

  // What the last scan and decode did, for tests and benchmarks.
  struct Stats {
    int pieces = 0;    // stretches read
    int rereads = 0;   // stretches read again from the reader before them
    int segments = 0;  // restart intervals
    int bands = 0;
  };

  KMO_JpegParallelDecoder();
  ~KMO_JpegParallelDecoder();
  KMO_JpegParallelDecoder(const KMO_JpegParallelDecoder&) = delete;
  KMO_JpegParallelDecoder& operator=(const KMO_JpegParallelDecoder&) = delete;

  // Takes the layout from a decompressor that has read the header from a
  // memory source over data[0, size) (the data must outlive the decode) and
  // may have started; its output settings must be the reader's. False when
  // the image is outside the handled layout: nothing is decoded then.
  bool prepare(const jpeg_decompress_struct& cinfo, const uint8_t* data, size_t size);
  int width() const;
  int height() const;

  // The scan stage; Declined when the data are irregular, Cancelled when
  // `run` (may be null) drops to zero.
  Result scan(const Options& options, const std::atomic<int>* run);
  // The row stage, after a scan that decoded: every row into `out`, which
  // must hold width() x height() pixels. `published` (may be empty) is told
  // the number of rows final from the top, in order, as bands end; `run`
  // is checked between bands. Declined only for a failure of libjpeg or of
  // memory: rowsDone() rows are then written and published.
  Result decodeRows(const kmo_jpeg_rows_t& out, const Options& options, const std::atomic<int>* run,
                    const std::function<void(int rows)>& published);
  // Both stages.
  Result decode(const kmo_jpeg_rows_t& out, const Options& options, const std::atomic<int>* run,
                const std::function<void(int rows)>& published);
  // Rows written and published by the last decodeRows, from the top.
  int rowsDone() const;
  const Stats& stats() const;

  // The layout, buffers and results, defined beside the code.
  struct State;

 private:
  // Kept from decode to decode: its buffers are reused.
  std::unique_ptr<State> state_;
};
