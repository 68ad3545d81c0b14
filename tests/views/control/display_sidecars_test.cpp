// The sidecars the main window writes for the current file: a full XMP write
// from every caller keeps the captions and keywords a sidecar holds, and the
// processing-settings sidecar is written through the window's own hosts.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

#include "browse/opening/base/kmo_after_display.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_gi_xmp_window.h"
#include "prefs/base/apply_menu_port.h"
#include "prefs/base/kmo_prefs_applier_port.h"
#include "prefs/base/xmp_apply_port.h"
#include "prefs/control/prefs_controller.h"
#include "processing/raw_processor.h"
#include "processing/tone_curves.h"
#include "render/kmo_scene.h"
#include "tests/support/xmp/sidecar_values.h"
#include "views/control/display_controller.h"
#include "views/control/display_sidecars.h"
#include "views/control/kmo_display_controls_host.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_road_host.h"
#include "xmp/xmp_data.h"

namespace views_control_display_sidecars_test {

const char kCaptionedSidecar[] =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
    " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
    "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour at dawn</rdf:li></rdf:Alt></dc:title>\n"
    "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Boats leaving the quay</rdf:li></rdf:Alt>"
    "</dc:description>\n"
    "   <dc:subject><rdf:Bag><rdf:li>harbour</rdf:li><rdf:li>fishing boats</rdf:li></rdf:Bag></dc:subject>\n"
    "  </rdf:Description>\n"
    " </rdf:RDF>\n"
    "</x:xmpmeta>\n";

class SidecarWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    ASSERT_TRUE(window.openingRoad() && window.root().roadHost);
    ASSERT_TRUE(dir.isValid());
    image = dir.filePath("IMG_1.dng");
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    window.openingRoad()->state().currentFile = image;
    // A failed write shows in the expectations, not in a modal box.
    window.stateForTest().prefs.ints[pref_key::DisplayXMPErrors] = 0;
  }
  void TearDown() override {
    if (window.root().rawProcessor) window.root().rawProcessor->images[0].flags = 0;
  }
  QString sidecar() const { return dir.filePath("IMG_1.xmp"); }
  QByteArray sidecarText() const {
    QFile f(sidecar());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void writeSidecar() {
    QFile f(sidecar());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(kCaptionedSidecar);
  }
  // The processor answers as if the raw data of the file were held: three
  // colours, white balance 2 : 1 : 1.5.
  void holdRawData() {
    KMO_RawProcessor& p = *window.root().rawProcessor;
    p.images[0].flags = SUBIMAGE_DECODED;
    p.identity.colors = 3;
    std::strcpy(p.identity.color_desc, "RGBG");
    p.procData.wb = {2.0f, 1.0f, 1.5f, 1.0f};
  }

  KMO_MainWindow window;
  QTemporaryDir dir;
  QString image;
};

TEST_F(SidecarWindow, EveryFullXmpWriteKeepsTheCaptionsAndKeywords) {
  KMO_XMPApplyPort& prefsPorts = window.prefsController()->applierPort().xmpPort();
  KMO_DisplayControlsHost& displayPorts = *window.displayController()->displayHost();
  struct Caller {
    const char* name;
    std::function<void()> write;
  } callers[] = {
      {"opening with forced XMP",
       [&] { window.displayController()->sidecars().writeFullXMP(KMO_AfterDisplay::kFullXmpMask); }},
      {"leaving the grid", [&] { window.displayController()->sidecars().writeFullXMP(~6u); }},
      {"preferences applied", [&] { prefsPorts.writeFullXMP(~6u); }},
      {"display controls", [&] { displayPorts.ports().window.writeFullXMP(0x438); }},
  };
  for (bool raw : {false, true}) {
    if (raw) holdRawData();
    for (const Caller& c : callers) {
      SCOPED_TRACE(std::string(c.name) + (raw ? ", raw data held" : ", no raw data"));
      writeSidecar();
      c.write();
      const QByteArray text = sidecarText();
      EXPECT_TRUE(text.contains("Harbour at dawn")) << text.constData();
      EXPECT_TRUE(text.contains("Boats leaving the quay")) << text.constData();
      EXPECT_TRUE(text.contains("fishing boats")) << text.constData();
      // The write did happen: the sidecar carries its date now.
      EXPECT_TRUE(text.contains("MetadataDate")) << text.constData();
      if (raw) EXPECT_TRUE(text.contains("WBCoeffs")) << text.constData();
    }
  }
}

