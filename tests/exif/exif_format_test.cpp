// Display texts of EXIF values: one table of cases per formatter, built
// from records that hold only the tags a case needs.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include <QDateTime>
#include <QLocale>

#include "exif/exif_format.h"
#include "exif/exif_pseudo_keys.h"
#include "exif/exif_window_settings.h"
#include "tests/support/exif/exif_record_builder.h"
#include "tests/support/rawlib/outcome_reference.h"

namespace {

using namespace kmo::test::exif;
using Fill = std::function<void(EXIFInfo&)>;

// One row of a table. `fill` writes tags into an empty record, and `expected` is compared exactly,
// blanks included. `name` takes no part in the comparison; it goes to the trace, so a failure
// inside the shared loop tells which row broke.
struct Case {
  const char* name;
  Fill fill;
  QString expected;
};

// Name and label are fixed because the tests here vary just the kind and the tags. The order of
// `tags` counts for the tag-driven kinds. Kinds such as `EXIF_FORMAT_FNUMBER` are called without
// tags, since they find their sources themselves.
UserExif_item item(qint32 kind, QVector<qint32> tags = {}) {
  UserExif_item i;
  i.name = QStringLiteral("test");
  i.label = QStringLiteral("Label");
  i.formatKind = kind;
  i.tags = tags;
  return i;
}

// The value of a display item of the given kind, as the panel shows it.
QString value(const EXIFInfo& r, const UserExif_item& i, bool useGps = true) {
  // Built on the first call and then shared by the tests that go through this helper, so nothing
  // may change it. A test that needs altered settings makes its own object, as the label test
  // does.
  static ExifWindowSettings settings;
  // `.second` is the value and `.first` the label. Both leading flags are false here; they control
  // the label and the hiding of empty values, which `LabelsAndEmptyValues` covers.
  return formatExifTag(false, false, &r, i, settings.lookup, settings.prefixes, settings.suffixes, useGps).second;
}

void runCases(const std::vector<Case>& cases, const std::function<QString(const EXIFInfo&)>& format) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each row keeps a tag set by one case from answering for the next one, which
    // matters because many rows expect a fallback or an empty text.
    EXIFInfo r;
    c.fill(r);
    EXPECT_EQ(format(r), c.expected);
  }
}

// The generic rule takes the first listed tag that is present, even when its text is empty. The
// value map is then asked about the first number alone: {5, 3} gives the text of 5, while {3, 5}
// finds no text for 3 and falls back to the plain numbers "3 5". Prefixes and suffixes go around
// integers and texts alike, as the two serial number rows show.
TEST(ExifFormat, GenericRuleWithValueTextsPrefixesAndSuffixes) {
  using namespace exif_key;
  const std::vector<Case> cases = {
      {"second tag when the first is absent", [](EXIFInfo& r) { setText(r, 0xc65d, "id2"); }, "id2"},
      {"first tag present and empty", [](EXIFInfo& r) { setText(r, 0xa420, ""); setText(r, 0xc65d, "id2"); }, ""},
      {"flash 16", [](EXIFInfo& r) { setInts(r, 0x9209, {16}); }, "Off, Did not fire"},
      {"flash 3, not in the map", [](EXIFInfo& r) { setInts(r, 0x9209, {3}); }, "3"},
      {"flash 3 and 5", [](EXIFInfo& r) { setInts(r, 0x9209, {3, 5}); }, "3 5"},
      {"flash 5 and 3", [](EXIFInfo& r) { setInts(r, 0x9209, {5, 3}); }, "Fired, Return not detected"},
      {"light source 0", [](EXIFInfo& r) { setInts(r, 0x9208, {0}); }, ""},
      {"serial number as integer", [](EXIFInfo& r) { setInts(r, 0xa431, {12345}, 4); }, "#12345"},
      {"serial number as text", [](EXIFInfo& r) { setText(r, 0xa431, "12345"); }, "#12345"},
      {"focal length used", [](EXIFInfo& r) { setText(r, FocalLengthUsed, "50"); }, "50mm"},
      {"bytes show nothing", [](EXIFInfo& r) { setBytes(r, 0x9286, "abc"); }, ""},
  };
  // One item serves all the rows, since a row sets just the tags it is about. 0xa420 has to stay
  // ahead of 0xc65d, or the first two rows would no longer test the step from an absent tag to the
  // next and the stop at an empty one.
  const UserExif_item first = item(EXIF_FORMAT_FIRST_TAG, {0xa420, 0xc65d, 0x9209, 0x9208, 0xa431, 0x880009, 0x9286});
  runCases(cases, [&](const EXIFInfo& r) { return value(r, first); });

  EXIFInfo two;
  setText(two, 0xc6d2, "Title");
  setText(two, 0xc6d3, "More");
  // This kind joins the texts of its tags with a blank, in the order listed; the first-tag kind
  // would stop at "Title".
  EXPECT_EQ(value(two, item(EXIF_FORMAT_ALL_TAGS, {0xc6d2, 0xc6d3})), "Title More");
}

// Below 1 a value gets two decimals (0.5 gives "0.50"), but 0.05 is shown as "0". From 1 on, one
// decimal is used and dropped when the value lies close to a whole number: 2.9 keeps it, while
// 2.95 becomes "3" and 12.04 becomes "12". `BaselineExposure` is an exception that keeps two
// decimals at 2.5.
TEST(ExifFormat, RealValuesTakeTheirDecimalsFromTheirSize) {
  struct Real {
    qint32 key;
    double v;
    const char* expected;
  } cases[] = {
      {0xa404, 0.05, "0"}, {0xa404, 0.5, "0.50"}, {0xa404, 2.0, "2"},     {0xa404, 2.5, "2.5"},
      {0xa404, 2.95, "3"}, {0xa404, 12.04, "12"}, {0xa404, 7.1, "7.1"},   {0xa404, 2.9, "2.9"},
      {exif_key::BaselineExposure, 2.5, "2.50"},  {exif_key::FNumberUsed, 7.1, "f/7.1"},
  };
  for (const Real& c : cases) {
    SCOPED_TRACE(c.v);
    EXIFInfo r;
    setReals(r, c.key, {c.v});
    EXPECT_EQ(value(r, item(EXIF_FORMAT_FIRST_TAG, {c.key})), c.expected);
  }
}

