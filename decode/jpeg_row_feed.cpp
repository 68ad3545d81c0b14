/*
 * Hands out a JPEG's rows in order from one of two sources. A background thread decodes and
 * publishes progress that row() waits on; once that falls short, row() switches for good to the
 * caller's decompressor.
 */
#include "decode/jpeg_row_feed.h"

#include <system_error>

KMO_JpegRowFeed::KMO_JpegRowFeed(KMO_JpegDecompressor& jpeg, const uint8_t* data, size_t size,
                                 const kmo_jpeg_rows_t& out, KMO_JpegParallelDecoder* decoder, int threads)
    : jpeg_(jpeg), out_(out), decoder_(decoder) {
  if (!decoder_ || threads < 2 || !decoder_->prepare(jpeg.cinfo, data, size)) return;
  progress_.publishHeader();
  try {
    thread_ = std::thread([this, threads] {
      const KMO_JpegParallelDecoder::Result result = decoder_->decode(
          out_, {threads, 0, 0}, &run_, [this](int rows) { progress_.publishRows(rows, out_.height); });
      progress_.finish(result == KMO_JpegParallelDecoder::Result::Decoded);
    });
    threaded_ = true;
  } catch (const std::system_error&) {
    // No thread to be had: every row is libjpeg's.
  }
}

KMO_JpegRowFeed::~KMO_JpegRowFeed() {
  // Cleared before the join, so that the wait need not last for the whole image.
  run_ = 0;
  if (thread_.joinable()) thread_.join();
}

bool KMO_JpegRowFeed::row(int y) {
  if (y < 0 || y >= out_.height) return false;
  if (threaded_) {
    if (progress_.waitForRow(y)) return true;
    // The threads stopped short of the row: libjpeg goes on after the rows
    // they published.
    thread_.join();
    threaded_ = false;
    // Read after the join, when the decode has ended and the count is final.
    libjpegFrom_ = decoder_->rowsDone();
  }
  if (!jpeg_.skipRowsUntil(libjpegFrom_)) return false;
  // With 40 rows done, libjpeg resumes at row 40; a request out of order fails here.
  return int(jpeg_.cinfo.output_scanline) == y && jpeg_.readRow(out_.data + ptrdiff_t(y) * out_.stride);
}
