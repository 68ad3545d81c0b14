/*
 * Raises a cancel as an exception; the count isn't reset here, so later sniffs throw too while it
 * stays non-zero.
 */
#include "decode/my_dng_sniffer.h"

#include "rawlib/core/dng_errors.h"

void my_dng_sniffer::Sniff() {
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (abortCount.load()) corvid_dng::Throw_dng_error(corvid_dng::dng_error_user_canceled, "User cancelled");
}