// An aperture value is an exponent: the f-number is 2^(v/2), so 5 gives 2^2.5 = 5.657, shown as
// f/5.7, and 4 gives f/4. The value 300 is out of range and leaves the text empty. The raw
// library's figure is already an f-number and is not converted.
TEST(ExifFormat, FNumber) {
  const std::vector<Case> cases = {
      {"2.8", [](EXIFInfo& r) { setReals(r, 0x829D, {2.8}); }, "f/2.8"},
      {"4", [](EXIFInfo& r) { setReals(r, 0x829D, {4.0}); }, "f/4"},
      {"11", [](EXIFInfo& r) { setReals(r, 0x829D, {11.0}); }, "f/11"},
      {"0.95", [](EXIFInfo& r) { setReals(r, 0x829D, {0.95}); }, "f/0.95"},
      {"7.1", [](EXIFInfo& r) { setReals(r, 0x829D, {7.1}); }, "f/7.1"},
      {"aperture value 5", [](EXIFInfo& r) { setReals(r, 0x9202, {5.0}); }, "f/5.7"},
      {"aperture value 300", [](EXIFInfo& r) { setReals(r, 0x9202, {300.0}); }, ""},
      {"raw library", [](EXIFInfo& r) { exif_item_set_double(r.tags, exif_key::CorvidFNumber, 5.6f); }, "f/5.6"},
      {"XMP aperture value", [](EXIFInfo& r) { exif_item_set_double(r.tags, exif_key::XmpAperture, 4.0f); }, "f/4"},
      {"none", [](EXIFInfo&) {}, ""},
  };
  runCases(cases, [](const EXIFInfo& r) { return value(r, item(EXIF_FORMAT_FNUMBER)); });
}

TEST(ExifFormat, ExposureTime) {
  // The inner lambda runs long after this call has returned, so it has to hold `t` by value.
  auto seconds = [](double t) { return [t](EXIFInfo& r) { setReals(r, 0x829A, {t}); }; };
  // A time under a second becomes "1/n" when its reciprocal is near enough to a whole number:
  // 1/0.35 = 2.86 gives "1/3", but 1/0.4 = 2.5 stays "0.4s". The 0.95 row expects "0.9s" because
  // the binary value lies just under 0.95 and one decimal rounds it down. A shutter speed value v
  // means 2^-v seconds, so 8 gives 1/256. An XMP text is kept as written and gets an "s", which a
  // computed fraction does not.
  const std::vector<Case> cases = {
      {"1/250", seconds(0.004), "1/250"}, {"0.3", seconds(0.3), "1/3"},  {"0.35", seconds(0.35), "1/3"},
      {"0.4", seconds(0.4), "0.4s"},      {"0.45", seconds(0.45), "1/2"}, {"0.5", seconds(0.5), "1/2"},
      {"0.6", seconds(0.6), "0.6s"},      {"0.75", seconds(0.75), "0.75s"}, {"0.94", seconds(0.94), "0.94s"},
      {"0.95", seconds(0.95), "0.9s"},    {"2", seconds(2), "2.0s"},      {"30", seconds(30), "30.0s"},
      {"shutter speed value 8", [](EXIFInfo& r) { setReals(r, 0x9201, {8.0}, 10); }, "1/256"},
      {"shutter speed value 70", [](EXIFInfo& r) { setReals(r, 0x9201, {70.0}, 10); }, ""},
      {"XMP text", [](EXIFInfo& r) { setText(r, exif_key::XmpExposureTime, "1/250"); }, "1/250s"},
      {"raw library", [](EXIFInfo& r) { exif_item_set_double(r.tags, exif_key::CorvidExposureTime, 0.0125f); },
       "1/80"},
  };
  runCases(cases, [](const EXIFInfo& r) { return value(r, item(EXIF_FORMAT_EXPOSURE_TIME)); });
}

// Steps start below the fraction they show: 0.2 already counts as a third while 0.15 is zero.
// Nothing is rounded up to the next whole stop, so 0.9 stays at 2/3. Fractions under one stop are
// spelled "1/3"; after a whole number they become a single character, as in +1⅓.
TEST(ExifFormat, ExposureCompensationIsTruncatedToTheStopBelow) {
  // The two texts differ by more than the unit. With it, zero is written out as "0 EV"; without
  // it, zero is an empty text, so that a caller joining several parts can leave it out.
  struct Bias {
    double v;
    const char* withUnit;
    const char* withoutUnit;
  } cases[] = {
      {0.15, "0 EV", ""},          {0.2, "+1/3 EV", "+1/3"},   {0.33, "+1/3 EV", "+1/3"},
      {-0.67, "-2/3 EV", "-2/3"},  {0.9, "+2/3 EV", "+2/3"},   {1.0, "+1 EV", "+1"},
      {1.33, "+1\u2153 EV", "+1\u2153"}, {-2.5, "-2\u00bd EV", "-2\u00bd"}, {1.1, "+1 EV", "+1"},
      {1.7, "+1\u2154 EV", "+1\u2154"},
  };
  for (const Bias& c : cases) {
    SCOPED_TRACE(c.v);
    EXIFInfo r;
    setReals(r, 0x9204, {c.v}, 10);
    EXPECT_EQ(value(r, item(EXIF_FORMAT_EXPOSURE_BIAS)), QString::fromUtf8(c.withUnit));
    // Called directly, because the display kind above always asks for the unit here.
    EXPECT_EQ(formatExposureBias(&r, false), QString::fromUtf8(c.withoutUnit));
  }
  // A record without any compensation reads as zero and not as an empty value, unlike the
  // f-number, the exposure time and the ISO.
  EXPECT_EQ(value(EXIFInfo(), item(EXIF_FORMAT_EXPOSURE_BIAS)), "0 EV");
}

