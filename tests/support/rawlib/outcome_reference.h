#pragma once
// The comparison of a sweep's outcomes with its committed reference file:
// with the environment variable `write_env` naming a file, the outcomes are
// written there instead (and true returned, for the test to skip); else
// every outcome must match its reference line, and every reference line
// must have been run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/support/rawlib/outcome_digest.h"

namespace kmo::test {

inline bool writeOrCompareOutcomes(const std::map<std::string, std::string>& now, const std::string& reference,
                                   const char* write_env) {
  if (const char* file = std::getenv(write_env)) {
    writeOutcomeLines(file, now, true);
    return true;
  }
  const std::map<std::string, std::string> ref = readOutcomeReference(reference);
  EXPECT_FALSE(ref.empty()) << "no reference at " << reference;
  // A change that moves thousands of outcomes names the first few.
  int differ = 0;
  for (const auto& [name, digest] : now) {
    const auto r = ref.find(name);
    if (r == ref.end())
      ADD_FAILURE() << name << " has no reference";
    else if (r->second != digest && ++differ <= 30)
      ADD_FAILURE() << name << " ends otherwise than the reference says";
  }
  EXPECT_EQ(differ, 0) << "cases whose outcome moved";
  for (const auto& line : ref) EXPECT_TRUE(now.count(line.first)) << line.first << " is in the reference but was not run";
  return false;
}

}  // namespace kmo::test
