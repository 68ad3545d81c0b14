// The system display profile: what the preferences say about it, and where
// it comes from.
#include "render/system_display_profile.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <lcms2.h>

#include "tests/support/log_capture.h"

namespace kmo::test {
namespace {

// An sRGB profile whose description is `description`.
QByteArray profileDescribed(const char* description) {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", description);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
  cmsMLUfree(text);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  QByteArray bytes(int(size), '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

TEST(SystemProfileLabel, SaysWhatTheSystemProfileIs) {
  LogCapture log;
  struct Case {
    QByteArray icc;
    QString label;
  };
  const Case cases[] = {
      {QByteArray(9, 'x'), "<i>No system profile. sRGB assumed</i>"},
      {QByteArray(10, 'x'), "<i>Broken system profile. sRGB assumed</i>"},
      {profileDescribed("Display"), "<i>Unnamed display profile</i>"},
      {profileDescribed("  dISPLAY \t "), "<i>Unnamed display profile</i>"},
      {profileDescribed("Panel"), "<i>System profile missing description tag</i>"},
      {profileDescribed("Panel1"), "(Profile description: Panel1)"},
      {profileDescribed("Office monitor, calibrated"), "(Profile description: Office monitor, calibrated)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label.toStdString());
    EXPECT_EQ(kmo_systemProfileLabel(c.icc), c.label);
  }
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Too small display profile received bytes= 9")));
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Broken display profile received bytes= 10")));
}

class FixedSource : public KMO_DisplayProfileSource {
 public:
  explicit FixedSource(QByteArray icc) : icc_(std::move(icc)) {}
  QByteArray profileAt(const QPoint& point) override {
    asked = point;
    return icc_;
  }
  QPoint asked{-1, -1};

 private:
  QByteArray icc_;
};

TEST(SystemDisplayProfile, ComesFromTheSourceForTheWidgetsCorner) {
  auto source = std::make_shared<FixedSource>(profileDescribed("Panel1"));
  kmo_setDisplayProfileSource(source);
  QWidget widget;
  widget.setGeometry(40, 30, 200, 100);
  EXPECT_EQ(getProfileForDefaultDisplay(&widget), profileDescribed("Panel1"));
  EXPECT_EQ(source->asked, QPoint(40, 30));
  kmo_setDisplayProfileSource(nullptr);
  // The X source finds nothing on the tests' bare X server.
  EXPECT_TRUE(getProfileForDefaultDisplay(&widget).isEmpty());
}

}  // namespace
}  // namespace kmo::test
