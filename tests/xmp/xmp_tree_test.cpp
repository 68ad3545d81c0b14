/*
 * Builds XMP property trees from fixture packets or from nothing, reads and edits them through
 * KMO_XmpTree, and parses the serialised text again to see what survived. Reads answer found,
 * absent or failed and hand the value back through an out parameter, while edits, parsing and
 * serialising answer with a bool. Array items are numbered from 1, and an append takes the number
 * after the last. The tests share no tree, so an edit in one cannot reach another. Copies and
 * moves carry the parse error along with the tree.
 */
#include "xmp/xmp_tree.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/qt_gtest_printers.h"
#include "tests/support/xmp/xmp_fixtures.h"
#include "xmp/xmp_namespaces.h"

namespace {

using kmo::test::xmpAltText;
using kmo::test::xmpPacket;
using kmo::test::xmpSeq;

// A failed parse is only recorded here and the test goes on with the tree as it is: ASSERT_TRUE
// returns without a value and cannot be used in a function that returns one.
KMO_XmpTree parsed(const QByteArray& packet) {
  KMO_XmpTree tree;
  EXPECT_TRUE(tree.parse(packet));
  return tree;
}

TEST(XmpTree, AbsentAndUnreadableAreToldApart) {
  // The packet holds a number, a text that is no number and an array. ImageWidth and dc:title are
  // not given to it, so reads of them must say absent.
  const KMO_XmpTree t = parsed(xmpPacket({{"xmp:Rating", "2.5"}, {"tiff:Orientation", "six"}},
                                         xmpSeq("corvid:WBCoeffs", {"2.1", "1"})));
  double real = 0;
  int32_t integer = 0;
  QString text;
  XmpDateTime date{};
  EXPECT_EQ(t.getReal(xmp_basic_namespace_uri, "Rating", real), xmp_get_t::found);
  EXPECT_DOUBLE_EQ(real, 2.5);
  // "six" is present but is no integer, so the answer is failed, while the missing ImageWidth
  // below gives absent. A caller can thus tell an unreadable value from one that nobody wrote.
  EXPECT_EQ(t.getInt(tiff_xmp_namespace_uri, "Orientation", integer), xmp_get_t::failed);
  EXPECT_EQ(t.getInt(tiff_xmp_namespace_uri, "ImageWidth", integer), xmp_get_t::absent);
  EXPECT_EQ(t.getText(kmo_xmp_namespace_uri, "WBCoeffs", text), xmp_get_t::failed);  // an array, not a text
  // The same property read as the real 2.5 above; as a date it fails. The kind asked for decides
  // the result, not the property alone.
  EXPECT_EQ(t.getDate(xmp_basic_namespace_uri, "Rating", date), xmp_get_t::failed);
  EXPECT_EQ(t.getLocalizedText(dc_xmp_namespace_uri, "title", nullptr, "x-default", text), xmp_get_t::absent);
}

TEST(XmpTree, ArraysAreCountedEditedAndSerialisedWithoutWrapper) {
  KMO_XmpTree t = parsed(xmpPacket({}, xmpSeq("crs:ToneCurve", {"0, 0", "128, 140", "255, 255"}) +
                                           xmpAltText("dc:title", "Dune")));
  int count = -1;
  EXPECT_EQ(t.countArrayItems(crs_xmp_namespace_uri, "ToneCurve", count), xmp_get_t::found);
  EXPECT_EQ(count, 3);
  // The result is absent, and the count is still written: it goes from 3 to 0, so a loop up to it
  // runs no times.
  EXPECT_EQ(t.countArrayItems(crs_xmp_namespace_uri, "ToneCurvePV2012", count), xmp_get_t::absent);
  EXPECT_EQ(count, 0);
  QString item;
  EXPECT_EQ(t.getArrayItem(crs_xmp_namespace_uri, "ToneCurve", 2, item), xmp_get_t::found);
  EXPECT_EQ(item, "128, 140");
  // The array has three items, so 4 is one past the end.
  EXPECT_NE(t.getArrayItem(crs_xmp_namespace_uri, "ToneCurve", 4, item), xmp_get_t::found);

  // Taking out item 3, "255, 255", leaves two items. The append then makes "200, 210" the new
  // third, which is why the tree read back counts 3 again and has that text at number 3.
  EXPECT_TRUE(t.deleteArrayItem(crs_xmp_namespace_uri, "ToneCurve", 3));
  EXPECT_TRUE(t.appendArrayItem(crs_xmp_namespace_uri, "ToneCurve", XMP_PROP_ARRAY_IS_ORDERED, "200, 210"));
  EXPECT_TRUE(t.appendArrayItem(kmo_xmp_namespace_uri, "WBCoeffs", XMP_PROP_ARRAY_IS_ORDERED, "1.5"));
  EXPECT_TRUE(t.setLocalizedText(dc_xmp_namespace_uri, "description", nullptr, "x-default", "Sand ü"));
  EXPECT_TRUE(t.setInt(xmp_basic_namespace_uri, "Rating", -1));
  EXPECT_TRUE(t.deleteProperty(xmp_basic_namespace_uri, "Label"));  // absent: nothing to do
  EXPECT_TRUE(t.deleteProperty(dc_xmp_namespace_uri, "title"));

  QByteArray text;
  // Without the wrapper the text has no xpacket instructions around it. It must still parse by
  // itself, and the edits are checked on the tree read from it, not on the one that was edited.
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
  // The copy is taken while the tree still holds its rating. If both shared one toolkit object,
  // the failed parse of t would empty the copy as well.
  const KMO_XmpTree copy = t;
  // A failed parse does not fall back to the earlier content: the rating 4 is gone from t
  // afterwards.
  EXPECT_FALSE(t.parse(QByteArray("<x:xmpmeta><rdf:RDF><broken")));
  EXPECT_FALSE(t.has(xmp_basic_namespace_uri, "Rating"));
  EXPECT_TRUE(copy.has(xmp_basic_namespace_uri, "Rating"));
  EXPECT_FALSE(t.parse(QByteArray()));
}

// Each kind of property set on a tree comes back through both serialised
// forms with its value and kind, and reads of the wrong kind tell
// "failed" from "absent".
TEST(XmpTree, EveryKindOfPropertyRoundTrips) {
  // A tree made without a packet already has its toolkit object and can be filled property by
  // property.
  KMO_XmpTree t;
  ASSERT_TRUE(t.isValid());
  // The braces zero the fields that are not set below, so none of them goes into setDate with a
  // random value.
  XmpDateTime when{};
  when.year = 2024;
  when.month = 5;
  when.day = 17;
  when.hour = 9;
  when.minute = 30;
  when.second = 12;
  // The value mixes a letter outside ASCII with & and <, which XML has to escape. It comes back
  // equal only if it is escaped on writing and decoded exactly once on reading.
  EXPECT_TRUE(t.setText(tiff_xmp_namespace_uri, "Make", QStringLiteral("Fähre & <Co>")));
  EXPECT_TRUE(t.setInt(xmp_basic_namespace_uri, "Rating", -1));
  EXPECT_TRUE(t.setReal(crs_xmp_namespace_uri, "Exposure2012", 0.75));
  EXPECT_TRUE(t.setDate(xmp_basic_namespace_uri, "CreateDate", when));
  EXPECT_TRUE(t.setLocalizedText(dc_xmp_namespace_uri, "title", nullptr, "x-default", QStringLiteral("Dune")));
  // The new tree has no subject yet, so the first append has to create the array; the option
  // passed with it says of which kind.
  EXPECT_TRUE(t.appendArrayItem(dc_xmp_namespace_uri, "subject", XMP_PROP_ARRAY_IS_UNORDERED, "sand"));
  EXPECT_TRUE(t.appendArrayItem(dc_xmp_namespace_uri, "subject", XMP_PROP_ARRAY_IS_UNORDERED, "sky"));

  QByteArray plain, formatted;
  // The short call keeps the packet wrapper, the long one drops it and names its own newline and
  // indent. Both texts go through the same loop below, so layout must not change any value.
  ASSERT_TRUE(t.serialise(plain, 0, 0));
  ASSERT_TRUE(t.serialise(formatted, XMP_SERIALISE_NO_WRAPPER, 0, "\n", " ", 0));
  EXPECT_TRUE(plain.contains("<?xpacket"));
  EXPECT_FALSE(formatted.contains("<?xpacket"));
  EXPECT_TRUE(xmpTextReadsBack(plain));
  EXPECT_TRUE(xmpTextReadsBack(formatted));
  EXPECT_FALSE(xmpTextReadsBack(QByteArray("<x:xmpmeta")));

  for (const QByteArray& text : {plain, formatted}) {
    SCOPED_TRACE(text.constData());
    KMO_XmpTree back;
    ASSERT_TRUE(back.parse(text));
    EXPECT_TRUE(back.parseError().isEmpty());
    QString s;
    // Starts with all bits set, so the mask check below passes only if getText really wrote the
    // options. A plain text must show no array or structure bit.
    uint32_t options = 0xFFFFFFFF;
    EXPECT_EQ(back.getText(tiff_xmp_namespace_uri, "Make", s, &options), xmp_get_t::found);
    EXPECT_EQ(s, QStringLiteral("Fähre & <Co>"));
    EXPECT_EQ(options & XMP_PROP_COMPOSITE_MASK, 0u);
    int32_t rating = 0;
    EXPECT_EQ(back.getInt(xmp_basic_namespace_uri, "Rating", rating), xmp_get_t::found);
    EXPECT_EQ(rating, -1);
    double exposure = 0;
    EXPECT_EQ(back.getReal(crs_xmp_namespace_uri, "Exposure2012", exposure), xmp_get_t::found);
    EXPECT_DOUBLE_EQ(exposure, 0.75);
    XmpDateTime date{};
    EXPECT_EQ(back.getDate(xmp_basic_namespace_uri, "CreateDate", date), xmp_get_t::found);
    EXPECT_EQ(std::vector<int>({date.year, date.month, date.day, date.hour, date.minute, date.second}),
              std::vector<int>({2024, 5, 17, 9, 30, 12}));
    EXPECT_EQ(back.getLocalizedText(dc_xmp_namespace_uri, "title", nullptr, "x-default", s), xmp_get_t::found);
    EXPECT_EQ(s, QStringLiteral("Dune"));
    int count = 0;
    EXPECT_EQ(back.countArrayItems(dc_xmp_namespace_uri, "subject", count), xmp_get_t::found);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(back.getArrayItem(dc_xmp_namespace_uri, "subject", 2, s), xmp_get_t::found);
    EXPECT_EQ(s, QStringLiteral("sky"));
    // The array exists with two items, so number 3 is failed; the next line asks for an array that
    // does not exist and gets absent.
    EXPECT_EQ(back.getArrayItem(dc_xmp_namespace_uri, "subject", 3, s), xmp_get_t::failed);
    EXPECT_EQ(back.getArrayItem(dc_xmp_namespace_uri, "keywords", 1, s), xmp_get_t::absent);
    EXPECT_EQ(back.getText(dc_xmp_namespace_uri, "subject", s), xmp_get_t::failed);
    EXPECT_EQ(back.getReal(tiff_xmp_namespace_uri, "Make", exposure), xmp_get_t::failed);
    EXPECT_EQ(back.getReal(tiff_xmp_namespace_uri, "Model", exposure), xmp_get_t::absent);
    EXPECT_EQ(back.getDate(xmp_basic_namespace_uri, "ModifyDate", date), xmp_get_t::absent);
    EXPECT_EQ(back.getLocalizedText(dc_xmp_namespace_uri, "rights", nullptr, "x-default", s), xmp_get_t::absent);
    EXPECT_EQ(back.getText(tiff_xmp_namespace_uri, "Model", s), xmp_get_t::absent);
    EXPECT_DOUBLE_EQ(exposure, 0.75);  // a failed read leaves the value alone
    EXPECT_EQ(rating, -1);
  }

  // Deleting items and properties: what was deleted is gone, the rest stays.
  // An item before the last: the next one takes its number.
  EXPECT_TRUE(t.deleteArrayItem(dc_xmp_namespace_uri, "subject", 1));
  int count = 0;
  EXPECT_EQ(t.countArrayItems(dc_xmp_namespace_uri, "subject", count), xmp_get_t::found);
  EXPECT_EQ(count, 1);
  QString left;
  EXPECT_EQ(t.getArrayItem(dc_xmp_namespace_uri, "subject", 1, left), xmp_get_t::found);
  EXPECT_EQ(left, QStringLiteral("sky"));
  EXPECT_TRUE(t.deleteArrayItem(dc_xmp_namespace_uri, "subject", 2));  // none: nothing to do
  EXPECT_TRUE(t.deleteArrayItem(dc_xmp_namespace_uri, "subject", 1));
  // Once the last item is gone, the array may count as found and empty or as absent. Both are
  // accepted, but the count must be 0 either way.
  EXPECT_NE(t.countArrayItems(dc_xmp_namespace_uri, "subject", count), xmp_get_t::failed);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(t.deleteProperty(xmp_basic_namespace_uri, "Rating"));
  EXPECT_FALSE(t.has(xmp_basic_namespace_uri, "Rating"));
  EXPECT_TRUE(t.has(tiff_xmp_namespace_uri, "Make"));
  // Erasing drops the properties but keeps the toolkit object, so the tree stays valid.
  t.erase();
  EXPECT_FALSE(t.has(tiff_xmp_namespace_uri, "Make"));
  EXPECT_TRUE(t.isValid());
}

TEST(XmpTree, MovesAndCopiesCarryTheTreeAndItsParseError) {
  KMO_XmpTree failed;
  EXPECT_FALSE(failed.parse(QByteArray()));
  EXPECT_EQ(failed.parseError(), QStringLiteral("empty packet"));
  // Null data counts as an empty packet whatever length comes with it; following the length would
  // read four bytes from a null pointer.
  EXPECT_FALSE(failed.parse(nullptr, 4));
  EXPECT_EQ(failed.parseError(), QStringLiteral("empty packet"));
  EXPECT_FALSE(failed.parse(QByteArray("<x:xmpmeta><broken")));
  // Kept for the checks below, which follow this one message through copies and moves. It differs
  // from "empty packet", so it must come from the malformed text.
  const QString complaint = failed.parseError();
  EXPECT_FALSE(complaint.isEmpty());
  EXPECT_NE(complaint, QStringLiteral("empty packet"));

  KMO_XmpTree copied;
  copied = failed;
  EXPECT_EQ(copied.parseError(), complaint);
  // Assigning a tree to itself must change nothing. An operator that released its own object
  // before copying would lose it here.
  copied = copied;
  EXPECT_EQ(copied.parseError(), complaint);
  EXPECT_TRUE(copied.isValid());

  KMO_XmpTree source = parsed(xmpPacket({{"xmp:Rating", "3"}}));
  // Move construction takes the toolkit object away and leaves source invalid. The last checks of
  // this test rely on that state.
  KMO_XmpTree moved(std::move(source));
  EXPECT_TRUE(moved.has(xmp_basic_namespace_uri, "Rating"));
  EXPECT_FALSE(source.isValid());
  // Despite the equals sign this is a move construction, as target is only now being made.
  KMO_XmpTree target = std::move(failed);
  EXPECT_EQ(target.parseError(), complaint);
  // Move assignment swaps, unlike move construction: target gets the rating 3 and an empty error,
  // and moved is left with the complaint that target held.
  target = std::move(moved);
  EXPECT_TRUE(target.has(xmp_basic_namespace_uri, "Rating"));
  EXPECT_TRUE(target.parseError().isEmpty());
  EXPECT_EQ(moved.parseError(), complaint);  // the trees changed places
  KMO_XmpTree assigned;
  assigned = target;
  int32_t rating = 0;
  EXPECT_EQ(assigned.getInt(xmp_basic_namespace_uri, "Rating", rating), xmp_get_t::found);
  EXPECT_EQ(rating, 3);

  // Every call on a tree without a toolkit object fails.
  QString s;
  QByteArray out;
  EXPECT_FALSE(source.has(xmp_basic_namespace_uri, "Rating"));
  // Without a toolkit object a read says absent, not failed, so only isValid tells this case from
  // a property that is not there.
  EXPECT_EQ(source.getText(xmp_basic_namespace_uri, "Rating", s), xmp_get_t::absent);
  EXPECT_FALSE(source.setText(xmp_basic_namespace_uri, "Rating", s));
  EXPECT_FALSE(source.deleteProperty(xmp_basic_namespace_uri, "Rating"));
  EXPECT_FALSE(source.serialise(out, 0));
  // Parsing does not give the tree a new object. The text is well-formed XML, and the error names
  // the toolkit, not the text.
  EXPECT_FALSE(source.parse(QByteArray("<x/>")));
  EXPECT_EQ(source.parseError(), QStringLiteral("the XMP toolkit is not available"));
}

}  // namespace
