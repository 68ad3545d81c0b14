#pragma once
// The rows of a JPEG that a libjpeg decompressor has started, for a caller
// that takes them in order while the rows below decode: decoded on
// threads by the parallel decoder (from a thread of the feed's own) where
// it takes the stream, else, and from the first row it leaves, by the
// decompressor itself as the caller asks for them. Either way the rows are
// the decompressor's own, byte for byte.
#include <atomic>
#include <thread>

#include "decode/decode_progress.h"
#include "decode/jpeg_decompressor.h"
#include "decode/jpeg_parallel_decoder.h"

class KMO_JpegRowFeed {
 public:
  // `jpeg` has started over data[0, size), which outlive the feed, and
  // writes its rows into `out`; `decoder` (null: none) is kept by the caller
  // for its buffers. Below two threads every row is libjpeg's.
  KMO_JpegRowFeed(KMO_JpegDecompressor& jpeg, const uint8_t* data, size_t size, const kmo_jpeg_rows_t& out,
                  KMO_JpegParallelDecoder* decoder, int threads);
  // Stops the threads between bands and waits for them.
  ~KMO_JpegRowFeed();
  KMO_JpegRowFeed(const KMO_JpegRowFeed&) = delete;
  KMO_JpegRowFeed& operator=(const KMO_JpegRowFeed&) = delete;

  // Waits until row y (asked for in order from 0) is in `out`; false when
  // it could not be decoded.
  bool row(int y);
  // Whether the rows come from threads: the rows asked for so far did, and
  // the threads have not stopped short.
  bool threaded() const { return threaded_; }

 private:
  KMO_JpegDecompressor& jpeg_;
  kmo_jpeg_rows_t out_;
  KMO_JpegParallelDecoder* decoder_;
  KMO_DecodeProgress progress_;
  std::atomic<int> run_{1};
  std::thread thread_;
  bool threaded_ = false;
  int libjpegFrom_ = 0;  // the first row libjpeg writes into `out`
};
