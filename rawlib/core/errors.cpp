// Error codes and texts, progress texts, and the conversion of the internal
// error kinds at the public entry points.
#include "rawlib/core/errors.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "rawlib/core/corvid_class.h"

namespace {
// The thrown value carries only the kind, so text and offset wait here until the catch. Each
// thread has its own note, and one made on a worker thread is not seen by the thread that reports
// the error.
thread_local corvid_error_reason_t noted_failure;
}  // namespace

// A negative offset means that no position is known. With an offset of 496 the text "short read"
// becomes "short read at 0x1F0". A size of zero leaves the buffer untouched.
void corvid_error_reason_t::format(char* out, size_t size) const {
  if (!size) return;
  if (offset >= 0)
    snprintf(out, size, "%s at 0x%llX", text, (unsigned long long)offset);
  else
    snprintf(out, size, "%s", text);
}

// Never returns. The note is complete before the throw, and text too long for the buffer is cut
// but stays terminated.
void corvid_fail(Corvid_exceptions kind, long long offset, const char* fmt, ...) {
  noted_failure.kind = kind;
  noted_failure.offset = offset;
  va_list args;
  va_start(args, fmt);
  vsnprintf(noted_failure.text, sizeof noted_failure.text, fmt, args);
  va_end(args);
  throw kind;
}

const corvid_error_reason_t& corvid_noted_failure() { return noted_failure; }
void corvid_clear_failure() { noted_failure = corvid_error_reason_t(); }

// Carries an error from one thread to another: the note is made anew on the calling thread if it
// belongs to the caught kind. The reason should be a copy and not the reference from
// corvid_noted_failure, since its text is read while that note is being written. Exceptions of
// other types pass straight through.
void corvid_rethrow(std::exception_ptr error, const corvid_error_reason_t& reason) {
  try {
    std::rethrow_exception(error);
  } catch (Corvid_exceptions kind) {
    if (reason.kind == kind) corvid_fail(kind, reason.offset, "%s", reason.text);
    throw;
  }
}

// Records a data error without throwing. Once kKept entries are stored later ones are dropped, so
// the first error of the call always survives in slot 0.
void corvid_data_error_log_t::note(long long offset, const char* text) {
  if (kept >= kKept) return;
  corvid_error_reason_t& r = first[kept++];
  r.kind = CORVID_EXC_BAD_RAW_DATA;
  r.offset = offset;
  snprintf(r.text, sizeof r.text, "%s", text);
}

// The reason of the error that ended the last public call: the note made
// where it was thrown when it belongs to that error, else the first data
// error met before it, else nothing.
void Corvid::note_failure(int kind) {
  // The kind has to match because a note may stem from an error that was caught and handled
  // earlier in the call.
  const corvid_error_reason_t& noted = corvid_noted_failure();
  if (noted.kind == kind && !noted.empty())
    failure_reason = noted;
  else if (data_error_log.kept)
    failure_reason = data_error_log.first[0];
  else
    failure_reason = corvid_error_reason_t();
  // The kind is set last, so it names the error that ended the call even when the text comes from
  // the log or is empty. The thread's note is then cleared so that it cannot pass for the reason
  // of a later failure.
  failure_reason.kind = kind;
  corvid_clear_failure();
}

// Clears all three sources that note_failure can draw on or leave behind: the stored reason, the
// data error log and the note of this thread.
void Corvid::forget_failure() {
  failure_reason = corvid_error_reason_t();
  data_error_log.clear();
  corvid_clear_failure();
}

// The text lives in a buffer of this object and is formatted again on each call, so a caller who
// wants to keep it must copy it.
const char* Corvid::error_reason() {
  failure_reason.format(failure_text, sizeof failure_text);
  return failure_text;
}

// Returns string literals, so the result need not be freed, and an unknown code gets a text of its
// own rather than a null pointer.
extern "C" const char* corvid_strerror(int e) {
  switch (e) {
    case CORVID_SUCCESS: return "No error";
    case CORVID_UNSPECIFIED_ERROR: return "Unspecified error";
    case CORVID_FILE_UNSUPPORTED: return "Unsupported file format or not RAW file";
    case CORVID_REQUEST_FOR_NONEXISTENT_IMAGE: return "Request for nonexisting image number";
    case CORVID_OUT_OF_ORDER_CALL: return "Out of order call of corvid function";
    case CORVID_NO_THUMBNAIL: return "No thumbnail in file";
    case CORVID_UNSUPPORTED_THUMBNAIL: return "Unsupported thumbnail format";
    case CORVID_INPUT_CLOSED: return "No input stream, or input stream closed";
    case CORVID_NOT_IMPLEMENTED: return "Decoder not implemented for this data format";
    case CORVID_REQUEST_FOR_NONEXISTENT_THUMBNAIL:
      return "Request for nonexisting thumbnail number";
    case CORVID_UNSUFFICIENT_MEMORY: return "Unsufficient memory";
    case CORVID_DATA_ERROR: return "Corrupted data or unexpected EOF";
    case CORVID_IO_ERROR: return "Input/output error";
    case CORVID_CANCELLED_BY_CALLBACK: return "Cancelled by user callback";
    case CORVID_BAD_CROP: return "Bad crop box";
    case CORVID_TOO_BIG: return "Image too big for processing";
    case CORVID_MEMPOOL_OVERFLOW: return "Corvid internal mempool overflowed";
    default: return "Unknown error code";
  }
}

