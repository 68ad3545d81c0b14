#pragma once
// Where the real camera files are, for tests that read them.
//
// The folder comes from KMO_SAMPLES, else from the default the build was
// configured with. When it is missing a test skips with a message naming it,
// unless KMO_REQUIRE_SAMPLES=1 turns the skip into a failure.
#include <gtest/gtest.h>

#include <string>

namespace kmo::test {

// The samples folder, or an empty string when it does not exist.
std::string samplesDir();
// The folder the tests looked in (existing or not), for messages.
std::string samplesDirWanted();
bool samplesRequired();
// Full path of a file inside the samples folder.
std::string samplePath(const std::string& relative);
// The shared data folder beside the samples folder ("../data" from it), or
// an empty string when it does not exist.
std::string sharedDataDir();

}  // namespace kmo::test

// Skips the current test (or fails it when samples are required) when the
// samples folder is missing.
#define KMO_NEED_SAMPLES()                                                        \
  do {                                                                            \
    if (::kmo::test::samplesDir().empty()) {                                      \
      if (::kmo::test::samplesRequired())                                         \
        FAIL() << "sample folder missing: " << ::kmo::test::samplesDirWanted()    \
               << " (KMO_REQUIRE_SAMPLES=1)";                                     \
      GTEST_SKIP() << "sample folder missing: " << ::kmo::test::samplesDirWanted(); \
    }                                                                             \
  } while (0)
