#include "vocab/pref_keys.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "vocab/kmo_prefs.h"

namespace {

// A read takes a key: a bare string does not stand for one, a key stands for
// the stored string.
static_assert(!std::is_convertible_v<const char*, pref_key_t>);
static_assert(!std::is_convertible_v<QString, pref_key_t>);
static_assert(std::is_convertible_v<pref_key_t, const QString&>);

// The constants are the stored keys letter for letter, the odd ones too, and
// each one names a key of the built-in defaults.
TEST(PrefKeys, ConstantsAreTheStoredKeys) {
  const KMO_Prefs prefs;
  struct Case {
    const QString& constant;
    const char* key;
    bool integer;
  };
  const Case cases[] = {
      {pref_key::Tab_RecoverJPEGXMPFileDate, "\tRecoverJPEGXMPFileDate", true},
      {pref_key::analyzeRGBFileContent, "analyzeRGBFileContent", true},
      {pref_key::FilmstripActiveItemBorder, "FilmstripActiveItemBorder", true},
      {pref_key::FocusPeakOpacity, "FocusPeakOpacity", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.constant, QString::fromLatin1(c.key));
    EXPECT_TRUE(c.integer ? prefs.ints.contains(c.constant) : prefs.floats.contains(c.constant));
  }
  EXPECT_EQ(pref_key::XmpCustomLabel0, pref_key::XmpCustomLabel0);
  EXPECT_TRUE(prefs.strings.contains(pref_key::XmpCustomLabel0));
}

// A pattern with its number is the numbered key the defaults hold.
TEST(PrefKeys, PatternsMakeTheNumberedKeys) {
  const KMO_Prefs prefs;
  for (int n = 0; n <= 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(prefs.strings.contains(pref_key::pattern::XmpCustomLabel.arg(n)));
  }
  EXPECT_EQ(pref_key::pattern::OverlayGridCustom.arg(5), pref_key::OverlayGridCustom5);
  EXPECT_TRUE(prefs.ints.contains(pref_key::pattern::OverlayGridCustom.arg(4)));
}

// A numbered family answers its constants, and the pattern's key for a
// number it does not hold.
TEST(PrefKeys, NumberedFamiliesAnswerTheirConstants) {
  EXPECT_EQ(pref_key::numbered::XmpCustomLabel(0), pref_key::XmpCustomLabel0);
  EXPECT_EQ(pref_key::numbered::XmpCustomLabel(5), pref_key::XmpCustomLabel5);
  EXPECT_EQ(pref_key::numbered::ExternalProgBatchSupport(10), pref_key::ExternalProgBatchSupport10);
  EXPECT_EQ(pref_key::numbered::UELevel(1600), pref_key::UELevel1600);
  EXPECT_EQ(pref_key::numbered::OverlayGridCustom(4), pref_key::OverlayGridCustom4);
  EXPECT_EQ(pref_key::numbered::XmpCustomLabel(6).text(), QStringLiteral("XmpCustomLabel6"));
  EXPECT_EQ(pref_key::numbered::UELevel(400).text(), QStringLiteral("UELevel400"));
}

}  // namespace
