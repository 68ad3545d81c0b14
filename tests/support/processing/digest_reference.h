#pragma once
// The check of a sweep's digests ("case<TAB>digest" lines) against its
// reference file; with the named environment variable set to a file, the
// sweep's lines are written there instead, to be read before they replace
// the reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/support/rawlib/outcome_digest.h"

namespace kmo::test {

// Call last in a test: writing the lines skips the test.
inline void expectReferenceDigests(const std::map<std::string, std::string>& now, const std::string& path,
                                   const char* writeVariable) {
  if (const char* file = std::getenv(writeVariable)) {
    writeOutcomeLines(file, now, true);
    GTEST_SKIP() << "reference lines written to " << file;
  }
  const std::map<std::string, std::string> ref = readOutcomeReference(path);
  ASSERT_FALSE(ref.empty()) << "no reference at " << path;
  int differ = 0;
  for (const auto& [name, digest] : now) {
    const auto r = ref.find(name);
    if (r == ref.end())
      ADD_FAILURE() << name << " has no reference";
    else if (r->second != digest && ++differ <= 30)
      ADD_FAILURE() << name << " gives another outcome than the reference";
  }
  EXPECT_EQ(differ, 0) << "cases whose outcome moved";
  EXPECT_EQ(ref.size(), now.size()) << "reference cases no longer run";
}

}  // namespace kmo::test
