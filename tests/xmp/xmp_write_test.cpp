/*
 * Runs writeXMPData against real files in temporary directories and judges it by what is on disk
 * afterwards. Typically a test puts a starting sidecar or JPEG in place, fills an XMPData record,
 * picks a field mask and a KMO_XMPWConfig, writes, then parses the stored packet with treeOf or
 * treeInJpeg and compares it through expectProperties. The starting file matters as much as the
 * record, because the writer takes its content as the base and changes only what the mask selects.
 * Failure tests put a fault, a permission or a full volume in the way and compare bytes and
 * directory listings from before and after. A few tests call the scale conversions and the file
 * time functions directly.
 */
#include "xmp/xmp_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <functional>

#include "vocab/kmo_prefs.h"
#include "vocab/kmo_file_io.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/full_volume.h"
#include "tests/support/xmp/foreign_sidecar.h"
#include "tests/support/xmp/xmp_fixtures.h"
#include "xmp/rpps_write.h"
#include "xmp/xmp_config_from_settings.h"
#include "xmp/xmp_file.h"
#include "vocab/file_times.h"
#include "xmp/xmp_namespaces.h"
#include "xmp/xmp_toolkit.h"
#include "xmp/xmp_write_fields.h"
#include "xmp/xmp_tree.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace xmp_xmp_write_test {

