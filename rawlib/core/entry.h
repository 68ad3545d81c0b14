#pragma once
// Internal: the catch clauses every public entry point of Corvid ends with.
// Error kinds become their negative codes (recycling first for most kinds);
// std::bad_alloc -100007 and other standard exceptions -100009, both after
// recycle; anything else -1. Nothing escapes an entry point.
#include <exception>
#include <new>

#define CORVID_ENTRY_CATCH                                   \
  catch (const Corvid_exceptions& corvid_exc_) {             \
    return handle_exception((int)corvid_exc_);               \
  }                                                          \
  catch (const std::bad_alloc&) {                            \
    return handle_std_exception(true);                       \
  }                                                          \
  catch (const std::exception&) {                            \
    return handle_std_exception(false);                      \
  }                                                          \
  catch (...) {                                              \
    return CORVID_UNSPECIFIED_ERROR;                         \
  }
