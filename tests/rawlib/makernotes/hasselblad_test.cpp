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

}  // namespace