namespace {

// Lookups go by namespace URI and not by prefix, so a check does not depend on which prefix a
// packet happens to declare.
const char* const XMP = xmp_basic_namespace_uri;
const char* const CRS = crs_xmp_namespace_uri;
const char* const PS = photoshop_xmp_namespace_uri;
const char* const OWN = kmo_xmp_namespace_uri;
const char* const MM = "http://ns.adobe.com/xap/1.0/mm/";
const char* const OTHER = kmo::test::foreign_xmp_namespace_uri;
// The percent-scale rating some programs keep beside xmp:Rating.
const char* const PERCENT_NS = "http://ns.microsoft.com/photo/1.0/";
// A macro and not a constant, because the rows join it to the attributes after it by literal
// concatenation. The trailing space keeps the declaration apart from the next attribute. It is
// undefined at the end since macros ignore namespaces and would reach the other tests of a unity
// build.
#define PERCENT "xmlns:MicrosoftPhoto=\"http://ns.microsoft.com/photo/1.0/\" "
using kmo::test::foreignSidecar;

// ASSERT_FALSE needs a function returning void and leaves only that function: after a failed write
// the failure is recorded, but the calling test runs on.
void put(const QString& path, const QByteArray& data) { ASSERT_FALSE(kmo::test::writeBytes(path, data).isEmpty()); }

void putJpeg(const QString& path) { ASSERT_FALSE(kmo::test::writeBytes(path, kmo::test::jpegWithXmp()).isEmpty()); }

// EXPECT_TRUE is used because a fatal assertion cannot stand in a function that returns a value.
// When parsing fails the tree is still returned, and the property checks that follow report on it
// too.
KMO_XmpTree treeOf(const QByteArray& text) {
  KMO_XmpTree tree;
  EXPECT_TRUE(tree.parse(text));
  return tree;
}

// Reads the packet out of the JPEG file itself, never from a sidecar beside it. The file is closed
// before the tree is returned, so nothing holds it open while the test goes on.
KMO_XmpTree treeInJpeg(const QString& path) {
  KMO_XmpTree tree;
  KMO_XmpFile file;
  EXPECT_TRUE(file.open(path, XMP_FILE_READ_SMART));
  EXPECT_EQ(file.getXmp(tree), xmp_get_t::found);
  file.close();
  return tree;
}

// The text of a property, "-" when absent.
QString valueOf(const KMO_XmpTree& tree, const char* ns, const char* path) {
  // Every answer other than found ends up as "-", so a property whose real text is "-" would look
  // absent here.
  QString value;
  return tree.getText(ns, path, value) == xmp_get_t::found ? value : QStringLiteral("-");
}

// Built anew on each call from default-constructed preferences, so a test can change flags or
// label texts in its copy without touching the next test's configuration.
KMO_XMPWConfig defaultConfig() { return makeXMPConfigFromSettings(KMO_Prefs(), 1); }

// Writes a rating alone for the image; the writer's result.
int writeRating(const QString& image, int rating, const KMO_XMPWConfig& config = defaultConfig()) {
  // The record's other fields stay at their defaults and are not written, since the mask names the
  // rating alone. The three null pointers are results the caller does not ask for: sidecar path,
  // removed sidecar and packet text.
  XMPData data;
  data.rating = rating;
  return writeXMPData(image, QString(), QByteArray(), data, XMPF_RATING, config, nullptr, nullptr, nullptr);
}

// One property expected after a write: its text, "-" for absent, or a real
// (the text starting with '~').
struct check_t {
  const char* ns;
  // Array items count from 1, as in WBCoeffs[1], and a slash steps into a structure's field, as in
  // History[1]/stEvt:action.
  const char* path;
  const char* expected;
};

// A differing text is recorded and the loop goes on, but a real that is missing ends the helper at
// once, so the checks after it in the list are not made.
void expectProperties(const KMO_XmpTree& tree, const std::vector<check_t>& checks) {
  for (const check_t& c : checks) {
    SCOPED_TRACE(c.path);
    if (c.expected[0] == '~') {
      double value = 0;
      ASSERT_EQ(tree.getReal(c.ns, c.path, value), xmp_get_t::found);
      // Reals are compared as numbers because their written form may vary: "~0.56" accepts 0.56
      // and 0.560000 alike. The tolerance is still far below the 0.01 steps to which the exposure
      // rows expect values to be cut.
      EXPECT_NEAR(value, QString(c.expected + 1).toDouble(), 1e-6);
    } else {
      EXPECT_EQ(valueOf(tree, c.ns, c.path), c.expected);
    }
  }
}

// Each row is one write over a sidecar of its own. To add a case, give the starting attributes,
// the mask, a function that fills the record or the configuration, and the properties expected
// afterwards.
TEST(XMPWrite, FieldsTable) {
  struct row_t {
    const char* what;
    const char* start;  // attributes of the sidecar written beforehand
    unsigned mask;
    // Receives the configuration as well as the record, because some results depend on both, such
    // as the custom no-label text and the settings string.
    std::function<void(XMPData&, KMO_XMPWConfig&)> set;
    std::vector<check_t> checks;
  };
  // The percent-scale rows together fix the mapping: 1 to 5 stars become 1, 25, 50, 75 and 99, and
  // a reject (-1) becomes 0. That second rating is updated only where the base already has one,
  // and -2 removes both. The exposure rows show cutting toward zero and not rounding: 0.567 gives
  // 0.56 and -0.567 gives -0.56.
  const row_t rows[] = {
      {"rating -2 removes",
       "xmp:Rating=\"3\"",
       XMPF_RATING,
       [](XMPData& d, KMO_XMPWConfig&) { d.rating = -2; },
       {{XMP, "Rating", "-"}}},
      {"rating -1 rejects",
       "",
       XMPF_RATING,
       [](XMPData& d, KMO_XMPWConfig&) { d.rating = -1; },
       {{XMP, "Rating", "-1"}}},
      {"rating 0",
       "xmp:Rating=\"3\"",
       XMPF_RATING,
       [](XMPData& d, KMO_XMPWConfig&) { d.rating = 0; },
       {{XMP, "Rating", "0"}}},
      {"rating 5 on the percent scale too",
       PERCENT "MicrosoftPhoto:Rating=\"0\" xmp:Rating=\"0\"",
       XMPF_RATING,
       [](XMPData& d, KMO_XMPWConfig&) { d.rating = 5; },
       {{XMP, "Rating", "5"}, {PERCENT_NS, "Rating", "99"}}},
      {"rating 1 on the percent scale too",
       PERCENT "MicrosoftPhoto:Rating=\"75\"",
       XMPF_RATING,
       [](XMPData& d, KMO_XMPWConfig&) { d.rating = 1; },
       {{XMP, "Rating", "1"}, {PERCENT_NS, "Rating", "1"}}},
      {"rating 3 on the percent scale too",
       PERCENT "MicrosoftPhoto:Rating=\"1\"",
       XMPF_RATING,
       [](XMPData& d, KMO_XMPWConfig&) { d.rating = 3; },
       {{XMP, "Rating", "3"}, {PERCENT_NS, "Rating", "50"}}},
      {"a reject has no stars on the percent scale",
       PERCENT "MicrosoftPhoto:Rating=\"50\"",
       XMPF_RATING,
       [](XMPData& d, KMO_XMPWConfig&) { d.rating = -1; },
       {{XMP, "Rating", "-1"}, {PERCENT_NS, "Rating", "0"}}},
      {"no rating removes both",
       PERCENT "MicrosoftPhoto:Rating=\"50\" xmp:Rating=\"3\"",
       XMPF_RATING,
       [](XMPData& d, KMO_XMPWConfig&) { d.rating = -2; },
       {{XMP, "Rating", "-"}, {PERCENT_NS, "Rating", "-"}}},
      {"a packet without the percent scale gets none",
       "",
       XMPF_RATING,
       [](XMPData& d, KMO_XMPWConfig&) { d.rating = 4; },
       {{XMP, "Rating", "4"}, {PERCENT_NS, "Rating", "-"}}},
      {"label 0 with the custom no-label text",
       "xmp:Label=\"Red\"",
       XMPF_LABEL,
       [](XMPData& d, KMO_XMPWConfig& c) {
         // Label 0 normally removes xmp:Label. With the custom flag set, the text in slot 0 of the
         // active label set is written instead, so the row has to change the set that labelStyle
         // selects.
         d.label = 0;
         c.flags |= XMPW_CUSTOM_NO_LABEL;
         c.labelSets[c.labelStyle][0] = "None";
       },
       {{XMP, "Label", "None"}}},
      {"label 0 removes",
       "xmp:Label=\"Red\"",
       XMPF_LABEL,
       [](XMPData& d, KMO_XMPWConfig&) { d.label = 0; },
       {{XMP, "Label", "-"}}},
      {"negative label leaves label and urgency",
       "xmp:Label=\"Red\" photoshop:Urgency=\"4\"",
       XMPF_LABEL,
       [](XMPData& d, KMO_XMPWConfig&) {
         // An urgencyLabel of 0 would remove the urgency, as a later row shows, but a negative
         // label stops the whole group first. Both starting values must therefore survive.
         d.label = -1;
         d.urgencyLabel = 0;
       },
       {{XMP, "Label", "Red"}, {PS, "Urgency", "4"}}},
      {"label 3, urgency 3",
       "",
       XMPF_LABEL,
       [](XMPData& d, KMO_XMPWConfig&) {
         // The urgency written is not the label number: urgencyForLabel turns label 3 into 2,
         // while the label text comes from the default label set.
         d.label = 3;
         d.urgencyLabel = 3;
       },
       {{XMP, "Label", "Green"}, {PS, "Urgency", "2"}}},
      {"urgency 6 leaves",
       "photoshop:Urgency=\"4\"",
       XMPF_LABEL,
       [](XMPData& d, KMO_XMPWConfig&) {
         // Label 6 lies outside the urgency scale and urgencyForLabel answers 0 for it, the same
         // as for label 0. The writer must still tell them apart: 6 leaves the old urgency alone,
         // 0 removes it.
         d.label = 3;
         d.urgencyLabel = 6;
       },
       {{PS, "Urgency", "4"}}},
      {"urgency 0 removes",
       "photoshop:Urgency=\"4\"",
       XMPF_LABEL,
       [](XMPData& d, KMO_XMPWConfig&) {
         d.label = 3;
         d.urgencyLabel = 0;
       },
       {{PS, "Urgency", "-"}}},
      {"label text",
       "",
       XMPF_LABEL_TEXT,
       [](XMPData& d, KMO_XMPWConfig&) { d.labelText = "Client pick"; },
       {{XMP, "Label", "Client pick"}}},
      {"orientation 0 leaves",
       "tiff:Orientation=\"6\"",
       XMPF_ORIENTATION,
       [](XMPData& d, KMO_XMPWConfig&) { d.orientation = 0; },
       {{tiff_xmp_namespace_uri, "Orientation", "6"}}},
      {"orientation 8",
       "tiff:Orientation=\"6\"",
       XMPF_ORIENTATION,
       [](XMPData& d, KMO_XMPWConfig&) { d.orientation = 8; },
       {{tiff_xmp_namespace_uri, "Orientation", "8"}}},
      {"crs exposure cut to 0.56",
       "crs:ProcessVersion=\"11.0\"",
       XMPF_CRS | XMPF_PROCESSING,
       [](XMPData& d, KMO_XMPWConfig&) { d.crsExposure = 0.567f; },
       {{CRS, "Exposure2012", "~0.56"}}},
      {"crs exposure cut to -0.56",
       "crs:ProcessVersion=\"11.0\"",
       XMPF_CRS | XMPF_PROCESSING,
       [](XMPData& d, KMO_XMPWConfig&) { d.crsExposure = -0.567f; },
       {{CRS, "Exposure2012", "~-0.56"}}},
      {"crs exposure -13 writes none",
       "crs:ProcessVersion=\"11.0\"",
       XMPF_CRS | XMPF_PROCESSING,
       [](XMPData& d, KMO_XMPWConfig&) { d.crsExposure = -13.0f; },
       {{CRS, "Exposure2012", "-"}, {CRS, "Exposure", "-"}}},
      {"process version 6.7 takes the 2012 controls",
       "crs:ProcessVersion=\"6.7\" crs:Exposure=\"1.5\"",
       XMPF_CRS,
       [](XMPData& d, KMO_XMPWConfig&) { d.crsExposure = 1.0f; },
       {{CRS, "Exposure2012", "~1"}, {CRS, "Exposure", "-"}, {CRS, "ProcessVersion", "6.7"}}},
      {"old process version keeps the old controls",
       "crs:ProcessVersion=\"5.7\" crs:Contrast=\"25\"",
       XMPF_CRS,
       [](XMPData& d, KMO_XMPWConfig&) { d.crsExposure = 1.0f; },
       {{CRS, "Exposure", "~1"}, {CRS, "Contrast", "25"}, {CRS, "Exposure2012", "-"}}},
      {"no process version gets the record's",
       "",
       XMPF_CRS,
       [](XMPData& d, KMO_XMPWConfig&) { d.processVersion = 3; },
       {{CRS, "ProcessVersion", "~10"}}},
      {"temperature 1666 not written",
       "",
       XMPF_WB | XMPF_CRS,
       [](XMPData& d, KMO_XMPWConfig&) {
         // Temperatures are accepted from 1667 to 25000, both ends included. One step outside, at
         // 1666 or 25001, the tint is dropped as well, even though 5 is a valid tint in the
         // neighbouring rows.
         d.temperature = 1666;
         d.tint = 5;
       },
       {{CRS, "Temperature", "-"}, {CRS, "Tint", "-"}}},
      {"temperature 1667 written",
       "",
       XMPF_WB | XMPF_CRS,
       [](XMPData& d, KMO_XMPWConfig&) {
         d.temperature = 1667;
         d.tint = 5;
       },
       {{CRS, "Temperature", "1667"}, {CRS, "Tint", "5"}}},
      {"temperature 25000 written",
       "",
       XMPF_WB | XMPF_CRS,
       [](XMPData& d, KMO_XMPWConfig&) {
         d.temperature = 25000;
         d.tint = -150;
       },
       {{CRS, "Temperature", "25000"}, {CRS, "Tint", "-150"}}},
      {"temperature without the processing settings' part",
       "",
       XMPF_WB,
       [](XMPData& d, KMO_XMPWConfig&) {
         // 5200 is well inside the accepted range, so only the missing XMPF_CRS bit can keep
         // temperature and tint out here.
         d.temperature = 5200;
         d.tint = 5;
       },
       {{CRS, "Temperature", "-"}, {CRS, "Tint", "-"}}},
      {"temperature 25001 not written",
       "",
       XMPF_WB | XMPF_CRS,
       [](XMPData& d, KMO_XMPWConfig&) {
         d.temperature = 25001;
         d.tint = 5;
       },
       {{CRS, "Temperature", "-"}, {CRS, "Tint", "-"}}},
      {"white balance with temperature",
       "",
       XMPF_WB | XMPF_CRS,
       [](XMPData& d, KMO_XMPWConfig&) {
         // Each coefficient becomes one array item with five decimals. The absent fourth item
         // shows that a list of three is not padded.
         d.wbCoeffs = {2.0f, 1.0f, 1.5f};
         d.temperature = 5200;
         d.tint = -3;
       },
       {{CRS, "Temperature", "5200"},
        {CRS, "Tint", "-3"},
        {OWN, "WBCoeffs[1]", "2.00000"},
        {OWN, "WBCoeffs[3]", "1.50000"},
        {OWN, "WBCoeffs[4]", "-"}}},
      {"ratings 2 and 4 on the percent scale",
       PERCENT "MicrosoftPhoto:Rating=\"1\"",
       XMPF_RATING,
       [](XMPData& d, KMO_XMPWConfig&) { d.rating = 2; },
       {{XMP, "Rating", "2"}, {PERCENT_NS, "Rating", "25"}}},
      {"rating 4 on the percent scale",
       PERCENT "MicrosoftPhoto:Rating=\"1\"",
       XMPF_RATING,
       [](XMPData& d, KMO_XMPWConfig&) { d.rating = 4; },
       {{XMP, "Rating", "4"}, {PERCENT_NS, "Rating", "75"}}},
      {"title and description in the default language",
       "",
       XMPF_TITLE | XMPF_DESCRIPTION,
       [](XMPData& d, KMO_XMPWConfig&) {
         // The text holds markup characters on purpose. It must read back unchanged after going
         // through the file, which needs the writer to escape it and the parser to undo that.
         d.title = QStringLiteral("Dune at dawn");
         d.description = QStringLiteral("Wind <from> the \"west\" & sand");
       },
       {{dc_xmp_namespace_uri, "title[1]", "Dune at dawn"},
        {dc_xmp_namespace_uri, "description[1]", "Wind <from> the \"west\" & sand"}}},
      {"title without its mask bit leaves the old one",
       "",
       XMPF_DESCRIPTION,
       [](XMPData& d, KMO_XMPWConfig&) {
         // The mask decides what is written, not whether a field is filled: the title is set here
         // but its bit is missing, so it never reaches the file.
         d.title = QStringLiteral("New");
         d.description = QStringLiteral("Only this");
       },
       {{dc_xmp_namespace_uri, "title[1]", "-"}, {dc_xmp_namespace_uri, "description[1]", "Only this"}}},
      {"linear curve replaces the named curves",
       "crs:ProcessVersion=\"11.0\" crs:ToneCurveName2012=\"Medium Contrast\" crs:Shadows=\"5\"",
       XMPF_CRS | XMPF_LINEAR_CURVE,
       [](XMPData& d, KMO_XMPWConfig&) { d.processVersion = 4; },
       {{CRS, "ToneCurveName", "Linear"},
        {CRS, "Shadows", "0"},
        {CRS, "ToneCurve[1]", "0, 0"},
        {CRS, "ToneCurve[2]", "255, 255"},
        {CRS, "ToneCurve[3]", "-"},
        {CRS, "ToneCurveName2012", "-"},
        {CRS, "ProcessVersion", "~11"}}},
      {"linear curve writes the record's process version over the base's",
       "crs:ProcessVersion=\"6.7\"",
       XMPF_CRS | XMPF_LINEAR_CURVE,
       [](XMPData& d, KMO_XMPWConfig&) { d.processVersion = 1; },
       {{CRS, "ProcessVersion", "~5.7"}}},
      {"2012 tone controls from the record, whites from the base",
       "crs:ProcessVersion=\"10.0\" crs:Whites2012=\"7\" crs:Contrast=\"9\" crs:Brightness=\"3\"",
       XMPF_CRS | XMPF_CRS_TONE,
       [](XMPData& d, KMO_XMPWConfig&) {
         // Base version 10.0 selects the 2012 controls, so the old Contrast and Brightness are
         // removed. The record gives no whites, and the base's 7 stays in place.
         d.contrast2012 = 12;
         d.blacks2012 = -4;
       },
       {{CRS, "Contrast2012", "12"},
        {CRS, "Blacks2012", "-4"},
        {CRS, "Whites2012", "7"},
        {CRS, "Contrast", "-"},
        {CRS, "Brightness", "-"},
        {CRS, "Exposure2012", "-"}}},
      {"2012 exposure keeps the base's 2012 controls",
       "crs:ProcessVersion=\"11.0\" crs:Contrast2012=\"20\" crs:Blacks2012=\"-8\" crs:Whites2012=\"6\"",
       XMPF_CRS,
       [](XMPData& d, KMO_XMPWConfig&) {
         // The 99 is a decoy: without XMPF_CRS_TONE the record's tone values are ignored and the
         // base's contrast of 20 has to remain.
         d.crsExposure = 0.5f;
         d.contrast2012 = 99;
       },
       {{CRS, "Exposure2012", "~0.5"}, {CRS, "Contrast2012", "20"}, {CRS, "Blacks2012", "-8"},
        {CRS, "Whites2012", "6"}}},
      {"old exposure keeps the base's brightness",
       "crs:ProcessVersion=\"5.0\" crs:Brightness=\"50\" crs:Exposure2012=\"1.0\"",
       XMPF_CRS,
       [](XMPData& d, KMO_XMPWConfig&) { d.crsExposure = -0.5f; },
       {{CRS, "Exposure", "~-0.5"}, {CRS, "Brightness", "50"}, {CRS, "Contrast", "0"}, {CRS, "Exposure2012", "-"},
        {CRS, "ProcessVersion", "5.0"}}},
      {"white balance without the raw-settings bit writes no temperature",
       "",
       XMPF_WB,
       [](XMPData& d, KMO_XMPWConfig&) {
         // The writer's own coefficients need only XMPF_WB, while the temperature also needs
         // XMPF_CRS. One write therefore stores the first and leaves out the second.
         d.wbCoeffs = {1.25f};
         d.temperature = 5200;
       },
       {{OWN, "WBCoeffs[1]", "1.25000"}, {OWN, "WBCoeffs[2]", "-"}, {CRS, "Temperature", "-"}}},
      {"empty settings text removes KMOS",
       "corvid:KMOS=\"old\"",
       XMPF_CONTRAST,
       [](XMPData& d, KMO_XMPWConfig&) { d.contrast = 2; },
       {{OWN, "KMOS", "-"}, {OWN, "Version", "20009"}, {OWN, "Contrast", "2"}}},
      {"settings text",
       "",
       XMPF_PROCESSING,
       [](XMPData& d, KMO_XMPWConfig& c) {
         // The settings text comes from the configuration and the numbers from the record. When
         // that text is empty, an existing KMOS is removed, as the row before shows.
         d.exposure = 0.25f;
         c.settingsString = "BLE:1";
       },
       {{OWN, "KMOS", "BLE:1"}, {OWN, "Exposure", "~0.25"}}},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.what);
    // A new directory for each row, since a sidecar left by the previous row would otherwise
    // become the base of this one.
    QTemporaryDir dir;
    put(dir.filePath("IMG_1.xmp"), foreignSidecar(r.start));
    XMPData data;
    KMO_XMPWConfig config = defaultConfig();
    // Runs after the default configuration is made and before the write, so a row's changes are
    // the last word on both objects.
    r.set(data, config);
    QString sidecar;
    // IMG_1.CR2 is never created: for a sidecar write the image path serves to name the sidecar,
    // and the write succeeds without the image.
    ASSERT_EQ(writeXMPData(dir.filePath("IMG_1.CR2"), QString(), QByteArray(), data, r.mask, config, &sidecar,
                           nullptr, nullptr),
              1);
    EXPECT_EQ(sidecar, dir.filePath("IMG_1.xmp"));
    // A successful write stamps the record with its metadata date; the fault test below checks
    // that a failed one does not.
    EXPECT_TRUE(data.metadataDate.isValid());
    const KMO_XmpTree tree = treeOf(kmo::test::readBytes(sidecar));
    expectProperties(tree, r.checks);
    // Holds for every row whatever its mask: the sidecar names the extension of the image it
    // belongs to, and another program's property is carried over.
    expectProperties(tree, {{PS, "SidecarForExtension", "CR2"}, {OTHER, "Keep", "kept value"}});
  }
}

