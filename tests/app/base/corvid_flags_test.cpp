// The raw decoders' option word formed from the preferences.
#include "app/base/corvid_flags.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"

namespace {

TEST(CorvidFlags, DefaultPreferencesGiveTheDocumentedWord) {
  KMO_Prefs prefs;
  // The word is made of 0x3, 0x4, 0x1B << 14 = 0x6C000, 0x100000 and 0x200000. In the table below
  // such bits come from UseDNGSDK, DNGSDKMultiThread, UseRawSpeed, UseP1Correction and
  // DNGOpcodeProcessing.
  EXPECT_EQ(corvidFlags(prefs, true), 0x36C007u);
}

// The out-of-range UseRawSpeed rows fix the order of clamping and masking. 5000000 & 0x3F is 0, so
// the expected 0x3F shows that the value is cut to a limit first; -1 & 0x3F would be 0x3F, so the
// expected 0 shows that negatives are raised to 0. 64 has no bit within 0x3F and adds nothing.
TEST(CorvidFlags, EachPreferenceSetsItsBits) {
  const struct {
    const char* key;
    qint32 value;
    bool disableRawAllowed;
    quint32 expected;
  } cases[] = {
      {"DisableRawDecoding", 1, true, 0x10},
      {"DisableRawDecoding", 1, false, 0},  // "-enableraw" on the command line
      {"UseDNGSDK", 2, true, 0x3},
      {"UseDNGSDK", 1, true, 0x1},
      {"UseDNGSDK", 16, true, 0x400},
      {"UseDNGSDK", -5, true, 0},
      {"UseDNGSDK", 1000000, true, 0x403},  // acts as 999999 = 0xF423F
      {"UseRawSpeed", 64, true, 0},
      {"UseRawSpeed", 999999, true, 0x3F << 14},
      {"UseRawSpeed", 5000000, true, 0x3F << 14},
      {"UseRawSpeed", -1, true, 0},
      {"DNGOpcodeProcessing", 1, true, 0x200000},
      {"DNGOpcodeProcessing", 2, true, 0x1000},
      {"DNGOpcodeProcessing", 3, true, 0},
      {"DNGSDKMultiThread", 1, true, 0x4},
      {"DNGUseEnhancedImage", 1, true, 0x80},
      {"CanonIgnoreRotationMakernotes", 1, true, 0x800},
      {"PentaxK32_4Shot", 1, true, 0x400000},
      {"UseP1Correction", 1, true, 0x100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << "=" << c.value << " allowed=" << c.disableRawAllowed);
    KMO_Prefs prefs;
    prefs.ints.clear();  // a missing key reads as 0
    prefs.ints[pref_key_t(QString::fromLatin1(c.key))] = c.value;
    EXPECT_EQ(corvidFlags(prefs, c.disableRawAllowed), c.expected);
  }
}

}  // namespace