// The raw library's value comes first, but 65535, the largest 16-bit number, is taken as a ceiling
// and not as a reading. A larger value in 0x8831 then replaces it, here 102400. An ordinary
// library value such as 800 stands against the tags.
TEST(ExifFormat, IsoFromTheFirstSourceThatHasOne) {
  using namespace exif_key;
  const std::vector<Case> cases = {
      {"saturated library value", [](EXIFInfo& r) {
         exif_item_set_int(r.tags, CorvidIso, 65535);
         setInts(r, 0x8831, {102400}, 4);
       }, "102400"},
      {"library value", [](EXIFInfo& r) { exif_item_set_int(r.tags, CorvidIso, 800); setInts(r, 0x8827, {100}); }, "800"},
      {"Panasonic raw", [](EXIFInfo& r) { setInts(r, 0x30017, {250}); setInts(r, 0x8827, {100}); }, "250"},
      {"exposure index", [](EXIFInfo& r) { setReals(r, 0xA215, {320.0}); }, "320"},
      {"ISO speed ratings", [](EXIFInfo& r) { setInts(r, 0x8827, {100}); }, "100"},
      {"XMP", [](EXIFInfo& r) { exif_item_set_int(r.tags, XmpIso, 400); }, "400"},
      {"none", [](EXIFInfo&) {}, ""},
  };
  runCases(cases, [](const EXIFInfo& r) { return value(r, item(EXIF_FORMAT_ISO)); });
}

TEST(ExifFormat, CaptureDateAsStoredWithSubSecondsAndTimeZone) {
  // Builds a fill for one date with optional extras. A null `subSeconds` leaves that tag out, and
  // a zone of -100 or less does the same for the time zone, which keeps 0 and negative hours
  // usable as real zones.
  auto date = [](const char* subSeconds, int zone) {
    // Copying the pointer is enough, since the callers pass string literals, which live as long as
    // the program.
    return [=](EXIFInfo& r) {
      setText(r, 0x9003, "2021:07:04 10:22:33");
      if (subSeconds) setText(r, 0x9291, subSeconds);
      if (zone > -100) setInts(r, 0x882A, {zone}, 8);
    };
  };
  // The digits are read as a decimal fraction and filled up on the right to three places: "5" is
  // .500, "05" is .050. Blanks around them are dropped (" 7 " gives .700). Four digits or a sign
  // make the sub-seconds disappear while the date itself stays. The zone is appended as signed
  // hours without a leading zero.
  const std::vector<Case> cases = {
      {"5 and -4", date("5", -4), "2021:07:04 10:22:33.500-4"},
      {"05 and +2", date("05", 2), "2021:07:04 10:22:33.050+2"},
      {"050", date("050", -100), "2021:07:04 10:22:33.050"},
      {"123", date("123", -100), "2021:07:04 10:22:33.123"},
      {"1234", date("1234", -100), "2021:07:04 10:22:33"},
      {"-5", date("-5", -100), "2021:07:04 10:22:33"},
      {"digitized", [](EXIFInfo& r) { setText(r, 0x9003, "2021:07:04 10:22:33"); setText(r, 0x9292, " 7 "); },
       "2021:07:04 10:22:33.700"},
      {"none", [](EXIFInfo&) {}, ""},
  };
  runCases(cases, [](const EXIFInfo& r) { return value(r, item(EXIF_FORMAT_DATE)); });

  // This changes the default locale of the whole process and is not put back, so later tests in
  // the same binary run with the C locale too.
  QLocale::setDefault(QLocale::c());
  EXIFInfo stamped;
  exif_item_set_int(stamped.tags, exif_key::CorvidTimestamp, 1625394153);
  // With no date text in the record, the library's timestamp is used. 1625394153 is 10:22:33 UTC
  // on 4 July 2021, but the shown hour depends on the local zone, so the expected text is computed
  // on the running machine and not written out.
  EXPECT_EQ(value(stamped, item(EXIF_FORMAT_DATE)),
            QDateTime::fromSecsSinceEpoch(1625394153).toString(Qt::TextDate));
}

// The parts keep a fixed order and are joined with single blanks. A part without a value leaves no
// gap: a compensation of 0.15 is empty without its unit, so just "@ISO1600" remains. ISO 1600 is
// shown alone, ISO 100 is not, yet ISO 200 appears once other parts are there.
TEST(ExifFormat, ShootingSummary) {
  const std::vector<Case> cases = {
      {"ISO 100 alone", [](EXIFInfo& r) { setInts(r, 0x8827, {100}); }, ""},
      {"ISO 1600 alone", [](EXIFInfo& r) { setInts(r, 0x8827, {1600}); }, "@ISO1600"},
      {"everything", [](EXIFInfo& r) {
         setReals(r, 0x829A, {0.004});
         setReals(r, 0x829D, {2.8});
         setReals(r, 0x9204, {-0.67}, 10);
         setInts(r, 0x8827, {200});
         setText(r, exif_key::FocalLengthUsed, "50");
         setInts(r, 0xA403, {0});
         setInts(r, 0x9209, {9});
       }, QString::fromUtf8("1/250 f/2.8 -2/3 @ISO200 50mm AWB \u26a1")},
      {"compensation under a third", [](EXIFInfo& r) { setReals(r, 0x9204, {0.15}, 10); setInts(r, 0x8827, {1600}); },
       "@ISO1600"},
  };
  runCases(cases, [](const EXIFInfo& r) { return value(r, item(EXIF_FORMAT_SUMMARY)); });
  EXIFInfo r;
  setInts(r, 0x8827, {1600});
  // An empty lookup and empty affix tables are enough here, as the label does not depend on them.
  // The fixed marker comes back in place of the item's own "Label", and the panel rows keep it for
  // the summary row.
  ExifLookupTable lookup;
  EXPECT_EQ(formatExifTag(false, true, &r, item(EXIF_FORMAT_SUMMARY), lookup, {}, {}, true).first,
            "__EXIFSUMMARY__");
}

