/*
 * Checks readXmpData, which chooses between an image's sidecar and its embedded packet and fills
 * an XMPData record from the winner. A read_case_t describes one read: runCase builds its files
 * and calls the reader, and runTable gives each case a folder of its own and hands the record and
 * sidecar name to the case's check. Tests that need a record with earlier values, or a folder
 * compared before and after, call readXmpData directly.
 */
#include "xmp/xmp_read.h"

#include <QCryptographicHash>
#include <QDir>

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/xmp/xmp_fixtures.h"
#include "vocab/kmo_prefs.h"
#include "xmp/xmp_config_from_settings.h"

namespace {

using kmo::test::jpegWithXmp;
using kmo::test::xmpAltText;
using kmo::test::xmpPacket;
using kmo::test::xmpSeq;

using Attrs = std::vector<std::pair<QString, QString>>;

// One read: an image (a JPEG file when its name says so, with the embedded
// packet inside; otherwise an empty file and the packet handed over as the
// metadata reader does), its sidecar, and the configuration.
struct read_case_t {
  // Not copied, so it must outlive the case; the cases here use string literals.
  const char* name;
  QString image = "IMG_1.CR2";
  QByteArray sidecar;  // null: none
  QByteArray packet;   // the embedded XMP
  unsigned mask = XMPF_ALL_READ;
  int labelStyle = 1;
  unsigned extraFlags = 0;
  bool useXMP = true;
  bool found = true;
  // Receives the record and the sidecar name relative to the case's folder. It may be left empty,
  // and then just the found result is compared.
  std::function<void(const XMPData&, const QString& sidecar)> check;
};

// Starts from the default preferences and adds the extra flags to the default ones, so the
// lower-case base naming that the expected "IMG_1.xmp" relies on stays in force.
KMO_XMPWConfig configFor(const read_case_t& c) {
  KMO_XMPWConfig config = makeXMPConfigFromSettings(KMO_Prefs(), 1);
  config.labelStyle = c.labelStyle;
  config.flags |= c.extraFlags;
  config.useXMP = c.useXMP;
  return config;
}

bool isJpeg(const QString& name) { return name.endsWith(".jpg", Qt::CaseInsensitive); }

// Runs the case in a fresh folder; the sidecar output starts as "unset".
XMPData runCase(const read_case_t& c, bool& found, QString& sidecarOut, const TempImageFolder& dir) {
  QByteArray handedPacket = c.packet;
  if (isJpeg(c.image)) {
    kmo::test::writeBytes(dir.path(c.image), jpegWithXmp(c.packet));
    // The packet is already inside the JPEG. Handing it over as well would hide a reader that
    // fails to look into the file.
    handedPacket.clear();
  } else {
    dir.add(c.image);
  }
  // The test is for null, not for empty, so an empty but non-null array would still create a
  // sidecar file. The name loses its last extension: IMG_1.CR2 gets IMG_1.xmp.
  if (!c.sidecar.isNull()) dir.add(QFileInfo(c.image).completeBaseName() + ".xmp", c.sidecar);
  XMPData data;
  // This start value tells an output the reader never wrote from one it set to empty, a difference
  // several cases check.
  sidecarOut = "unset";
  found = readXmpData(dir.path(c.image), handedPacket, data, c.mask, configFor(c), &sidecarOut, nullptr);
  return data;
}

void runTable(const std::vector<read_case_t>& cases) {
  for (const read_case_t& c : cases) {
    SCOPED_TRACE(c.name);
    TempImageFolder dir;
    bool found = false;
    QString sidecar;
    const XMPData data = runCase(c, found, sidecar, dir);
    EXPECT_EQ(found, c.found);
    // Cuts off the folder and the slash after it, so that a case can expect "IMG_1.xmp"; an empty
    // name and "unset" are passed on as they are.
    if (c.check) c.check(data, sidecar.startsWith(dir.path()) ? sidecar.mid(dir.path().size() + 1) : sidecar);
  }
}

// The attributes are taken by value, so adding the date does not change the caller's list.
QByteArray dated(const QString& date, Attrs attrs) {
  attrs.push_back({"xmp:MetadataDate", date});
  return xmpPacket(attrs);
}

TEST(XmpRead, FieldEdgeCases) {
  std::vector<read_case_t> cases;
  // Adds one case per call to the table; nothing is read until runTable at the end of the test.
  auto rating = [&](const char* name, const QString& value, int expected) {
    read_case_t c{name};
    c.sidecar = xmpPacket({{"xmp:Rating", value}});
    // The expected value is captured by copy because the check runs long after this call has
    // returned.
    c.check = [expected](const XMPData& d, const QString&) { EXPECT_EQ(d.rating, expected); };
    cases.push_back(c);
  };
  // Halves go up and not away from zero: 2.5 gives 3, while -0.5 gives 0 and so is not mistaken
  // for the reject value -1.
  rating("rating 2.5 rounds up", "2.5", 3);
  rating("rating -0.5 rounds up to 0", "-0.5", 0);
  rating("rating -1 is a reject", "-1", -1);
  // An unreadable rating gives -2, the value of a rating not read, which differs from 0 for a
  // packet without a rating.
  rating("an unreadable rating", "lots", -2);
  rating("a rating no integer holds", "1e30", -2);
  rating("a rating that is not a number", "nan", -2);
  {
    read_case_t c{"no rating, no label, no version"};
    // The orientation proves that the sidecar was read, so the zeros below mean "not in the
    // packet" and not "never looked at".
    c.sidecar = xmpPacket({{"tiff:Orientation", "6"}});
    c.check = [](const XMPData& d, const QString& sidecar) {
      EXPECT_EQ(d.rating, 0);
      EXPECT_EQ(d.label, 0);
      EXPECT_EQ(d.version, 0);
      EXPECT_EQ(d.orientation, 6);
      EXPECT_EQ(sidecar, "IMG_1.xmp");
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"label Red under style 0"};
    c.labelStyle = 0;
    c.sidecar = xmpPacket({{"xmp:Label", "Red"}, {"corvid:Version", "20009"}});
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_EQ(d.label, 1);
      EXPECT_EQ(d.labelText, "Red");
      EXPECT_EQ(d.version, 20009);
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"an empty label"};
    // A label that is present but matches no known text gives -1; a packet without a label gives
    // 0, as in the case further up.
    c.sidecar = xmpPacket({{"xmp:Label", ""}});
    c.check = [](const XMPData& d, const QString&) { EXPECT_EQ(d.label, -1); };
    cases.push_back(c);
  }
  {
    read_case_t c{"GPS position"};
    // Each text holds degrees, a comma, minutes and the direction letter: "51,30.5N" becomes 51,
    // 30.5 and 'N'. The packet has no status, yet the record gets 'X' for it.
    c.sidecar = xmpPacket({{"exif:GPSLatitude", "51,30.5N"}, {"exif:GPSLongitude", "0,7.25W"}});
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_FLOAT_EQ(d.gps.latitude[0], 51.0f);
      EXPECT_FLOAT_EQ(d.gps.latitude[1], 30.5f);
      EXPECT_EQ(d.gps.latref, 'N');
      EXPECT_FLOAT_EQ(d.gps.longitude[1], 7.25f);
      EXPECT_EQ(d.gps.longref, 'W');
      EXPECT_EQ(d.gps.gpsstatus, 'X');
      EXPECT_EQ(d.gps.gpsparsed, 1);
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"a latitude alone"};
    // A position needs both halves, so a good latitude without a longitude leaves the record's
    // position at zero.
    c.sidecar = xmpPacket({{"exif:GPSLatitude", "51,30.5N"}});
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_EQ(d.gps.latref, 0);
      EXPECT_FLOAT_EQ(d.gps.latitude[0], 0.0f);
      EXPECT_EQ(d.gps.gpsparsed, 0);
    };
    cases.push_back(c);
  }
  {
    // Minutes past the range of a float do not make a position.
    read_case_t c{"a longitude whose minutes do not fit a float undoes the latitude"};
    // The minutes are a 1 followed by 40 zeros, 1e40, while a float ends near 3.4e38.
    c.sidecar = xmpPacket({{"exif:GPSLatitude", "51,30.5N"},
                           {"exif:GPSLongitude", "7,1" + QString(40, QLatin1Char('0')) + "W"}});
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_EQ(d.gps.latref, 0);
      EXPECT_EQ(d.gps.longref, 0);
      EXPECT_EQ(d.gps.gpsparsed, 0);
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"a longitude that does not read undoes the latitude"};
    // The latitude is good by itself, so this fails if the reader leaves it behind once the
    // longitude is refused.
    c.sidecar = xmpPacket({{"exif:GPSLatitude", "51,30.5N"}, {"exif:GPSLongitude", "east of here"}});
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_EQ(d.gps.latref, 0);
      EXPECT_FLOAT_EQ(d.gps.latitude[0], 0.0f);
      EXPECT_FLOAT_EQ(d.gps.latitude[1], 0.0f);
      EXPECT_EQ(d.gps.gpsstatus, 0);
      EXPECT_EQ(d.gps.gpsparsed, 0);
    };
    cases.push_back(c);
  }
  // Adds a case whose matrix must be refused as a whole: no numbers are kept from a partly good
  // text, and the flag stays clear.
  auto matrix = [&](const char* name, const QString& text) {
    read_case_t c{name};
    c.sidecar = xmpPacket({{"corvid:Colormatrix", text}});
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_TRUE(d.colorMatrix.empty());
      EXPECT_FALSE(d.foundFlags & XMPD_HAS_COLORMATRIX);
    };
    cases.push_back(c);
  };
  matrix("11 numbers", "1,2,3,4,5,6,7,8,9,10,11");
  matrix("12 parts, one not a number", "1,2,3,4,5,6,7,8,9,10,11,x");
  {
    read_case_t c{"12 numbers, white space around the commas"};
    c.sidecar = xmpPacket({{"corvid:Colormatrix", "1 , 2,3 ,4,5,6,7,8,9,10,11,12.5"}, {"corvid:Exposure", "0.7"}});
    c.check = [](const XMPData& d, const QString&) {
      ASSERT_EQ(d.colorMatrix.size(), 12u);
      EXPECT_FLOAT_EQ(d.colorMatrix[11], 12.5f);
      EXPECT_FLOAT_EQ(d.exposure, 0.7f);
      // Compared for equality, so a flag set for a field the packet lacks, such as the camera-raw
      // exposure, fails as well.
      EXPECT_EQ(d.foundFlags, XMPD_HAS_COLORMATRIX | XMPD_HAS_EXPOSURE);
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"an unreadable own exposure ends the processing rows"};
    c.sidecar = xmpPacket({{"corvid:Exposure", "bright"}, {"crs:Exposure2012", "0.5"}});
    c.check = [](const XMPData& d, const QString&) {
      // Both exposures come out as 0, not as XMP_EXPOSURE_NONE, although the packet holds a good
      // 0.5 for camera raw. The missing flag is what tells that the value was not read.
      EXPECT_FLOAT_EQ(d.exposure, 0.0f);
      EXPECT_FLOAT_EQ(d.crsExposure, 0.0f);
      EXPECT_FALSE(d.foundFlags & XMPD_HAS_CRS_EXPOSURE);
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"the 2012 exposure before the older one"};
    // With both present, crs:Exposure2012 is used and the 1.5 is ignored. The own exposure is
    // absent and stays at XMP_EXPOSURE_NONE.
    c.sidecar = xmpPacket({{"crs:Exposure2012", "0.5"}, {"crs:Exposure", "1.5"}});
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_FLOAT_EQ(d.crsExposure, 0.5f);
      EXPECT_FLOAT_EQ(d.exposure, XMP_EXPOSURE_NONE);
      EXPECT_EQ(d.foundFlags, XMPD_HAS_CRS_EXPOSURE);
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"one white-balance item"};
    // A single coefficient is stored but does not set XMPD_HAS_WB, so a list that is not empty
    // does not imply the flag.
    c.sidecar = xmpPacket({}, xmpSeq("corvid:WBCoeffs", {"2.5"}));
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_EQ(d.wbCoeffs, std::vector<float>{2.5f});
      EXPECT_FALSE(d.foundFlags & XMPD_HAS_WB);
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"white balance, temperature only with the camera-raw bit"};
    // The mask lacks XMPF_CRS, so the temperature in the packet must stay unread. The item "x"
    // counts as 0 and keeps its place, which leaves 1.5 as the third coefficient.
    c.mask = XMPF_WB;
    c.sidecar = xmpPacket({{"crs:Temperature", "5200"}}, xmpSeq("corvid:WBCoeffs", {"2.0", "x", "1.5"}));
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_EQ(d.wbCoeffs, (std::vector<float>{2.0f, 0.0f, 1.5f}));
      EXPECT_EQ(d.foundFlags, XMPD_HAS_WB);
      EXPECT_EQ(d.temperature, 0);
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"temperature and tint"};
    c.sidecar = xmpPacket({{"crs:Temperature", "5200"}, {"crs:Tint", "-7"}});
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_EQ(d.temperature, 5200);
      EXPECT_EQ(d.tint, -7);
      EXPECT_TRUE(d.wbCoeffs.empty());
      // One flag stands for temperature and tint together; the white-balance flag stays clear
      // because the packet has no coefficients.
      EXPECT_EQ(d.foundFlags, XMPD_HAS_TEMPERATURE);
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"a label that is no text"};
    // The label is a list here instead of plain text. It exists, so the result is -1, as for an
    // empty label, and not the 0 of a missing one.
    c.sidecar = xmpPacket({}, "   <xmp:Label><rdf:Bag><rdf:li>Red</rdf:li></rdf:Bag></xmp:Label>\n");
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_EQ(d.label, -1);
      EXPECT_EQ(d.labelText, "");
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"a white-balance item that is a structure counts 0"};
    c.sidecar = xmpPacket({}, "   <corvid:WBCoeffs><rdf:Seq><rdf:li>2.0</rdf:li><rdf:li rdf:parseType=\"Resource\">"
                              "<corvid:x>3</corvid:x></rdf:li><rdf:li>1.5</rdf:li></rdf:Seq></corvid:WBCoeffs>\n");
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_EQ(d.wbCoeffs, (std::vector<float>{2.0f, 0.0f, 1.5f}));
      EXPECT_TRUE(d.foundFlags & XMPD_HAS_WB);
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"a temperature that is no number drops the tint too"};
    c.sidecar = xmpPacket({{"crs:Temperature", "warm"}, {"crs:Tint", "-7"}});
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_EQ(d.temperature, 0);
      EXPECT_EQ(d.tint, 0);
      EXPECT_FALSE(d.foundFlags & XMPD_HAS_TEMPERATURE);
    };
    cases.push_back(c);
    // push_back copied the case, so changing the name and packet here leaves the first entry as it
    // was. The check is shared: whichever of the two values is bad, both end at 0.
    c.name = "a tint that is no number drops the temperature too";
    c.sidecar = xmpPacket({{"crs:Temperature", "5200"}, {"crs:Tint", "green"}});
    cases.push_back(c);
  }
  {
    read_case_t c{"title, description and the tone curve"};
    c.sidecar = xmpPacket({}, xmpAltText("dc:title", "Dune") + xmpAltText("dc:description", "Sand &amp; sky") +
                                  xmpSeq("crs:ToneCurvePV2012", {"0, 0", "64, 60", "192, 200", "255, 255"}));
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_EQ(d.title, "Dune");
      EXPECT_EQ(d.description, "Sand & sky");
      // The curve is stored flat, input then output, so four points make eight numbers. The
      // escaped ampersand in the description must arrive as a plain one.
      EXPECT_EQ(d.toneCurve, (std::vector<float>{0, 0, 64, 60, 192, 200, 255, 255}));
      EXPECT_TRUE(d.foundFlags & XMPD_HAS_TONE_CURVE);
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"colon dates are repaired only when asked"};
    c.extraFlags = XMPW_FIX_DATES;
    // Colons stand where the date needs dashes: with XMPW_FIX_DATES, 2024:03:05 is read as
    // 2024-03-05. Both date properties are covered, and the next case shows that without the flag
    // neither is valid.
    c.sidecar = xmpPacket({{"xmp:MetadataDate", "2024:03:05T10:20:30Z"}, {"corvid:MetaDataDate", "2024:03:06T10:00:00Z"}});
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_EQ(d.metadataDate, QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::UTC));
      EXPECT_EQ(d.ownMetadataDate, QDateTime(QDate(2024, 3, 6), QTime(10, 0, 0), Qt::UTC));
    };
    cases.push_back(c);
    c.name = "colon dates without the repair";
    c.extraFlags = 0;
    c.check = [](const XMPData& d, const QString&) {
      EXPECT_FALSE(d.metadataDate.isValid());
      EXPECT_FALSE(d.ownMetadataDate.isValid());
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"XMP off: nothing read"};
    c.useXMP = false;
    c.found = false;
    // A good sidecar is present, so the unread rating comes from the switch alone. The sidecar
    // output is not even set to empty.
    c.sidecar = xmpPacket({{"xmp:Rating", "3"}});
    c.check = [](const XMPData& d, const QString& sidecar) {
      EXPECT_EQ(d.rating, -2);
      EXPECT_EQ(sidecar, "unset");
    };
    cases.push_back(c);
  }
  {
    read_case_t c{"a JPEG without XMP and without sidecar"};
    c.image = "a.jpg";
    // A JPEG that opens but holds no XMP counts as found: rating, label and version become 0
    // instead of keeping their "not read" values, and the sidecar output is set to empty.
    c.check = [](const XMPData& d, const QString& sidecar) {
      EXPECT_EQ(d.rating, 0);
      EXPECT_EQ(d.label, 0);
      EXPECT_EQ(d.version, 0);
      EXPECT_EQ(d.gps.gpsparsed, 0);
      EXPECT_EQ(sidecar, "");
    };
    cases.push_back(c);
  }
  runTable(cases);
}