TEST(XMPWrite, ProcessVersionAndUrgencyScales) {
  // Each pair of neighbours straddles a threshold: index 1 starts at 5.69, 2 at 6.69, 3 at 9.9 and
  // 4 at 10.99. The limits lie just under 5.7, 6.7, 10.0 and 11.0, so a slightly low value still
  // finds its version.
  const std::pair<double, int> versions[] = {{0, 0},   {5.68, 0}, {5.69, 1}, {6.68, 1},  {6.69, 2},
                                             {9.89, 2}, {9.9, 3},  {10.98, 3}, {10.99, 4}, {15.4, 4}};
  for (const auto& [version, index] : versions) EXPECT_EQ(processVersionIndex(version), index) << version;
  // Shifted by one because the loop starts at -1. Indexes outside 0 to 4 are held to the nearest
  // end: -1 gives 5.0 like 0, and 5 gives 11.0 like 4.
  const double values[] = {5.0, 5.0, 5.7, 6.7, 10.0, 11.0, 11.0};
  for (int i = -1; i <= 5; ++i) EXPECT_DOUBLE_EQ(processVersionValue(i), values[i + 1]) << i;
  // Also shifted by one. Labels 1 to 5 map to 1, 7, 2, 3 and 5, and anything outside them gives 0.
  const int urgency[] = {0, 0, 1, 7, 2, 3, 5, 0};
  for (int label = -1; label <= 6; ++label) EXPECT_EQ(urgencyForLabel(label), urgency[label + 1]) << label;
}