// Minutes take the seconds as a fraction: 51 + 29/60 = 51.4833. Seconds of zero switch the dms
// form to minutes with two decimals, so {10, 30, 0} reads 10°30.00′. The degrees in dms are
// rounded without carrying their fraction into the minutes: 48.75 becomes 49°0.00′, while the
// decimal form keeps 48.750000.
TEST(ExifFormat, GpsPositionInItsNotations) {
  auto paris = [](EXIFInfo& r) { setPosition(r, {48, 51, 29}, 'N', {2, 17, 40}, 'E'); };
  // Given for a latitude over 90 and for a negative number. The sign belongs in the hemisphere
  // letter, so -2 with 'W' is refused and not turned round.
  const QString invalid = QStringLiteral("Invalid Coordinates");
  // Carries its own kind, which `Case` lacks, because the same position is run through several
  // notations.
  struct Gps {
    const char* name;
    Fill fill;
    qint32 kind;
    QString expected;
  } cases[] = {
      {"paris dms", paris, EXIF_FORMAT_GPS_DMS, QString::fromUtf8("48°51′29″N 2°17′40″E")},
      {"paris dm", paris, EXIF_FORMAT_GPS_DM, QString::fromUtf8("48°51.4833′N 2°17.6667′E")},
      {"paris decimal", paris, EXIF_FORMAT_GPS_DECIMAL, QString::fromUtf8("48.858055°N 2.294444°E")},
      {"no position", [](EXIFInfo&) {}, EXIF_FORMAT_GPS_DMS, ""},
      {"zero with status", [](EXIFInfo& r) { setPosition(r, {0, 0, 0}, 'N', {0, 0, 0}, 'E', 'A'); },
       EXIF_FORMAT_GPS_DMS, QString::fromUtf8("0°0.00′N 0°0.00′E")},
      {"latitude 95", [](EXIFInfo& r) { setPosition(r, {95, 0, 0}, 'N', {2, 0, 0}, 'E'); }, EXIF_FORMAT_GPS_DMS,
       invalid},
      {"negative longitude", [](EXIFInfo& r) { setPosition(r, {45, 0, 0}, 'N', {-2, 0, 0}, 'W'); },
       EXIF_FORMAT_GPS_DMS, invalid},
      {"whole minutes", [](EXIFInfo& r) { setPosition(r, {10, 30, 0}, 'S', {20, 0, 30}, 'W'); }, EXIF_FORMAT_GPS_DMS,
       QString::fromUtf8("10°30.00′S 20°0′30″W")},
      {"seconds dms", [](EXIFInfo& r) { setPosition(r, {10, 30, 15.6f}, 'N', {1, 0, 0}, 'E'); }, EXIF_FORMAT_GPS_DMS,
       QString::fromUtf8("10°30′16″N 1°0.00′E")},
      {"seconds 1 decimal", [](EXIFInfo& r) { setPosition(r, {10, 30, 15.6f}, 'N', {1, 0, 0}, 'E'); },
       EXIF_FORMAT_GPS_DMS1, QString::fromUtf8("10°30′15.6″N 1°0.00′E")},
      {"seconds 2 decimals", [](EXIFInfo& r) { setPosition(r, {10, 30, 15.6f}, 'N', {1, 0, 0}, 'E'); },
       EXIF_FORMAT_GPS_DMS2, QString::fromUtf8("10°30′15.60″N 1°0.00′E")},
      {"decimal degrees dms", [](EXIFInfo& r) { setPosition(r, {48.75f, 0, 0}, 'N', {1, 0, 0}, 'E'); },
       EXIF_FORMAT_GPS_DMS, QString::fromUtf8("49°0.00′N 1°0.00′E")},
      {"decimal degrees", [](EXIFInfo& r) { setPosition(r, {48.75f, 0, 0}, 'N', {1, 0, 0}, 'E'); },
       EXIF_FORMAT_GPS_DECIMAL, QString::fromUtf8("48.750000°N 1.000000°E")},
  };
  for (const Gps& c : cases) {
    SCOPED_TRACE(c.name);
    EXIFInfo r;
    c.fill(r);
    // The status letter is respected here by the default of `useGps`. That is harmless to these
    // rows, as the one that sets a status sets 'A'.
    EXPECT_EQ(value(r, item(c.kind)), c.expected);
  }
}

TEST(ExifFormat, GpsMapLinkAndVoidStatus) {
  EXIFInfo r;
  setPosition(r, {48, 51, 29}, 'S', {2, 17, 40}, 'W', 'V');
  r.gpsAltitude = 35;
  QString link;
  // With the last argument true, a status of 'V' replaces the coordinates by a message and no link
  // is written. The same record and the same `link` are used again below, so the check for an
  // empty link has to come before the call that fills it.
  EXPECT_EQ(formatGPS(&r, 0, 0, &link, true), "GPS Status Void");
  EXPECT_EQ(formatGPSAlt(&r, true), "GPS Status Void");
  EXPECT_TRUE(link.isEmpty());
  EXPECT_EQ(formatGPS(&r, 0, 0, &link, false), QString::fromUtf8("48°51′29″S 2°17′40″W"));
  // South and west turn into minus signs in the link. The numbers carry six significant digits and
  // not a fixed number of decimals, hence 48.8581 beside 2.29444.
  EXPECT_EQ(link, "https://maps.google.com/maps?q=-48.8581,-2.29444&ll=-48.8581,-2.29444&z=14&hl=en");
  EXPECT_EQ(formatGPSAlt(&r, false), "35m");
}

