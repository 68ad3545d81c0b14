#include "vocab/prefs_default_tables.h"

#include <gtest/gtest.h>

#include "tests/support/rawlib/outcome_reference.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

template <typename Row>
std::set<std::string> keysOf(const Row* rows, size_t count) {
  std::set<std::string> keys;
  for (size_t i = 0; i < count; ++i) keys.insert(rows[i].key);
  return keys;
}

}  // namespace

TEST(PrefsDefaultTables, HaveTheirRowCountsWithoutDuplicateKeys) {
  EXPECT_EQ(_i_defaults_count, 379u);
  EXPECT_EQ(_f_defaults_count, 17u);
  EXPECT_EQ(_s_defaults_count, 17u);
  EXPECT_EQ(_s_list_count, 12u);
  EXPECT_EQ(keysOf(_i_defaults, _i_defaults_count).size(), _i_defaults_count);
  EXPECT_EQ(keysOf(_f_defaults, _f_defaults_count).size(), _f_defaults_count);
  EXPECT_EQ(keysOf(_s_defaults, _s_defaults_count).size(), _s_defaults_count);
  EXPECT_EQ(std::set<std::string>(_s_list, _s_list + _s_list_count).size(), _s_list_count);
}

TEST(PrefsDefaultTables, KeepOddKeysLetterForLetter) {
  const auto ints = keysOf(_i_defaults, _i_defaults_count);
  EXPECT_TRUE(ints.count("MetadataFrefetchRemovableLimit"));
  EXPECT_TRUE(ints.count("\tRecoverJPEGXMPFileDate"));
  EXPECT_FALSE(ints.count("RecoverJPEGXMPFileDate"));
  EXPECT_TRUE(keysOf(_s_defaults, _s_defaults_count).count("AdditoinalCopyMoveExts"));
}

TEST(PrefsDefaultTables, SpotValuesStandAsGiven) {
  const auto intValue = [](const std::string& key) {
    for (size_t i = 0; i < _i_defaults_count; ++i)
      if (key == _i_defaults[i].key) return _i_defaults[i].value;
    ADD_FAILURE() << key;
    return -1;
  };
  EXPECT_EQ(intValue("UseDNGSDK"), 98);
  EXPECT_EQ(intValue("OEManualLimit"), 16383);
  EXPECT_EQ(intValue("OverlayGridCustom5"), 2831);
  EXPECT_EQ(intValue("ExternalProgBatchSupport10"), 1);
  EXPECT_EQ(intValue("ExternalProgCustomLabelEnabled10"), 0);
  EXPECT_EQ(intValue("VolumeSpecificSettingsEnable"), 0);
  EXPECT_STREQ(_s_defaults[_s_defaults_count - 1].key, "TIFFKnownRAWs2");
  EXPECT_FLOAT_EQ(_f_defaults[_f_defaults_count - 1].value, 1.5f);
}

namespace {

// A key or text as one field of a reference line: tabs and line ends shown.
std::string field(const char* s) {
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
  std::map<std::string, std::string> now;
  for (size_t i = 0; i < _i_defaults_count; ++i)
    now["i/" + field(_i_defaults[i].key)] = std::to_string(_i_defaults[i].value);
  for (size_t i = 0; i < _f_defaults_count; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(_f_defaults[i].value));
    now["f/" + field(_f_defaults[i].key)] = text;
  }
  for (size_t i = 0; i < _s_defaults_count; ++i)
    now["s/" + field(_s_defaults[i].key)] = "=" + field(_s_defaults[i].value);
  for (size_t i = 0; i < _s_list_count; ++i) now["l/" + field(_s_list[i])] = std::to_string(i);
  if (kmo::test::writeOrCompareOutcomes(now, referencePath(), "KMO_WRITE_PREF_DEFAULTS"))
    GTEST_SKIP() << "reference written";
}
