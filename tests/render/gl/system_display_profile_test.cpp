// The system display profile: what the preferences say about it, and where
// it comes from.
#include "render/system_display_profile.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <lcms2.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

#include "render/x11_display_profile_source.h"

#include "tests/support/log_capture.h"

namespace kmo::test {
namespace {

// An sRGB profile whose description is `description`, or without a
// description tag for null.
QByteArray profileDescribed(const char* description) {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  cmsMLU* text = description ? cmsMLUalloc(nullptr, 1) : nullptr;
  if (text) cmsMLUsetASCII(text, "en", "US", description);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
  if (text) cmsMLUfree(text);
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
      {profileDescribed(""), "<i>System profile missing description tag</i>"},
      {profileDescribed(nullptr), "<i>System profile missing description tag</i>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label.toStdString());
    EXPECT_EQ(kmo_systemProfileLabel(c.icc), c.label);
  }
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Too small display profile received bytes= 9")));
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Broken display profile received bytes= 10")));
  // Without a description in any language nor in ASCII.
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Failed to get profile info for en/US")));
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Failed to get ASCII profile info")));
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

// The X source reads the root window's "_ICC_PROFILE" property: a profile
// of bytes comes back whole; a property of 32-bit units or none is no
// profile.
TEST(SystemDisplayProfile, TheXSourceReadsTheRootWindowsProfileProperty) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(c));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 12, "_ICC_PROFILE"), nullptr);
  ASSERT_NE(reply, nullptr);
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  // A round trip: the server has handled every request sent before it.
  const auto sync = [c] { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); };
  const auto setProperty = [&](uint8_t format, const QByteArray& bytes) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom, XCB_ATOM_CARDINAL, format,
                        uint32_t(bytes.size() / (format / 8)), bytes.constData());
    sync();
  };
  const QByteArray icc = profileDescribed("Panel1");
  KMO_X11DisplayProfileSource source;
  setProperty(8, icc);
  EXPECT_EQ(source.profileAt(QPoint(0, 0)), icc);
  EXPECT_EQ(source.profileAt(QPoint(-5000, -5000)), icc) << "a point off every screen is on the first";
  setProperty(32, QByteArray(16, 'x'));
  EXPECT_TRUE(source.profileAt(QPoint(0, 0)).isEmpty());
  xcb_delete_property(c, root, atom);
  sync();
  EXPECT_TRUE(source.profileAt(QPoint(0, 0)).isEmpty());
  xcb_disconnect(c);
}

}  // namespace
}  // namespace kmo::test
