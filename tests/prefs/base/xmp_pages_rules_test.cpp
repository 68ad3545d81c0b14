// The controls the XMP and label pages offer for the choices made.
#include "prefs/base/xmp_pages_rules.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using namespace xmp_pages_rules;

QString bits(const label_controls_t& c) {
  return QStringLiteral("%1%2%3%4%5%6")
      .arg(c.forceCreateEnabled)
      .arg(c.clearForceCreate)
      .arg(c.clearUrgency)
      .arg(c.customNamesEnabled)
      .arg(c.urgencyEnabled)
      .arg(c.checkReject);
}

// Every combination of XMP use, read-only XMP and label style, as the six
// switches force create, clear force, clear urgency, custom names, urgency
// and reject.
TEST(XmpPagesRules, LabelControlsOfEveryChoice) {
  const struct {
    bool useXmp, readOnly;
    const char* byStyle[4];  // named, colour, review status, custom
  } rows[] = {
      {true, false, {"100001", "100010", "100000", "100110"}},
      {true, true, {"011001", "011000", "011000", "011100"}},
      {false, false, {"000001", "000000", "000000", "000000"}},
      {false, true, {"011001", "011000", "011000", "011000"}},
  };
  for (const auto& r : rows)
    for (int style = 0; style < 4; ++style) {
      SCOPED_TRACE(testing::Message() << r.useXmp << r.readOnly << " style " << style);
      EXPECT_EQ(bits(labelControls(r.useXmp, r.readOnly, style)), QString::fromLatin1(r.byStyle[style]));
    }
  EXPECT_EQ(bits(labelControls(true, false, 7)), QStringLiteral("100000"));
}

TEST(XmpPagesRules, ContrastOnlyForTheThirdProcessVersion) {
  EXPECT_EQ(contrastProcessVersion, 2);
  for (int version : {0, 1, 2, 3})
    for (bool checked : {false, true})
      EXPECT_EQ(adobeContrastEnabled(version, checked), checked && version == 2) << version << checked;
}

}  // namespace