TEST(XMPWrite, ForeignContentSurvivesAndOnlyTheWrittenFieldsChange) {
  QTemporaryDir dir;
  put(dir.filePath("other.xmp"), foreignSidecar("xmp:Rating=\"1\" crs:ProcessVersion=\"11.0\" crs:Exposure2012=\"+0.50\""));
  ASSERT_EQ(writeRating(dir.filePath("other.CR2"), 3), 1);
  const KMO_XmpTree tree = treeOf(kmo::test::readBytes(dir.filePath("other.xmp")));
  // The exposure is compared as text: "+0.50" must keep its sign and trailing zero, which it would
  // likely lose if it were read and written again as a number. The writer's own Version stays
  // absent because a rating alone brings in none of its own settings.
  expectProperties(tree, {{XMP, "Rating", "3"},
                          {OTHER, "Keep", "kept value"},
                          {CRS, "ProcessVersion", "11.0"},
                          {CRS, "Exposure2012", "+0.50"},
                          {MM, "History[1]/stEvt:action", "saved"},
                          {MM, "History[2]/stEvt:action", "derived"},
                          {OWN, "Version", "-"}});
  // Reading the first two entries would not reveal a third, so the count shows that the write
  // added nothing to the history.
  int count = 0;
  EXPECT_EQ(tree.countArrayItems(MM, "History", count), xmp_get_t::found);
  EXPECT_EQ(count, 2);
  EXPECT_NE(valueOf(tree, XMP, "MetadataDate"), "2020-01-02T03:04:05+01:00");
}