// A full write stores what the window shows for the file: the exposure in
// use, the tone curve and its stored contrast values, the white balance
// with its temperature and tint, the primary scene's orientation and the
// panel's rating and label; a restricting mask writes only its fields, and
// without the raw data nothing of the processing is written.
TEST_F(SidecarWindow, AFullWriteStoresTheShownProcessingOrientationRatingAndLabel) {
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::UseAdobeXMPExposureWB] = 1;
  prefs.ints[pref_key::ToneCurveType] = 5;
  prefs.ints[pref_key::AdobeProcessVersion] = 2;
  prefs.ints[pref_key::AdobeXMPContrast] = 1;
  prefs.ints[pref_key::UseAdobeBLE] = 1;
  KMO_RawProcessor& processor = *window.root().rawProcessor;
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  KMO_GI_XMPWindow* panel = window.gui().xmpWindow;
  ASSERT_TRUE(scene && panel);
  const unsigned everything = XMPF_ORIENTATION | XMPF_RATING | XMPF_LABEL | XMPF_PROCESSING | XMPF_CRS |
                              XMPF_WB | XMPF_CONTRAST | XMPF_CRS_TONE;
  const auto stored = [&] {
    XMPData data = sidecarValues(image, window.root().xmpConfig, everything);
    return data;
  };

  // Without the raw data: the orientation, rating and label alone.
  scene->orientation = 8;
  panel->setRating(2, true);
  panel->setLabel(1, true);
  processor.exposureCorrection = true;
  processor.manualExposure = 0.7f;
  window.displayController()->sidecars().writeFullXMP(0);
  XMPData plain = stored();
  EXPECT_EQ(plain.orientation, 8);
  EXPECT_EQ(plain.rating, 2);
  EXPECT_EQ(plain.label, 1);
  EXPECT_EQ(plain.exposure, XMP_EXPOSURE_NONE) << "no raw data, no exposure";
  EXPECT_TRUE(plain.wbCoeffs.empty());

  holdRawData();
  // A curve with both of its stored contrast values set.
  const int curve = 17;
  ASSERT_NE(toneCurves[curve].xmpValueA, 0);
  ASSERT_NE(toneCurves[curve].xmpValueB, 0);
  processor.toneCurve = curve;
  scene->orientation = 6;
  panel->setRating(4, true);
  panel->setLabel(3, true);
  // A calibration of the identity matrix at 6500 K gives the white balance
  // a temperature and tint.
  processor.calibTemp2 = 6500;
  int temperature = 0, tint = 0;
  processor.calcCCTandTint(&temperature, &tint);
  ASSERT_GE(temperature, 1667);
  ASSERT_LE(temperature, 25000);
  window.displayController()->sidecars().writeFullXMP(0);
  const XMPData full = stored();
  EXPECT_EQ(full.orientation, 6);
  EXPECT_EQ(full.rating, 4);
  EXPECT_EQ(full.label, 3);
  EXPECT_NEAR(full.exposure, 0.7f, 1e-4);
  // The camera-raw exposure is counted from the file's baseline exposure, to
  // two decimals.
  EXPECT_NEAR(full.crsExposure, 0.7f - processor.getFullBLE(), 0.011);
  EXPECT_EQ(full.contrast, curve);
  // The stored contrast values as the sidecar holds them.
  const QString text = QString::fromUtf8(sidecarText());
  const auto crsValue = [&](const char* name) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("crs:%1[=\">\\s]+(-?\\d+)").arg(QLatin1String(name))).match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -999;
  };
  EXPECT_EQ(crsValue("Contrast2012"), toneCurves[curve].xmpValueA) << qPrintable(text);
  EXPECT_EQ(crsValue("Blacks2012"), toneCurves[curve].xmpValueB) << qPrintable(text);
  ASSERT_EQ(full.wbCoeffs.size(), 4u);
  EXPECT_NEAR(full.wbCoeffs[0] / full.wbCoeffs[1], 2.0f, 1e-3);
  EXPECT_NEAR(full.wbCoeffs[2] / full.wbCoeffs[1], 1.5f, 1e-3);
  EXPECT_EQ(full.temperature, temperature);
  EXPECT_EQ(full.tint, tint);

  // The exposure correction off: the exposure written is none at all.
  processor.exposureCorrection = false;
  processor.useBaselineExposure = false;
  window.displayController()->sidecars().writeFullXMP(0);
  EXPECT_NEAR(stored().exposure, 0.0f, 1e-4);

  // A restricted write changes its own fields alone.
  scene->orientation = 3;
  panel->setRating(1, true);
  window.displayController()->sidecars().writeFullXMP(XMPF_RATING);
  const XMPData rated = stored();
  EXPECT_EQ(rated.rating, 1);
  EXPECT_EQ(rated.orientation, 6) << "the orientation was not asked for";
  EXPECT_EQ(rated.label, 3);
}

