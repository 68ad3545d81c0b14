#pragma once
// A libjpeg decompressor whose fatal errors end the step that raised them
// instead of the process: libjpeg leaves by a long jump, which lands back in
// that step, and the step answers false. No C++ object with a destructor
// lives between a jump and its target. Warnings (damaged or cut data) are
// counted in `warnings`, never printed.
#include "decode/jpeg_error_jump.h"

class KMO_JpegDecompressor : public KMO_JpegErrorJump {
 public:
  KMO_JpegDecompressor();
  ~KMO_JpegDecompressor();
  KMO_JpegDecompressor(const KMO_JpegDecompressor&) = delete;
  KMO_JpegDecompressor& operator=(const KMO_JpegDecompressor&) = delete;

  bool created() const { return created_; }
  // Memory source over data (kept by the caller) and the header; false
  // unless a JPEG image header was found.
  bool readHeader(const unsigned char* data, unsigned long size);
  // Keeps markers of this code (up to length bytes each) for reading after
  // the header; call before readHeader.
  bool saveMarkers(int marker, unsigned length);
  // The embedded ICC profile (a malloc'ed block the caller frees, and its
  // size); false when there is none. Call after readHeader.
  bool readIccProfile(JOCTET** profile, unsigned* length);
  bool start();
  // One output row; false when it did not decode.
  bool readRow(JSAMPROW row);
  // The next `count` output rows into rows[0, count); false unless all
  // of them decoded.
  bool readRows(JSAMPROW* rows, int count);
  // Decodes rows into a spare row and drops them until `until` output rows
  // have been read; false when one did not decode.
  bool skipRowsUntil(int until);
  bool finish();
  // Releases libjpeg's memory now; the destructor would do the same.
  void destroy();

  jpeg_decompress_struct cinfo;

 private:
  bool created_ = false;
};

// libjpeg delivers CMYK and YCCK images as CMYK rows as they are stored;
// the row becomes R, G, B, 255 in place. Adobe files store the inks
// inverted (`inverted`: the decompressor saw an Adobe marker).
void kmo_jpegCmykRowToRgba(unsigned char* row, int width, bool inverted);
