#pragma once
// The error handling that libjpeg compressors and decompressors share: a
// fatal error leaves by a long jump back into the step that raised it, which
// answers false, instead of ending the process. Warnings (damaged or cut
// data) are counted, never printed. The libjpeg object's client_data must
// point at this record, and each step sets `jump` before it calls libjpeg.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

class KMO_JpegErrorJump {
 public:
  int warnings = 0;

 protected:
  KMO_JpegErrorJump() = default;
  // Points info at this record's error manager; call before creating the
  // libjpeg object and set client_data again after it.
  void installOn(j_common_ptr info);

  jpeg_error_mgr err_;
  std::jmp_buf jump_;

 private:
  static void errorExit(j_common_ptr info);
  static void emitMessage(j_common_ptr info, int level);
};
