/*
 * Pins the built-in preference defaults by reading the constant tables directly, without loading
 * any settings. Two tests use keysOf to look at keys alone, for repeated keys and exact spelling;
 * another looks up a handful of values. The last test flattens all four tables into one sorted map
 * of text, passing keys and texts through field, and compares that map with a committed TSV list.
 */
#include "vocab/prefs_default_tables.h"

#include <gtest/gtest.h>

#include "tests/support/rawlib/outcome_reference.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

// Works for any row type whose key can build a std::string. The set merges equal keys, so a result
// smaller than count means a repeated key.
template <typename Row>
std::set<std::string> keysOf(const Row* rows, size_t count) {
  std::set<std::string> keys;
  for (size_t i = 0; i < count; ++i) keys.insert(rows[i].key);
  return keys;
}

}  // namespace

TEST(PrefsDefaultTables, HaveTheirRowCountsWithoutDuplicateKeys) {
  EXPECT_EQ(kIntDefaultsCount, 379u);
  EXPECT_EQ(kFloatDefaultsCount, 17u);
  EXPECT_EQ(kStringDefaultsCount, 17u);
  EXPECT_EQ(kStringListKeysCount, 12u);
  EXPECT_EQ(keysOf(kIntDefaults, kIntDefaultsCount).size(), kIntDefaultsCount);
  EXPECT_EQ(keysOf(kFloatDefaults, kFloatDefaultsCount).size(), kFloatDefaultsCount);
  EXPECT_EQ(keysOf(kStringDefaults, kStringDefaultsCount).size(), kStringDefaultsCount);
  EXPECT_EQ(std::set<std::string>(kStringListKeys, kStringListKeys + kStringListKeysCount).size(),
            kStringListKeysCount);
}

TEST(PrefsDefaultTables, KeepOddKeysLetterForLetter) {
  const auto ints = keysOf(kIntDefaults, kIntDefaultsCount);
  EXPECT_TRUE(ints.count("MetadataFrefetchRemovableLimit"));
  EXPECT_TRUE(ints.count("\tRecoverJPEGXMPFileDate"));
  EXPECT_FALSE(ints.count("RecoverJPEGXMPFileDate"));
  EXPECT_TRUE(keysOf(kStringDefaults, kStringDefaultsCount).count("AdditoinalCopyMoveExts"));
}

TEST(PrefsDefaultTables, SpotValuesStandAsGiven) {
  // A key that is not in the table records a failure naming it, then returns -1 so that the
  // remaining lookups still run.
  const auto intValue = [](const std::string& key) {
    for (size_t i = 0; i < kIntDefaultsCount; ++i)
      if (key == kIntDefaults[i].key) return kIntDefaults[i].value;
    ADD_FAILURE() << key;
    return -1;
  };
  EXPECT_EQ(intValue("UseDNGSDK"), 98);
  EXPECT_EQ(intValue("OEManualLimit"), 16383);
  EXPECT_EQ(intValue("OverlayGridCustom5"), 2831);
  EXPECT_EQ(intValue("ExternalProgBatchSupport10"), 1);
  EXPECT_EQ(intValue("ExternalProgCustomLabelEnabled10"), 0);
  EXPECT_EQ(intValue("VolumeSpecificSettingsEnable"), 0);
  // Reads the last row by its position, so a row appended after it fails here as well as in the
  // count.
  EXPECT_STREQ(kStringDefaults[kStringDefaultsCount - 1].key, "TIFFKnownRAWs2");
  EXPECT_FLOAT_EQ(kFloatDefaults[kFloatDefaultsCount - 1].value, 1.5f);
}

namespace {

// A key or text as one field of a reference line: tabs and line ends shown.
std::string field(const char* s) {
  // The backslash is doubled too, which keeps a real tab (written \t) apart from a backslash
  // followed by the letter t (written \\t).
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (*p == '\t') out += "\\t";
    else if (*p == '\n') out += "\\n";
    else if (*p == '\\') out += "\\\\";
    else out += *p;
  }
  return out;
}

std::string referencePath() { return std::string(KMO_SOURCE_DIR) + "/tests/vocab/data/pref_defaults.tsv"; }

}  // namespace

// Every built-in default against the committed list of them, row by row:
// a value changed in the tables shows by its key. Rewritten on purpose with
// KMO_WRITE_PREF_DEFAULTS naming the file.
TEST(PrefsDefaultTables, EveryDefaultIsTheReferencesValue) {
  // The prefixes i/, f/, s/ and l/ keep equal keys of different tables from overwriting each other
  // in the one map.
  std::map<std::string, std::string> now;
  for (size_t i = 0; i < kIntDefaultsCount; ++i)
    now["i/" + field(kIntDefaults[i].key)] = std::to_string(kIntDefaults[i].value);
  for (size_t i = 0; i < kFloatDefaultsCount; ++i) {
    char text[32];
    // Nine significant digits tell any two different floats apart; 0.7f, for example, prints as
    // 0.699999988.
    std::snprintf(text, sizeof text, "%.9g", double(kFloatDefaults[i].value));
    now["f/" + field(kFloatDefaults[i].key)] = text;
  }
  for (size_t i = 0; i < kStringDefaultsCount; ++i)
    now["s/" + field(kStringDefaults[i].key)] = "=" + field(kStringDefaults[i].value);
  // These keys have no default of their own, so the position stands as the value and a changed
  // order shows up as a difference.
  for (size_t i = 0; i < kStringListKeysCount; ++i) now["l/" + field(kStringListKeys[i])] = std::to_string(i);
  if (kmo::test::writeOrCompareOutcomes(now, referencePath(), "KMO_WRITE_PREF_DEFAULTS"))
    GTEST_SKIP() << "reference written";
}
