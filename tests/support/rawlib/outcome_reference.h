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
#include <vector>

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

// The comparison of one share of a sweep: the reference lines whose names
// begin with one of `prefixes` are this share's; every outcome must match
// its line (a name without one is a case that was quiet and now acts), and
// every such line must have been produced.
inline void compareOutcomeShare(const std::map<std::string, std::string>& now, const std::string& reference,
                                const std::vector<std::string>& prefixes) {
  std::map<std::string, std::string> ref;
  for (const auto& [name, digest] : readOutcomeReference(reference))
    for (const std::string& p : prefixes)
      if (!name.compare(0, p.size(), p)) ref[name] = digest;
  ASSERT_FALSE(ref.empty()) << "no reference lines for this share in " << reference;
  int differ = 0;
  for (const auto& [name, digest] : now) {
    const auto r = ref.find(name);
    if (r == ref.end())
      ADD_FAILURE() << name << " has no reference (a case that was quiet now acts)";
    else if (r->second != digest && ++differ <= 20)
      ADD_FAILURE() << name << " reads otherwise than the reference";
  }
  EXPECT_EQ(differ, 0) << "cases whose outcome moved";
  for (const auto& line : ref) EXPECT_TRUE(now.count(line.first)) << line.first << " is in the reference but was not produced";
}

}  // namespace kmo::test
