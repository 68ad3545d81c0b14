// The X3F file model: header and directory reading, refusal of files that
// are not X3F or whose directory is implausible, the choice of the raw
// image, property lists and section sizes.
#include "rawlib/decoders/x3f_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rawlib/core/corvid_const.h"
#include "rawlib/core/datastream.h"
#include "rawlib/core/errors.h"
#include "tests/support/rawlib/x3f_writer.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decoders_x3f_model_test {

namespace {

using kmo::test::X3fWriter;

// A model read from bytes, freed with its stream.
struct Model {
  std::vector<uint8_t> bytes;
  Corvid_buffer_datastream in;
  x3f_s* x3f = nullptr;
  int kind = 0;  // error kind raised while reading
  explicit Model(std::vector<uint8_t> b) : bytes(std::move(b)), in(bytes.data(), bytes.size()) {
    try {
      x3f = x3f_new_from_file(&in);
    } catch (Corvid_exceptions e) {
      kind = e;
    }
  }
  ~Model() { x3f_delete(x3f); }
};

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

X3fWriter threeImages() {
  X3fWriter w;
  w.header(2268, 1512, 90);
  w.image(2, 3, 4, 2, 12, std::vector<uint8_t>(24, 7));
  w.image(3, 6, 64, 32, 0, {});
  w.calibration(std::vector<uint8_t>(40, 1));
  return w;
}

TEST(X3fModel, ReadsHeaderDirectoryAndSectionHeaders) {
  X3fWriter w = threeImages();
  w.property("ISO", "100");
  Model m(w.build());
  ASSERT_NE(m.x3f, nullptr);
  EXPECT_EQ(m.x3f->columns, 2268u);
  EXPECT_EQ(m.x3f->rows, 1512u);
  EXPECT_EQ(m.x3f->rotation, 90u);
  ASSERT_EQ(m.x3f->num_directory_entries, 4u);
  x3f_directory_entry_s* raw = x3f_get_raw(m.x3f);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->image_data.type_format, 0x30006u);
  EXPECT_EQ(raw->image_data.columns, 64u);
  EXPECT_EQ(raw->offset, w.offsets()[1]);
  EXPECT_EQ(x3f_get_thumb_plain(m.x3f), &m.x3f->directory_entry[0]);
  EXPECT_EQ(x3f_get_thumb_jpeg(m.x3f), nullptr);
  EXPECT_EQ(x3f_get_camf(m.x3f), &m.x3f->directory_entry[2]);
  EXPECT_EQ(x3f_get_prop(m.x3f), &m.x3f->directory_entry[3]);
  // Sizes: thumbnails have their body length, other sections 0.
  EXPECT_EQ(x3f_load_data_size(m.x3f, x3f_get_thumb_plain(m.x3f)), 24);
  EXPECT_EQ(x3f_load_data_size(m.x3f, raw), 0);
  EXPECT_EQ(x3f_load_data_size(m.x3f, nullptr), -1);
  // Loading: null entries and calibration sections are not loaded.
  EXPECT_EQ(x3f_load_data(m.x3f, nullptr), 1);
  EXPECT_EQ(x3f_load_data(m.x3f, x3f_get_camf(m.x3f)), 4);
  EXPECT_EQ(x3f_load_data(m.x3f, x3f_get_thumb_plain(m.x3f)), 0);
  EXPECT_EQ(x3f_get_thumb_plain(m.x3f)->image_data.data, std::vector<uint8_t>(24, 7));
}

// Headers of every version: below 4.0 they give the size and rotation;
// the directory is found from the end of the file whatever the header holds.
TEST(X3fModel, HeadersOfEveryVersionLeadToTheDirectory) {
  for (uint32_t version : {0x20000u, 0x20002u, 0x20003u, 0x30000u, 0x40000u}) {
    SCOPED_TRACE(version);
    X3fWriter w = threeImages();
    w.version(version);
    Model m(w.build());
    ASSERT_NE(m.x3f, nullptr);
    EXPECT_EQ(m.x3f->version, version);
    const bool sized = version < 0x40000;
    EXPECT_EQ(m.x3f->columns, sized ? 2268u : 0u);
    EXPECT_EQ(m.x3f->rows, sized ? 1512u : 0u);
    EXPECT_EQ(m.x3f->rotation, sized ? 90u : 0u);
    ASSERT_EQ(m.x3f->num_directory_entries, 3u);
    EXPECT_EQ(m.x3f->directory_entry[1].offset, w.offsets()[1]);
  }
}

