#pragma once
// A libjpeg decompressor for the loaders and the DNG host. libjpeg reports
// errors by a long jump; here the jump lands inside the step that failed,
// which then returns false (no C++ object lives between the jump and its
// target). Warnings about damaged or cut data are counted, not printed.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

class Corvid_abstract_datastream;

class corvid_jpeg_session {
 public:
  corvid_jpeg_session();
  ~corvid_jpeg_session();
  corvid_jpeg_session(const corvid_jpeg_session&) = delete;
  corvid_jpeg_session& operator=(const corvid_jpeg_session&) = delete;

  bool created() const { return created_; }
  // Data from the stream at its position, or from memory.
  bool attach(Corvid_abstract_datastream* in);
  bool attach(const unsigned char* data, unsigned long size);
  bool header();
  bool start();
  // One output line into row; *got is the number of lines read (0 or 1).
  bool line(JSAMPROW row, unsigned* got);
  bool finish();
  bool abort();

  jpeg_decompress_struct cinfo;
  int warnings = 0;

 private:
  static void error_exit(j_common_ptr info);
  static void message(j_common_ptr info, int level);
  jpeg_error_mgr err_;
  std::jmp_buf jump_;
  bool created_ = false;
};