// Small readings count as no value: 0.6 m, 0.6 degrees and 99.9 hPa give an empty text. Larger
// ones are cut to whole units. An altitude reference of 1 puts a minus in front of a positive
// number, so 12.4 becomes "-12m".
TEST(ExifFormat, AltitudeTemperatureAndPressure) {
  const std::vector<Case> altitude = {
      {"0.6 m", [](EXIFInfo& r) { r.gpsAltitude = 0.6f; }, ""},
      {"12.4 m below", [](EXIFInfo& r) { r.gpsAltitude = 12.4f; r.gpsAltitudeRef = 1; }, "-12m"},
  };
  runCases(altitude, [](const EXIFInfo& r) { return value(r, item(EXIF_FORMAT_GPS_ALTITUDE)); });
  const std::vector<Case> ambient = {
      {"0.6", [](EXIFInfo& r) { setReals(r, 0x9400, {0.6}, 10); }, ""},
      {"-1.2", [](EXIFInfo& r) { setReals(r, 0x9400, {-1.2}, 10); }, QString::fromUtf8("-1 °C")},
  };
  runCases(ambient, [](const EXIFInfo& r) { return value(r, item(EXIF_FORMAT_TEMPERATURE)); });
  const std::vector<Case> pressure = {
      {"99.9", [](EXIFInfo& r) { setReals(r, 0x9402, {99.9}); }, ""},
      {"1013.2", [](EXIFInfo& r) { setReals(r, 0x9402, {1013.2}); }, "1013 hPa"},
  };
  runCases(pressure, [](const EXIFInfo& r) { return value(r, item(EXIF_FORMAT_PRESSURE)); });
}

TEST(ExifFormat, LabelsAndEmptyValues) {
  ExifWindowSettings s;
  EXIFInfo r;
  // The blanks are part of the case: those at the ends are removed and the run in the middle
  // shrinks to one, giving "Jane Doe".
  setText(r, 0x8298, "  Jane   Doe ");
  const UserExif_item copyright = s.items.value("copyright");
  EXPECT_EQ(formatExifTag(false, true, &r, copyright, s.lookup, s.prefixes, s.suffixes, true),
            qMakePair(QString("Copyright"), QString("Jane Doe")));
  EXPECT_EQ(formatExifTag(false, false, &r, copyright, s.lookup, s.prefixes, s.suffixes, true).first, "");
  const UserExif_item artist = s.items.value("artist");
  // The record has no artist. With the first flag set, an item without a value loses its label as
  // well, so a caller can skip the pair; two lines further on the flag is off and the label
  // "Artist" remains beside the empty value.
  EXPECT_EQ(formatExifTag(true, true, &r, artist, s.lookup, s.prefixes, s.suffixes, true),
            qMakePair(QString(), QString()));
  EXPECT_EQ(formatExifTag(false, true, &r, artist, s.lookup, s.prefixes, s.suffixes, true).first, "Artist");
  EXPECT_EQ(value(r, item(9)), "");
  // A null record is accepted and gives an empty text; callers need no check of their own.
  EXPECT_EQ(formatExifTagValue(nullptr, copyright, s.lookup, s.prefixes, s.suffixes, true), "");
}

// The sizes catch a row that was dropped or added by accident, which would still compile. A
// deliberate change to a table needs its number here changed too, along with the reference list
// used by the next test.
TEST(ExifFormat, ValueTablesHoldTheirEnumerationsAndAffixes) {
  const ExifLookupTable lookup = makeExifLookupTable();
  EXPECT_EQ(lookup.size(), 68);
  const std::pair<quint32, int> counts[] = {{0x00FE, 12}, {0x0103, 40}, {0x0106, 14}, {0x9209, 27},
                                            {0x9208, 22}, {0xC65B, 22}, {0xBC01, 55}, {0xC617, 9},
                                            {0x8780, 11}, {0x0192, 9}};
  for (const auto& c : counts) EXPECT_EQ(lookup.value(c.first).size(), c.second) << c.first;
  EXPECT_EQ(lookup.value(0x0112).value(6), "Rotate 90 CW");
  EXPECT_EQ(makeExifPrefixTable().size(), 6);
  // Compared as a whole, so a second suffix fails here even if no formatter test uses its key.
  EXPECT_EQ(makeExifSuffixTable(), (ExifAffixTable{{0x880009, "mm"}}));
}

// Every text of the value tables against the committed list: an entry of
// an enumeration ("tag/value"), a prefix ("p/key") or the suffix ("s/key").
// A value, text or tag moved in a row shows by its entry. Rewritten on
// purpose with KMO_WRITE_EXIF_VALUE_TEXTS naming the file.
TEST(ExifFormat, EveryValueTextIsTheReferences) {
  // A sorted map gives the entries a fixed order, so the written list does not depend on how the
  // lookup tables are ordered.
  std::map<std::string, std::string> now;
  // Six padded digits make the text order of the tags match their numeric order: 0x0112 becomes
  // "000112", and its value 6 is filed under "000112/6". The widest 32-bit value needs eight
  // digits, so the buffer has room.
  const auto hex = [](quint32 v) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", v);
    return std::string(text);
  };
  const ExifLookupTable lookup = makeExifLookupTable();
  for (auto tag = lookup.cbegin(); tag != lookup.cend(); ++tag)
    for (auto entry = tag->cbegin(); entry != tag->cend(); ++entry)
      now[hex(tag.key()) + "/" + std::to_string(entry.key())] = entry->toStdString();
  const ExifAffixTable prefixes = makeExifPrefixTable(), suffixes = makeExifSuffixTable();
  // Affix texts are stored behind a "=", which enumeration texts do not have; the one suffix ends
  // up as "s/880009" with "=mm".
  for (auto p = prefixes.cbegin(); p != prefixes.cend(); ++p) now["p/" + hex(p.key())] = "=" + p->toStdString();
  for (auto p = suffixes.cbegin(); p != suffixes.cend(); ++p) now["s/" + hex(p.key())] = "=" + p->toStdString();
  // True means the list was written and nothing was compared. The test is then reported as
  // skipped, so a run that rewrites the reference cannot pass for a successful check.
  if (kmo::test::writeOrCompareOutcomes(now, std::string(KMO_SOURCE_DIR) + "/tests/exif/data/exif_value_texts.txt",
                                        "KMO_WRITE_EXIF_VALUE_TEXTS"))
    GTEST_SKIP() << "reference written";
}

