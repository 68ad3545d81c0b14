#include <gtest/gtest.h>

#include <cstring>

#include "rawlib/core/corvid_class.h"

namespace {

void set(char* dst, size_t size, const char* text) {
  std::memset(dst, 0, size);
  std::strncpy(dst, text, size - 1);
}

struct HassyCase {
  const char* name;
  const char* model;
  const char* unique;
  unsigned width, height;
  int raw_kind, sensor_code, coating;
  const char* want_model;
  const char* want_normalized;
  const char* want_sensor;
  int want_sensor_code, want_coating, want_crop_variant, want_uncropped;
};

TEST(HasselbladModel, NamesFromCodesSizesAndTexts) {
  const HassyCase cases[] = {
      {"H3D without a named back", "H3D", "", 7212, 5412, 1, 0, 0, "H3DII-39", "39-Coated-3FR", "39", 9, 4, 0, 0},
      {"H3D-39 named", "H3D", "H3D-39", 7212, 5412, 1, 0, 0, "H3D-39", "39-Uncoated-3FR", "39", 9, 0, 0, 0},
      {"X1D II by sensor code", "X1D II 50C", "", 8272, 6200, 2, 15, 5, "X1D II 50C", "50-15-Coated5-II-FFF",
       "50c II", 15, 5, 2, 0},
      {"width 4090", "Ixpress", "", 4090, 4000, 1, 0, 0, "V96C-16", "16-Uncoated-3FR", "16", 4, 0, 0, 1},
  };
  for (const HassyCase& k : cases) {
    SCOPED_TRACE(k.name);
    Corvid c(2);
    c.recycle();
    c.imgdata.identity.colors = 3;
    set(c.imgdata.identity.model, 64, k.model);
    set(c.imgdata.identity.normalized_model, 64, k.model);
    set(c.imgdata.color.unique_camera_model, 64, k.unique);
    c.imgdata.sizes.raw_width = (unsigned short)k.width;
    c.imgdata.sizes.raw_height = (unsigned short)k.height;
    corvid_hasselblad_makernotes_t& H = c.imgdata.makernotes.hasselblad;
    H.format = k.raw_kind;
    H.sensor_code = k.sensor_code;
    H.coating_code = k.coating;
    c.parseHassyModel();
    EXPECT_STREQ(c.imgdata.identity.model, k.want_model);
    EXPECT_STREQ(c.imgdata.identity.normalized_model, k.want_normalized);
    EXPECT_STREQ(H.sensor, k.want_sensor);
    EXPECT_EQ(H.sensor_code, k.want_sensor_code);
    EXPECT_EQ(H.coating_code, k.want_coating);
    EXPECT_EQ(H.sensor_sub_code, k.want_crop_variant);
    EXPECT_EQ(H.uncropped, k.want_uncropped);
  }
}

TEST(HasselbladModel, RawKindFromTheColourMatrixDirectories) {
  struct Case {
    int cm1, cm2;
    int kind;
  } cases[] = {{-1, -1, 2}, {0, -1, 1}, {0, 1, 2}};
  for (const Case& k : cases) {
    Corvid c(2);
    c.recycle();
    c.unpacker_data.color_matrix1_ifd = k.cm1;
    c.unpacker_data.color_matrix2_ifd = k.cm2;
    c.parseHassyModel();
    EXPECT_EQ(c.imgdata.makernotes.hasselblad.format, k.kind) << k.cm1 << " " << k.cm2;
  }
}

TEST(HasselbladLens, IdsFromTheLensText) {
  struct Case {
    const char* lens;
    int mount;
    unsigned long long id;
    int focal_type;
  } cases[] = {{"HC 4/120", 14, 1410040040ULL, 1},
               {"HCD 4-5.6/35-90", 14, 1420040050ULL, 2},
               {"XCD 3,5/45", 16, 1600030030ULL, 1},
               {"HC 4/120 II", 14, 1410040042ULL, 1},
               {"HC 1234567890123/1", 14, 1410000000ULL + 123456789ULL * 10010, 1}};
  for (const Case& k : cases) {
    Corvid c(2);
    c.recycle();
    set(c.imgdata.lens.lens, 128, k.lens);
    c.process_Hassy_Lens(k.mount);
    EXPECT_EQ(c.imgdata.lens.makernotes.lens_id, k.id) << k.lens;
    EXPECT_EQ(c.imgdata.lens.makernotes.focal_type, k.focal_type) << k.lens;
    EXPECT_EQ(c.imgdata.lens.makernotes.lens_mount, k.mount);
  }
  EXPECT_STREQ(Corvid::HassyRawFormat_idx2HR(6), "a(hDNG)");
  EXPECT_EQ(Corvid::HassyRawFormat_idx2HR(7), nullptr);
}

// The body's system sets format and mount; an X body without lens text
// takes its lens from the focal length, when aperture and focal are real.
TEST(HasselbladLens, BodiesOfBothSystemsAndXLensesFromTheFocalLength) {
  struct Case {
    const char* short_model;
    const char* body;
    const char* lens;
    float aperture, focal;
    int format, mount;
    unsigned long long id;
    int focal_type;
    const char* adapter;
  };
  constexpr unsigned long long kNoLens = ~0ULL;  // as a recycled object holds it
  const Case cases[] = {
      {"X1D", "", "", 3.5f, 45, 9, 16, 45ULL * 10010 + 1600000000ULL, 1, ""},
      {"X2D", "", "", 2.5f, 35, 9, 16, 1600350750ULL, 2, ""},  // the 35-75 zoom
      {"X1D", "", "", 3.5f, 10.5f, 9, 16, 10ULL * 10010 + 1600000000ULL, 1, ""},
      {"X1D", "", "", 3.5f, 10, 9, 16, kNoLens, -1, ""},    // focal not above 10
      {"X1D", "", "", 1.0f, 45, 9, 16, kNoLens, -1, ""},    // aperture not above 1
      {"Xa", "907X", "", 4, 90, 9, 16, 90ULL * 10010 + 1600000000ULL, 1, ""},
      {"Xa", "", "", 4, 90, 0, 0, kNoLens, -1, ""},         // neither system
      {"X1D", "", "XCD 3,5/45", 3.5f, 45, 9, 16, 1600030030ULL, 1, ""},
      {"X1D", "", "HC 4/120", 4, 120, 9, 16, 1410040040ULL, 1, "XH"},
      {"H6D", "", "", 4, 120, 11, 14, kNoLens, -1, ""},
      {"A5", "", "HC 4/120", 4, 120, 11, 14, 1410040040ULL, 1, ""},
      {"Ha", "", "HC 4/120", 4, 120, 0, 0, kNoLens, -1, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.short_model) + " " + k.body + " " + k.lens);
    Corvid c(2);
    c.recycle();
    set(c.imgdata.lens.lens, 128, k.lens);
    c.imgdata.exposure.aperture = k.aperture;
    c.imgdata.exposure.focal_length = k.focal;
    c.hassy_body_and_lens(k.short_model, k.body);
    const corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
    EXPECT_EQ(L.camera_format, k.format);
    EXPECT_EQ(L.camera_mount, k.mount);
    EXPECT_EQ(L.lens_id, k.id);
    EXPECT_EQ(L.focal_type, k.focal_type);
    EXPECT_STREQ(L.adapter, k.adapter);
  }
}

}  // namespace