// The named blocks and the extended entries of a header below 4.0: a
// white-balance name from 2.1 on, a colour mode from 2.3 on, 32 extended
// entries before 3.0 and 64 from it; nothing past them is taken as one.
TEST(X3fModel, HeaderBlocksAndExtendedEntriesOfEachVersion) {
  struct Case {
    uint32_t version;
    bool colour_mode;
    size_t extended;
  } cases[] = {{0x20001u, false, 32}, {0x20003u, true, 32}, {0x30000u, true, 64}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.version);
    X3fWriter w = threeImages();
    w.version(k.version);
    w.header_text("\x55\x66\x77\x11");  // the bytes right after the header
    std::vector<uint8_t> b = w.build();
    const size_t wb = 40, named = k.colour_mode ? 64 : 32, types = wb + named, data = types + k.extended;
    std::memcpy(&b[wb], "Auto", 5);
    if (k.colour_mode) std::memcpy(&b[wb + 32], "Neutral", 8);
    for (size_t i = 0; i < k.extended; i++) {
      b[types + i] = (uint8_t)(i + 1);
      put32(b, data + 4 * i, (uint32_t)(1000 + i));
    }
    Model m(b);
    ASSERT_NE(m.x3f, nullptr);
    EXPECT_EQ(m.x3f->rotation, 90u);
    EXPECT_STREQ(m.x3f->white_balance, "Auto");
    EXPECT_STREQ(m.x3f->color_mode, k.colour_mode ? "Neutral" : "");
    for (size_t i = 0; i < 64; i++) {
      EXPECT_EQ(m.x3f->extended_types[i], i < k.extended ? i + 1 : 0u) << i;
      EXPECT_EQ(m.x3f->extended_data[i], i < k.extended ? 1000 + i : 0u) << i;
    }
    EXPECT_EQ(m.x3f->num_directory_entries, 3u);
  }
}

TEST(X3fModel, ImplausibleFilesGiveNoModel) {
  const std::vector<uint8_t> good = threeImages().build();
  const size_t dir = good.size() - 4;
  const uint32_t dir_at = good[dir] | good[dir + 1] << 8 | good[dir + 2] << 16 | (uint32_t)good[dir + 3] << 24;
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  std::vector<Case> cases;
  {
    std::vector<uint8_t> b = good;
    b[3] = 'c';
    cases.push_back({"not FOVb", b});
  }
  {
    std::vector<uint8_t> b = good;
    put32(b, dir_at + 8, 51);
    cases.push_back({"51 directory entries", b});
  }
  {
    std::vector<uint8_t> b = good;
    put32(b, dir, (uint32_t)b.size() + 100);
    cases.push_back({"directory outside the file", b});
  }
  {
    std::vector<uint8_t> b = good;
    put32(b, dir_at + 12 + 4, (uint32_t)(2 * b.size()));  // first section's length
    cases.push_back({"section beyond twice the file size", b});
  }
  for (const Case& k : cases) {
    Model m(k.file);
    EXPECT_EQ(m.x3f, nullptr) << k.name;
    EXPECT_EQ(m.kind, 0) << k.name;
  }
  Model none(std::vector<uint8_t>{});
  EXPECT_EQ(none.x3f, nullptr);
  EXPECT_EQ(x3f_new_from_file(nullptr), nullptr);
  EXPECT_EQ(x3f_delete(nullptr), 1);
}

TEST(X3fModel, HeaderCutShortIsCorruptData) {
  const std::vector<uint8_t> good = threeImages().build();
  Model m(std::vector<uint8_t>(good.begin(), good.begin() + 60));  // inside the white-balance name
  EXPECT_EQ(m.x3f, nullptr);
  EXPECT_EQ(m.kind, CORVID_EXC_CORRUPT_DATA);
}

TEST(X3fModel, RawImageChoiceFollowsTheKindOrder) {
  struct Case {
    std::vector<uint32_t> kinds;  // in file order
    uint32_t chosen;
  };
  for (const Case& k : {Case{{0x3001E, 0x30006, 0x30005}, 0x30005}, Case{{0x10029, 0x3001E, 0x30006}, 0x30006},
                        Case{{0x10029, 0x10023, 0x1001E}, 0x1001E}, Case{{0x10029, 0x10027}, 0x10027},
                        Case{{0x20003, 0x20012}, 0}}) {
    X3fWriter w;
    for (uint32_t kind : k.kinds) w.image(kind >> 16, kind & 0xFFFF, 8, 8, 0, {});
    Model m(w.build());
    ASSERT_NE(m.x3f, nullptr);
    x3f_directory_entry_s* raw = x3f_get_raw(m.x3f);
    EXPECT_EQ(raw ? raw->image_data.type_format : 0u, k.chosen);
  }
}