// A record read into again keeps nothing of what it held: an unreadable
// rating reads as not read, a missing version as none.
TEST(XmpRead, ARecordReadIntoAgainKeepsNoEarlierValue) {
  TempImageFolder dir;
  dir.add("IMG_1.CR2");
  dir.add("IMG_1.xmp", xmpPacket({{"xmp:Rating", "lots"}}));
  XMPData data;
  data.rating = 4;
  // The mask below asks for the rating alone, yet the version is reset too, because it is read
  // whatever the mask says.
  data.version = 7;
  read_case_t c{"again"};
  ASSERT_TRUE(
      readXmpData(dir.path("IMG_1.CR2"), QByteArray(), data, XMPF_RATING, configFor(c), nullptr, nullptr));
  EXPECT_EQ(data.rating, -2);
  EXPECT_EQ(data.version, 0);
}

// Contrast and orientation read over a record that holds other values: a
// stored 0 is read as 0, a negative value leaves the record's value, and an
// unreadable one gives the field's fallback.
TEST(XmpRead, ContrastAndOrientationReadZeroKeepNegativesAndFallBackOnText) {
  const struct {
    const char* value;
    int contrast, orientation;
  } cases[] = {{"0", 0, 0}, {"3", 3, 3}, {"-1", 5, 7}, {"flat", -1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    TempImageFolder dir;
    dir.add("IMG_1.CR2");
    dir.add("IMG_1.xmp", xmpPacket({{"corvid:Contrast", c.value}, {"tiff:Orientation", c.value}}));
    XMPData data;
    // Neither 5 nor 7 is stored by a row, so finding them after the read means that the record's
    // value was left alone.
    data.contrast = 5;
    data.orientation = 7;
    read_case_t r{"over"};
    ASSERT_TRUE(readXmpData(dir.path("IMG_1.CR2"), QByteArray(), data, XMPF_CONTRAST | XMPF_ORIENTATION,
                            configFor(r), nullptr, nullptr));
    EXPECT_EQ(data.contrast, c.contrast);
    EXPECT_EQ(data.orientation, c.orientation);
  }
}

TEST(XmpRead, SourceChoice) {
  // The ratings tell which packet was used, and the sidecar name which side it came from; the name
  // is empty when the embedded packet wins or nothing is found.
  const QByteArray older = dated("2024-01-01T10:00:00Z", {{"xmp:Rating", "1"}});
  const QByteArray newer = dated("2024-06-01T10:00:00Z", {{"xmp:Rating", "4"}});
  const QByteArray undated = xmpPacket({{"xmp:Rating", "5"}});
  const QByteArray damaged = "<x:xmpmeta><rdf:RDF><rdf:Description";
  // Builds the check for a row. Its values are captured by copy, since they are gone by the time
  // the check runs.
  auto rated = [](int rating, const QString& sidecar) {
    return [rating, sidecar](const XMPData& d, const QString& out) {
      EXPECT_EQ(d.rating, rating);
      EXPECT_EQ(out, sidecar);
    };
  };
  std::vector<read_case_t> cases;
  auto add = [&](const char* name, QByteArray sidecar, QByteArray packet, bool found,
                 std::function<void(const XMPData&, const QString&)> check, const QString& image = "IMG_1.CR2",
                 unsigned extraFlags = 0) {
    read_case_t c{name};
    c.sidecar = sidecar;
    c.packet = packet;
    c.found = found;
    c.check = check;
    c.image = image;
    c.extraFlags = extraFlags;
    cases.push_back(c);
  };
  add("sidecar alone", older, {}, true, rated(1, "IMG_1.xmp"));
  add("packet alone", {}, newer, true, rated(4, ""));
  add("neither", {}, {}, false, rated(-2, ""));
  add("newer packet wins", older, newer, true, rated(4, ""));
  add("newer sidecar wins", newer, older, true, rated(4, "IMG_1.xmp"));
  // The sidecar has rating 2 and the packet rating 1 at the same date, so 2 shows that a tie goes
  // to the sidecar.
  add("equal dates: the sidecar", dated("2024-01-01T10:00:00Z", {{"xmp:Rating", "2"}}), older, true,
      rated(2, "IMG_1.xmp"));
  // The packet is five months newer and would win by date; XMPW_PREFER_SIDECAR sets the dates
  // aside.
  add("older sidecar preferred", older, newer, true, rated(1, "IMG_1.xmp"), "IMG_1.CR2", XMPW_PREFER_SIDECAR);
  // A side without a date loses to a dated one in either direction, even when the dated one is the
  // older packet.
  add("undated packet loses", older, undated, true, rated(1, "IMG_1.xmp"));
  add("undated sidecar loses", undated, older, true, rated(1, ""));
  // A sidecar of one byte is treated as absent, so the output is set to empty. A damaged one with
  // no packet to fall back on ends the read before the output is written, hence "unset" in the
  // next row.
  add("sidecar of one byte", "x", {}, false, rated(-2, ""));
  add("damaged sidecar, no packet", damaged, {}, false, rated(-2, "unset"));
  add("damaged sidecar, a packet", damaged, older, true, rated(1, ""));
  add("sidecar declaring JPG, no packet", dated("2024-06-01T10:00:00Z", {{"photoshop:SidecarForExtension", "JPG"},
                                                                          {"xmp:Rating", "3"}}),
      {}, false, rated(-2, ""));
  // By date the sidecar from June would beat the packet from January. Its declared extension JPG
  // does not fit IMG_1.CR2, so it is passed over and the packet is read.
  add("sidecar declaring JPG, a packet",
      dated("2024-06-01T10:00:00Z", {{"photoshop:SidecarForExtension", "JPG"}, {"xmp:Rating", "3"}}), older, true,
      rated(1, ""));
  // The zero byte counts towards the length of the array, and the reader must still parse the
  // packet before it.
  add("packet with a terminating zero", {}, newer + '\0', true, rated(4, ""));
  add("JPEG's own XMP newer than its sidecar", older, newer, true, rated(4, ""), "a.jpg");
  // With the JPEG's own XMP left out, the older sidecar is the one source that remains, so its
  // rating 1 is read.
  add("JPEG read left out", older, newer, true, rated(1, "a.xmp"), "a.jpg", XMPW_NO_JPEG_READ);
  runTable(cases);
}

TEST(XmpRead, AJpegPacketIsHandedBackAndReadingChangesNoFile) {
  TempImageFolder dir;
  const QString jpeg = kmo::test::writeBytes(dir.path("a.jpg"), jpegWithXmp(xmpPacket({{"xmp:Rating", "2"}})));
  dir.add("a.xmp", "<x:xmpmeta><broken");
  dir.add("b.CR2");
  dir.add("b.xmp", xmpPacket({{"xmp:Label", "Green"}}));
  // Joins the name, content hash and modification time of each file. The time also reveals a file
  // rewritten with the same bytes, and sorting by name makes two results comparable.
  auto fingerprint = [&dir] {
    QByteArray all;
    for (const QFileInfo& f : QDir(dir.path()).entryInfoList(QDir::Files, QDir::Name)) {
      QFile file(f.filePath());
      file.open(QIODevice::ReadOnly);
      all += f.fileName().toUtf8() + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) +
             QByteArray::number(f.lastModified().toMSecsSinceEpoch());
    }
    return all;
  };
  const QByteArray before = fingerprint();
  XMPData data;
  QString packet;
  const KMO_XMPWConfig config = makeXMPConfigFromSettings(KMO_Prefs(), 1);
  // A damaged sidecar with no packet handed over fails the read, JPEG or not.
  EXPECT_FALSE(readXmpData(jpeg, QByteArray(), data, XMPF_ALL_READ, config, nullptr, &packet));
  QFile::remove(dir.path("a.xmp"));
  // Removing the sidecar changed the folder, so the reads that follow are measured against a new
  // fingerprint.
  const QByteArray withoutSidecar = fingerprint();
  ASSERT_TRUE(readXmpData(jpeg, QByteArray(), data, XMPF_ALL_READ, config, nullptr, &packet));
  EXPECT_EQ(data.rating, 2);
  EXPECT_TRUE(packet.contains("Rating"));
  // The packet is handed back as bare XMP, without the processing instruction that wraps it in the
  // file.
  EXPECT_FALSE(packet.contains("<?xpacket"));
  ASSERT_TRUE(readXmpData(dir.path("b.CR2"), QByteArray(), data, XMPF_ALL_READ, config, nullptr, nullptr));
  // Green is the third of the default labels Red, Yellow, Green, Blue and Purple.
  EXPECT_EQ(data.label, 3);
  EXPECT_EQ(fingerprint(), withoutSidecar);
  // Shows that the fingerprint does notice a changed folder, so the equality above carries weight.
  EXPECT_NE(before, withoutSidecar);
}

