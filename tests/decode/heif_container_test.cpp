// The box walk of the HEIF container layer on files built box by box: every
// version and field size of the item boxes the model is filled from, boxes
// of 64-bit size and boxes that run to the end, and the files it refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "decode/heif/heif_reader.h"
#include "decode/heif_metadata.h"
#include "tests/support/decode/heif_writer.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decode_heif_container_test {

namespace {

using kmo::test::box;
using kmo::test::Bytes;
using kmo::test::fullBox;

// `bytes` big-endian bytes of v.
Bytes be(uint64_t v, int bytes) {
  // The loop starts at the highest byte, so be(0x1234, 2) pushes 0x12 and then 0x34. Bits of v
  // above the asked width are dropped without notice, so a caller has to pick a width that holds
  // its value; a width of 0 gives no bytes.
  Bytes out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
  return out;
}

// Joins the parts in the order given. The box builders nest these calls, so the order of the
// arguments is the order of the fields in the file.
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The string's bytes and a closing zero, the form item names and content types take in an infe
// box. text("") is therefore one zero byte, not nothing.
Bytes text(const std::string& s) {
  Bytes out(s.begin(), s.end());
  out.push_back(0);
  return out;
}

// brand has to point at four characters or more, as exactly four are read from it. The body is 12
// bytes, the brand, a zero minor version and one compatible brand, which makes the box 20 bytes
// with its header.
Bytes ftyp(const char* brand = "heic") { return box("ftyp", cat({Bytes(brand, brand + 4), be(0, 4), Bytes({'m', 'i', 'f', '1'})})); }

// A file of an ftyp box, a meta box of the given children, then `after`.
Bytes file(const Bytes& metaChildren, const Bytes& after = {}) {
  return cat({ftyp(), fullBox("meta", 0, 0, metaChildren), after});
}

// The stream ends with this call, so tests look only at what the model itself holds afterwards.
// The model comes from the caller and is not reset here, which lets a test pass a used one and see
// whether the parser clears it.
bool parse(const Bytes& bytes, HEIF::ContainerModel& m) {
  heif_metadata_stream_t stream(reinterpret_cast<const char*>(bytes.data()), int64_t(bytes.size()));
  return HEIF::parseContainer(stream, m);
}

// The length is given outright, so a code that was never filled comes out as four zero characters
// and fails a comparison visibly, where a zero-terminated read would give an empty string.
std::string type(const HEIF::FourCC& f) { return std::string(f.value, 4); }

// The container layer's records as a read that finds nothing leaves them,
// its result codes and feature bits as callers test them, and the
// four-character codes' comparisons.
TEST(HeifTypes, RecordsStartEmptyAndCodesKeepTheirNumbers) {
  // The array lists the codes in their numeric order and the loop compares each with its position,
  // so inserting or moving an enumerator anywhere but after the last one here fails the test.
  const int codes[] = {HEIF::OK, HEIF::FILE_OPEN_ERROR, HEIF::FILE_READ_ERROR, HEIF::INVALID_ITEM_ID,
                       HEIF::BUFFER_SIZE_TOO_SMALL, HEIF::INVALID_PROPERTY_INDEX, HEIF::MEDIA_PARSING_ERROR,
                       HEIF::UNINITIALIZED, HEIF::NOT_APPLICABLE};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(codes[i], i);
  EXPECT_EQ(uint64_t(HEIF::ITEM_IS_EXIF), 0x20000u);
  EXPECT_EQ(uint64_t(HEIF::ITEM_IS_XMP), 0x40000u);
  EXPECT_EQ(uint64_t(HEIF::FILE_HAS_ROOT_META_BOX), 8u);

  // Five bytes are compared, not four: the value has a terminator after its four characters, and
  // that has to be zero as well.
  const HEIF::FourCC none;
  EXPECT_EQ(std::string(none.value, 5), std::string(5, '\0'));
  // The number holds the first character in its top byte: 0x68 is 'h', 0x76 'v', 0x63 'c' and 0x31
  // '1'.
  EXPECT_TRUE(HEIF::FourCC("hvc1") == HEIF::FourCC::fromU32(0x68766331));
  EXPECT_FALSE(HEIF::FourCC("hvc1") != HEIF::FourCC("hvc1"));
  EXPECT_TRUE(HEIF::FourCC("hvc1") != HEIF::FourCC("hvc2"));
  // A code given fewer than four characters still has to compare equal to itself, so the places
  // left over need a defined value.
  EXPECT_TRUE(HEIF::FourCC("ab") == HEIF::FourCC("ab"));

  const HEIF::ItemInformation item;
  EXPECT_EQ(item.itemId, 0u);
  EXPECT_EQ(item.features, 0u);
  EXPECT_TRUE(item.type == none);
  EXPECT_EQ(HEIF::FileInformation().features, 0u);
  const HEIF::Grid grid;
  EXPECT_EQ(grid.outputWidth + grid.outputHeight + grid.columns + grid.rows, 0u);
  const HEIF::ItemPropertyInfo property;
  EXPECT_EQ(property.index, 0u);
  EXPECT_FALSE(property.essential);
  EXPECT_EQ(HEIF::Rotate().angle, 0u);
  // Unspecified primaries, transfer and matrix, full range: the colour of a
  // file without a colour box.
  const HEIF::ColourInformation colour;
  EXPECT_EQ(colour.colourPrimaries, 2);
  EXPECT_EQ(colour.transferCharacteristics, 2);
  EXPECT_EQ(colour.matrixCoefficients, 2);
  EXPECT_TRUE(colour.fullRangeFlag);
  EXPECT_TRUE(colour.iccProfile.empty());
}

// The version decides the width of the ID, 16 bits in version 0 and 32 in version 1. With only two
// of the four bytes there, the ID is neither taken from what is left nor a reason to refuse the
// file: the parse succeeds and primary stays 0.
TEST(HeifContainer, PrimaryItemOfEitherVersionAndACutOne) {
  const struct {
    const char* what;
    Bytes pitm;
    HEIF::ImageId primary;
  } cases[] = {
      {"version 0", fullBox("pitm", 0, 0, be(0x1234, 2)), 0x1234},
      {"version 1", fullBox("pitm", 1, 0, be(0x12345678, 4)), 0x12345678},
      {"version 1 cut to two bytes", fullBox("pitm", 1, 0, be(0x1234, 2)), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HEIF::ContainerModel m;
    ASSERT_TRUE(parse(file(c.pitm), m));
    EXPECT_TRUE(m.hasMeta);
    EXPECT_EQ(type(m.majorBrand), "heic");
    EXPECT_EQ(m.primary, c.primary);
  }
}

TEST(HeifContainer, ItemInfosOfEveryVersion) {
  // The two good entries differ in ID width: version 2 has 16 bits and version 3 has 32, hence the
  // ID 0x10008, which would not survive a 16-bit read. The type follows the ID and a 16-bit zero,
  // then comes the name, and a content type only for a mime item.
  const Bytes infe2 = fullBox("infe", 2, 0, cat({be(7, 2), be(0, 2), Bytes({'h', 'v', 'c', '1'}), text("a")}));
  const Bytes infe3 = fullBox("infe", 3, 0,
                              cat({be(0x10008, 4), be(0, 2), Bytes({'m', 'i', 'm', 'e'}), text("b"),
                                   text("application/rdf+xml")}));
  const Bytes infe1 = fullBox("infe", 1, 0, cat({be(9, 2), be(0, 2), text("old")}));
  // Holds an ID and ends there, so there is no type to read.
  const Bytes cutInfe = fullBox("infe", 2, 0, be(11, 2));
  for (int version : {0, 1}) {
    SCOPED_TRACE(version);
    // The count is two bytes wide in version 0 and four in version 1. Read at the wrong width, it
    // would shift the start of the first entry by two bytes. It says 4 because it counts the
    // entries that give no item too.
    const Bytes count = be(4, version == 0 ? 2 : 4);
    HEIF::ContainerModel m;
    ASSERT_TRUE(parse(file(fullBox("iinf", uint8_t(version), 0, cat({count, infe2, infe3, infe1, cutInfe}))), m));
    ASSERT_EQ(m.items.size(), 2u) << "versions before 2 and cut entries give no item";
    EXPECT_EQ(type(m.items.at(7).type), "hvc1");
    EXPECT_EQ(m.items.at(7).contentType, "");
    EXPECT_EQ(type(m.items.at(0x10008).type), "mime");
    EXPECT_EQ(m.items.at(0x10008).contentType, "application/rdf+xml");
    // Being named in iinf does not locate an item; that flag comes from iloc, which this file
    // lacks.
    EXPECT_FALSE(m.items.at(7).located);
  }
}

// Two bytes ahead of the items give the field sizes, one per half byte: offset, length, base, and
// extent index from version 1 on. In v1 0x88 means 8-byte offsets and lengths and 0x04 no base and
// 4-byte indices, so each extent is 4 + 8 + 8 bytes. In v2 0x40 means 4-byte offsets and no length
// field, and 0x80 an 8-byte base.
TEST(HeifContainer, ItemLocationsOfEveryVersionAndFieldSize) {
  // Version 0: 4-byte offsets and lengths, a 4-byte base, 16-bit IDs.
  const Bytes v0 = fullBox("iloc", 0, 0,
                           cat({Bytes({0x44, 0x40}), be(1, 2), be(3, 2), be(0, 2), be(1000, 4), be(1, 2), be(16, 4),
                                be(32, 4)}));
  // Version 1: idat items, 8-byte offsets and lengths, no base, 4-byte extent
  // indices, two extents.
  const Bytes v1 = fullBox("iloc", 1, 0,
                           cat({Bytes({0x88, 0x04}), be(1, 2), be(5, 2), be(1, 2), be(0, 2), be(2, 2), be(9, 4),
                                be(0x100000000ull, 8), be(7, 8), be(9, 4), be(20, 8), be(0, 8)}));
  // Version 2: 32-bit IDs, 8-byte base, no lengths.
  const Bytes v2 = fullBox("iloc", 2, 0,
                           cat({Bytes({0x40, 0x80}), be(1, 4), be(0x20001, 4), be(0x0002, 2), be(0, 2),
                                be(0x123456789ull, 8), be(1, 2), be(64, 4)}));
  struct Extent {
    uint64_t offset, length;
  };
  // The expected values follow from the field sizes: a field of size 0 is absent from the file and
  // reads as 0, such as the base in version 1 and the length in version 2. The offset 0x100000000
  // and the base 0x123456789 do not fit 32 bits, so a narrowing anywhere on the way shows.
  const struct {
    const char* what;
    Bytes iloc;
    HEIF::ImageId id;
    int method;
    uint64_t base;
    std::vector<Extent> extents;
  } cases[] = {
      {"version 0", v0, 3, 0, 1000, {{16, 32}}},
      {"version 1", v1, 5, 1, 0, {{0x100000000ull, 7}, {20, 0}}},
      {"version 2", v2, 0x20001, 2, 0x123456789ull, {{64, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HEIF::ContainerModel m;
    ASSERT_TRUE(parse(file(c.iloc), m));
    // These files have no iinf box, so the location box alone has to create the item's entry.
    ASSERT_EQ(m.items.count(c.id), 1u);
    const HEIF::ContainerModel::Item& item = m.items.at(c.id);
    EXPECT_TRUE(item.located);
    EXPECT_EQ(item.constructionMethod, c.method);
    EXPECT_EQ(item.baseOffset, c.base);
    ASSERT_EQ(item.extents.size(), c.extents.size());
    for (size_t i = 0; i < c.extents.size(); ++i) {
      EXPECT_EQ(item.extents[i].offset, c.extents[i].offset) << i;
      EXPECT_EQ(item.extents[i].length, c.extents[i].length) << i;
    }
  }

  // Boxes the walk refuses whole or in part.
  const struct {
    // The size cases each set one half byte to 2, as 0x24 does for offsets, and write that field
    // two bytes wide, so the box is consistent and the size alone is the reason to refuse it. The
    // extent case announces 9 extents of 8 bytes, 72 in all, with 8 bytes left. In the last case
    // the second item lacks its length, and the first one, already whole, stays.
    const char* what;
    Bytes iloc;
    size_t located;  // items located
  } refused[] = {
      {"version 3", fullBox("iloc", 3, 0, cat({Bytes({0x44, 0x00}), be(1, 4), be(1, 4), be(0, 2), be(1, 2),
                                               be(0, 4), be(0, 4)})),
       0},
      {"2-byte offsets", fullBox("iloc", 0, 0, cat({Bytes({0x24, 0x00}), be(1, 2), be(1, 2), be(0, 2), be(1, 2),
                                                    be(0, 2), be(0, 4)})),
       0},
      {"2-byte lengths", fullBox("iloc", 0, 0, cat({Bytes({0x42, 0x00}), be(1, 2), be(1, 2), be(0, 2), be(1, 2),
                                                    be(0, 4), be(0, 2)})),
       0},
      {"2-byte base", fullBox("iloc", 0, 0, cat({Bytes({0x44, 0x20}), be(1, 2), be(1, 2), be(0, 2), be(0, 2),
                                                 be(1, 2), be(0, 4), be(0, 4)})),
       0},
      {"2-byte indices", fullBox("iloc", 1, 0, cat({Bytes({0x44, 0x02}), be(1, 2), be(1, 2), be(0, 2), be(0, 2),
                                                    be(1, 2), be(0, 2), be(0, 4), be(0, 4)})),
       0},
      {"more extents than bytes left", fullBox("iloc", 0, 0, cat({Bytes({0x44, 0x00}), be(1, 2), be(1, 2), be(0, 2),
                                                                  be(9, 2), be(0, 4), be(0, 4)})),
       0},
      {"the second item cut", fullBox("iloc", 0, 0, cat({Bytes({0x44, 0x00}), be(2, 2), be(1, 2), be(0, 2), be(1, 2),
                                                         be(8, 4), be(4, 4), be(2, 2), be(0, 2), be(1, 2), be(8, 4)})),
       1},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    HEIF::ContainerModel m;
    // A location box that can't be used does not refuse the file: the parse succeeds and the items
    // are simply left without a location.
    ASSERT_TRUE(parse(file(c.iloc), m));
    size_t located = 0;
    // Counting the flag and not the map's size leaves room for entries that exist without a
    // location.
    for (const auto& item : m.items) located += item.second.located ? 1 : 0;
    EXPECT_EQ(located, c.located);
  }
}

// The version of iref sets the width of the IDs in its child boxes, while the count between them
// stays at 16 bits. The version 1 box therefore reads as 4 + 2 + 4 + 4 bytes, and its IDs lie
// above 0xFFFF so that a 16-bit read would give others.
TEST(HeifContainer, ReferencesOfEitherIdSize) {
  const Bytes v0 = fullBox("iref", 0, 0,
                           cat({box("thmb", cat({be(2, 2), be(1, 2), be(1, 2)})),
                                box("cdsc", cat({be(3, 2), be(2, 2), be(1, 2)}))}));  // cut: one of two IDs
  const Bytes v1 = fullBox("iref", 1, 0, box("dimg", cat({be(0x10000, 4), be(2, 2), be(0x10001, 4), be(0x10002, 4)})));
  {
    HEIF::ContainerModel m;
    ASSERT_TRUE(parse(file(v0), m));
    ASSERT_EQ(m.references.size(), 1u) << "a cut reference is dropped";
    EXPECT_EQ(type(m.references[0].type), "thmb");
    EXPECT_EQ(m.references[0].from, 2u);
    EXPECT_EQ(m.references[0].to, std::vector<HEIF::ImageId>({1}));
  }
  {
    HEIF::ContainerModel m;
    ASSERT_TRUE(parse(file(v1), m));
    ASSERT_EQ(m.references.size(), 1u);
    EXPECT_EQ(type(m.references[0].type), "dimg");
    EXPECT_EQ(m.references[0].from, 0x10000u);
    EXPECT_EQ(m.references[0].to, std::vector<HEIF::ImageId>({0x10001, 0x10002}));
  }
}

// An association is an essential flag in the top bit and an index below it. In one byte 0x82 is
// index 2, essential, and 0xFF is index 0x7F, essential. With bit 0 of the flags set an
// association takes two bytes, so 0x8123 is index 0x123, essential, and 0x7FFF the largest index
// without the flag.
TEST(HeifContainer, PropertiesAndTheirAssociationsOfEitherSize) {
  const Bytes ipco = box("ipco", cat({box("ispe", be(0x01020304, 4)), box("irot", Bytes({1}))}));
  struct Assoc {
    HEIF::PropertyId index;
    bool essential;
  };
  const struct {
    const char* what;
    Bytes ipma;
    HEIF::ImageId id;
    // Indices past the two properties are expected here as they were written: the model keeps
    // them, and it is the reader that passes over them. A cut list also differs from a cut
    // reference, which is dropped whole: of three announced associations the one present stays.
    std::vector<Assoc> associations;
  } cases[] = {
      {"version 0, one byte each", fullBox("ipma", 0, 0, cat({be(1, 4), be(4, 2), Bytes({3, 0x01, 0x82, 0xFF})})), 4,
       {{1, false}, {2, true}, {0x7F, true}}},
      {"version 1, two bytes each", fullBox("ipma", 1, 1, cat({be(1, 4), be(0x10004, 4), Bytes({2}), be(0x8123, 2),
                                                              be(0x7FFF, 2)})),
       0x10004, {{0x123, true}, {0x7FFF, false}}},
      {"a cut list keeps what was whole", fullBox("ipma", 0, 0, cat({be(1, 4), be(6, 2), Bytes({3, 0x81})})), 6,
       {{1, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HEIF::ContainerModel m;
    ASSERT_TRUE(parse(file(box("iprp", cat({ipco, c.ipma}))), m));
    ASSERT_EQ(m.properties.size(), 2u);
    EXPECT_EQ(type(m.properties[0].type), "ispe");
    // The payload starts right after the 8-byte box header, so for a full box such as ispe it
    // still begins with the version and flags, and whoever decodes it has to step over them.
    EXPECT_EQ(m.properties[0].payload, be(0x01020304, 4));
    EXPECT_EQ(type(m.properties[1].type), "irot");
    EXPECT_EQ(m.properties[1].payload, Bytes({1}));
    ASSERT_EQ(m.associations.count(c.id), 1u);
    const auto& list = m.associations.at(c.id);
    ASSERT_EQ(list.size(), c.associations.size());
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].index, c.associations[i].index) << i;
      EXPECT_EQ(list[i].essential, c.associations[i].essential) << i;
    }
  }
}

TEST(HeifContainer, BoxSizesOfSixtyFourBitsToTheEndAndTheDataBox) {
  // The body starts with 1 so that the first data byte can be told apart. In the box built below,
  // a 32-bit size of 1 says that the real size follows the type in 8 bytes. That size counts the
  // whole 16-byte header, hence 16 + 3 for three bytes of body.
  const Bytes idat = box("idat", Bytes({1, 2, 3, 4, 5}));
  const Bytes pitm = fullBox("pitm", 0, 0, be(1, 2));
  // Inside meta: a child of 64-bit size, then idat.
  const Bytes large = cat({be(1, 4), Bytes({'f', 'r', 'e', 'e'}), be(16 + 3, 8), Bytes({9, 9, 9})});
  const Bytes withLarge = file(cat({large, pitm, idat}));
  HEIF::ContainerModel m;
  ASSERT_TRUE(parse(withLarge, m));
  EXPECT_EQ(m.primary, 1u);
  EXPECT_TRUE(m.hasIdat);
  EXPECT_EQ(m.idatSize, 5u);
  // The body of idat: after ftyp, meta's header and full-box fields, the
  // children before it and its own header.
  EXPECT_EQ(m.idatOffset, ftyp().size() + 8 + 4 + large.size() + pitm.size() + 8);
  // The offset counts from the start of the file, not of meta: 20 + 8 + 4 + 19 + 14 + 8 = 73.
  // Looking up the byte there checks it against the file itself as well as against the sum.
  EXPECT_EQ(withLarge[size_t(m.idatOffset)], 1);

  // At the top: a box of 64-bit size before meta, and a last box of size 0
  // running to the end.
  const Bytes topLarge = cat({be(1, 4), Bytes({'f', 'r', 'e', 'e'}), be(16 + 2, 8), Bytes({7, 7})});
  // A size of 0 is legal for a last box, and the walk must not take it for a box smaller than its
  // header, nor step by 0 bytes and stay in place.
  const Bytes toEnd = cat({be(0, 4), Bytes({'m', 'd', 'a', 't'}), Bytes(40, 3)});
  ASSERT_TRUE(parse(cat({ftyp("avif"), topLarge, fullBox("meta", 0, 0, pitm), toEnd}), m));
  EXPECT_EQ(type(m.majorBrand), "avif");
  EXPECT_EQ(m.primary, 1u);
  // The same model had a data box from the parse before, so this also shows that nothing is
  // carried over.
  EXPECT_FALSE(m.hasIdat);
  // A meta box of 64-bit size: its body starts after the longer header.
  const Bytes metaBody = cat({be(0, 4), pitm, idat});
  // Written by hand because the size goes into the 64-bit field. The four zero bytes at the start
  // of metaBody are the version and flags that fullBox would have added. The longer header moves
  // idat's body to 20 + 16 + 4 + 14 + 8 = 62.
  const Bytes largeMeta = cat({be(1, 4), Bytes({'m', 'e', 't', 'a'}), be(16 + metaBody.size(), 8), metaBody});
  const Bytes withLargeMeta = cat({ftyp(), largeMeta});
  ASSERT_TRUE(parse(withLargeMeta, m));
  EXPECT_EQ(m.primary, 1u);
  EXPECT_EQ(m.idatOffset, ftyp().size() + 16 + 4 + pitm.size() + 8);
  EXPECT_EQ(withLargeMeta[size_t(m.idatOffset)], 1);
  // A child of size 0 inside meta runs to meta's end.
  ASSERT_TRUE(parse(file(cat({pitm, be(0, 4), Bytes({'f', 'r', 'e', 'e'}), Bytes(6, 0)})), m));
  EXPECT_EQ(m.primary, 1u);
  // Only the first meta box counts.
  ASSERT_TRUE(parse(cat({file(pitm), fullBox("meta", 0, 0, fullBox("pitm", 0, 0, be(2, 2)))}), m));
  // The second meta box names item 2, so a walk that went on and overwrote the first result would
  // give 2 here.
  EXPECT_EQ(m.primary, 1u);
}

TEST(HeifContainer, FilesThatAreNotContainersWithAMetaBoxAreRefused) {
  const Bytes pitm = fullBox("pitm", 0, 0, be(1, 2));
  const Bytes meta = fullBox("meta", 0, 0, pitm);
  // One byte is missing at the end, so the size written in meta's header reaches one byte past the
  // file.
  Bytes cutMeta = cat({ftyp(), meta});
  cutMeta.pop_back();
  // Two bytes of body, where a brand needs four.
  Bytes shortBrand = box("ftyp", Bytes({'h', 'e'}));
  const struct {
    // The sizes 4 and 12 are smaller than the 8-byte and 16-byte headers they stand in. Going on
    // by such a size would land inside the box's own header and read its bytes as the next box, so
    // the whole file is refused even though a good meta box follows.
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"shorter than 16 bytes", Bytes(15, 0)},
      {"meta before ftyp", cat({meta, ftyp()})},
      {"no meta box", cat({ftyp(), box("mdat", Bytes(20, 1))})},
      {"a meta box cut at the end", cutMeta},
      {"a box smaller than its header", cat({ftyp(), be(4, 4), Bytes({'f', 'r', 'e', 'e'}), meta})},
      {"a 64-bit size smaller than its header", cat({ftyp(), be(1, 4), Bytes({'f', 'r', 'e', 'e'}), be(12, 8), meta})},
      {"an ftyp without a brand", cat({shortBrand, meta, Bytes(8, 0)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HEIF::ContainerModel m;
    m.primary = 99;
    EXPECT_FALSE(parse(c.bytes, m));
  }
  // The model is made anew for each parse.
  HEIF::ContainerModel m;
  // The first parse leaves a primary item of 1 and a meta box in the model. The second one fails,
  // and the old values must be gone all the same, or a caller could take the last file's items for
  // this one's.
  ASSERT_TRUE(parse(file(pitm), m));
  EXPECT_FALSE(parse(cat({ftyp(), box("mdat", Bytes(20, 1))}), m));
  EXPECT_EQ(m.primary, 0u);
  EXPECT_FALSE(m.hasMeta);
}

// A meta box's body is read whole up to 64 MiB; one byte more refuses the
// file before anything of it is read.
TEST(HeifContainer, AMetaBoxIsReadUpToItsLimitAndRefusedPastIt) {
  const Bytes pitm = fullBox("pitm", 0, 0, be(1, 2));
  const size_t limit = size_t(64) << 20;
  for (const size_t body : {limit, limit + 1}) {
    SCOPED_TRACE(body);
    // The body: version and flags, pitm, and a free box filling the rest.
    const size_t fill = body - 4 - pitm.size();
    // For the limit itself, 67108864 bytes, fill is that less 4 and less the 14 bytes of pitm,
    // 67108846. The free box's own 8-byte header is part of fill, so its body is 8 bytes shorter.
    // pitm comes first, so a primary of 0 in the second round shows that nothing was read before
    // the refusal.
    HEIF::ContainerModel m;
    EXPECT_EQ(parse(file(cat({pitm, box("free", Bytes(fill - 8, 0))})), m), body == limit);
    EXPECT_EQ(m.primary, body == limit ? 1u : 0u);
  }
}

// ---- the reader over the model ----

// A reader made and destroyed as its callers do.
struct ReaderHandle {
  // The handle owns the reader: it is made with the handle and given back through Destroy in the
  // destructor, so a test that stops at a failed ASSERT releases it too.
  HEIF::Reader* reader = HEIF::Reader::Create();
  ~ReaderHandle() { HEIF::Reader::Destroy(reader); }
  HEIF::Reader* operator->() { return reader; }
};

// One item for ilocOf. Method 0 counts offsets from the start of the file and 1 from the start of
// idat's body; the base is added to each extent's offset.
struct Located {
  HEIF::ImageId id;
  int method;
  uint64_t base;
  std::vector<std::pair<uint64_t, uint64_t>> extents;  // offset, length
};

// iloc version 1 with 4-byte offsets, lengths and bases.
Bytes ilocOf(const std::vector<Located>& items) {
  // The count and the IDs are written in 16 bits and the offsets, lengths and bases in 32, so
  // larger values would be cut. The low half of 0x40 is 0, which means the extents carry no index
  // field.
  Bytes p = cat({Bytes({0x44, 0x40}), be(items.size(), 2)});
  for (const Located& l : items) {
    // The 16-bit zero between the method and the base is the data reference index, 0 for data in
    // this same file.
    p = cat({p, be(l.id, 2), be(uint64_t(l.method), 2), be(0, 2), be(l.base, 4), be(l.extents.size(), 2)});
    for (const auto& [offset, length] : l.extents) p = cat({p, be(offset, 4), be(length, 4)});
  }
  return fullBox("iloc", 1, 0, p);
}

// A version 2 entry with an empty name. contentType is left null for types other than mime, and
// then nothing is written after the name.
Bytes infeOf(HEIF::ImageId id, const char* type, const char* contentType = nullptr) {
  Bytes p = cat({be(id, 2), be(0, 2), Bytes(type, type + 4), text("")});
  if (contentType) p = cat({p, text(contentType)});
  return fullBox("infe", 2, 0, p);
}

class HeifReaderModel : public testing::Test {
 protected:
  // ftyp, meta (items 1..9 of every kind of location, properties, a grid,
  // references, idat), then mdat holding kData.
  void SetUp() override {
    // Some iloc offsets point into mdat, whose place depends on the size of everything before it.
    // The first pass builds the file with 0 in their stead to learn dataStart; the second builds
    // it again with the real value. This works because the offsets have a fixed width, so both
    // passes give files of the same length.
    for (int pass = 0; pass < 2; ++pass) {
      const uint64_t mdatData = pass == 0 ? 0 : dataStart;
      // Item 9 is named here but left out of iloc, which makes it the item that exists without a
      // location. Items 3 and 4 share the type mime and differ only in content type.
      const Bytes iinf = fullBox(
          "iinf", 0, 0,
          cat({be(10, 2), infeOf(1, "hvc1"), infeOf(2, "Exif"), infeOf(3, "mime", "application/rdf+xml"),
               infeOf(4, "mime", "text/plain"), infeOf(5, "grid"), infeOf(6, "hvc1"), infeOf(7, "hvc1"),
               infeOf(8, "hvc1"), infeOf(9, "hvc1"), infeOf(10, "grid")}));
      // mdat holds 12 bytes and ends the file, so the extent at 8 has 4 bytes left: length 0 takes
      // those 4 for item 2, and length 100 overruns for item 8. Item 4 starts at base 1 plus
      // offset 1, byte 2 of idat, and runs to idat's end.
      const Bytes iloc = ilocOf({
          {1, 0, mdatData, {{0, 3}, {5, 2}}},        // two extents from a base
          {2, 0, 0, {{mdatData + 8, 0}}},            // to the end of the file
          {3, 1, 0, {{1, 3}}},                       // in idat
          {4, 1, 1, {{1, 0}}},                       // in idat from a base, to its end
          {5, 1, 0, {{0, 8}}},                       // the grid's data in idat
          {6, 2, 0, {{0, 1}}},                       // a construction method of none
          {7, 0, 0, {{mdatData + 100, 1}}},          // past the file's end
          {8, 0, 0, {{mdatData + 8, 100}}},          // running past it
          {10, 1, 0, {{8, 12}}},                     // a grid of 32-bit sizes in idat
      });
      // Properties are numbered from 1 in the order of ipco: 1 is the 640 by 480 ispe, 2 irot, 3
      // to 5 colr, 6 an ispe without its height and 7 the 320 by 200 one. Item 1 is given 1
      // (essential), 2, 3 and 9, and there is no ninth; item 6 is given 6; item 9 is given 0 and 7
      // (essential). Adding a property in the middle shifts these numbers.
      const Bytes iprp = box(
          "iprp",
          cat({box("ipco", cat({box("ispe", cat({be(0, 4), be(640, 4), be(480, 4)})), box("irot", Bytes({0x07})),
                                box("colr", cat({Bytes({'n', 'c', 'l', 'x'}), be(9, 2), be(16, 2), be(9, 2),
                                                 Bytes({0x80})})),
                                box("colr", cat({Bytes({'p', 'r', 'o', 'f'}), Bytes({1, 2, 3})})),
                                box("colr", cat({Bytes({'n', 'c', 'l', 'x'}), be(9, 2)})),
                                box("ispe", be(0, 8)), box("ispe", cat({be(0, 4), be(320, 4), be(200, 4)}))})),
               fullBox("ipma", 0, 0,
                       cat({be(3, 4), be(1, 2), Bytes({4, 0x81, 0x02, 0x03, 0x09}), be(6, 2), Bytes({1, 0x06}),
                            be(9, 2), Bytes({2, 0x00, 0x87})}))}));
      // Each box reads as from, count, to: item 6 is a thumbnail of 1, item 2 describes both 6 and
      // 1, and the grid item 5 is made of 7 and 8.
      const Bytes iref = fullBox("iref", 0, 0,
                                 cat({box("thmb", cat({be(6, 2), be(1, 2), be(1, 2)})),
                                      box("cdsc", cat({be(2, 2), be(2, 2), be(6, 2), be(1, 2)})),
                                      box("dimg", cat({be(5, 2), be(2, 2), be(7, 2), be(8, 2)}))}));
      // Two grids back to back. The first 8 bytes are version, flags, rows less one, columns less
      // one, then 16-bit sizes 640 and 480. In the next 12 the flag 1 makes the sizes 32-bit, and
      // 2 and 3 stand for 3 rows and 4 columns. Items 5 and 10 point at these by offset, so the
      // layout here and iloc have to change together.
      const Bytes idat = box("idat", cat({Bytes({0, 0, 0, 0}), be(0x0280, 2), be(0x01E0, 2), Bytes({0, 1, 2, 3}),
                                          be(70000, 4), be(80000, 4)}));
      bytes = cat({ftyp(), fullBox("meta", 0, 0, cat({fullBox("pitm", 0, 0, be(1, 2)), iinf, iloc, iprp, iref, idat})),
                   box("mdat", kData)});
      // Right only while mdat is the last box and kData the whole of its body.
      dataStart = bytes.size() - kData.size();
    }
    stream = std::make_unique<heif_metadata_stream_t>(bytes.data(), qint64(bytes.size()));
    ASSERT_EQ(reader->initialize(stream.get()), HEIF::OK);
  }

  // Reads an item the way callers do: first without a buffer to learn its size, then into one of
  // that size. An expected error has to come from the first call already, and the result is then
  // empty.
  std::vector<uint8_t> data(HEIF::ImageId id, HEIF::ErrorCode expected = HEIF::OK) {
    uint64_t size = 0;
    EXPECT_EQ(reader->getItemData(id, nullptr, size), expected == HEIF::OK ? HEIF::BUFFER_SIZE_TOO_SMALL : expected);
    if (expected != HEIF::OK) return {};
    // One byte more than the item needs, filled with a mark, so that a write past the end is
    // caught.
    std::vector<uint8_t> out(size_t(size) + 1, 0xEE);
    // A buffer one byte short has to be refused, and the size in the argument raised to the one
    // needed, so that a caller can allocate and try again.
    uint64_t small = size - 1;
    if (size > 0) EXPECT_EQ(reader->getItemData(id, out.data(), small), HEIF::BUFFER_SIZE_TOO_SMALL);
    EXPECT_EQ(small, size);
    uint64_t room = size;
    EXPECT_EQ(reader->getItemData(id, out.data(), room), HEIF::OK);
    EXPECT_EQ(out.back(), 0xEE) << "nothing written past the data";
    out.pop_back();
    return out;
  }

  // Byte i of the data is 10 + i, so an expected list can be read back to its offsets.
  const Bytes kData = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
  uint64_t dataStart = 0;
  Bytes bytes;
  std::unique_ptr<heif_metadata_stream_t> stream;
  // Declared last and so destroyed first, while the stream it was given by plain pointer, and the
  // bytes under that stream, still exist.
  ReaderHandle reader;
};

TEST_F(HeifReaderModel, ItemDataFromEveryKindOfLocation) {
  // The extents {0, 3} and {5, 2} are joined in order without the gap: 13 and 14 lie between them
  // and must not appear.
  EXPECT_EQ(data(1), Bytes({10, 11, 12, 15, 16}));
  EXPECT_EQ(data(2), Bytes({18, 19, 20, 21}));
  EXPECT_EQ(data(3), Bytes({0, 0, 0}));
  EXPECT_EQ(data(4), Bytes({0, 0, 0x02, 0x80, 0x01, 0xE0, 0, 1, 2, 3, 0, 1, 0x11, 0x70, 0, 1, 0x38, 0x80}));
  // Three kinds of location that can't be read: a method other than file or idat, a start past the
  // end of the file, and a start within it with too long a length. The last gives an error, not
  // the four bytes there are.
  data(6, HEIF::MEDIA_PARSING_ERROR);
  data(7, HEIF::MEDIA_PARSING_ERROR);
  data(8, HEIF::MEDIA_PARSING_ERROR);
  data(9, HEIF::INVALID_ITEM_ID);  // named, never located
  data(11, HEIF::INVALID_ITEM_ID);
}

TEST_F(HeifReaderModel, TheFileItsItemsAndTheirProperties) {
  HEIF::FourCC brand;
  EXPECT_EQ(reader->getMajorBrand(brand), HEIF::OK);
  EXPECT_EQ(type(brand), "heic");
  HEIF::ImageId primary = 0;
  EXPECT_EQ(reader->getPrimaryItem(primary), HEIF::OK);
  EXPECT_EQ(primary, 1u);
  HEIF::FileInformation info;
  ASSERT_EQ(reader->getFileInformation(info), HEIF::OK);
  EXPECT_EQ(info.features, uint64_t(HEIF::FILE_HAS_ROOT_META_BOX));
  ASSERT_EQ(info.items.size(), 10u);
  for (const HEIF::ItemInformation& item : info.items) {
    SCOPED_TRACE(item.itemId);
    // Item 4 is a mime item as well but gets no bit: XMP is told by the content type, not by the
    // item type.
    const uint64_t features = item.itemId == 2 ? HEIF::ITEM_IS_EXIF : item.itemId == 3 ? HEIF::ITEM_IS_XMP : 0;
    EXPECT_EQ(item.features, features);
    HEIF::FourCC t;
    EXPECT_EQ(reader->getItemType(item.itemId, t), HEIF::OK);
    EXPECT_EQ(type(t), type(item.type));
  }
  HEIF::FourCC t;
  EXPECT_EQ(reader->getItemType(11, t), HEIF::INVALID_ITEM_ID);

  // Item 1: the size of the first ispe, rotation, colour; an index past
  // the properties is passed over.
  uint32_t width = 0, height = 0;
  EXPECT_EQ(reader->getWidth(1, width), HEIF::OK);
  EXPECT_EQ(reader->getHeight(1, height), HEIF::OK);
  EXPECT_EQ(width, 640u);
  EXPECT_EQ(height, 480u);
  std::vector<HEIF::ItemPropertyInfo> properties;
  ASSERT_EQ(reader->getItemProperties(1, properties), HEIF::OK);
  ASSERT_EQ(properties.size(), 3u);
  const char* types[] = {"ispe", "irot", "colr"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(type(properties[i].type), types[i]);
    // The index is the property's number in the file, counted from 1, as getProperty takes it, not
    // the place in this list.
    EXPECT_EQ(properties[i].index, i + 1);
    EXPECT_EQ(properties[i].essential, i == 0);
  }
  // The vector still holds item 1's three entries. An item without associations is no error, but
  // it has to empty the list; only an unknown item is one.
  EXPECT_EQ(reader->getItemProperties(2, properties), HEIF::OK);
  EXPECT_TRUE(properties.empty());
  EXPECT_EQ(reader->getItemProperties(11, properties), HEIF::INVALID_ITEM_ID);
  HEIF::Rotate rotate;
  EXPECT_EQ(reader->getProperty(2, rotate), HEIF::OK);
  // The angle is in the low two bits, in steps of 90 degrees: 0x07 & 3 is 3, which gives 270.
  EXPECT_EQ(rotate.angle, 270u);
  // 0 is no property, 1 exists but is an ispe, and 8 is one past the last. Asking for the wrong
  // kind is answered like asking for none.
  for (HEIF::PropertyId wrong : {0u, 1u, 8u}) EXPECT_EQ(reader->getProperty(wrong, rotate), HEIF::INVALID_PROPERTY_INDEX);
  HEIF::ColourInformation colour;
  ASSERT_EQ(reader->getProperty(3, colour), HEIF::OK);
  EXPECT_EQ(type(colour.colourType), "nclx");
  EXPECT_EQ(colour.colourPrimaries, 9);
  EXPECT_EQ(colour.transferCharacteristics, 16);
  EXPECT_EQ(colour.matrixCoefficients, 9);
  EXPECT_TRUE(colour.fullRangeFlag);
  ASSERT_EQ(reader->getProperty(4, colour), HEIF::OK);
  EXPECT_EQ(type(colour.colourType), "prof");
  EXPECT_EQ(colour.iccProfile, Bytes({1, 2, 3}));
  EXPECT_EQ(colour.colourPrimaries, 2) << "each read starts anew";
  // This nclx box ends after the primaries, and half a colour description is an error, not a mix
  // of read and default values.
  EXPECT_EQ(reader->getProperty(5, colour), HEIF::MEDIA_PARSING_ERROR);
  for (HEIF::PropertyId wrong : {0u, 1u, 8u}) EXPECT_EQ(reader->getProperty(wrong, colour), HEIF::INVALID_PROPERTY_INDEX);
  // Item 6 has a short ispe, item 2 none; item 9 an association of index 0
  // and one of the last property.
  for (HEIF::ImageId id : {6u, 2u}) EXPECT_EQ(reader->getWidth(id, width), HEIF::NOT_APPLICABLE) << id;
  // The association of index 0 stands for no property and is skipped; it must not turn into a
  // lookup before the first one. The next association, 7, gives the size.
  EXPECT_EQ(reader->getWidth(9, width), HEIF::OK);
  EXPECT_EQ(width, 320u);
  ASSERT_EQ(reader->getItemProperties(9, properties), HEIF::OK);
  ASSERT_EQ(properties.size(), 1u);
  EXPECT_EQ(properties[0].index, 7u);
  EXPECT_TRUE(properties[0].essential);
  EXPECT_EQ(reader->getWidth(11, width), HEIF::INVALID_ITEM_ID);

  // The lookup goes against the direction of the file: given the item pointed to, it returns those
  // that point at it. Item 6 refers to 1 as a thumbnail, so 1 gives 6, while asking for 6 gives
  // nothing.
  std::vector<HEIF::ImageId> from;
  EXPECT_EQ(reader->getReferencedToItemListByType(1, "thmb", from), HEIF::OK);
  EXPECT_EQ(from, std::vector<HEIF::ImageId>({6}));
  EXPECT_EQ(reader->getReferencedToItemListByType(1, "cdsc", from), HEIF::OK);
  EXPECT_EQ(from, std::vector<HEIF::ImageId>({2}));
  EXPECT_EQ(reader->getReferencedToItemListByType(6, "thmb", from), HEIF::OK);
  EXPECT_TRUE(from.empty());

  HEIF::Grid grid;
  ASSERT_EQ(reader->getItem(5, grid), HEIF::OK);
  EXPECT_EQ(grid.rows, 1u);
  EXPECT_EQ(grid.columns, 1u);
  EXPECT_EQ(grid.outputWidth, 640u);
  EXPECT_EQ(grid.outputHeight, 480u);
  // The tiles come from the dimg reference, in its order, and not from the grid's data: here one
  // row and one column stand beside two IDs.
  EXPECT_EQ(grid.imageIds, std::vector<HEIF::ImageId>({7, 8}));
  ASSERT_EQ(reader->getItem(10, grid), HEIF::OK);
  EXPECT_EQ(grid.rows, 3u);
  EXPECT_EQ(grid.columns, 4u);
  EXPECT_EQ(grid.outputWidth, 70000u);
  EXPECT_EQ(grid.outputHeight, 80000u);
  // Item 10 has no dimg reference, so the IDs of the grid read before into the same object have to
  // be cleared.
  EXPECT_TRUE(grid.imageIds.empty());
  EXPECT_EQ(reader->getItem(1, grid), HEIF::INVALID_ITEM_ID) << "not a grid";
}

// An item read into a buffer that held something before holds the item's
// bytes alone: a decoder buffer is reused from image to image.
TEST(HeifReaderState, AReusedBufferHoldsOnlyTheItemRead) {
  kmo::test::HeifFile f;
  f.items = {kmo::test::hvc1Item(1, "tile8_0", 8, 8)};
  const Bytes bytes = kmo::test::heifFileBytes(f);
  heif_metadata_stream_t stream(bytes.data(), qint64(bytes.size()));
  ReaderHandle reader;
  ASSERT_EQ(reader->initialize(&stream), HEIF::OK);
  std::vector<uint8_t> fresh;
  ASSERT_EQ(reader->readItemWithDecoderParameters(1, fresh), HEIF::OK);
  ASSERT_GT(fresh.size(), f.items[0].data.size()) << "parameter sets before the picture";
  // Starts out with a full result in it, so a read that appended would give twice the length.
  std::vector<uint8_t> reused = fresh;
  ASSERT_EQ(reader->readItemWithDecoderParameters(1, reused), HEIF::OK);
  EXPECT_EQ(reused, fresh);
  // Longer or shorter than the item, the old size must not matter: the vector ends up with the
  // item's length and none of the 0xEE bytes.
  std::vector<uint8_t> coded(40, 0xEE);
  ASSERT_EQ(reader->readItem(1, coded), HEIF::OK);
  EXPECT_EQ(coded, f.items[0].data);
}

TEST(HeifReaderState, AReaderWithoutAFileAnswersUninitialised) {
  ReaderHandle reader;
  HEIF::FourCC brand;
  HEIF::ImageId id = 0;
  HEIF::FileInformation info;
  uint32_t width = 0;
  std::vector<HEIF::ImageId> items;
  std::vector<HEIF::ItemPropertyInfo> properties;
  HEIF::Rotate rotate;
  HEIF::ColourInformation colour;
  uint64_t size = 0;
  // Item 1 does not exist either, but the missing file has to be noticed first, so the answer is
  // not INVALID_ITEM_ID.
  EXPECT_EQ(reader->getMajorBrand(brand), HEIF::UNINITIALIZED);
  EXPECT_EQ(reader->getPrimaryItem(id), HEIF::UNINITIALIZED);
  EXPECT_EQ(reader->getFileInformation(info), HEIF::UNINITIALIZED);
  EXPECT_EQ(reader->getItemType(1, brand), HEIF::UNINITIALIZED);
  EXPECT_EQ(reader->getWidth(1, width), HEIF::UNINITIALIZED);
  EXPECT_EQ(reader->getReferencedToItemListByType(1, "thmb", items), HEIF::UNINITIALIZED);
  EXPECT_EQ(reader->getItemProperties(1, properties), HEIF::UNINITIALIZED);
  EXPECT_EQ(reader->getProperty(1, rotate), HEIF::UNINITIALIZED);
  EXPECT_EQ(reader->getProperty(1, colour), HEIF::UNINITIALIZED);
  EXPECT_EQ(reader->getItemData(1, nullptr, size), HEIF::UNINITIALIZED);
  // The casts choose between the overloads for a stream and for a path; a bare nullptr would fit
  // both and not compile.
  EXPECT_EQ(reader->initialize(static_cast<HEIF::StreamInterface*>(nullptr)), HEIF::FILE_OPEN_ERROR);
  EXPECT_EQ(reader->initialize(static_cast<const char*>(nullptr)), HEIF::FILE_OPEN_ERROR);
  EXPECT_EQ(reader->initialize("/nonexistent/file.heic"), HEIF::FILE_OPEN_ERROR);
  // 32 zero bytes are more than the 16 a file needs at least, so it is the content that is refused
  // and not the length.
  const Bytes notHeif(32, 0);
  heif_metadata_stream_t stream(notHeif.data(), qint64(notHeif.size()));
  EXPECT_EQ(reader->initialize(&stream), HEIF::MEDIA_PARSING_ERROR);
  // A primary item that names no item, and an idat item without idat.
  const Bytes noIdat = file(cat({fullBox("pitm", 0, 0, be(4, 2)), fullBox("iinf", 0, 0, cat({be(1, 2), infeOf(3, "hvc1")})),
                                 ilocOf({{3, 1, 0, {{0, 1}}}})}));
  // The same reader is used again after its failed starts, which must not keep a good file from
  // being opened.
  heif_metadata_stream_t second(noIdat.data(), qint64(noIdat.size()));
  ASSERT_EQ(reader->initialize(&second), HEIF::OK);
  // initialize accepted this file although its primary item 4 is not among its items; such faults
  // show only when the item is asked for.
  EXPECT_EQ(reader->getPrimaryItem(id), HEIF::INVALID_ITEM_ID);
  EXPECT_EQ(reader->getItemData(3, nullptr, size), HEIF::MEDIA_PARSING_ERROR);
  reader->close();
  EXPECT_EQ(reader->getMajorBrand(brand), HEIF::UNINITIALIZED);
}

// Counts the process's open descriptors from the Linux listing in /proc. Listing the directory may
// itself need a descriptor, so only the difference between two counts means something.
// QDir::System keeps entries that lead to no ordinary file, such as pipes and sockets, in the
// count.
int openDescriptors() {
  QDir fds(QStringLiteral("/proc/self/fd"));
  return int(fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

// A file the reader opens by path is closed again however the reader lets
// go of it: another file, close(), a file that does not parse, the end.
TEST(HeifContainer, AFileOpenedByPathIsClosedWhenTheReaderLetsGo) {
  QTemporaryDir dir;
  const Bytes container = file(cat({fullBox("pitm", 0, 0, be(4, 2)), fullBox("iinf", 0, 0, cat({be(1, 2), infeOf(3, "hvc1")})),
                                    ilocOf({{3, 1, 0, {{0, 1}}}})}));
  const QByteArray heif = dir.filePath(QStringLiteral("a.heic")).toLocal8Bit();
  const QByteArray other = dir.filePath(QStringLiteral("b.heic")).toLocal8Bit();
  // Each QFile closes at the end of its round, so the files are written out and their descriptors
  // gone before the first count is taken. The second file is 64 zero bytes, which opens but does
  // not parse.
  for (const QByteArray& path : {heif, other}) {
    QFile f(QString::fromLocal8Bit(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    if (path == heif) f.write(reinterpret_cast<const char*>(container.data()), qint64(container.size()));
    else f.write(QByteArray(64, '\0'));
  }
  const int before = openDescriptors();
  // Where /proc can't be listed the count is 0 each time, and the comparisons below would hold
  // without testing anything.
  ASSERT_GT(before, 0);
  {
    ReaderHandle reader;
    // Odd rounds call close() before the next file, and even ones go straight on, so that
    // initialize itself has to let the open file go. Twenty rounds over one reader would also add
    // up any descriptor left behind.
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(reader->initialize(heif.constData()), HEIF::OK);
      HEIF::FourCC brand;
      EXPECT_EQ(reader->getMajorBrand(brand), HEIF::OK);
      if (i % 2) {
        reader->close();
        EXPECT_EQ(openDescriptors(), before) << "close() lets the file go at once";
      }
      EXPECT_EQ(reader->initialize(other.constData()), HEIF::MEDIA_PARSING_ERROR);
      EXPECT_EQ(openDescriptors(), before) << "a file that does not parse is not kept open";
    }
    // Left open on purpose: the count one higher shows that the reader does hold the file and that
    // the count can see it. The end of the block then destroys the reader without a close() before
    // it.
    ASSERT_EQ(reader->initialize(heif.constData()), HEIF::OK);
    EXPECT_EQ(openDescriptors(), before + 1);
  }
  EXPECT_EQ(openDescriptors(), before);
}

}  // namespace

}  // namespace decode_heif_container_test