// Which source wins when several hold a value, source by source down the
// order each formatter reads them in.
TEST(ExifFormat, ExposureSourcesInTheirOrder) {
  using namespace exif_key;
  // In each pair both sources are usable and would give different texts, so the result names the
  // winner. An aperture value of 6 would read 2^3 = f/8 against the expected f/2. Aperture value 0
  // is a real reading, 2^0 = f/1, and must not be mistaken for an absent one.
  const std::vector<Case> fNumbers = {
      {"f-number over aperture value", [](EXIFInfo& r) { setReals(r, 0x829D, {2.0}); setReals(r, 0x9202, {6.0}); },
       "f/2"},
      {"aperture value over the library", [](EXIFInfo& r) {
         setReals(r, 0x9202, {4.0});
         exif_item_set_double(r.tags, CorvidFNumber, 11);
       }, "f/4"},
      {"aperture value 0", [](EXIFInfo& r) { setReals(r, 0x9202, {0.0}, 10); }, "f/1"},
      {"library over XMP", [](EXIFInfo& r) {
         exif_item_set_double(r.tags, CorvidFNumber, 8);
         exif_item_set_double(r.tags, XmpAperture, 2);
       }, "f/8"},
      {"0.05", [](EXIFInfo& r) { setReals(r, 0x829D, {0.05}); }, "f/0"},
      {"9.5", [](EXIFInfo& r) { setReals(r, 0x829D, {9.5}); }, "f/9.5"},
      {"22", [](EXIFInfo& r) { setReals(r, 0x829D, {22.0}); }, "f/22"},
  };
  // The formatter is called directly from here on, so a failure points at the choice of source and
  // not at the item handling around it.
  runCases(fNumbers, [](const EXIFInfo& r) { return formatFNumber(&r); });

  // Shutter speeds are exponents here as well: 1 gives 1/2 and the XMP value 3 gives 1/8. At -128
  // the EXIF value counts as absent and the library's 2 seconds are used. An XMP time stored as a
  // number is turned into a fraction without the "s" that a stored text receives.
  const std::vector<Case> times = {
      {"exposure time over shutter speed", [](EXIFInfo& r) {
         setReals(r, 0x829A, {0.5});
         setReals(r, 0x9201, {8.0}, 10);
       }, "1/2"},
      {"shutter speed over the library", [](EXIFInfo& r) {
         setReals(r, 0x9201, {1.0}, 10);
         exif_item_set_double(r.tags, CorvidExposureTime, 2);
       }, "1/2"},
      {"shutter speed -127", [](EXIFInfo& r) { setReals(r, 0x9201, {-127.0}, 10); }, ""},
      {"shutter speed -128 leaves it to the library", [](EXIFInfo& r) {
         setReals(r, 0x9201, {-128.0}, 10);
         exif_item_set_double(r.tags, CorvidExposureTime, 2);
       }, "2.0s"},
      {"library over XMP", [](EXIFInfo& r) {
         exif_item_set_double(r.tags, CorvidExposureTime, 4);
         exif_item_set_double(r.tags, XmpShutterSpeed, 1);
       }, "4.0s"},
      {"XMP shutter speed", [](EXIFInfo& r) { exif_item_set_double(r.tags, XmpShutterSpeed, 2); }, "1/4"},
      {"XMP shutter speed over its time", [](EXIFInfo& r) {
         exif_item_set_double(r.tags, XmpShutterSpeed, 3);
         setText(r, XmpExposureTime, "1/2");
       }, "1/8"},
      {"XMP time in seconds", [](EXIFInfo& r) { exif_item_set_double(r.tags, XmpExposureTime, 0.25); }, "1/4"},
      {"none", [](EXIFInfo&) {}, ""},
  };
  runCases(times, [](const EXIFInfo& r) { return formatExposureTime(&r); });

  // More points on the scale of steps: 0.43 is already a half and 0.61 two thirds. The thresholds
  // apply to the size of the value, so -0.2 gives -1/3 just as 0.2 gives +1/3.
  const std::vector<Case> biases = {
      {"EXIF over XMP", [](EXIFInfo& r) {
         setReals(r, 0x9204, {-1.0}, 10);
         exif_item_set_double(r.tags, XmpExposureBias, 2);
       }, "-1 EV"},
      {"XMP", [](EXIFInfo& r) { exif_item_set_double(r.tags, XmpExposureBias, 0.5); }, "+1/2 EV"},
      {"2.17", [](EXIFInfo& r) { setReals(r, 0x9204, {2.17}, 10); }, QString::fromUtf8("+2\u2153 EV")},
      {"0.43", [](EXIFInfo& r) { setReals(r, 0x9204, {0.43}, 10); }, "+1/2 EV"},
      {"0.61", [](EXIFInfo& r) { setReals(r, 0x9204, {0.61}, 10); }, "+2/3 EV"},
      {"-0.2", [](EXIFInfo& r) { setReals(r, 0x9204, {-0.2}, 10); }, "-1/3 EV"},
      {"3", [](EXIFInfo& r) { setReals(r, 0x9204, {3.0}, 10); }, "+3 EV"},
  };
  runCases(biases, [](const EXIFInfo& r) { return formatExposureBias(&r, true); });

  // Read together, the rows walk down the chain one link at a time: each sets two neighbouring
  // sources and expects the upper one. Real numbers are rounded to the nearest whole, 99.6 to 100
  // and 64.4 to 64. A zero counts as no ISO at all.
  const std::vector<Case> isos = {
      {"saturated library value and a lower standard", [](EXIFInfo& r) {
         exif_item_set_int(r.tags, CorvidIso, 65535);
         setInts(r, 0x8831, {65535}, 4);
       }, "65535"},
      {"Panasonic over standard", [](EXIFInfo& r) { setInts(r, 0x30017, {250}); setInts(r, 0x8831, {200}, 4); },
       "250"},
      {"standard over recommended", [](EXIFInfo& r) { setInts(r, 0x8831, {200}, 4); setInts(r, 0x8832, {160}, 4); },
       "200"},
      {"recommended over ISO speed", [](EXIFInfo& r) { setInts(r, 0x8832, {160}, 4); setInts(r, 0x8833, {125}, 4); },
       "160"},
      {"ISO speed over exposure index", [](EXIFInfo& r) { setInts(r, 0x8833, {125}, 4); setReals(r, 0x9215, {64.0}); },
       "125"},
      {"exposure index over ratings", [](EXIFInfo& r) { setReals(r, 0x9215, {64.4}); setInts(r, 0x8827, {100}); },
       "64"},
      {"ratings over XMP", [](EXIFInfo& r) { setInts(r, 0x8827, {100}); exif_item_set_int(r.tags, XmpIso, 400); },
       "100"},
      {"a real value", [](EXIFInfo& r) { setReals(r, 0x8827, {99.6}); }, "100"},
      {"zero", [](EXIFInfo& r) { setInts(r, 0x8827, {0}); }, ""},
  };
  runCases(isos, [](const EXIFInfo& r) { return formatISO(&r); });

  // 1.0 degrees and 100 hPa are the smallest sizes that are shown; 0.9 and 99 give nothing in the
  // bounds test.
  EXIFInfo limits;
  setReals(limits, 0x9400, {1.0}, 10);
  setReals(limits, 0x9402, {100.0});
  EXPECT_EQ(formatTemperature(&limits), QString::fromUtf8("1 °C"));
  EXPECT_EQ(formatPressure(&limits), "100 hPa");
  EXPECT_EQ(formatTemperature(nullptr), "");
  EXPECT_EQ(formatPressure(nullptr), "");
  EXPECT_EQ(formatISO(nullptr), "");
  EXPECT_EQ(formatFNumber(nullptr), "");
  EXPECT_EQ(formatExposureTime(nullptr), "");
  EXPECT_EQ(formatExposureBias(nullptr, false), "");
}

