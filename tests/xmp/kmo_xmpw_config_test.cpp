#include "xmp/kmo_xmpw_config.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "xmp/xmp_config_from_settings.h"

namespace {

KMO_XMPWConfig configWith(int style, const QString& noLabel = QString()) {
  KMO_Prefs prefs;
  prefs.ints[pref_key::XmpLabelStyle] = style;
  prefs.strings[pref_key::XmpCustomLabel3] = "";
  if (!noLabel.isNull()) {
    prefs.ints[pref_key::XmpUseCustomNoLabel] = 1;
    prefs.strings[pref_key::XmpCustomLabel0] = noLabel;
  }
  return makeXMPConfigFromSettings(prefs, 1);
}

TEST(KMOXMPWConfig, LabelTextToValueSearchesTheOwnStyleThenTheOthers) {
  struct row_t {
    int style;
    QString noLabel;  // null: no custom no-label text
    QString text;
    int value;
  };
  const row_t rows[] = {
      {0, QString(), "red", 1},          // found in style 1
      {0, QString(), "Purple ", -1},     // a trailing blank matches nothing
      {0, QString(), "", -1},
      {0, QString(), "Approved", 3},
      {2, QString(), "good to use", 3},
      {1, QString(), "To Do", 5},        // style 0's text
      {7, QString(), "Second", 2},       // style 7 is looked up as the custom style
      {3, QString(), "", -1},            // the empty custom text is never matched
      {1, "None", "NONE", 0},
      {1, QString(), "None", -1},
      {1, QString(), "Magenta", -1},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.style << " \"" << r.text.toStdString() << "\"");
    EXPECT_EQ(configWith(r.style, r.noLabel).labelToValue(r.text), r.value);
  }
}

TEST(KMOXMPWConfig, ValueToLabelUsesTheClampedStyle) {
  EXPECT_EQ(configWith(0).valueToLabel(4), "Review");
  EXPECT_EQ(configWith(-1).valueToLabel(1), "Select");
  EXPECT_EQ(configWith(9).valueToLabel(3), "");  // custom text left empty
  EXPECT_EQ(configWith(1).valueToLabel(0), "");
  EXPECT_EQ(configWith(1, "None").valueToLabel(0), "None");
  EXPECT_EQ(configWith(1).valueToLabel(6), "");
  EXPECT_EQ(configWith(3).xmpLabels(), (QStringList{"Select", "Second", "", "Review", "To Do"}));
}

TEST(KMOXMPWConfig, ADefaultConfigurationKnowsNoLabels) {
  const KMO_XMPWConfig config;
  EXPECT_EQ(config.labelToValue("Red"), 0);
  EXPECT_EQ(config.labelToValue("anything"), 0);
  EXPECT_EQ(config.labelToValue(""), -1);
  EXPECT_EQ(config.valueToLabel(1), "");
  // Until the preferences are published, writes go the plain way: no
  // alternate write, no JPEG written into, the sidecar named by default.
  EXPECT_EQ(config.flags, 0u);
  EXPECT_TRUE(config.useXMP);
}

}  // namespace
