// The libjpeg decompressor shared by the lossy DNG and Kodak loaders and
// the DNG host.
#include "rawlib/decoders/jpeg_session.h"

#include "rawlib/core/datastream.h"

// libjpeg requires that this handler does not return. The jump goes to the jump_ set last, so a
// step sets it anew before it calls libjpeg: a target in a method that has returned is no longer
// valid.
void corvid_jpeg_session::error_exit(j_common_ptr info) {
  std::longjmp(static_cast<corvid_jpeg_session*>(info->client_data)->jump_, 1);
}

// libjpeg gives warnings level -1 and trace messages 0 or more; the latter are dropped.
void corvid_jpeg_session::message(j_common_ptr info, int level) {
  if (level < 0) static_cast<corvid_jpeg_session*>(info->client_data)->warnings++;
}

corvid_jpeg_session::corvid_jpeg_session() {
  if (setjmp(jump_)) return;
  cinfo.err = jpeg_std_error(&err_);
  err_.error_exit = error_exit;
  err_.emit_message = message;
  cinfo.client_data = this;
  // A jump out of here leaves created_ false, and the destructor then skips the destroy call.
  jpeg_create_decompress(&cinfo);
  created_ = true;
}

corvid_jpeg_session::~corvid_jpeg_session() {
  if (created_) jpeg_destroy_decompress(&cinfo);
}

bool corvid_jpeg_session::attach(Corvid_abstract_datastream* in) {
  if (setjmp(jump_)) return false;
  return in->jpeg_src(&cinfo) != -1;
}

bool corvid_jpeg_session::attach(const unsigned char* data, unsigned long size) {
  if (setjmp(jump_)) return false;
  // libjpeg keeps the pointer without copying, so data must outlive the decoding.
  jpeg_mem_src(&cinfo, data, size);
  return true;
}

bool corvid_jpeg_session::header() {
  if (setjmp(jump_)) return false;
  return jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
}

bool corvid_jpeg_session::start() {
  if (setjmp(jump_)) return false;
  jpeg_start_decompress(&cinfo);
  return true;
}

bool corvid_jpeg_session::line(JSAMPROW row, unsigned* got) {
  if (setjmp(jump_)) return false;
  *got = jpeg_read_scanlines(&cinfo, &row, 1);
  return true;
}

bool corvid_jpeg_session::finish() {
  if (setjmp(jump_)) return false;
  jpeg_finish_decompress(&cinfo);
  return true;
}

bool corvid_jpeg_session::abort() {
  if (setjmp(jump_)) return false;
  jpeg_abort_decompress(&cinfo);
  return true;
}
