#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/phase_one_writers.h"

namespace {

using kmo::test::ByteSink;
using kmo::test::LoaderFixture;

// A record's 52-byte head: magic, a zero word, the name and the data size.
void recordHead(ByteSink& r, const char* name, size_t data_size) {
  r.u32(0x504B5453);
  r.u32(0);
  r.text(name, 40);
  r.u32((uint32_t)data_size);
}

std::vector<uint8_t> record(const char* name, const std::vector<uint8_t>& data) {
  ByteSink r(false);
  recordHead(r, name, data.size());
  r.bytes.insert(r.bytes.end(), data.begin(), data.end());
  return r.bytes;
}

// `levels` records named name, each the only content of the one around it,
// with inner at the bottom: all heads first, then inner, in one pass.
std::vector<uint8_t> nested(const char* name, int levels, const std::vector<uint8_t>& inner) {
  const size_t head = 52;
  ByteSink r(false);
  r.bytes.reserve(head * levels + inner.size());
  for (int i = levels - 1; i >= 0; i--) recordHead(r, name, head * i + inner.size());
  r.bytes.insert(r.bytes.end(), inner.begin(), inner.end());
  return r.bytes;
}

std::vector<uint8_t> text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> chain(const std::vector<std::vector<uint8_t>>& records) {
  std::vector<uint8_t> out;
  for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
  out.resize(out.size() + 8, 0);  // no further magic
  return out;
}

struct Mos {
  LoaderFixture fx;
  Corvid& c() { return fx.corvid(); }
  void parse(const std::vector<uint8_t>& bytes) {
    fx.file(bytes);
    fx.attach();
    c().parse_mos(0);
  }
};

TEST(LeafMos, NeutralsOnlyWhenRedIsUnset) {
  for (float red : {0.f, 2.f}) {
    Mos m;
    m.c().imgdata.color.camera_multipliers[0] = red;
    m.parse(chain({record("NeutObj_neutrals", text("1000 500 1000 0 "))}));
    const float* mul = m.c().imgdata.color.camera_multipliers;
    EXPECT_FLOAT_EQ(mul[0], red ? 2.f : 2.f);
    EXPECT_FLOAT_EQ(mul[1], red ? 0.f : 1.f);
    EXPECT_FLOAT_EQ(mul[2], 0.f);  // a zero divisor leaves the channel
  }
}

TEST(LeafMos, MosaicRotationAndPlanes) {
  struct Case {
    const char* planes;
    const char* pattern;
    unsigned filters;
  } cases[] = {{"1", "0 0 1 0", 0x94949494u}, {"1", "1 0 0 0", 0x61616161u}, {"3", "0 0 1 0", 0u}};
  for (const Case& k : cases) {
    Mos m;
    m.parse(chain({record("CaptProf_raw_data_rotation", text("90 ")),
                   record("CaptProf_mosaic_pattern", text(k.pattern)),
                   record("CaptProf_number_of_planes", text(k.planes))}));
    EXPECT_EQ(m.c().imgdata.identity.filters, k.filters) << k.pattern << " planes " << k.planes;
  }
  // Each place of the red cell in the stored mosaic, under each rotation of
  // the raw data, gives its own pattern.
  const struct {
    const char* pattern;
    unsigned filters[4];  // at 0, 90, 180 and 270 degrees
  } places[] = {
      {"1 0 0 0", {0x94949494u, 0x61616161u, 0x16161616u, 0x49494949u}},
      {"0 1 0 0", {0x61616161u, 0x16161616u, 0x49494949u, 0x94949494u}},
      {"0 0 1 0", {0x49494949u, 0x94949494u, 0x61616161u, 0x16161616u}},
      {"0 0 0 1", {0x16161616u, 0x49494949u, 0x94949494u, 0x61616161u}},
  };
  for (const auto& k : places)
    for (int turn = 0; turn < 4; turn++) {
      Mos m;
      m.parse(chain({record("CaptProf_raw_data_rotation", text(std::to_string(90 * turn) + " ")),
                     record("CaptProf_mosaic_pattern", text(k.pattern)),
                     record("CaptProf_number_of_planes", text("1"))}));
      EXPECT_EQ(m.c().imgdata.identity.filters, k.filters[turn]) << k.pattern << " at " << 90 * turn;
    }
}

TEST(LeafMos, RotationsBodyBackAndSerials) {
  Mos m;
  m.parse(chain({record("CaptProf_raw_data_rotation", text("90 ")), record("ImgProf_rotation_angle", text("270 ")),
                 record("CameraObj_camera_type", text("Hasselblad H1")), record("ShootObj_back_type", text("19 ")),
                 record("back_serial_number", text("  SN123 extra")), record("Rows_data", {0, 0, 0, 5}),
                 record("JPEG_preview_data", std::vector<uint8_t>(10, 0xFF))}));
  const Corvid& c = m.c();
  EXPECT_EQ(c.imgdata.sizes.flip, 180);
  EXPECT_STREQ(c.imgdata.lens.makernotes.body, "Hasselblad H1");
  EXPECT_STREQ(c.imgdata.identity.model, "AFi 6");
  EXPECT_EQ(c.imgdata.lens.makernotes.cam_id, 19u);
  EXPECT_EQ(c.imgdata.lens.makernotes.camera_format, 12);  // the AFi back comes last
  EXPECT_EQ(c.imgdata.lens.makernotes.camera_mount, 36);
  EXPECT_STREQ(c.imgdata.shooting.body_serial, "SN123");
  EXPECT_EQ(c.unpacker_data.load_flags, 5u);
  EXPECT_EQ(c.unpacker_data.thumb_length, 10u);
}

TEST(LeafMos, HasselbladHBodyCodes) {
  Mos m;
  m.parse(chain({record("CameraObj_camera_type", text("Hasselblad H2"))}));
  EXPECT_EQ(m.c().imgdata.lens.makernotes.camera_format, 11);
  EXPECT_EQ(m.c().imgdata.lens.makernotes.camera_mount, 14);
}

// Colour matrices as text and as 32-bit floats both become the camera
// matrix (ROMM x the matrix); the profile and the capture serial are kept.
TEST(LeafMos, ColourMatricesProfileAndCaptureSerial) {
  ByteSink floats(false);
  for (int i = 0; i < 9; i++) floats.f32(i % 4 == 0 ? 1.f : 0.f);
  for (const auto& matrix : {record("CaptProf_color_matrix", text("1 0 0 0 1 0 0 0 1 ")),
                             record("icc_camera_to_tone_matrix", floats.bytes)}) {
    Mos m;
    m.parse(chain({matrix}));
    EXPECT_NEAR(m.c().imgdata.color.camera_matrix[0][0], 2.034193f, 1e-5);
    EXPECT_NEAR(m.c().imgdata.color.camera_matrix[2][2], 1.161839f, 1e-5);
  }
  Mos p;
  p.parse(chain({record("icc_camera_profile", std::vector<uint8_t>(24, 7)),
                 record("CaptProf_serial_number", text(" LF0042 x"))}));
  EXPECT_EQ(p.c().internal_data.profile_offset, 52);
  EXPECT_EQ(p.c().imgdata.color.profile_length, 24u);
  EXPECT_STREQ(p.c().imgdata.shooting.internal_body_serial, "LF0042");
  EXPECT_STREQ(p.c().imgdata.shooting.body_serial, "");
}

TEST(LeafMos, BackTypesOutsideTheListAndAfiModels) {
  Mos outside;
  outside.c().imgdata.lens.makernotes.cam_id = 0;
  outside.parse(chain({record("ShootObj_back_type", text("39 "))}));
  EXPECT_EQ(outside.c().imgdata.lens.makernotes.cam_id, 0u);
  Mos plain;
  plain.parse(chain({record("ShootObj_back_type", text("0 "))}));
  EXPECT_EQ(plain.c().imgdata.lens.makernotes.cam_id, 0u);
  EXPECT_NE(plain.c().imgdata.lens.makernotes.camera_mount, 36);
  // A body the list does not know on an AFi model is the AFi's own.
  Mos afi;
  strcpy(afi.c().imgdata.identity.model, "Leaf AFi 7");
  afi.parse(chain({record("CameraObj_camera_type", text("Other body"))}));
  EXPECT_EQ(afi.c().imgdata.lens.makernotes.camera_format, 12);
  EXPECT_EQ(afi.c().imgdata.lens.makernotes.camera_mount, 36);
  Mos other;
  strcpy(other.c().imgdata.identity.model, "Leaf Aptus 75");
  other.parse(chain({record("CameraObj_camera_type", text("Other body"))}));
  EXPECT_NE(other.c().imgdata.lens.makernotes.camera_mount, 36);
}

// Registered with a 10 s limit: a walk that re-reads siblings as children
// doubles its work with every empty record.
TEST(LeafMosHostile, SixtyEmptyRecordsApplyEachRotationOnce) {
  std::vector<std::vector<uint8_t>> records(60, record("Empty", {}));
  records.push_back(record("CaptProf_raw_data_rotation", text("90 ")));
  records.push_back(record("ImgProf_rotation_angle", text("270 ")));
  Mos m;
  m.parse(chain(records));
  EXPECT_EQ(m.c().imgdata.sizes.flip, 180);
}

TEST(LeafMosHostile, TenThousandLevelsEndQuickly) {
  std::vector<uint8_t> inner = nested("Nest", 10000, record("CaptProf_raw_data_rotation", text("90 ")));
  inner.resize(inner.size() + 8, 0);
  Mos m;
  const int before = m.c().imgdata.sizes.flip;
  m.parse(inner);
  EXPECT_EQ(m.c().imgdata.sizes.flip, before);  // far below the depth that is followed
}

TEST(LeafMosHostile, ARecordCannotReachItsParentsSiblings) {
  // The outer record claims 4 bytes more than its child needs; the child's
  // size runs past its parent into the next record.
  std::vector<uint8_t> child = record("CaptProf_raw_data_rotation", text("90 "));
  child[51] = (uint8_t)(child[51] + 60);
  std::vector<uint8_t> parent = record("Outer", child);
  std::vector<uint8_t> file = chain({parent, record("ImgProf_rotation_angle", text("270 "))});
  Mos m;
  m.parse(file);
  EXPECT_EQ(m.c().imgdata.sizes.flip, 180);
}

}  // namespace