// Each bound of the exposure values exactly at it and one step past it: a
// value at a "none" bound falls through to the next source.
TEST(ExifFormat, ExposureValuesAtTheirBounds) {
  using namespace exif_key;
  // `reals` goes through the builder, while `real` below writes one double straight into the tag
  // map, which is how the XMP and library values are stored. The names differ by a letter, so take
  // care which one a new row uses. Both copy their arguments into the returned fill.
  const auto reals = [](qint32 key, double v) { return [key, v](EXIFInfo& r) { setReals(r, key, {v}, 10); }; };
  const auto real = [](qint32 key, double v) { return [key, v](EXIFInfo& r) { exif_item_set_double(r.tags, key, v); }; };
  // -100 is the "none" mark for both aperture values, and -99 is already a value, though 2^-49.5
  // is so small that it shows as f/0. At the top, 128 gives 2^64 in full and 129 gives nothing.
  // For plain f-numbers, 0.1 is the point where two decimals begin; 0.09 still reads f/0.
  const std::vector<Case> fNumbers = {
      {"f-number 0 leaves it to the aperture value", [](EXIFInfo& r) {
         setReals(r, 0x829D, {0.0});
         setReals(r, 0x9202, {5.0});
       }, "f/5.7"},
      {"aperture value -100 is none", [](EXIFInfo& r) {
         setReals(r, 0x9202, {-100.0}, 10);
         exif_item_set_double(r.tags, XmpAperture, 4);
       }, "f/4"},
      {"aperture value -99", reals(0x9202, -99.0), "f/0"},
      {"aperture value 128", reals(0x9202, 128.0), "f/18446744073709551616"},
      {"aperture value 129", reals(0x9202, 129.0), ""},
      {"library f-number 0", [](EXIFInfo& r) {
         exif_item_set_double(r.tags, CorvidFNumber, 0);
         exif_item_set_double(r.tags, XmpAperture, 2);
       }, "f/2"},
      {"XMP aperture value -100 is none", real(XmpAperture, -100), ""},
      {"XMP aperture value -99", real(XmpAperture, -99), "f/0"},
      {"0.09", reals(0x829D, 0.09), "f/0"},
      {"0.1", reals(0x829D, 0.1), "f/0.10"},
      {"0.99", reals(0x829D, 0.99), "f/0.99"},
      {"1", reals(0x829D, 1.0), "f/1"},
      {"9.9", reals(0x829D, 9.9), "f/9.9"},
      {"10", reals(0x829D, 10.0), "f/10"},
  };
  runCases(fNumbers, [](const EXIFInfo& r) { return formatFNumber(&r); });

  // A stored time of 0 is no value and lets the next source answer. An XMP shutter speed of -64
  // means 2^64 seconds and is still written out, while -199 is empty. Between 0.54 and 0.55 the
  // notation changes from a fraction to seconds.
  const std::vector<Case> times = {
      {"exposure time 0 leaves it to the shutter speed", [](EXIFInfo& r) {
         setReals(r, 0x829A, {0.0});
         setReals(r, 0x9201, {2.0}, 10);
       }, "1/4"},
      {"library time 0 leaves it to XMP", [](EXIFInfo& r) {
         exif_item_set_double(r.tags, CorvidExposureTime, 0);
         exif_item_set_double(r.tags, XmpShutterSpeed, 1);
       }, "1/2"},
      {"XMP shutter speed -199", real(XmpShutterSpeed, -199), ""},
      {"XMP shutter speed -64", real(XmpShutterSpeed, -64), QString::fromLatin1("18446744073709551616.0s")},
      {"0.55", reals(0x829A, 0.55), "0.55s"},
      {"0.54", reals(0x829A, 0.54), "1/2"},
  };
  runCases(times, [](const EXIFInfo& r) { return formatExposureTime(&r); });

  // Here too -100 means none: with an XMP value the next source answers, without one the text is
  // "0 EV". The other rows sit just under a step: 0.19 is still zero, 1.16 still one, 1.42 still
  // 1⅓ and 1.6 still 1½.
  const std::vector<Case> biases = {
      {"EXIF bias -100 is none", [](EXIFInfo& r) {
         setReals(r, 0x9204, {-100.0}, 10);
         exif_item_set_double(r.tags, XmpExposureBias, 1);
       }, "+1 EV"},
      {"EXIF bias -99", reals(0x9204, -99.0), "-99 EV"},
      {"XMP bias -100 is none", real(XmpExposureBias, -100), "0 EV"},
      {"XMP bias -99", real(XmpExposureBias, -99), "-99 EV"},
      {"0.19", reals(0x9204, 0.19), "0 EV"},
      {"1.6", reals(0x9204, 1.6), QString::fromUtf8("+1\u00bd EV")},
      {"1.42", reals(0x9204, 1.42), QString::fromUtf8("+1\u2153 EV")},
      {"1.16", reals(0x9204, 1.16), "+1 EV"},
  };
  runCases(biases, [](const EXIFInfo& r) { return formatExposureBias(&r, true); });

  // The ceiling rule needs both halves. At exactly 65535 a tag of 65536 is larger and wins; at
  // 65534 the library value is an ordinary reading and stands even against 70000.
  const std::vector<Case> isos = {
      {"saturated library value and a standard of 65536", [](EXIFInfo& r) {
         exif_item_set_int(r.tags, CorvidIso, 65535);
         setInts(r, 0x8831, {65536}, 4);
       }, "65536"},
      {"library value 65534 over a larger standard", [](EXIFInfo& r) {
         exif_item_set_int(r.tags, CorvidIso, 65534);
         setInts(r, 0x8831, {70000}, 4);
       }, "65534"},
      {"exposure index 0 leaves it to the EXIF one", [](EXIFInfo& r) {
         setReals(r, 0x9215, {0.0});
         setReals(r, 0xA215, {80.0});
       }, "80"},
      {"XMP", [](EXIFInfo& r) { exif_item_set_int(r.tags, XmpIso, 320); }, "320"},
  };
  runCases(isos, [](const EXIFInfo& r) { return formatISO(&r); });

  // The limit applies to the size and not the sign: -1 degree is shown although 0.9 is not, and
  // likewise -100 hPa below although 99 is not.
  const std::vector<Case> ambient = {
      {"0.9 degrees", reals(0x9400, 0.9), ""},
      {"-1 degree", reals(0x9400, -1.0), QString::fromUtf8("-1 \u00b0C")},
  };
  runCases(ambient, [](const EXIFInfo& r) { return formatTemperature(&r); });
  const std::vector<Case> pressures = {
      {"99 hPa", reals(0x9402, 99.0), ""},
      {"-100 hPa", reals(0x9402, -100.0), "-100 hPa"},
  };
  runCases(pressures, [](const EXIFInfo& r) { return formatPressure(&r); });
}