// A change made with the display controls (exposure, white balance,
// contrast) writes every field of its record the flags name, through the
// controls' host and through the controller alike; the camera-raw exposure,
// temperature and tint go along only when asked for.
TEST_F(SidecarWindow, TheDisplayControlsWritesStoreEveryFieldOfTheirRecord) {
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::UseAdobeXMPExposureWB] = 1;
  prefs.ints[pref_key::AdobeProcessVersion] = 2;
  prefs.ints[pref_key::AdobeXMPContrast] = 1;
  holdRawData();
  kmo_display_xmp_t record;
  record.toneCurve = 17;
  record.crsContrast = 25;
  record.crsSecond = -10;
  record.exposure = 0.4f;
  record.wbCoeffs = {2.0f, 1.0f, 1.5f, 1.0f};
  record.temperature = 5200;
  record.tint = 7;
  KMO_DisplayControlsHost& host = *window.displayController()->displayHost();
  const unsigned fields = KMO_XMPW_EXPOSURE | KMO_XMPW_WB | KMO_XMPW_CONTRAST | KMO_XMPW_CRS_CONTRAST;
  struct Writer {
    const char* name;
    bool crs;
    std::function<void(unsigned)> write;
  } writers[] = {
      {"host", false, [&](unsigned flags) { host.ports().window.setCFXMPData(record, flags); }},
      {"host, camera raw", true, [&](unsigned flags) { host.ports().window.setCFXMPData(record, flags); }},
      {"controller, camera raw", true,
       [&](unsigned flags) { window.displayController()->sidecars().writeDisplayXMP(record, flags); }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    QFile::remove(sidecar());
    w.write(fields | (w.crs ? KMO_XMPW_CRS : 0u));
    const XMPData stored = sidecarValues(
        image, window.root().xmpConfig, XMPF_PROCESSING | XMPF_CRS | XMPF_WB | XMPF_CONTRAST | XMPF_CRS_TONE);
    EXPECT_NEAR(stored.exposure, 0.4f, 1e-4);
    // The camera-raw exposure is counted from the file's baseline exposure.
    if (w.crs)
      EXPECT_NEAR(stored.crsExposure, 0.4f - window.root().rawProcessor->getFullBLE(), 0.011);
    else
      EXPECT_EQ(stored.crsExposure, XMP_EXPOSURE_NONE);
    EXPECT_EQ(stored.contrast, 17);
    ASSERT_EQ(stored.wbCoeffs.size(), 4u);
    EXPECT_NEAR(stored.wbCoeffs[0] / stored.wbCoeffs[1], 2.0f, 1e-3);
    EXPECT_NEAR(stored.wbCoeffs[2] / stored.wbCoeffs[1], 1.5f, 1e-3);
    // The temperature and tint are camera-raw fields.
    EXPECT_EQ(stored.temperature, w.crs ? 5200 : 0);
    EXPECT_EQ(stored.tint, w.crs ? 7 : 0);
    const QString text = QString::fromUtf8(sidecarText());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("crs:Contrast2012[=\">\\s]+25"))))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("crs:Blacks2012[=\">\\s]+-10"))))
        << qPrintable(text);
  }
}

TEST_F(SidecarWindow, ProcessingSettingsSidecarIsWrittenThroughTheWindowsHosts) {
  const QString rpps = image + ".rpps";
  // Without the raw data of the shown file there is nothing to hand over.
  window.displayController()->sidecars().writeRPPS(0x28);
  EXPECT_FALSE(QFile::exists(rpps));

  holdRawData();
  KMO_XMPApplyPort& prefsPorts = window.prefsController()->applierPort().xmpPort();
  KMO_DisplayControlsHost& displayPorts = *window.displayController()->displayHost();
  struct Caller {
    const char* name;
    std::function<void()> write;
  } callers[] = {
      {"opening", [&] { window.displayController()->sidecars().writeRPPS(0x28); }},
      {"preferences applied", [&] { prefsPorts.writeRPPS(0x28); }},
      {"display controls", [&] { displayPorts.ports().window.writeRPPS(0x28); }},
  };
  for (const Caller& c : callers) {
    SCOPED_TRACE(c.name);
    QFile::remove(rpps);
    c.write();
    QFile f(rpps);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.contains("evRed 1.000000\n")) << qPrintable(text);
    EXPECT_TRUE(text.contains("evBlue 0.584963\n")) << qPrintable(text);
    EXPECT_TRUE(text.contains("useCameraWB 0\n")) << qPrintable(text);
    EXPECT_TRUE(text.contains("\nexposure ")) << qPrintable(text);
  }
}

// Applied label settings rewrite the shown file's label: the label read
// from its sidecar in the names of one style is written back in the names
// of the style now chosen.
TEST_F(SidecarWindow, TheLabelReadIsWrittenBackInTheChosenStylesNames) {
  KMO_XMPApplyPort& port = window.prefsController()->applierPort().xmpPort();
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::UseXMP] = 1;
  prefs.ints[pref_key::XmpLabelStyle] = 1;
  window.prefsController()->applierPort().menuPort().rebuildXMPConfig();
  holdRawData();
  {
    QFile f(sidecar());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Label=\"Green\"/>\n"
        " </rdf:RDF>\n"
        "</x:xmpmeta>\n");
  }
  int label = -5;
  ASSERT_TRUE(port.readCurrentLabel(&label));
  EXPECT_EQ(label, 3);

  prefs.ints[pref_key::XmpLabelStyle] = 3;
  prefs.strings[pref_key::numbered::XmpCustomLabel(3)] = QStringLiteral("Keeper");
  window.prefsController()->applierPort().menuPort().rebuildXMPConfig();
  port.writeCurrentLabel(label);
  const QByteArray text = sidecarText();
  EXPECT_TRUE(text.contains("Keeper")) << text.constData();
  EXPECT_FALSE(text.contains("Green")) << text.constData();
}

}  // namespace views_control_display_sidecars_test
