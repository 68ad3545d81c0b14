// Exif tags a raw's own TIFF directory carries (not only its Exif
// directory), one at a time: each lands in its field, in its unit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/tiff_parse.h"

namespace rawlib_tiff_exif_fields_test {
namespace {

using kmo::test::ParsedTiff;
using T = kmo::test::TiffBuilder;

// One table row. The loop writes its tag with add, hands setup to ParsedTiff together with the
// built file, and calls check only on a parse that reported no error.
struct Field {
  const char* what;
  std::function<void(T::Ifd&)> add;
  std::function<void(const Corvid&)> check;
  // Rows with three initialisers leave this an empty std::function. The loop passes it on
  // untested, so ParsedTiff has to accept an empty one.
  std::function<void(Corvid&)> setup = {};
};

// Rationals are listed as numerator, then denominator, so {28, 10} is 2.8. A negative numerator is
// cast to uint32_t and the SRATIONAL type has it read as signed again: (uint32_t)-55 over 10 comes
// back as -5.5.
TEST(TiffExifFields, EachTagInTheMainDirectoryLandsInItsField) {
  // The aperture tag holds an exponent, and the field gets 2 to the power of half of it: 3 gives
  // 2^1.5, about 2.83, and 128 gives 2^64. The limits 128 and -128 still convert, while 130 and
  // -130 leave the field at 0.
  const Field fields[] = {
      {"f-number", [](T::Ifd& d) { d.add(0x829D, T::RATIONAL, {28, 10}); },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.exposure.aperture, 2.8f); }},
      {"exposure time", [](T::Ifd& d) { d.add(0x829A, T::RATIONAL, {1, 250}); },
       [](const Corvid& c) {
         EXPECT_FLOAT_EQ(c.imgdata.exposure.shutter, 0.004f);
         // The directory keeps its own copy of the time, so filling only imgdata would pass the
         // line above and fail here.
         EXPECT_FLOAT_EQ(c.ifds[0].shutter, 0.004f);
       }},
      {"compressed bits per pixel", [](T::Ifd& d) { d.add(0x9102, T::LONG, {7}); },
       [](const Corvid& c) { EXPECT_EQ(c.unpacker_data.compressed_bits_per_pixel, 7); }},
      {"largest aperture in APEX", [](T::Ifd& d) { d.add(0x9205, T::RATIONAL, {3, 1}); },
       [](const Corvid& c) { EXPECT_NEAR(c.imgdata.lens.exif_max_ap, std::pow(2.0, 1.5), 1e-5); }},
      {"the largest aperture value in range", [](T::Ifd& d) { d.add(0x9205, T::RATIONAL, {128, 1}); },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.lens.exif_max_ap, (float)std::pow(2.0, 64)); }},
      {"the smallest one in range", [](T::Ifd& d) { d.add(0x9205, T::SRATIONAL, {(uint32_t)-128, 1}); },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.lens.exif_max_ap, (float)std::pow(2.0, -64)); }},
      {"an aperture value out of range is none", [](T::Ifd& d) { d.add(0x9205, T::RATIONAL, {130, 1}); },
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.lens.exif_max_ap, 0.f); }},
      {"a negative one far out too", [](T::Ifd& d) { d.add(0x9205, T::SRATIONAL, {(uint32_t)-130, 1}); },
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.lens.exif_max_ap, 0.f); }},
      {"focal length", [](T::Ifd& d) { d.add(0x920A, T::RATIONAL, {105, 2}); },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.exposure.focal_length, 52.5f); }},
      {"image number", [](T::Ifd& d) { d.add(0x9211, T::LONG, {4321}); },
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.exposure.shot_order, 4321u); }},
      {"exposure index", [](T::Ifd& d) { d.add(0x9215, T::RATIONAL, {800, 1}); },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.exif_exposure_index, 800.f); }},
      {"ambient temperature", [](T::Ifd& d) { d.add(0x9400, T::SRATIONAL, {(uint32_t)-55, 10}); },
       [](const Corvid& c) {
         EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.exif_ambient_temperature, -5.5f);
         // The 20 degrees from setup must survive: with no camera id set, the ambient reading is
         // stored but not added to the sensor's.
         EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.sensor_temperature, 20.f);
       },
       [](Corvid& c) { c.imgdata.makernotes.common.sensor_temperature = 20.f; }},
      {"the three bodies whose sensor reading is relative to it",
       [](T::Ifd& d) { d.add(0x9400, T::SRATIONAL, {(uint32_t)-55, 10}); },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.sensor_temperature, 14.5f); },
       [](Corvid& c) {
         // The sensor value is taken as an offset from the ambient one: 20 + (-5.5) = 14.5. That
         // needs the 20 to be in place before the tag is read.
         c.imgdata.makernotes.common.sensor_temperature = 20.f;
         // The tag and the 20 degrees are those of the row before; the id is what turns the result
         // from 20 into 14.5.
         c.imgdata.makernotes.unique_camera_id = 0x4434363033ULL;
       }},
      {"and without a sensor reading nothing is added",
       [](T::Ifd& d) { d.add(0x9400, T::SRATIONAL, {(uint32_t)-55, 10}); },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.sensor_temperature, -1000.f); },
       [](Corvid& c) {
         // Here -1000 means no reading. It must come out unchanged, since adding the ambient value
         // would make it -1005.5 and no longer recognisable as none.
         c.imgdata.makernotes.common.sensor_temperature = -1000.f;
         // Without an id this row would pass for the same reason as the ambient temperature row,
         // and would say nothing about the missing reading.
         c.imgdata.makernotes.unique_camera_id = 0x4434353933ULL;
       }},
      {"humidity", [](T::Ifd& d) { d.add(0x9401, T::RATIONAL, {455, 10}); },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.exif_humidity, 45.5f); }},
      {"pressure", [](T::Ifd& d) { d.add(0x9402, T::RATIONAL, {10132, 10}); },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.exif_pressure, 1013.2f); }},
      {"water depth", [](T::Ifd& d) { d.add(0x9403, T::SRATIONAL, {(uint32_t)-35, 10}); },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.exif_water_depth, -3.5f); }},
      {"acceleration", [](T::Ifd& d) { d.add(0x9404, T::RATIONAL, {98, 10}); },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.exif_acceleration, 9.8f); }},
      {"elevation angle", [](T::Ifd& d) { d.add(0x9405, T::SRATIONAL, {(uint32_t)-45, 1}); },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.exif_camera_elevation_angle, -45.f); }},
      {"35 mm focal length", [](T::Ifd& d) { d.add(0xA405, T::SHORT, {75}); },
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.lens.focal_length_35mm, 75); }},
      {"image unique ID", [](T::Ifd& d) { d.addText(0xA420, "0123456789ABCDEF"); },
       [](const Corvid& c) { EXPECT_STREQ(c.imgdata.color.image_unique_id, "0123456789ABCDEF"); }},
      {"body serial number", [](T::Ifd& d) { d.addText(0xA431, "SN4711"); },
       [](const Corvid& c) { EXPECT_STREQ(c.imgdata.shooting.body_serial, "SN4711"); }},
      {"lens focal and aperture range",
       [](T::Ifd& d) { d.add(0xA432, T::RATIONAL, {24, 1, 70, 1, 28, 10, 40, 10}); },
       [](const Corvid& c) {
         // The eight numbers are four rationals in a fixed order: shortest focal length, longest,
         // widest aperture at the shortest, widest at the longest. The four values differ, so two
         // swapped fields show.
         const corvid_lens_info_t& L = c.imgdata.lens;
         EXPECT_FLOAT_EQ(L.min_focal, 24.f);
         EXPECT_FLOAT_EQ(L.max_focal, 70.f);
         EXPECT_FLOAT_EQ(L.max_ap_min_focal, 2.8f);
         EXPECT_FLOAT_EQ(L.max_ap_max_focal, 4.f);
       }},
      {"lens make", [](T::Ifd& d) { d.addText(0xA433, "Lensmaker"); },
       [](const Corvid& c) { EXPECT_STREQ(c.imgdata.lens.lens_make, "Lensmaker"); }},
      {"lens model", [](T::Ifd& d) { d.addText(0xA434, "24-70mm F2.8-4"); },
       [](const Corvid& c) { EXPECT_STREQ(c.imgdata.lens.lens, "24-70mm F2.8-4"); }},
      {"a lens model of dashes is none", [](T::Ifd& d) { d.addText(0xA434, "----"); },
       [](const Corvid& c) { EXPECT_STREQ(c.imgdata.lens.lens, ""); }},
      {"lens serial number", [](T::Ifd& d) { d.addText(0xA435, "L-0042"); },
       [](const Corvid& c) { EXPECT_STREQ(c.imgdata.lens.lens_serial, "L-0042"); }},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.what);
    // A new builder for each row keeps one row's tag out of the next row's file.
    T tb;
    T::Ifd& d = tb.addIfd();
    d.addText(271, "Maker");
    // The frame takes 64 * 48 * 12 / 8 = 4608 bytes: one 12-bit sample a pixel, with the
    // photometric code of a colour filter mosaic.
    d.setImage(64, 48, 12, 1, 32803, std::vector<uint8_t>(64 * 48 * 12 / 8, 0x11));
    f.add(d);
    ParsedTiff p(tb.build(), f.setup);
    // An assertion, not an expectation: check would otherwise read fields of a failed parse. It
    // ends the whole test, so the rows after a failing one are not run.
    ASSERT_EQ(p.error, 0);
    f.check(*p.c);
  }
}

}  // namespace
}  // namespace rawlib_tiff_exif_fields_test
