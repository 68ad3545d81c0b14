#include "vocab/prefs_default_tables.h"

#include <gtest/gtest.h>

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
