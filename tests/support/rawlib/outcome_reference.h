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

// Every outcome must match its reference line; a change that moves
// thousands of outcomes names the first `shown`.
inline void expectOutcomesMatch(const std::map<std::string, std::string>& now,
                                const std::map<std::string, std::string>& ref, int shown = 30) {
  int differ = 0;
  for (const auto& [name, digest] : now) {
    const auto r = ref.find(name);
    if (r == ref.end())
      ADD_FAILURE() << name << " has no reference";
    else if (r->second != digest && ++differ <= shown)
      ADD_FAILURE() << name << " ends otherwise than the reference says";
  }
  EXPECT_EQ(differ, 0) << "cases whose outcome moved";
}

// With the environment variable `write_env` naming a file, one share of a
// sweep adds its outcomes there (the first share starts the file anew; the
// file is sorted before use) and true is returned, for the test to skip.
inline bool writeShareIfAsked(const char* write_env, const std::map<std::string, std::string>& now, size_t share) {
  const char* file = std::getenv(write_env);
  if (!file) return false;
  writeOutcomeLines(file, now, share == 0);
  return true;
}

inline bool writeOrCompareOutcomes(const std::map<std::string, std::string>& now, const std::string& reference,
                                   const char* write_env) {
  if (const char* file = std::getenv(write_env)) {
    writeOutcomeLines(file, now, true);
    return true;
  }
  const std::map<std::string, std::string> ref = readOutcomeReference(reference);
  EXPECT_FALSE(ref.empty()) << "no reference at " << reference;
  expectOutcomesMatch(now, ref);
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
  expectOutcomesMatch(now, ref, 20);
  for (const auto& line : ref) EXPECT_TRUE(now.count(line.first)) << line.first << " is in the reference but was not produced";
}

}  // namespace kmo::test