TEST(X3fModel, PropertyOffsetsBeyondTheStringDataAreCorrupt) {
  X3fWriter w;
  w.image(3, 6, 8, 8, 0, {});
  w.property("CAMMODEL", "SD10");
  std::vector<uint8_t> b = w.build();
  const size_t props = w.offsets()[1];
  Model ok(b);
  ASSERT_NE(ok.x3f, nullptr);
  ASSERT_EQ(x3f_load_data(ok.x3f, x3f_get_prop(ok.x3f)), 0);
  const x3f_property_list_t& pl = x3f_get_prop(ok.x3f)->property_list;
  ASSERT_EQ(pl.properties.size(), 1u);
  EXPECT_EQ(pl.properties[0].value[0], 'S');

  put32(b, props + 24 + 4, 1000);  // the value offset
  Model bad(b);
  ASSERT_NE(bad.x3f, nullptr);
  int kind = 0;
  try {
    x3f_load_data(bad.x3f, x3f_get_prop(bad.x3f));
  } catch (Corvid_exceptions e) {
    kind = e;
  }
  EXPECT_EQ(kind, CORVID_EXC_CORRUPT_DATA);
}

// Sections whose headers promise what their bytes cannot hold are refused
// when loaded, each with its own reason.
TEST(X3fModel, SectionsThatCannotBeLoadedAreRefusedWithTheirReasons) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    size_t entry;  // the directory entry loaded
    const char* reason;
  };
  X3fWriter props;
  props.image(3, 6, 8, 8, 0, {});
  props.property("CAMMODEL", "SD10");
  const std::vector<uint8_t> with_props = props.build();
  const size_t at = props.offsets()[1];
  std::vector<Case> cases;
  {
    std::vector<uint8_t> b = with_props;
    put32(b, at + 8, 1000);  // the property count
    cases.push_back({"more properties than the section holds", b, 1, "X3F properties: 1000 entries overflow the section"});
  }
  {
    std::vector<uint8_t> b = with_props;
    put32(b, at + 24 + 4, 1000);  // the value offset
    cases.push_back({"a value past the strings", b, 1, "X3F properties: text past the section"});
  }
  {
    // "CAMMODEL" and "SD10" with the room behind them take 32 bytes of
    // text: the 64-byte section holds the header and five entries' room
    // exactly. Five entries pass the count (the four read from the text
    // point past it), six do not.
    X3fWriter w;
    w.image(3, 6, 8, 8, 0, {});
    w.property("CAMMODEL", "SD10");
    std::vector<uint8_t> b = w.build();
    const size_t p = w.offsets()[1];
    put32(b, p + 8, 5);
    cases.push_back({"as many entries as the section holds", b, 1, "X3F properties: text past the section"});
    put32(b, p + 8, 6);
    cases.push_back({"one entry more", b, 1, "X3F properties: 6 entries overflow the section"});
  }
  {
    X3fWriter w;
    w.image(3, 0x99, 8, 8, 0, std::vector<uint8_t>(64, 0));
    cases.push_back({"an image of no known format", w.build(), 0, "X3F image: unknown format 0x30099"});
  }
  {
    X3fWriter w;
    w.image(3, 0x1E, 65536, 8, 0, std::vector<uint8_t>(64, 0));
    cases.push_back({"an image wider than the largest", w.build(), 0, "X3F image: 65536x8 above the largest"});
  }
  {
    X3fWriter w;
    w.image(3, 0x1E, 8, 65536, 0, std::vector<uint8_t>(64, 0));
    cases.push_back({"an image taller than the largest", w.build(), 0, "X3F image: 8x65536 above the largest"});
  }
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Model m(k.file);
    ASSERT_NE(m.x3f, nullptr);
    ASSERT_LT(k.entry, m.x3f->directory_entry.size());
    int kind = 0;
    corvid_clear_failure();
    try {
      x3f_load_data(m.x3f, &m.x3f->directory_entry[k.entry]);
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    EXPECT_EQ(kind, CORVID_EXC_CORRUPT_DATA);
    std::string reason = corvid_noted_failure().text;
    reason = reason.substr(0, reason.find(" at 0x"));
    EXPECT_EQ(reason, k.reason);
  }
  // The largest image, 65535 a side, gets past the size check (its empty
  // body then fails on its own).
  for (const auto& [columns, rows] : {std::pair<uint32_t, uint32_t>{65535, 8}, {8, 65535}}) {
    X3fWriter w;
    w.image(3, 0x1E, columns, rows, 0, std::vector<uint8_t>(64, 0));
    Model m(w.build());
    ASSERT_NE(m.x3f, nullptr);
    corvid_clear_failure();
    try {
      x3f_load_data(m.x3f, &m.x3f->directory_entry[0]);
    } catch (Corvid_exceptions) {
    }
    EXPECT_EQ(std::string(corvid_noted_failure().text).find("above the largest"), std::string::npos)
        << columns << " x " << rows;
  }
}

}  // namespace
}  // namespace decoders_x3f_model_test
