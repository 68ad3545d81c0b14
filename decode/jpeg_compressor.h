#pragma once
// A libjpeg compressor into memory whose fatal errors end the step that
// raised them instead of the process (see KMO_JpegErrorJump). The encoded
// stream stays with the object until it is destroyed or starts again.
#include "decode/jpeg_error_jump.h"

class KMO_JpegCompressor : public KMO_JpegErrorJump {
 public:
  KMO_JpegCompressor();
  ~KMO_JpegCompressor();
  KMO_JpegCompressor(const KMO_JpegCompressor&) = delete;
  KMO_JpegCompressor& operator=(const KMO_JpegCompressor&) = delete;

  bool created() const { return created_; }
  // Starts an image of width x height pixels with `components` samples each
  // in the libjpeg colour space `space`: default settings, the given
  // quality, baseline forced.
  bool start(unsigned width, unsigned height, int components, int space, int quality);
  // One input row of width x components samples.
  bool writeRow(const unsigned char* row);
  bool finish();
  // The stream written so far (complete after finish).
  const unsigned char* data() const { return out_; }
  unsigned long size() const { return outSize_; }

  jpeg_compress_struct cinfo;

 private:
  void releaseOutput();
  unsigned char* out_ = nullptr;
  unsigned long outSize_ = 0;
  bool created_ = false;
};