// Setting items 1 to n in a longer array would leave the old tail behind. The starting arrays are
// all longer than what replaces them, so any item that survives shows up in the counts.
TEST(XMPWrite, ArraysWrittenAgainLoseEveryOldItem) {
  QTemporaryDir dir;
  const QStringList curve = {"0, 0", "64, 50", "128, 140", "255, 255"};
  // There is deliberately no green curve in this packet: clearing an array that was never there
  // must not stop the rest of the group.
  put(dir.filePath("a.xmp"),
      kmo::test::xmpPacket({{"crs:ProcessVersion", "11.0"}, {"crs:ToneCurveName2012", "Custom"}},
                           kmo::test::xmpSeq("crs:ToneCurve", curve) + kmo::test::xmpSeq("crs:ToneCurvePV2012", curve) +
                               kmo::test::xmpSeq("crs:ToneCurvePV2012Red", curve.mid(0, 3)) +
                               kmo::test::xmpSeq("crs:ToneCurvePV2012Blue", curve.mid(0, 2)) +
                               kmo::test::xmpSeq("corvid:WBCoeffs", {"2.1", "1.0", "1.7", "1.0", "9"})));
  XMPData data;
  data.wbCoeffs = {1.5f, 1.0f, 1.25f};
  data.processVersion = 4;
  ASSERT_EQ(writeXMPData(dir.filePath("a.NEF"), QString(), QByteArray(), data,
                         XMPF_CRS | XMPF_LINEAR_CURVE | XMPF_WB, defaultConfig(), nullptr, nullptr, nullptr),
            1);
  const KMO_XmpTree tree = treeOf(kmo::test::readBytes(dir.filePath("a.xmp")));
  const std::pair<const char*, const char*> arrays[] = {
      {CRS, "ToneCurve"}, {CRS, "ToneCurvePV2012"}, {CRS, "ToneCurvePV2012Red"}, {CRS, "ToneCurvePV2012Green"},
      {CRS, "ToneCurvePV2012Blue"}, {OWN, "WBCoeffs"}};
  // In the order of the arrays above: the linear curve's two points, four 2012 curves removed
  // entirely, and three coefficients in place of the former five.
  const int counts[] = {2, 0, 0, 0, 0, 3};
  for (size_t i = 0; i < std::size(arrays); ++i) {
    SCOPED_TRACE(arrays[i].second);
    // For an absent array the count may stay at -1 or be set to 0. The std::max below treats both
    // as no items.
    int count = -1;
    tree.countArrayItems(arrays[i].first, arrays[i].second, count);
    EXPECT_EQ(std::max(count, 0), counts[i]);
  }
  expectProperties(tree, {{CRS, "ToneCurve[1]", "0, 0"},
                          {CRS, "ToneCurve[2]", "255, 255"},
                          {CRS, "ToneCurveName2012", "-"},
                          {OWN, "WBCoeffs[1]", "1.50000"},
                          {OWN, "WBCoeffs[3]", "1.25000"}});
}

TEST(XMPWrite, ToolkitRefusalSkipsOnlyItsGroup) {
  // crs:ToneCurve held as a simple text cannot take array items: the linear
  // curve group stops there, the groups after it are still written.
  QTemporaryDir dir;
  put(dir.filePath("c.xmp"), foreignSidecar("crs:ToneCurve=\"not a list\""));
  XMPData data;
  data.rating = 2;
  data.wbCoeffs = {1.5f, 1.0f, 1.25f};
  data.exposure = 0.5f;
  // The result is still 1: a group the toolkit refuses does not turn the whole write into a
  // failure.
  ASSERT_EQ(writeXMPData(dir.filePath("c.NEF"), QString(), QByteArray(), data,
                         XMPF_RATING | XMPF_LINEAR_CURVE | XMPF_PROCESSING | XMPF_WB, defaultConfig(), nullptr, nullptr,
                         nullptr),
            1);
  expectProperties(treeOf(kmo::test::readBytes(dir.filePath("c.xmp"))),
                   {{XMP, "Rating", "2"}, {OWN, "Exposure", "~0.5"}, {OWN, "WBCoeffs[2]", "1.00000"}});
}

// Whichever step fails, the old file must remain complete, the record and the returned path must
// not claim a write, and no temporary file may be left. Both ways of writing owe the same
// guarantees.
TEST(XMPWrite, FailedSidecarWriteLeavesTheOldSidecarWhole) {
  struct row_t {
    KMO_FaultyFileIO::step_t step;
    int error;
    qint64 bytesThrough;
  };
  const row_t rows[] = {{KMO_FaultyFileIO::Write, ENOSPC, 10},
                        {KMO_FaultyFileIO::Sync, EIO, 0},
                        {KMO_FaultyFileIO::Rename, EIO, 0},
                        {KMO_FaultyFileIO::Access, EACCES, 0}};
  for (bool alternate : {false, true}) {
    for (const row_t& r : rows) {
      SCOPED_TRACE(testing::Message() << "step " << r.step << " alternate " << alternate);
      QTemporaryDir dir;
      const QString sidecar = dir.filePath("x.xmp");
      // Put in place before the faulty file access is installed, so the fault can only strike the
      // write under test.
      put(sidecar, foreignSidecar("xmp:Rating=\"1\""));
      KMO_XMPWConfig config = defaultConfig();
      if (alternate) config.flags |= XMPW_ALTERNATE_WRITE;
      XMPData data;
      data.rating = 4;
      KMO_FaultyFileIO faulty(r.step, r.error, r.bytesThrough);
      // Keeps a pointer to the object above, which therefore has to be declared first so that it
      // is destroyed last.
      KMO_ScopedFileIO scoped(&faulty);
      QString written;
      EXPECT_EQ(writeXMPData(dir.filePath("x.CR2"), QString(), QByteArray(), data, XMPF_RATING, config, &written,
                             nullptr, nullptr),
                2);
      EXPECT_TRUE(written.isEmpty());
      // The date may be set only once the file is in place, otherwise the caller would record a
      // time for XMP that was never stored.
      EXPECT_FALSE(data.metadataDate.isValid());
      EXPECT_EQ(kmo::test::readBytes(sidecar), foreignSidecar("xmp:Rating=\"1\""));
      // Hidden files are listed too, so a temporary file left behind under a dotted name would
      // also be caught.
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"x.xmp"});
    }
  }
}