// A JPEG that cannot be read holds no XMP: without a sidecar nothing is
// found, with one the sidecar's values are read.
TEST(XmpRead, AJpegThatCannotBeReadGivesOnlyItsSidecar) {
  TempImageFolder dir;
  const KMO_XMPWConfig config = makeXMPConfigFromSettings(KMO_Prefs(), 1);
  // The order matters: both passes share one folder, and a sidecar added in the first would still
  // be there in the second. The image gone.jpg itself is never created.
  for (bool sidecar : {false, true}) {
    SCOPED_TRACE(sidecar);
    if (sidecar) dir.add("gone.xmp", xmpPacket({{"xmp:Rating", "3"}}));
    XMPData data;
    QString chosen = "unset";
    EXPECT_EQ(readXmpData(dir.path("gone.jpg"), QByteArray(), data, XMPF_ALL_READ, config, &chosen, nullptr),
              sidecar);
    EXPECT_EQ(data.rating, sidecar ? 3 : -2);
    // The reader gives the full path of the sidecar; the shorter names in the tables come from
    // runTable.
    EXPECT_EQ(chosen, sidecar ? dir.path("gone.xmp") : QString());
  }
}

// Each bit of the mask reads its own fields and no other: a packet holding
// every field is read once per bit, and the fields of the other bits keep
// the record's start values (the version and the position are read always).
TEST(XmpRead, EachMaskBitReadsOnlyItsOwnFields) {
  // Each field a mask bit can select holds a value that differs from its start value, so a field
  // read without its bit changes the text compared below.
  const QByteArray packet = xmpPacket(
      {{"tiff:Orientation", "6"}, {"corvid:Contrast", "3"}, {"xmp:Rating", "4"}, {"xmp:Label", "Red"},
       {"corvid:Colormatrix", "1,2,3,4,5,6,7,8,9,10,11,12"}, {"corvid:Exposure", "0.5"},
       {"crs:Exposure2012", "1.5"}, {"crs:Temperature", "5200"}, {"crs:Tint", "-7"}, {"corvid:Version", "20009"},
       {"exif:GPSLatitude", "51,30.5N"}, {"exif:GPSLongitude", "0,7.25W"}},
      xmpAltText("dc:title", "Dune") + xmpAltText("dc:description", "Sand") +
          xmpSeq("corvid:WBCoeffs", {"2", "1", "1.5"}) + xmpSeq("crs:ToneCurvePV2012", {"0, 0", "255, 250"}));
  // What a read leaves in the record, field by field.
  const auto shown = [](const XMPData& d) {
    // QString::arg fills the lowest marker still open, so the calls must follow the order of the
    // numbers. Title and description go in with one call, so that a marker-like text in the first
    // is not replaced by the second.
    return QStringLiteral("o%1 c%2 r%3 l%4:%5 e%6 ce%7 m%8 wb%9 t%10/%11 curve%12 '%13' '%14' v%15 gps%16 f%17")
        .arg(d.orientation)
        .arg(d.contrast)
        .arg(d.rating)
        .arg(d.label)
        .arg(d.labelText)
        .arg(double(d.exposure))
        .arg(double(d.crsExposure))
        .arg(d.colorMatrix.size())
        .arg(d.wbCoeffs.size())
        .arg(d.temperature)
        .arg(d.tint)
        .arg(d.toneCurve.size())
        .arg(d.title, d.description)
        .arg(d.version)
        .arg(int(d.gps.gpsparsed))
        .arg(d.foundFlags)
        .toStdString();
  };
  const int matrix = XMPD_HAS_COLORMATRIX, exposure = XMPD_HAS_EXPOSURE, crs = XMPD_HAS_CRS_EXPOSURE,
            wb = XMPD_HAS_WB, temperature = XMPD_HAS_TEMPERATURE, curve = XMPD_HAS_TONE_CURVE;
  // The ending shared by the rows: version and position are read under every mask, and %1 takes
  // the flags that the row expects.
  const QString rest = QStringLiteral(" v20009 gps1 f%1");
  // In the expected texts -2 is a rating or label not read and -16 an exposure not read. Some
  // fields need two bits: XMPF_CRS alone reads the tone curve, but the camera-raw exposure also
  // needs XMPF_PROCESSING, and temperature and tint also need XMPF_WB. The curve's two points show
  // as curve4, since each point is two numbers.
  const struct {
    const char* what;
    unsigned mask;
    QString read;
  } cases[] = {
      {"orientation", XMPF_ORIENTATION, "o6 c0 r-2 l-2: e-16 ce-16 m0 wb0 t0/0 curve0 '' ''" + rest.arg(0)},
      {"contrast", XMPF_CONTRAST, "o0 c3 r-2 l-2: e-16 ce-16 m0 wb0 t0/0 curve0 '' ''" + rest.arg(0)},
      {"rating", XMPF_RATING, "o0 c0 r4 l-2: e-16 ce-16 m0 wb0 t0/0 curve0 '' ''" + rest.arg(0)},
      {"label", XMPF_LABEL, "o0 c0 r-2 l1:Red e-16 ce-16 m0 wb0 t0/0 curve0 '' ''" + rest.arg(0)},
      {"processing", XMPF_PROCESSING,
       "o0 c0 r-2 l-2: e0.5 ce-16 m12 wb0 t0/0 curve0 '' ''" + rest.arg(matrix | exposure)},
      {"processing and camera raw", XMPF_PROCESSING | XMPF_CRS,
       "o0 c0 r-2 l-2: e0.5 ce1.5 m12 wb0 t0/0 curve4 '' ''" + rest.arg(matrix | exposure | crs | curve)},
      {"title", XMPF_TITLE, "o0 c0 r-2 l-2: e-16 ce-16 m0 wb0 t0/0 curve0 'Dune' ''" + rest.arg(0)},
      {"description", XMPF_DESCRIPTION, "o0 c0 r-2 l-2: e-16 ce-16 m0 wb0 t0/0 curve0 '' 'Sand'" + rest.arg(0)},
      {"white balance", XMPF_WB, "o0 c0 r-2 l-2: e-16 ce-16 m0 wb3 t0/0 curve0 '' ''" + rest.arg(wb)},
      {"white balance and camera raw", XMPF_WB | XMPF_CRS,
       "o0 c0 r-2 l-2: e-16 ce-16 m0 wb3 t5200/-7 curve4 '' ''" + rest.arg(wb | temperature | curve)},
      {"camera raw", XMPF_CRS, "o0 c0 r-2 l-2: e-16 ce-16 m0 wb0 t0/0 curve4 '' ''" + rest.arg(curve)},
  };
  for (const auto& c : cases) {
    read_case_t r{c.what};
    r.labelStyle = 0;
    r.mask = c.mask;
    r.sidecar = packet;
    TempImageFolder dir;
    bool found = false;
    QString sidecar;
    const XMPData data = runCase(r, found, sidecar, dir);
    EXPECT_TRUE(found) << c.what;
    EXPECT_EQ(shown(data), c.read.toStdString()) << c.what;
  }
}

}  // namespace
