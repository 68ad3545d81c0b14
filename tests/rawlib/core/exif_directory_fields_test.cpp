// Entries of the Exif directory that depend on the maker or the body: the
// sensitivity that stands in for an ISO of 65535, the ambient temperature
// under which some bodies give their sensor's, the DNG lens range and raw
// data ID when a converter copied them there.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace rawlib_exif_directory_fields_test {
namespace {

using T = kmo::test::TiffBuilder;

// A case: the entries written, the maker named, what is set up before the
// parse and what the parse must leave.
struct Row {
  // The label goes to SCOPED_TRACE, so a failed check inside a lambda names the row it came from.
  const char* what;
  // The make is set on the parser directly, since no IFD0 with a make entry is read in these runs.
  const char* make;
  std::function<void(T::Ifd&)> entries;
  // May be empty, written {} in the rows: ExifRun tests it before the call, because calling an
  // empty std::function throws.
  std::function<void(Corvid&)> setup;
  std::function<void(const Corvid&)> check;
};

// Runs the Exif directory parser alone on a one-directory TIFF: the constructor builds the bytes,
// readies the parser by hand and parses, so a test just reads the fields of c afterwards. Members
// are destroyed in reverse order, so c goes before the bytes its stream was made on; keep bytes
// declared first.
struct ExifRun {
  std::vector<uint8_t> bytes;
  Corvid_buffer_datastream* stream = nullptr;
  Corvid c{2};
  ExifRun(const std::function<void(T::Ifd&)>& entries, const char* make, const std::function<void(Corvid&)>& setup) {
    T tb;
    T::Ifd& d = tb.addIfd();
    entries(d);
    bytes = tb.build();
    // Has to come before the fields below are filled, because recycling empties the identity and
    // would wipe the make again.
    c.recycle();
    stream = new Corvid_buffer_datastream(bytes.data(), bytes.size());
    c.internal_data.input = stream;
    c.internal_data.input_internal = 1;
    snprintf(c.imgdata.identity.make, sizeof c.imgdata.identity.make, "%s", make);
    // These are the letters II, little-endian. The parse starts behind the TIFF header, so nothing
    // reads the byte order from the file and it must be given here.
    c.unpacker_data.byte_order = 0x4949;
    // Runs after the recycle and the defaults but before the parse, so a row can plant values,
    // such as an ISO of 65535, that the entries then meet.
    if (setup) setup(c);
    // A TIFF header takes eight bytes; the parser must start at the entry count of the directory
    // right behind it.
    stream->seek(8, SEEK_SET);
    c.parse_exif(0);
  }
};

TEST(ExifDirectoryFields, MakerAndBodyDependentEntries) {
  // 65535 is the most a SHORT can hold, so an ISO entry of that type cannot state a higher one.
  // The rows plant it to make the parser look at the LONG sensitivity entries, which can.
  auto iso65535 = [](Corvid& c) { c.imgdata.exposure.iso_speed = 65535; };
  const Row rows[] = {
      {"Fujifilm's standard output sensitivity", "FUJIFILM", [](T::Ifd& d) { d.add(0x8831, T::LONG, {12800}); },
       iso65535, [](const Corvid& c) { EXPECT_EQ(c.imgdata.exposure.iso_speed, 12800.f); }},
      {"not for another maker", "SONY", [](T::Ifd& d) { d.add(0x8831, T::LONG, {12800}); }, iso65535,
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.exposure.iso_speed, 65535.f); }},
      {"nor below an ISO of 65535", "FUJIFILM", [](T::Ifd& d) { d.add(0x8831, T::LONG, {12800}); },
       [](Corvid& c) { c.imgdata.exposure.iso_speed = 6400; },
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.exposure.iso_speed, 6400.f); }},
      {"Sony's recommended exposure index", "SONY", [](T::Ifd& d) { d.add(0x8832, T::LONG, {102400}); }, iso65535,
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.exposure.iso_speed, 102400.f); }},
      {"and Canon's", "Canon", [](T::Ifd& d) { d.add(0x8832, T::LONG, {51200}); }, iso65535,
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.exposure.iso_speed, 51200.f); }},
      {"not Fujifilm's", "FUJIFILM", [](T::Ifd& d) { d.add(0x8832, T::LONG, {51200}); }, iso65535,
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.exposure.iso_speed, 65535.f); }},
      {"the ambient temperature", "NIKON", [](T::Ifd& d) { d.add(0x9400, T::SRATIONAL, {(uint32_t)-25, 10}); },
       [](Corvid& c) { c.imgdata.makernotes.common.sensor_temperature = 30.f; },
       [](const Corvid& c) {
         // The numerator is passed as the unsigned 32-bit pattern of -25. Read back as a signed
         // rational it gives -25 / 10 = -2.5; read as unsigned it would be a huge positive
         // temperature.
         EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.exif_ambient_temperature, -2.5f);
         // No camera id is set in this row, so the planted 30 must come through unchanged.
         EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.sensor_temperature, 30.f);
       }},
      {"added to the sensor's on the two bodies that give it relative", "NIKON",
       [](T::Ifd& d) { d.add(0x9400, T::SRATIONAL, {(uint32_t)-25, 10}); },
       [](Corvid& c) {
         // With the id below the exif value counts as an offset to this one: 30 + (-2.5) = 27.5.
         c.imgdata.makernotes.common.sensor_temperature = 30.f;
         // The make and the entry are the same as in the row before, so this id alone makes the
         // difference.
         c.imgdata.makernotes.unique_camera_id = 0x4434353933ULL;
       },
       [](const Corvid& c) { EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.sensor_temperature, 27.5f); }},
      {"the DNG lens range", "Maker", [](T::Ifd& d) { d.add(0xC630, T::RATIONAL, {16, 1, 35, 1, 4, 1, 56, 10}); }, {},
       [](const Corvid& c) {
         // The eight numbers are four rationals in the order shortest focal, longest focal,
         // aperture at the shortest, aperture at the longest; the last one is 56 / 10 = 5.6.
         const corvid_dnglens_t& L = c.imgdata.lens.dng;
         EXPECT_FLOAT_EQ(L.min_focal, 16.f);
         EXPECT_FLOAT_EQ(L.max_focal, 35.f);
         EXPECT_FLOAT_EQ(L.max_ap_min_focal, 4.f);
         EXPECT_FLOAT_EQ(L.max_ap_max_focal, 5.6f);
       }},
      {"the raw data unique ID", "Maker",
       [](T::Ifd& d) { d.addBytes(0xC65D, T::BYTE, {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'}); },
       {}, [](const Corvid& c) { EXPECT_STREQ(c.imgdata.color.raw_data_unique_id, "0123456789abcdef"); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A fresh parser for each row, so no value can carry over from the row before.
    ExifRun run(r.entries, r.make, r.setup);
    r.check(run.c);
  }
}

// Each entry fills its own fields only, whatever the bytes after its value
// hold (here the value of a later entry): the shooting data, the times,
// the flash and the lens entries each end where their own field ends.
TEST(ExifDirectoryFields, EachEntryFillsOnlyItsOwnFields) {
  const char* const kDigitized = "2021:03:04 05:06:07";
  // Parses the time entry by itself to learn the number it gives. The rows below compare with
  // that, so they need not know how the parser turns the text into a time.
  ExifRun digitized_only([&](T::Ifd& d) { d.addText(0x9004, kDigitized); }, "SONY", {});
  const long long digitized = digitized_only.c.imgdata.exposure.timestamp;
  // Were the entry not read at all, the rows below could compare one unset time with another and
  // pass; this stops the test first.
  ASSERT_GT(digitized, 0);
  auto iso65535 = [](Corvid& c) { c.imgdata.exposure.iso_speed = 65535; };
  // Most rows put a second entry behind the one under test and check three things: the entry's own
  // field is filled, the neighbouring field keeps its empty value, and the second entry still
  // arrives where it belongs.
  const Row rows[] = {
      {"an exposure time leaves the f-number", "Maker",
       [](T::Ifd& d) { d.add(0x829A, T::RATIONAL, {1, 250}).add(0x920A, T::RATIONAL, {50, 1}); }, {},
       [](const Corvid& c) {
         EXPECT_FLOAT_EQ(c.imgdata.exposure.shutter, 0.004f);
         // Compared exactly, as 0 here means never written; a value read on past the exposure time
         // would leave something else.
         EXPECT_EQ(c.imgdata.exposure.aperture, 0.f);
         EXPECT_FLOAT_EQ(c.imgdata.exposure.focal_length, 50.f);
       }},
      {"an f-number leaves the ISO", "Maker",
       [](T::Ifd& d) { d.add(0x829D, T::RATIONAL, {28, 10}).add(0x920A, T::RATIONAL, {50, 1}); }, {},
       [](const Corvid& c) {
         EXPECT_FLOAT_EQ(c.imgdata.exposure.aperture, 2.8f);
         EXPECT_EQ(c.imgdata.exposure.iso_speed, 0.f);
       }},
      {"the recommended exposure index leaves the capture time", "SONY",
       [&](T::Ifd& d) { d.add(0x8832, T::LONG, {102400}).addText(0x9004, kDigitized); }, iso65535,
       [&](const Corvid& c) {
         EXPECT_EQ(c.imgdata.exposure.iso_speed, 102400.f);
         // The sensitivity is taken and the time entry behind it still gives the same time as when
         // it stood alone.
         EXPECT_EQ(c.imgdata.exposure.timestamp, digitized);
       }},
      {"so does one no maker takes", "Maker",
       [&](T::Ifd& d) { d.add(0x8832, T::LONG, {102400}).addText(0x9004, kDigitized); }, iso65535,
       [&](const Corvid& c) { EXPECT_EQ(c.imgdata.exposure.timestamp, digitized); }},
      {"the standard output sensitivity leaves the capture time", "FUJIFILM",
       [&](T::Ifd& d) { d.add(0x8831, T::LONG, {12800}).addText(0x9004, kDigitized); }, iso65535,
       [&](const Corvid& c) { EXPECT_EQ(c.imgdata.exposure.timestamp, digitized); }},
      {"an ISO of 65535 is left for the sensitivity entries to replace", "FUJIFILM",
       [](T::Ifd& d) { d.add(0x8827, T::SHORT, {65535, 800}); }, {},
       [](const Corvid& c) { EXPECT_EQ(c.imgdata.exposure.iso_speed, 65535.f); }},
      {"a flash value leaves the focal length", "Maker", [](T::Ifd& d) { d.add(0x9209, T::SHORT, {16, 77}); }, {},
       [](const Corvid& c) {
         // The entry holds two SHORTs, 16 and 77. The first is the flash value; the 77 behind it
         // must not turn up as a focal length.
         EXPECT_FLOAT_EQ(c.imgdata.color.flash_used, 16.f);
         EXPECT_EQ(c.imgdata.exposure.focal_length, 0.f);
       }},
      {"a lens focal and aperture range leaves the lens make", "Maker",
       [](T::Ifd& d) { d.add(0xA432, T::RATIONAL, {24, 1, 70, 1, 28, 10, 4, 1}).addText(0xA434, "Zoom lens"); }, {},
       [](const Corvid& c) {
         EXPECT_FLOAT_EQ(c.imgdata.lens.max_focal, 70.f);
         EXPECT_FLOAT_EQ(c.imgdata.lens.max_ap_max_focal, 4.f);
         // The range has four rationals, and the text entry behind it must land in the lens name,
         // not here.
         EXPECT_STREQ(c.imgdata.lens.lens_make, "");
         EXPECT_STREQ(c.imgdata.lens.lens, "Zoom lens");
       }},
      {"a lens make leaves the lens model", "Maker",
       [](T::Ifd& d) { d.addText(0xA433, "Lens make").addText(0xA435, "SN 1234567"); }, {},
       [](const Corvid& c) {
         EXPECT_STREQ(c.imgdata.lens.lens_make, "Lens make");
         // The model entry is left out on purpose, so text found here could only have come from
         // the make or the serial.
         EXPECT_STREQ(c.imgdata.lens.lens, "");
         EXPECT_STREQ(c.imgdata.lens.lens_serial, "SN 1234567");
       }},
      {"a lens model leaves the lens serial", "Maker",
       [](T::Ifd& d) { d.addText(0xA434, "Zoom lens").add(0xC630, T::RATIONAL, {16, 1, 35, 1, 4, 1, 56, 10}); }, {},
       [](const Corvid& c) {
         EXPECT_STREQ(c.imgdata.lens.lens, "Zoom lens");
         EXPECT_STREQ(c.imgdata.lens.lens_serial, "");
         EXPECT_FLOAT_EQ(c.imgdata.lens.dng.max_focal, 35.f);
       }},
      {"a lens serial leaves the DNG lens range", "Maker",
       [](T::Ifd& d) { d.addText(0xA435, "SN 7654321"); }, {},
       [](const Corvid& c) {
         EXPECT_STREQ(c.imgdata.lens.lens_serial, "SN 7654321");
         // No DNG range entry is written, so these fields must still be 0 after the serial is
         // read.
         EXPECT_FLOAT_EQ(c.imgdata.lens.dng.min_focal, 0.f);
         EXPECT_FLOAT_EQ(c.imgdata.lens.dng.max_focal, 0.f);
         EXPECT_FLOAT_EQ(c.imgdata.lens.dng.max_ap_max_focal, 0.f);
       }},
      {"a lens model or serial of dashes is none", "Maker",
       [](T::Ifd& d) { d.addText(0xA434, "----").addText(0xA435, "----"); }, {},
       [](const Corvid& c) {
         // Four dashes are a placeholder for an unknown name or serial and are stored as an empty
         // string.
         EXPECT_STREQ(c.imgdata.lens.lens, "");
         EXPECT_STREQ(c.imgdata.lens.lens_serial, "");
       }},
      {"nor of fewer dashes", "Maker", [](T::Ifd& d) { d.addText(0xA434, "---").addText(0xA435, "---"); }, {},
       [](const Corvid& c) {
         // One dash fewer is ordinary text and is kept as written, which pins the placeholder to
         // its length.
         EXPECT_STREQ(c.imgdata.lens.lens, "---");
         EXPECT_STREQ(c.imgdata.lens.lens_serial, "---");
       }},
      {"a body serial leaves the lens range", "Maker",
       [](T::Ifd& d) { d.addText(0xA431, "Body 765432").addText(0xA434, "Zoom lens"); }, {},
       [](const Corvid& c) {
         EXPECT_STREQ(c.imgdata.shooting.body_serial, "Body 765432");
         EXPECT_EQ(c.imgdata.lens.min_focal, 0.f);
         EXPECT_STREQ(c.imgdata.lens.lens, "Zoom lens");
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ExifRun run(r.entries, r.make, r.setup);
    r.check(run.c);
  }
}

}  // namespace
}  // namespace rawlib_exif_directory_fields_test