TEST(XMPWrite, ReadOnlySidecarAnswersTwoAndStaysTheSame) {
  QTemporaryDir dir;
  const QString sidecar = dir.filePath("r.xmp");
  put(sidecar, foreignSidecar());
  // Only the file loses its write permission; the directory stays writable. Replacing the sidecar
  // by a rename would still be possible there, so the writer has to respect the file's own mode.
  QFile::setPermissions(sidecar, QFile::ReadOwner | QFile::ReadGroup);
  EXPECT_EQ(writeRating(dir.filePath("r.CR2"), 4), 2);
  EXPECT_EQ(kmo::test::readBytes(sidecar), foreignSidecar());
}

TEST(XMPWrite, UnparsableSidecarIsKeptAsBackupBeforeItIsReplaced) {
  QTemporaryDir dir;
  const QString sidecar = dir.filePath("y.xmp");
  // A backup already exists, so the writer must replace it with the newer content and not stop
  // because the name is taken.
  put(sidecar + ".bak", "an older backup");
  put(sidecar, "<x:xmpmeta>not xml at all");
  // Succeeds although the base cannot be parsed: the new sidecar then starts without the old
  // content, which survives only in the backup.
  ASSERT_EQ(writeRating(dir.filePath("y.CR2"), 5), 1);
  EXPECT_EQ(kmo::test::readBytes(sidecar + ".bak"), "<x:xmpmeta>not xml at all");
  expectProperties(treeOf(kmo::test::readBytes(sidecar)), {{XMP, "Rating", "5"}});
}

// An unparsable sidecar whose backup cannot be written is not replaced:
// without its backup its content would be lost.
TEST(XMPWrite, UnparsableSidecarWhoseBackupFailsIsLeftAsItWas) {
  QTemporaryDir dir;
  const QString sidecar = dir.filePath("y.xmp");
  put(sidecar + ".bak", "an older backup");
  put(sidecar, "<x:xmpmeta>not xml at all");
  {
    // The inner block ends the fault before the files are compared. A rename is the step that
    // fails, and the old backup must come through that as well.
    KMO_FaultyFileIO faulty(KMO_FaultyFileIO::Rename, EIO, 0, 1);
    KMO_ScopedFileIO scoped(&faulty);
    EXPECT_EQ(writeRating(dir.filePath("y.CR2"), 5), int(XMPR_FAILED));
    // Confirms that the injected fault was really met, so the failure answered above has the
    // intended cause.
    EXPECT_EQ(faulty.failures(), 1);
  }
  EXPECT_EQ(kmo::test::readBytes(sidecar), "<x:xmpmeta>not xml at all");
  EXPECT_EQ(kmo::test::readBytes(sidecar + ".bak"), "an older backup");
}

// Images that share a base name share a sidecar name. The stored extension tells whose it is: JPG
// does not match the CR2 being written, so neither the label nor the foreign property is taken
// over.
TEST(XMPWrite, SidecarOfAnotherImageIsNotTheBaseAndIsOverwritten) {
  QTemporaryDir dir;
  put(dir.filePath("IMG_1.xmp"), foreignSidecar("photoshop:SidecarForExtension=\"JPG\" xmp:Label=\"Red\""));
  ASSERT_EQ(writeRating(dir.filePath("IMG_1.CR2"), 2), 1);
  expectProperties(treeOf(kmo::test::readBytes(dir.filePath("IMG_1.xmp"))),
                   {{PS, "SidecarForExtension", "CR2"}, {XMP, "Label", "-"}, {OTHER, "Keep", "-"}});
}

// Without XMPW_WRITE_JPEG a JPEG gets a sidecar like any other image, so tests that expect XMP
// inside the file start from this configuration.
KMO_XMPWConfig jpegConfig() {
  KMO_XMPWConfig config = defaultConfig();
  config.flags |= XMPW_WRITE_JPEG | XMPW_KEEP_JPEG_TIMES;
  return config;
}

// Returns the permission bits with the file type masked off and hands back the modification time
// in whole seconds through mtime.
mode_t modeAndTimes(const QString& path, time_t& mtime) {
  struct stat st;
  ::stat(QFile::encodeName(path).constData(), &st);
  mtime = st.st_mtime;
  return st.st_mode & 07777;
}

TEST(XMPWrite, IntoJpegKeepsTimesModeAndDeletesTheSidecarItStartedFrom) {
  QTemporaryDir dir;
  const QString jpeg = dir.filePath("a.jpg");
  putJpeg(jpeg);
  // Gives mode 0640, which is compared after the write to show that the JPEG did not end up with a
  // new file's default mode.
  QFile::setPermissions(jpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  filedate_t old = readFileTimes(jpeg);
  // One day back (86400 seconds), so a time that was kept cannot be mistaken for the time of the
  // write. It has to be set after everything else that touches the JPEG.
  old.mtime.tv_sec -= 86400;
  ASSERT_TRUE(setFileTimes(jpeg, old));
  put(dir.filePath("a.xmp"), foreignSidecar("xmp:Label=\"Blue\""));

  XMPData data;
  data.rating = 2;
  QString sidecar, removed, packetText;
  ASSERT_EQ(writeXMPData(jpeg, QString(), QByteArray(), data, XMPF_RATING, jpegConfig(), &sidecar, &removed,
                         &packetText),
            1);
  // The XMP went into the JPEG, so no sidecar path is returned. The sidecar that served as the
  // base is deleted because its content, the blue label included, now lives in the file.
  EXPECT_TRUE(sidecar.isEmpty());
  EXPECT_EQ(removed, dir.filePath("a.xmp"));
  EXPECT_FALSE(QFile::exists(dir.filePath("a.xmp")));
  expectProperties(treeInJpeg(jpeg), {{XMP, "Rating", "2"}, {XMP, "Label", "Blue"}, {OTHER, "Keep", "kept value"}});
  expectProperties(treeOf(packetText.toUtf8()), {{XMP, "Rating", "2"}});
  time_t mtime = 0;
  EXPECT_EQ(modeAndTimes(jpeg, mtime), mode_t(0640));
  EXPECT_EQ(mtime, old.mtime.tv_sec);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.jpg"});
}

// A sidecar the write makes is readable and writable by owner and group,
// as the process's file mask allows; a sidecar already there keeps its mode.
TEST(XMPWrite, ANewSidecarIsMadeReadAndWriteForOwnerAndGroup) {
  // The process mask can only be read by setting it, so it is set to 0 and put back at once,
  // before any file is made.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // The usual write and the one the alternate-write preference chooses.
  for (const unsigned flags : {0u, unsigned(XMPW_ALTERNATE_WRITE)}) {
    SCOPED_TRACE(flags);
    KMO_XMPWConfig config = defaultConfig();
    config.flags |= flags;
    QTemporaryDir dir;
    put(dir.filePath("n.CR2"), "raw");
    ASSERT_EQ(writeRating(dir.filePath("n.CR2"), 3, config), 1);
    time_t mtime = 0;
    // With a mask of 022, for example, this expects 0644.
    EXPECT_EQ(modeAndTimes(dir.filePath("n.xmp"), mtime), mode_t(0664 & ~mask));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("n.xmp"), QFile::ReadOwner | QFile::WriteOwner));
    // The second write finds a sidecar narrowed to 0600. Creating the replacement with the usual
    // mode would open it to the group again, so the old mode has to be carried over.
    ASSERT_EQ(writeRating(dir.filePath("n.CR2"), 4, config), 1);
    EXPECT_EQ(modeAndTimes(dir.filePath("n.xmp"), mtime), mode_t(0600));
  }
}

