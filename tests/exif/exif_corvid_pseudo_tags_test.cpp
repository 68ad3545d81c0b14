// Pseudo tags from a raw library object: identity and exposure values, the
// lens description, the maker-note lens name, the embedded XMP packet and
// the GPS record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "exif/exif_info.h"
#include "exif/exif_pseudo_keys.h"
#include "rawlib/corvid.h"

namespace {

using namespace exif_key;

// Builds an object with no file behind it, so a test controls the values it reads. strcpy checks
// no lengths: the names must fit the fields, terminating zero included.
std::unique_ptr<Corvid> camera(const char* make, const char* model) {
  auto c = std::make_unique<Corvid>(0);
  strcpy(c->imgdata.identity.make, make);
  strcpy(c->imgdata.identity.model, model);
  strcpy(c->imgdata.identity.normalized_make, make);
  strcpy(c->imgdata.identity.normalized_model, model);
  c->imgdata.exposure.timestamp = 1700000000;
  c->imgdata.exposure.iso_speed = 400;
  c->imgdata.exposure.shutter = 0.004f;
  c->imgdata.exposure.aperture = 4;
  c->imgdata.exposure.focal_length = 35;
  c->imgdata.lens.exif_max_ap = 2.8f;
  return c;
}

// The packet is owned by the library object, as one read from a file is.
void setPacket(Corvid& c, const std::string& packet) {
  // One byte more than the packet is allocated for the terminating zero, but xmp_length leaves it
  // out: three blanks take four bytes and report 3.
  c.imgdata.identity.xmp_data = static_cast<char*>(c.malloc(packet.size() + 1));
  memcpy(c.imgdata.identity.xmp_data, packet.c_str(), packet.size() + 1);
  c.imgdata.identity.xmp_length = unsigned(packet.size());
}

// Both prefixes used inside the packet are declared here, since a namespace-aware parser can't
// resolve exif: or rdf: names otherwise.
std::string xmpPacket(const std::string& exifElements) {
  return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
         "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
         "xmlns:exif='http://ns.adobe.com/exif/1.0/'>" +
         exifElements + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// The value goes in unescaped, which lets isoElement nest markup in it; plain text must therefore
// hold no & or <.
std::string element(const std::string& name, const std::string& value) {
  return "<exif:" + name + ">" + value + "</exif:" + name + ">";
}

// XMP stores ISO as an ordered array, so the number sits in a list item and not directly in the
// element.
std::string isoElement(const std::string& value) {
  return element("ISOSpeedRatings", "<rdf:Seq><rdf:li>" + value + "</rdf:li></rdf:Seq>");
}

TEST(ExifCorvidPseudoTags, IdentityAndExposureOfTheLibrary) {
  auto c = camera("Canon", "EOS R5");
  strcpy(c->imgdata.color.model_extra, "Firmware 1.0");
  EXIFInfo r;
  r.fillCorvidPseudoTags(c.get(), nullptr);
  EXPECT_EQ(exif_item_int(r.tags, CorvidTimestamp, 0), 1700000000);
  EXPECT_EQ(exif_item_string(r.tags, CorvidMake), "Canon");
  EXPECT_EQ(exif_item_string(r.tags, CorvidNormalizedModel), "EOS R5");
  EXPECT_EQ(exif_item_string(r.tags, CorvidModelExtra), "Firmware 1.0");
  EXPECT_EQ(exif_item_int(r.tags, CorvidIso, 0), 400);
  EXPECT_FLOAT_EQ(float(exif_item_real(r.tags, CorvidExposureTime, 0)), 0.004f);
  EXPECT_FLOAT_EQ(float(exif_item_real(r.tags, CorvidFNumber, 0)), 4.f);
  EXPECT_FLOAT_EQ(float(exif_item_real(r.tags, CorvidFocalLength, 0)), 35.f);
  EXPECT_FLOAT_EQ(float(exif_item_real(r.tags, CorvidLensFocal, 0)), 35.f);
  // The f/2.8 comes from the lens's exif_max_ap, not from the shot's aperture of 4.
  EXPECT_EQ(exif_item_string(r.tags, CorvidLensDescription), "35mm f/2.8");

  // Without a library object the record must stay as it was. The preset latitude shows that the
  // GPS copy is skipped too, instead of overwriting it with zeros.
  EXIFInfo none;
  none.gpsLatitude[0] = 5;
  none.fillCorvidPseudoTags(nullptr, nullptr);
  EXPECT_TRUE(none.tags.isEmpty());
  EXPECT_EQ(none.gpsLatitude[0], 5);
}

TEST(ExifCorvidPseudoTags, EmptyTextsAndMissingExposureValues) {
  auto c = std::make_unique<Corvid>(0);
  EXIFInfo r;
  r.fillCorvidPseudoTags(c.get(), nullptr);
  EXPECT_EQ(exif_item_kind(r.tags, CorvidMake), EXIF_KIND_TEXT);  // entered even when empty
  EXPECT_EQ(exif_item_string(r.tags, CorvidMake), "");
  // Missing numbers must leave no key at all. Asking contains() matters here, because reading with
  // a default of 0 would not tell an absent ISO from a stored 0.
  for (qint32 key : {CorvidModelExtra, CorvidIso, CorvidExposureTime, CorvidFNumber, CorvidFocalLength,
                     CorvidLensName, CorvidLensDescription})
    EXPECT_FALSE(r.tags.contains(key)) << std::hex << key;
}

TEST(ExifCorvidPseudoTags, MakerNoteLensNameOfPanasonicLeicaAndYuneec) {
  // The maker-note name wins only for certain makes and only when a preview record is passed: the
  // same LUMIX name yields the range text once preview is false. "G 14" has four characters and
  // still loses to that text; the names that win here are all longer than its 18 characters. In
  // the last row a longer preview name does not displace the maker-note name, so source order
  // counts before length.
  struct Case {
    const char* make;
    const char* makerNoteLens;
    bool preview;
    QString description;
    const char* previewLens = "";  // MakerNoteLensName of the preview
    const char* lensModel = "";    // LensModel already read from the file
  } cases[] = {
      {"Panasonic", "LUMIX G VARIO 14-140/F3.5-5.6", true, "LUMIX G VARIO 14-140/F3.5-5.6"},
      {"LEICA CAMERA AG", "SUMMILUX 1:1.4/35 ASPH.", true, "SUMMILUX 1:1.4/35 ASPH."},
      {"Panasonic", "G 14", true, "14-140mm f/3.5-5.6"},
      {"Panasonic", "LUMIX G VARIO 14-140/F3.5-5.6", false, "14-140mm f/3.5-5.6"},
      {"Canon", "EF-S18-55mm f/3.5-5.6", true, "14-140mm f/3.5-5.6"},
      {"YUNEEC", "CGO4 GIMBAL LENS 14-140/F3.5-5.6", true, "CGO4 GIMBAL LENS 14-140/F3.5-5.6"},
      // A maker-note name under four letters gives way to the preview's
      // maker-note name, then to the file's lens model.
      {"Panasonic", "G14", true, "PREVIEW MAKER NOTE LENS NAME", "PREVIEW MAKER NOTE LENS NAME", ""},
      {"Panasonic", "G14", true, "LENS MODEL OF THE FILE ITSELF", "", "LENS MODEL OF THE FILE ITSELF"},
      {"Panasonic", "G14", true, "14-140mm f/3.5-5.6"},
      {"Panasonic", "LUMIX G VARIO 14-140/F3.5-5.6", true, "LUMIX G VARIO 14-140/F3.5-5.6",
       "PREVIEW MAKER NOTE LENS NAME AND LONGER", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.make << " " << c.makerNoteLens);
    auto corvid = camera(c.make, "DC-G9");
    corvid_lens_info_t& lens = corvid->imgdata.lens;
    // These four values make the fallback text "14-140mm f/3.5-5.6", which takes the place of the
    // single focal length and aperture set by camera().
    lens.min_focal = 14;
    lens.max_focal = 140;
    lens.max_ap_min_focal = 3.5f;
    lens.max_ap_max_focal = 5.6f;
    strcpy(lens.makernotes.lens, c.makerNoteLens);
    EXIFInfo preview, r;
    // Both tags must be in place before the fill, which consults them. An empty string in the
    // table means no tag, not a tag with empty text.
    if (*c.previewLens) setAsciiTag(preview, MakerNoteLensName, QString::fromLatin1(c.previewLens));
    if (*c.lensModel) setAsciiTag(r, LensModel, QString::fromLatin1(c.lensModel));
    r.fillCorvidPseudoTags(corvid.get(), c.preview ? &preview : nullptr);
    EXPECT_EQ(exif_item_string(r.tags, CorvidLensDescription), c.description);
  }
}

TEST(ExifCorvidPseudoTags, ExposureValuesOfTheXmpPacket) {
  // Each row looks at one key. EXIF_KIND_NONE means the key must be absent; value counts only for
  // numeric kinds and text only for EXIF_KIND_TEXT.
  struct Case {
    const char* name;
    std::string elements;
    qint32 key;
    int kind;
    double value;
    QString text;
  } cases[] = {
      {"exposure time as a fraction", element("ExposureTime", "1/250"), XmpExposureTime, EXIF_KIND_TEXT, 0,
       "1/250"},
      {"exposure time as a number", element("ExposureTime", "0.004"), XmpExposureTime, EXIF_KIND_REAL, 0.004f, ""},
      {"shutter speed without exposure time", element("ShutterSpeedValue", "8/1"), XmpShutterSpeed,
       EXIF_KIND_REAL, 8, ""},
      {"shutter speed beside an exposure time",
       element("ExposureTime", "1/250") + element("ShutterSpeedValue", "8/1"), XmpShutterSpeed, EXIF_KIND_NONE,
       0, ""},
      {"aperture as a fraction", element("ApertureValue", "50/10"), XmpAperture, EXIF_KIND_REAL, 5, ""},
      {"aperture as a single number", element("ApertureValue", "5"), XmpAperture, EXIF_KIND_NONE, 0, ""},
      {"aperture with a tiny denominator", element("ApertureValue", "5/0.5"), XmpAperture, EXIF_KIND_NONE, 0,
       ""},
      {"ISO", isoElement("400"), XmpIso, EXIF_KIND_INT, 400, ""},
      {"ISO 3", isoElement("3"), XmpIso, EXIF_KIND_NONE, 0, ""},
      {"ISO 1024000", isoElement("1024000"), XmpIso, EXIF_KIND_NONE, 0, ""},
      {"ISO 4", isoElement("4"), XmpIso, EXIF_KIND_INT, 4, ""},
      {"ISO 1023999", isoElement("1023999"), XmpIso, EXIF_KIND_INT, 1023999, ""},
      {"ISO after blanks and a plus sign", isoElement(" +800"), XmpIso, EXIF_KIND_INT, 800, ""},
      {"aperture with a denominator of 0.99", element("ApertureValue", "4.95/0.99"), XmpAperture, EXIF_KIND_REAL,
       5, ""},
      {"focal length 1", element("FocalLength", "1"), XmpFocalLength, EXIF_KIND_NONE, 0, ""},
      {"focal length 1.5", element("FocalLength", "1.5"), XmpFocalLength, EXIF_KIND_REAL, 1.5, ""},
      {"shutter speed with a tiny denominator", element("ShutterSpeedValue", "8/0.5"), XmpShutterSpeed,
       EXIF_KIND_NONE, 0, ""},
      {"exposure time as a number after a plus sign", element("ExposureTime", "+2"), XmpExposureTime,
       EXIF_KIND_REAL, 2, ""},
      {"focal length", element("FocalLength", "50"), XmpFocalLength, EXIF_KIND_REAL, 50, ""},
      {"focal length as a fraction", element("FocalLength", "245/10"), XmpFocalLength, EXIF_KIND_REAL, 24.5,
       ""},
      {"exposure bias as a fraction", element("ExposureBiasValue", "-2/3"), XmpExposureBias, EXIF_KIND_REAL,
       double(-2.f / 3.f), ""},
      {"exposure bias as a small number", element("ExposureBiasValue", "-0.7"), XmpExposureBias,
       EXIF_KIND_NONE, 0, ""},
  };
  // The rows pin the limits from both sides. ISO is taken from 4 to 1023999, while 3 and 1024000
  // are dropped. A denominator of 0.99 passes (4.95/0.99 = 5) but 0.5 does not. A focal length of
  // 1 is dropped and 1.5 kept. Aperture and exposure bias given as the plain numbers 5 and -0.7
  // are not entered, and a shutter speed gives way to an exposure time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto corvid = camera("Canon", "EOS R5");
    setPacket(*corvid, xmpPacket(c.elements));
    EXIFInfo r;
    r.fillCorvidPseudoTags(corvid.get(), nullptr);
    EXPECT_EQ(exif_item_kind(r.tags, c.key), c.kind);
    if (c.kind == EXIF_KIND_REAL) {
      // Values are expected at float precision, widened to double, so the comparison can be exact.
      // A -2/3 computed in double would differ from double(-2.f / 3.f) and fail.
      EXPECT_EQ(exif_item_real(r.tags, c.key, 0), double(float(c.value)));
    } else if (c.kind == EXIF_KIND_INT) {
      EXPECT_EQ(exif_item_int(r.tags, c.key, 0), int(c.value));
    } else if (c.kind == EXIF_KIND_TEXT) {
      EXPECT_EQ(exif_item_string(r.tags, c.key), c.text);
    }
  }
}

TEST(ExifCorvidPseudoTags, MalformedXmpKeepsEarlierKeysAndCopiesTheGpsRecord) {
  // Three ways to fail: XML cut off inside a tag, bytes that are no XML, and blanks only. An
  // exception escaping the fill would fail the test as well.
  for (const std::string& packet : {std::string("<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF"),
                                   std::string("\xff\xfe garbage \x01\x02"), std::string("   ")}) {
    auto c = camera("Canon", "EOS R5");
    setPacket(*c, packet);
    corvid_gps_info_t& gps = c->imgdata.exposure.parsed_gps;
    // Different elements are set in the two arrays, so a copy that shifts positions or swaps
    // latitude and longitude shows up.
    gps.latitude[0] = 48;
    gps.longitude[2] = 12.5f;
    gps.altitude = 520;
    gps.latref = 'N';
    gps.longref = 'E';
    gps.gpsstatus = 'A';
    gps.gpsparsed = 1;
    EXIFInfo r;
    r.fillCorvidPseudoTags(c.get(), nullptr);
    // Library values must survive the failed parse; only the keys read from the packet stay out.
    EXPECT_EQ(exif_item_string(r.tags, CorvidMake), "Canon");
    EXPECT_EQ(exif_item_int(r.tags, CorvidIso, 0), 400);
    EXPECT_TRUE(r.tags.contains(CorvidLensDescription));
    for (qint32 key : {XmpExposureTime, XmpAperture, XmpIso, XmpFocalLength, XmpExposureBias})
      EXPECT_FALSE(r.tags.contains(key));
    // A bad packet must not end the fill early: the GPS record comes from the library object and
    // is copied regardless. The values 48, 12.5 and 520 are exact in float, so plain equality
    // holds.
    EXPECT_EQ(r.gpsLatitude[0], 48);
    EXPECT_EQ(r.gpsLongitude[2], 12.5f);
    EXPECT_EQ(r.gpsAltitude, 520);
    EXPECT_EQ(r.gpsLatitudeRef, 'N');
    EXPECT_EQ(r.gpsLongitudeRef, 'E');
    EXPECT_EQ(r.gpsStatus, 'A');
    EXPECT_EQ(r.gpsPresent, 1);
  }
}

}  // namespace