const char* Corvid::strerror(int errorcode) { return corvid_strerror(errorcode); }

const char* Corvid::strprogress(enum Corvid_progress p) {
  switch (p) {
    case CORVID_PROGRESS_START: return "Starting";
    case CORVID_PROGRESS_OPEN: return "Opening file";
    case CORVID_PROGRESS_IDENTIFY: return "Reading metadata";
    case CORVID_PROGRESS_SIZE_ADJUST: return "Adjusting size";
    case CORVID_PROGRESS_LOAD_RAW: return "Reading RAW data";
    case CORVID_PROGRESS_REMOVE_ZEROES: return "Clearing zero values";
    case CORVID_PROGRESS_BAD_PIXELS: return "Removing dead pixels";
    case CORVID_PROGRESS_DARK_FRAME: return "Subtracting dark frame data";
    case CORVID_PROGRESS_FOVEON_INTERPOLATE: return "Interpolating Foveon sensor data";
    case CORVID_PROGRESS_SCALE_COLORS: return "Scaling colors";
    case CORVID_PROGRESS_PRE_INTERPOLATE: return "Pre-interpolating";
    case CORVID_PROGRESS_INTERPOLATE: return "Interpolating";
    case CORVID_PROGRESS_MIX_GREEN: return "Mixing green channels";
    case CORVID_PROGRESS_MEDIAN_FILTER: return "Median filter";
    case CORVID_PROGRESS_HIGHLIGHTS: return "Highlight recovery";
    case CORVID_PROGRESS_FUJI_ROTATE: return "Rotating Fuji diagonal data";
    case CORVID_PROGRESS_FLIP: return "Flipping image";
    case CORVID_PROGRESS_APPLY_PROFILE: return "ICC conversion";
    case CORVID_PROGRESS_CONVERT_RGB: return "Converting to RGB";
    case CORVID_PROGRESS_STRETCH: return "Stretching image";
    case CORVID_PROGRESS_THUMB_LOAD: return "Loading thumbnail";
    default: return "Some strange things";
  }
}

// The reason is noted before recycle, while the error log is still as the failed call left it.
// Several kinds share one code: the three bad-data kinds become a data error, but end of data and
// corrupt data both become an input/output error.
int Corvid::handle_exception(int kind) {
  note_failure(kind);
  switch (kind) {
    case CORVID_EXC_OUT_OF_MEMORY: recycle(); return CORVID_UNSUFFICIENT_MEMORY;
    case CORVID_EXC_BAD_RAW_DATA:
    case CORVID_EXC_BAD_JPEG_DATA:
    case CORVID_EXC_BAD_JPEG2000_DATA: recycle(); return CORVID_DATA_ERROR;
    case CORVID_EXC_END_OF_DATA:
    case CORVID_EXC_CORRUPT_DATA: recycle(); return CORVID_IO_ERROR;
    case CORVID_EXC_CANCELLED: recycle(); return CORVID_CANCELLED_BY_CALLBACK;
    case CORVID_EXC_BAD_CROP: recycle(); return CORVID_BAD_CROP;
    case CORVID_EXC_TOO_BIG: recycle(); return CORVID_TOO_BIG;
    case CORVID_EXC_POOL_FULL: recycle(); return CORVID_MEMPOOL_OVERFLOW;
    case CORVID_EXC_UNSUPPORTED: recycle(); return CORVID_FILE_UNSUPPORTED;
    case CORVID_EXC_NOT_IMPLEMENTED: recycle(); return CORVID_NOT_IMPLEMENTED;
    case CORVID_EXC_BAD_FILE:
    default: return CORVID_UNSPECIFIED_ERROR;  // no recycle
  }
}

// Standard exceptions carry no Corvid kind, so note_failure is not called here; running out of
// memory gives the same code as the library's own kind for it.
int Corvid::handle_std_exception(bool bad_alloc) {
  recycle();
  return bad_alloc ? CORVID_UNSUFFICIENT_MEMORY : CORVID_IO_ERROR;
}