// A JPEG's sidecar starts from the JPEG's own XMP: a rating written there
// leaves no other rating in the packet behind.
TEST(XMPWrite, ASidecarFromAJpegsOwnXmpKeepsItsPercentRatingTheSame) {
  QTemporaryDir dir;
  const QString jpeg = dir.filePath("c.jpg");
  ASSERT_FALSE(kmo::test::writeBytes(jpeg, kmo::test::jpegWithXmp(foreignSidecar(
                                               PERCENT "MicrosoftPhoto:Rating=\"0\" xmp:Rating=\"0\"")))
                   .isEmpty());
  QString sidecar;
  XMPData data;
  data.rating = 5;
  // The default configuration lacks XMPW_WRITE_JPEG, so the result lands in a sidecar although the
  // packet it starts from is inside the JPEG.
  ASSERT_EQ(writeXMPData(jpeg, QString(), QByteArray(), data, XMPF_RATING, defaultConfig(), &sidecar, nullptr,
                         nullptr),
            1);
  ASSERT_FALSE(sidecar.isEmpty());
  expectProperties(treeOf(kmo::test::readBytes(sidecar)),
                   {{XMP, "Rating", "5"}, {PERCENT_NS, "Rating", "99"}, {OTHER, "Keep", "kept value"}});
}

TEST(XMPWrite, SidecarThatLostToTheEmbeddedXMPStays) {
  QTemporaryDir dir;
  const QString jpeg = dir.filePath("b.jpg");
  putJpeg(jpeg);
  // This first write gives the embedded XMP a current metadata date. The sidecar is put on disk
  // after it and still loses, so being the later file is not what decides.
  ASSERT_EQ(writeRating(jpeg, 1, jpegConfig()), 1);
  // An older sidecar with content of its own: the newer embedded XMP is the base.
  put(dir.filePath("b.xmp"), foreignSidecar("xmp:Label=\"Blue\""));
  XMPData data;
  data.rating = 4;
  QString removed;
  ASSERT_EQ(writeXMPData(jpeg, QString(), QByteArray(), data, XMPF_RATING, jpegConfig(), nullptr, &removed, nullptr),
            1);
  // Only the sidecar that served as the base may be deleted. This one holds content that was not
  // carried into the JPEG, and deleting it would lose the label.
  EXPECT_TRUE(removed.isEmpty());
  EXPECT_TRUE(QFile::exists(dir.filePath("b.xmp")));
  expectProperties(treeInJpeg(jpeg), {{XMP, "Rating", "4"}, {XMP, "Label", "-"}});
}

// Another program's namespace whose name holds characters the toolkit writes
// back into its declaration as they stand (a double quote inside a name
// given in single quotes): the text it makes is no XML. Such a write stores
// nothing, in a sidecar or in a JPEG file, and leaves the file as it was.
TEST(XMPWrite, XmpThatWouldNotReadBackIsNotStored) {
  const QByteArray xmp =
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
      "<rdf:Description rdf:about='' xmlns:odd='http://example.com/\"quoted\"/'><odd:Keep>value</odd:Keep>"
      "</rdf:Description></rdf:RDF></x:xmpmeta>";
  // The toolkit accepts this text as input, so the refusals below come from checking the packet to
  // be stored and not from a failed parse of the base.
  ASSERT_TRUE(KMO_XmpTree().parse(xmp));
  for (const bool jpeg : {false, true}) {
    SCOPED_TRACE(jpeg);
    QTemporaryDir dir;
    const QString image = dir.filePath(jpeg ? "q.jpg" : "q.CR2");
    const QString kept = jpeg ? image : dir.filePath("q.xmp");
    if (jpeg)
      ASSERT_FALSE(kmo::test::writeBytes(image, kmo::test::jpegWithXmp(xmp)).isEmpty());
    else
      put(kept, xmp);
    const QByteArray before = kmo::test::readBytes(kept);
    // The result tells the two targets apart. A JPEG that cannot take the packet does not fall
    // back to a sidecar here, which the file count below confirms.
    EXPECT_EQ(writeRating(image, 3, jpeg ? jpegConfig() : defaultConfig()),
              jpeg ? XMPR_JPEG_NOT_PUT : XMPR_FAILED);
    EXPECT_EQ(kmo::test::readBytes(kept), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  }
}

// A JPEG that cannot be written or found is answered with an error and gets no sidecar in its
// place. A file that only carries a JPEG name is treated like other images: its bytes stay and the
// XMP goes to a sidecar.
TEST(XMPWrite, JpegThatCannotTakeTheXMP) {
  struct row_t {
    const char* what;
    const char* name;
    int result;
    bool sidecar;
  };
  const row_t rows[] = {{"read-only JPEG", "ro.jpg", 8, false},
                        {"missing JPEG", "gone.jpg", 16, false},
                        {"not a JPEG inside", "fake.JPG", 1, true}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.what);
    QTemporaryDir dir;
    const QString path = dir.filePath(r.name);
    if (QString(r.name) == "ro.jpg") {
      putJpeg(path);
      QFile::setPermissions(path, QFile::ReadOwner);
    } else if (QString(r.name) == "fake.JPG") {
      // The extension matches but the content does not, so the writer has to look inside the file
      // before choosing where the XMP goes.
      put(path, "plain text, not an image");
    }
    const QByteArray before = kmo::test::readBytes(path);
    EXPECT_EQ(writeRating(path, 2, jpegConfig()), r.result);
    EXPECT_EQ(kmo::test::readBytes(path), before);
    const QString base = QFileInfo(path).completeBaseName();
    EXPECT_EQ(QFile::exists(dir.filePath(base + ".xmp")), r.sidecar);
  }
}

