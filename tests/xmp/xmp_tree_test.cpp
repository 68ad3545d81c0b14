#include "xmp/xmp_tree.h"

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"
#include "tests/support/xmp/xmp_fixtures.h"
#include "xmp/xmp_namespaces.h"

namespace {

using kmo::test::xmpAltText;
using kmo::test::xmpPacket;
using kmo::test::xmpSeq;

KMO_XmpTree parsed(const QByteArray& packet) {
  KMO_XmpTree tree;
  EXPECT_TRUE(tree.parse(packet));
  return tree;
}

TEST(XmpTree, AbsentAndUnreadableAreToldApart) {
  const KMO_XmpTree t = parsed(xmpPacket({{"xmp:Rating", "2.5"}, {"tiff:Orientation", "six"}},
                                         xmpSeq("corvid:WBCoeffs", {"2.1", "1"})));
  double real = 0;
  int32_t integer = 0;
  QString text;
  XmpDateTime date{};
  EXPECT_EQ(t.getReal(xmp_basic_namespace_uri, "Rating", real), xmp_get_t::found);
  EXPECT_DOUBLE_EQ(real, 2.5);
  EXPECT_EQ(t.getInt(tiff_xmp_namespace_uri, "Orientation", integer), xmp_get_t::failed);
  EXPECT_EQ(t.getInt(tiff_xmp_namespace_uri, "ImageWidth", integer), xmp_get_t::absent);
  EXPECT_EQ(t.getText(kmo_xmp_namespace_uri, "WBCoeffs", text), xmp_get_t::failed);  // an array, not a text
  EXPECT_EQ(t.getDate(xmp_basic_namespace_uri, "Rating", date), xmp_get_t::failed);
  EXPECT_EQ(t.getLocalizedText(dc_xmp_namespace_uri, "title", nullptr, "x-default", text), xmp_get_t::absent);
}

TEST(XmpTree, ArraysAreCountedEditedAndSerialisedWithoutWrapper) {
  KMO_XmpTree t = parsed(xmpPacket({}, xmpSeq("crs:ToneCurve", {"0, 0", "128, 140", "255, 255"}) +
                                           xmpAltText("dc:title", "Dune")));
  int count = -1;
  EXPECT_EQ(t.countArrayItems(crs_xmp_namespace_uri, "ToneCurve", count), xmp_get_t::found);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(t.countArrayItems(crs_xmp_namespace_uri, "ToneCurvePV2012", count), xmp_get_t::absent);
  EXPECT_EQ(count, 0);
  QString item;
  EXPECT_EQ(t.getArrayItem(crs_xmp_namespace_uri, "ToneCurve", 2, item), xmp_get_t::found);
  EXPECT_EQ(item, "128, 140");
  EXPECT_NE(t.getArrayItem(crs_xmp_namespace_uri, "ToneCurve", 4, item), xmp_get_t::found);

  EXPECT_TRUE(t.deleteArrayItem(crs_xmp_namespace_uri, "ToneCurve", 3));
  EXPECT_TRUE(t.appendArrayItem(crs_xmp_namespace_uri, "ToneCurve", XMP_PROP_ARRAY_IS_ORDERED, "200, 210"));
  EXPECT_TRUE(t.appendArrayItem(kmo_xmp_namespace_uri, "WBCoeffs", XMP_PROP_ARRAY_IS_ORDERED, "1.5"));
  EXPECT_TRUE(t.setLocalizedText(dc_xmp_namespace_uri, "description", nullptr, "x-default", "Sand ü"));
  EXPECT_TRUE(t.setInt(xmp_basic_namespace_uri, "Rating", -1));
  EXPECT_TRUE(t.deleteProperty(xmp_basic_namespace_uri, "Label"));  // absent: nothing to do
  EXPECT_TRUE(t.deleteProperty(dc_xmp_namespace_uri, "title"));

  QByteArray text;
  ASSERT_TRUE(t.serialise(text, XMP_SERIALISE_NO_WRAPPER, 0, "", "", 0));
  EXPECT_FALSE(text.contains("<?xpacket"));
  const KMO_XmpTree back = parsed(text);
  EXPECT_EQ(back.countArrayItems(crs_xmp_namespace_uri, "ToneCurve", count), xmp_get_t::found);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(back.getArrayItem(crs_xmp_namespace_uri, "ToneCurve", 3, item), xmp_get_t::found);
  EXPECT_EQ(item, "200, 210");
  EXPECT_EQ(back.getLocalizedText(dc_xmp_namespace_uri, "description", nullptr, "x-default", item),
            xmp_get_t::found);
  EXPECT_EQ(item, "Sand ü");
  EXPECT_FALSE(back.has(dc_xmp_namespace_uri, "title"));
}

TEST(XmpTree, AFailedParseLeavesAnEmptyTreeAndCopiesAreIndependent) {
  KMO_XmpTree t = parsed(xmpPacket({{"xmp:Rating", "4"}}));
  const KMO_XmpTree copy = t;
  EXPECT_FALSE(t.parse(QByteArray("<x:xmpmeta><rdf:RDF><broken")));
  EXPECT_FALSE(t.has(xmp_basic_namespace_uri, "Rating"));
  EXPECT_TRUE(copy.has(xmp_basic_namespace_uri, "Rating"));
  EXPECT_FALSE(t.parse(QByteArray()));
}

}  // namespace
