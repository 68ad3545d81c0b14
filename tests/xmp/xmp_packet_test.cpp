// A read-only packet: its simple properties and array items in UTF-8, and
// nothing from a packet that does not parse.
#include "xmp/xmp_packet.h"

#include <gtest/gtest.h>

#include "tests/support/xmp/xmp_fixtures.h"

namespace xmp_packet_test {
namespace {

TEST(XmpPacket, PropertiesAndArrayItemsReadAsTheyStand) {
  const QByteArray text = kmo::test::xmpPacket({{"xmp:Rating", "4"}, {"xmp:Label", QStringLiteral("Bl\u00e9")}},
                                               kmo::test::xmpSeq("crs:ToneCurve", {"0, 0", "255, 255"}));
  const XmpPacket packet(text.constData(), size_t(text.size()));
  ASSERT_TRUE(packet.isValid());
  std::string value = "stale";
  ASSERT_TRUE(packet.property(NS_XAP, "Rating", value));
  EXPECT_EQ(value, "4");
  ASSERT_TRUE(packet.property(NS_XAP, "Label", value));
  EXPECT_EQ(value, "Bl\xC3\xA9");
  ASSERT_TRUE(packet.arrayItem(NS_CAMERA_RAW_SETTINGS, "ToneCurve", 2, value));
  EXPECT_EQ(value, "255, 255");
  ASSERT_TRUE(packet.arrayItem(NS_CAMERA_RAW_SETTINGS, "ToneCurve", 1, value));
  EXPECT_EQ(value, "0, 0");
  // What the packet does not hold leaves the value alone.
  EXPECT_FALSE(packet.property(NS_XAP, "CreatorTool", value));
  EXPECT_FALSE(packet.arrayItem(NS_CAMERA_RAW_SETTINGS, "ToneCurve", 3, value));
  EXPECT_EQ(value, "0, 0");

  const QByteArray broken = text.left(text.size() / 2);
  const XmpPacket cut(broken.constData(), size_t(broken.size()));
  EXPECT_FALSE(cut.isValid());
  EXPECT_FALSE(cut.property(NS_XAP, "Rating", value));
  EXPECT_FALSE(cut.arrayItem(NS_CAMERA_RAW_SETTINGS, "ToneCurve", 1, value));
  EXPECT_EQ(value, "0, 0");
}

}  // namespace
}  // namespace xmp_packet_test