// A real full disk (a tmpfs filled to its last block and inode) under every
// writer of a sidecar or of a file's own XMP: each answers the failure and
// its cause, and the other program's 4-KB file stays byte for byte.
TEST(XMPWrite, FullDiskLeavesEveryFileByteForByteAndSaysWhy) {
  enum kind_t { Sidecar, AlternateSidecar, IntoJpeg, ProcessingSidecar };
  struct row_t {
    const char* what;
    kind_t kind;
    const char* image;
    const char* kept;  // the file that must not change
  };
  const row_t rows[] = {{"sidecar", Sidecar, "A.CR2", "A.xmp"},
                        {"sidecar, plain POSIX way", AlternateSidecar, "A.CR2", "A.xmp"},
                        {"XMP inside the JPEG", IntoJpeg, "A.jpg", "A.jpg"},
                        {"processing settings", ProcessingSidecar, "A.CR2", "A.CR2.rpps"}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.what);
    kmo::test::FullVolume volume;
    // Skipping leaves the whole test and not just this row, so the remaining kinds are not tried
    // either when no such volume can be made.
    if (!volume.ok()) GTEST_SKIP() << qPrintable(volume.why());
    const QString image = volume.filePath(r.image);
    const QString kept = volume.filePath(r.kept);
    if (r.kind == IntoJpeg) {
      putJpeg(image);
    } else {
      put(image, "raw");
      // The settings text is 23 bytes long; 200 copies make 4600, cut to 4096 so that it matches
      // the size of the foreign sidecar.
      put(kept, r.kind == ProcessingSidecar ? QByteArray("exposure 0.5\nother key\n").repeated(200).left(4096)
                                            : kmo::test::foreignSidecarOfSize(4096));
    }
    const QByteArray before = kmo::test::readBytes(kept);
    // Filled only after the files are in place, and listed only after that, so whatever the
    // filling itself leaves on the volume is part of the expected listing.
    volume.fill();
    const QStringList listed = QDir(volume.path()).entryList(QDir::Files | QDir::Hidden);

    XMPData data;
    data.rating = 4;
    // Needed by the processing settings row alone; the other rows select just the rating with
    // their mask.
    data.exposure = 1.5;
    if (r.kind == ProcessingSidecar) {
      EXPECT_FALSE(writeRPPSData(image, data, XMPF_PROCESSING, QString(), false));
    } else {
      KMO_XMPWConfig config = r.kind == IntoJpeg ? jpegConfig() : defaultConfig();
      if (r.kind == AlternateSidecar) config.flags |= XMPW_ALTERNATE_WRITE;
      // Starts at 0 so that ENOSPC can only have come from the writer. The cause must reach the
      // caller through the clean-up that follows the failed write.
      int writeError = 0;
      EXPECT_EQ(writeXMPData(image, QString(), QByteArray(), data, XMPF_RATING, config, nullptr, nullptr, nullptr,
                             nullptr, &writeError),
                r.kind == IntoJpeg ? XMPR_JPEG_NOT_PUT : XMPR_FAILED);
      EXPECT_EQ(writeError, ENOSPC);
    }
    EXPECT_EQ(kmo::test::readBytes(kept), before);
    EXPECT_EQ(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden), listed);
  }
}

TEST(XMPWrite, PairedJpegGetsTheXMPAndItsFailureIsReportedApart) {
  struct row_t {
    const char* paired;
    bool readOnly;
    int pairedResult;
  };
  const row_t rows[] = {{"p.JPG", false, 1}, {"p.jpeg", false, 1}, {"p.jpg", true, 8}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.paired);
    QTemporaryDir dir;
    const QString paired = dir.filePath(r.paired);
    putJpeg(paired);
    if (r.readOnly) QFile::setPermissions(paired, QFile::ReadOwner);
    KMO_XMPWConfig config = defaultConfig();
    // Selects p.CR2.xmp as the sidecar's name. The flag for the base-name form is cleared on the
    // next line so that only one naming rule is in force.
    config.flags |= XMPW_WRITE_PAIRED_JPEG | XMPW_NAME_FULL_LOWER;
    config.flags &= ~unsigned(XMPW_NAME_BASE_LOWER);
    XMPData data;
    data.rating = 3;
    // A value the writer does not answer with in these rows, so an untouched result would be
    // noticed.
    int pairedResult = -1;
    // The main result stays 1 even for the read-only paired file: the sidecar was written, and the
    // 8 appears only in pairedResult.
    EXPECT_EQ(writeXMPData(dir.filePath("p.CR2"), paired, QByteArray(), data, XMPF_RATING, config, nullptr, nullptr,
                           nullptr, &pairedResult),
              1);
    EXPECT_EQ(pairedResult, r.pairedResult);
    expectProperties(treeOf(kmo::test::readBytes(dir.filePath("p.CR2.xmp"))), {{XMP, "Rating", "3"}});
    if (!r.readOnly) expectProperties(treeInJpeg(paired), {{XMP, "Rating", "3"}});
  }
  // No paired file, one that is no JPEG, or the paired write switched off:
  // the paired result says nothing was tried, whatever it held before.
  const struct {
    const char* paired;
    bool switchedOn;
  } untried[] = {{"", true}, {"p.tif", true}, {"p.jpg", false}};
  for (const auto& u : untried) {
    SCOPED_TRACE(testing::Message() << u.paired << " " << u.switchedOn);
    QTemporaryDir dir;
    const QString paired = *u.paired ? dir.filePath(u.paired) : QString();
    // The bytes are those of a JPEG even for p.tif, so it is the name that keeps that file from
    // being tried.
    if (!paired.isEmpty()) putJpeg(paired);
    const QByteArray before = paired.isEmpty() ? QByteArray() : kmo::test::readBytes(paired);
    KMO_XMPWConfig config = defaultConfig();
    if (u.switchedOn) config.flags |= XMPW_WRITE_PAIRED_JPEG;
    XMPData data;
    data.rating = 2;
    int pairedResult = -1;
    EXPECT_EQ(writeXMPData(dir.filePath("p.CR2"), paired, QByteArray(), data, XMPF_RATING, config, nullptr, nullptr,
                           nullptr, &pairedResult),
              1);
    // Must be set to 0 and not left at -1, so a caller that reuses the variable cannot read the
    // result of an earlier image.
    EXPECT_EQ(pairedResult, 0);
    if (!paired.isEmpty()) EXPECT_EQ(kmo::test::readBytes(paired), before);
  }
}

TEST(XMPWrite, FileTimesAreRestoredOnlyFromAValidRecord) {
  QTemporaryDir dir;
  const QString path = dir.filePath("t.jpg");
  put(path, "x");
  // A record that was never filled is not valid, and setFileTimes must refuse it without applying
  // its times to the file.
  filedate_t none;
  EXPECT_FALSE(setFileTimes(path, none));
  // The file still has a real modification time after the refused call, not one reset to zero.
  EXPECT_GT(readFileTimes(path).mtime.tv_sec, 0);
  // A file that cannot be read yields an invalid record, which setFileTimes would then refuse, so
  // the two functions can be paired without a check between them.
  EXPECT_FALSE(readFileTimes(dir.filePath("missing")).valid);
}

}  // namespace
}  // namespace xmp_xmp_write_test
#undef PERCENT