TEST(ExifFormat, DateZoneAndSummaryLimits) {
  auto zoned = [](int zone) {
    return [zone](EXIFInfo& r) {
      setText(r, 0x9003, "2021:07:04 10:22:33");
      setInts(r, 0x882A, {zone}, 8);
    };
  };
  // Zone 0 is a stored value and is shown as "+0"; -23 is the last negative hour accepted and -24
  // is dropped without harming the date. Among the sub-second tags, 0x9291 wins over 0x9292. One
  // letter among the digits discards them all, so "1a" does not become .100.
  const std::vector<Case> dates = {
      {"zone 0", zoned(0), "2021:07:04 10:22:33+0"},
      {"zone -23", zoned(-23), "2021:07:04 10:22:33-23"},
      {"zone -24", zoned(-24), "2021:07:04 10:22:33"},
      {"zone 14", zoned(14), "2021:07:04 10:22:33+14"},
      {"a one-character date", [](EXIFInfo& r) { setText(r, 0x9003, "x"); }, ""},
      {"sub-seconds of the plain time", [](EXIFInfo& r) {
         setText(r, 0x9003, "2021:07:04 10:22:33");
         setText(r, 0x9290, "25");
       }, "2021:07:04 10:22:33.250"},
      {"original over digitized", [](EXIFInfo& r) {
         setText(r, 0x9003, "2021:07:04 10:22:33");
         setText(r, 0x9291, "1");
         setText(r, 0x9292, "2");
       }, "2021:07:04 10:22:33.100"},
      {"a letter among the digits", [](EXIFInfo& r) {
         setText(r, 0x9003, "2021:07:04 10:22:33");
         setText(r, 0x9291, "1a");
       }, "2021:07:04 10:22:33"},
  };
  runCases(dates, [](const EXIFInfo& r) { return value(r, item(EXIF_FORMAT_DATE)); });

  // Once the summary has enough text, "@ISO" is written even when the record has no ISO to follow
  // it. "f/5.6" is long enough for that, "f/8" alone is not and gives an empty summary, but a
  // flash sign beside it is sufficient. Flash values 1 and 9 have the lowest bit set and draw the
  // sign; 16 does not.
  const std::vector<Case> summaries = {
      {"flash not fired", [](EXIFInfo& r) { setReals(r, 0x829D, {2.8}); setInts(r, 0x9209, {16}); },
       "f/2.8 @ISO"},
      {"manual white balance", [](EXIFInfo& r) { setReals(r, 0x829D, {2.8}); setInts(r, 0xA403, {1}); },
       "f/2.8 @ISO"},
      {"four characters are enough", [](EXIFInfo& r) { setReals(r, 0x829D, {5.6}); }, "f/5.6 @ISO"},
      {"three are not", [](EXIFInfo& r) { setReals(r, 0x829D, {8.0}); }, ""},
      {"flash value 1", [](EXIFInfo& r) { setReals(r, 0x829D, {8.0}); setInts(r, 0x9209, {1}); },
       QString::fromUtf8("f/8 @ISO \u26a1")},
  };
  runCases(summaries, [](const EXIFInfo& r) { return value(r, item(EXIF_FORMAT_SUMMARY)); });

  // Running over a whole range also catches a kind wrongly accepted as a position. A new GPS
  // notation in this range has to be added to the condition below as well as to the function.
  for (int kind = -1; kind <= 40; ++kind) {
    const bool gps = kind == EXIF_FORMAT_GPS_DMS || kind == EXIF_FORMAT_GPS_DMS1 || kind == EXIF_FORMAT_GPS_DMS2 ||
                     kind == EXIF_FORMAT_GPS_DM || kind == EXIF_FORMAT_GPS_DECIMAL;
    EXPECT_EQ(exifFormatIsGpsPosition(kind), gps) << kind;
  }
}

}  // namespace
