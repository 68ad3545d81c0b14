#pragma once
// The reason behind an error: the kind thrown, a short text saying what went
// wrong and, when known, the file offset where it did. Decoders raise errors
// through corvid_fail, which notes the reason on the calling thread and then
// throws the kind as every catch site in the library expects; the public entry
// points copy the note into the Corvid object (Corvid::error_reason).
#include <cstddef>
#include <exception>

#include "rawlib/core/corvid_const.h"

struct corvid_error_reason_t {
  int kind = 0;            // a Corvid_exceptions value; 0 when nothing was noted
  long long offset = -1;   // file offset, -1 when not known
  char text[112] = {};

  bool empty() const { return !text[0]; }
  // "<text> at 0x<offset>", or the text alone when no offset is known.
  void format(char* out, size_t size) const;
};

// Where the input stood right after a reader's last read, and whether that
// read reached the end of the file: what a data error met after it reports,
// whatever other readers have done with the shared input since. `pos` is -1
// while no read was made.
struct corvid_read_end_t {
  long long pos = -1;
  bool at_end = false;
};

// Notes kind, offset (-1: unknown) and the printf-style text on this thread,
// then throws kind.
[[noreturn]] void corvid_fail(Corvid_exceptions kind, long long offset, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// The reason last noted on this thread, and its reset.
const corvid_error_reason_t& corvid_noted_failure();
void corvid_clear_failure();

// Throws again on this thread an error caught on another, with the reason
// noted there (`reason`, its corvid_noted_failure() when it was caught)
// noted here too when it is the library's kind.
[[noreturn]] void corvid_rethrow(std::exception_ptr error, const corvid_error_reason_t& reason);

// The data errors a call met: how many reasons are kept, the first ones.
struct corvid_data_error_log_t {
  static constexpr int kKept = 4;
  corvid_error_reason_t first[kKept];
  int kept = 0;

  void clear() { *this = corvid_data_error_log_t(); }
  void note(long long offset, const char* text);
};
