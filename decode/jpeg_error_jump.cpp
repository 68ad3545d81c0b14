/*
 * Turns libjpeg's error callbacks into a jump or a count on the record found through client_data.
 */
#include "decode/jpeg_error_jump.h"

namespace {

KMO_JpegErrorJump* owner(j_common_ptr info) { return static_cast<KMO_JpegErrorJump*>(info->client_data); }

}  // namespace

void KMO_JpegErrorJump::installOn(j_common_ptr info) {
  info->err = jpeg_std_error(&err_);
  // Must follow jpeg_std_error, which fills in the default handlers.
  err_.error_exit = &KMO_JpegErrorJump::errorExit;
  err_.emit_message = &KMO_JpegErrorJump::emitMessage;
  info->client_data = this;
}

void KMO_JpegErrorJump::errorExit(j_common_ptr info) { std::longjmp(owner(info)->jump_, 1); }

void KMO_JpegErrorJump::emitMessage(j_common_ptr info, int level) {
  // Warnings come as level -1; trace messages, 0 and up, are dropped.
  if (level < 0) owner(info)->warnings++;
}
