// File, image and combined pseudo tags and their number formats.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "exif/exif_info.h"
#include "exif/exif_pseudo_formats.h"
#include "exif/exif_pseudo_keys.h"

namespace {

using namespace exif_key;

// Stores finished quotients, as the parser does for rationals, so 3/2 is given as 1.5. Type 5 is
// the unsigned rational; it matters because the lens range text is made from reals and not from
// integer entries.
void setReals(EXIFInfo& r, qint32 key, QVector<double> values) {
  EXIF_Entry e;
  e.tag = key;
  e.type = 5;
  e.count = values.size();
  e.reals = values;
  r.tags.insert(key, e);
}

// A record holding n plain EXIF tags besides those a case adds.
EXIFInfo recordWithTags(int n) {
  // Keys run from 0x100 up, and the tests ask for eight at most, so they end at 0x107. That is
  // below Make at 0x10F, so the padding does not overwrite a tag under test.
  EXIFInfo r;
  for (int i = 0; i < n; i++) exif_item_set_int(r.tags, 0x100 + i, i);
  return r;
}

TEST(ExifPseudoTags, ImageAndPrintSize) {
  const QString inch = QStringLiteral("\"");
  // Unit 0 is inches, 1 centimetres and 2 millimetres. 6000 pixels at 300 dpi are 20 inches, which
  // is 50.8 cm or 508 mm. At 10 dpi the print size is left empty while the other two items are
  // still filled.
  struct Case {
    QSize size;
    int dpi, unit;
    QString printSize;
  } cases[] = {
      {{6000, 4000}, 300, 1, "50.8x33.9 cm @300ppi"},
      {{6000, 4000}, 300, 2, "508.0x338.7 mm @300ppi"},
      {{6000, 4000}, 300, 0, "20.0" + inch + "x13.3" + inch + " @300ppi"},
      {{6000, 4000}, 10, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    EXIFInfo r;
    r.fillPseudoTags(c.size, c.dpi, c.unit);
    EXPECT_EQ(exif_item_string(r.tags, ImageSize), "6000x4000");
    EXPECT_EQ(exif_item_string(r.tags, Megapixels), "24.0 Mpix");
    EXPECT_EQ(exif_item_string(r.tags, PrintSize), c.printSize);
  }
  EXIFInfo r;
  // A zero width gives no item at all, not "0x4000".
  r.fillPseudoTags(QSize(0, 4000), 300, 0);
  EXPECT_TRUE(r.tags.isEmpty());
}

TEST(ExifPseudoTags, CameraAndLensKeysNeedEightEntries) {
  for (int n : {5, 6}) {
    SCOPED_TRACE(n);
    EXIFInfo r = recordWithTags(n);
    setAsciiTag(r, Make, "Canon");
    setAsciiTag(r, Model, "Canon EOS R5");
    r.fillPseudoTags(QSize(10, 10), 300, 0);
    EXPECT_TRUE(r.tags.contains(ImageSize));
    // Five plain tags with make and model are seven entries, six are eight. The image items that
    // the same call adds do not count: with them the first case would reach eight too, and yet it
    // gets no camera.
    EXPECT_EQ(r.tags.contains(CameraFromExif), n + 2 >= 8);
  }
}

TEST(ExifPseudoTags, CameraNameFromMakeAndModel) {
  // The make is put in front of the model unless the model already starts with it. "NIKON
  // CORPORATION" is not the start of "NIKON Z 6", yet it is left out too, so the shared first word
  // is enough.
  struct Case {
    QString make, model, camera;
  } cases[] = {
      {"Canon", "Canon EOS R5", "Canon EOS R5"},
      {"NIKON CORPORATION", "NIKON Z 6", "NIKON Z 6"},
      {"Sony", "ILCE-7M3", "Sony ILCE-7M3"},
      {"Leica", "M10", "Leica M10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model.toStdString());
    // Six plain tags and the two set below make exactly the eight entries that the camera items
    // need.
    EXIFInfo r = recordWithTags(6);
    setAsciiTag(r, Make, c.make);
    setAsciiTag(r, Model, c.model);
    r.fillPseudoTags(QSize(), 0, 0);
    EXPECT_EQ(exif_item_string(r.tags, CameraFromExif), c.camera);
    EXPECT_EQ(exif_item_string(r.tags, Camera), c.camera);
  }
}

TEST(ExifPseudoTags, LibraryCameraAndSerialNumbers) {
  // There is no EXIF make or model here, so the general Camera item falls back to the name from
  // the library's tags.
  EXIFInfo r = recordWithTags(8);
  setAsciiTag(r, CorvidMake, "Nikon");
  setAsciiTag(r, CorvidModel, "D70");
  setAsciiTag(r, CorvidNormalizedMake, "");
  setAsciiTag(r, CorvidNormalizedModel, "D7");
  // The serial number is stored as an integer and still has to come out as text.
  exif_item_set_int(r.tags, SerialNumber, 123456);
  r.fillPseudoTags(QSize(), 0, 0);
  EXPECT_EQ(exif_item_string(r.tags, CameraFromCorvid), "Nikon D70");
  EXPECT_EQ(exif_item_string(r.tags, Camera), "Nikon D70");
  EXPECT_FALSE(r.tags.contains(NormalizedCamera));  // " D7" is too short
  EXPECT_EQ(exif_item_string(r.tags, CameraSerial), "123456");
}

// The second model text of the Camera item: the file's own tag first; the
// raw library's text only when it names a model, not a Canon firmware.
TEST(ExifPseudoTags, SecondModelTextIsNeverACanonFirmwareVersion) {
  // A null file text means the tag is not set. "CANON" shows that the maker is matched without
  // regard to case. The Sigma case has a library text that would be accepted from that maker, and
  // the file's text still goes first.
  struct Case {
    const char* make;
    const char* fileText;
    const char* libraryText;
    QString extra;
  } cases[] = {
      {"Canon", nullptr, "Firmware Version 2.1.2", ""},
      {"CANON", nullptr, "Firmware 1.0.0", ""},
      {"Canon", "EOS-1Ds Mark III", "Firmware Version 2.1.2", "EOS-1Ds Mark III"},
      {"FUJIFILM", nullptr, "FF0123", "FF0123"},
      {"Sigma", "SD10 body", "Daylight", "SD10 body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.libraryText);
    EXIFInfo r = recordWithTags(8);
    setAsciiTag(r, CorvidMake, c.make);
    setAsciiTag(r, CorvidModelExtra, c.libraryText);
    if (c.fileText) setAsciiTag(r, ModelExtra, c.fileText);
    r.fillPseudoTags(QSize(), 0, 0);
    EXPECT_EQ(exif_item_string(r.tags, CameraModelExtra), c.extra);
  }
}

TEST(ExifPseudoTags, LensFromTheFirstSourceThatHasOne) {
  // The fill functions are lambdas without captures, as they have to convert to a plain function
  // pointer. Each sets just the tags of its own source, or two sources to show which one wins.
  struct Case {
    const char* name;
    void (*fill)(EXIFInfo&);
    QString lens;
  } cases[] = {
      {"library description first",
       [](EXIFInfo& r) {
         setAsciiTag(r, CorvidLensDescription, "24-70mm f/2.8");
         setAsciiTag(r, LensMake, "Canon");
         setAsciiTag(r, LensModel, "RF24-70mm F2.8 L IS USM");
       },
       "24-70mm f/2.8"},
      {"EXIF lens maker and model",
       [](EXIFInfo& r) {
         setAsciiTag(r, LensMake, "Canon");
         setAsciiTag(r, LensModel, "RF24-70mm F2.8 L IS USM");
       },
       "Canon RF24-70mm F2.8 L IS USM"},
      {"a two-letter lens maker is a name",
       [](EXIFInfo& r) {
         setAsciiTag(r, LensMake, "XF");
         setAsciiTag(r, LensModel, "35mm");
       },
       "XF 35mm"},
      {"a one-letter lens maker is no name",
       [](EXIFInfo& r) {
         // A text this short is not accepted as a name, and it has no number to write out instead.
         // Without a maker the model "35mm" is not shown alone.
         setAsciiTag(r, LensMake, "X");
         setAsciiTag(r, LensModel, "35mm");
       },
       ""},
      {"a lens model given as a number",
       [](EXIFInfo& r) {
         setAsciiTag(r, LensMake, "Sigma");
         exif_item_set_int(r.tags, LensModel, 12);
       },
       "Sigma 12"},
      {"a lens model given as a fraction",
       [](EXIFInfo& r) {
         setAsciiTag(r, LensMake, "Sigma");
         // A real number is written with one decimal, so 85 becomes "85.0", while the integer 12
         // above stays "12".
         setReals(r, LensModel, {85});
       },
       "Sigma 85.0"},
      {"DNG lens information", [](EXIFInfo& r) { setReals(r, DNGLensInfo, {18, 55, 3.5, 5.6}); },
       "18-55mm f/3.5-5.6"},
      {"empty DNG lens information ends the search",
       [](EXIFInfo& r) {
         // The presence of this tag decides, not whether a text can be made from it. The zeros
         // give an empty text, and the focal length set next is not tried.
         setReals(r, DNGLensInfo, {0, 0, 0, 0});
         setReals(r, FocalLength, {50});
       },
       ""},
      {"lens focal and aperture range", [](EXIFInfo& r) { setReals(r, LensSpecification, {50, 50, 1.4, 1.4}); },
       "50mm f/1.4"},
      {"focal length and largest aperture",
       [](EXIFInfo& r) {
         setReals(r, FocalLength, {50});
         // The largest aperture is stored as an APEX value, and the f-number is 2 to the power of
         // half of it: 2^(0.97 / 2) is about 1.40, shown as f/1.4.
         setReals(r, MaxApertureValue, {0.97});
       },
       "50mm f/1.4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Eight plain tags meet the minimum on their own, however few the case adds.
    EXIFInfo r = recordWithTags(8);
    c.fill(r);
    r.fillPseudoTags(QSize(), 0, 0);
    EXPECT_EQ(exif_item_string(r.tags, Lens), c.lens);
  }
}

TEST(ExifPseudoTags, FNumberAndFocalLengthUsed) {
  EXIFInfo r = recordWithTags(8);
  // Also an APEX value: 2^(5 / 2) = 5.656854.
  setReals(r, ApertureValue, {5});
  setReals(r, FocalLength, {24});
  r.fillPseudoTags(QSize(), 0, 0);
  EXPECT_FLOAT_EQ(float(exif_item_real(r.tags, FNumberUsed, 0)), 5.656854f);
  EXPECT_EQ(exif_item_string(r.tags, FocalLengthUsed), "24");

  // An f-number of 0 counts as not given, so the lens's 3.5 is used. The aperture value from above
  // is still in the record and comes later in the order. Filling the same record again replaces
  // the earlier result.
  setReals(r, FNumber, {0});
  exif_item_set_double(r.tags, CorvidLensFNumber, 3.5f);
  r.fillPseudoTags(QSize(), 0, 0);
  EXPECT_FLOAT_EQ(float(exif_item_real(r.tags, FNumberUsed, 0)), 3.5f);
}

TEST(ExifPseudoFormats, NumbersAndLensTexts) {
  // Values below 0.05 become "0", those below 1 get two decimals and larger ones get one, with a
  // trailing ".0" dropped: 5.96 rounds to 6.0 and is shown as "6". The sign is kept, and -0.7 also
  // has two decimals.
  EXPECT_EQ(mkAperture(0.04f), "0");
  EXPECT_EQ(mkAperture(0.5f), "0.50");
  EXPECT_EQ(mkAperture(2.8f), "2.8");
  EXPECT_EQ(mkAperture(5.96f), "6");
  EXPECT_EQ(mkAperture(-0.7f), "-0.70");
  // The lens form differs from mkAperture at both ends: it shows "0" below 0.1 instead of 0.05,
  // and it drops decimals from 10 up, so 11.3 becomes "11".
  EXPECT_EQ(lensApertureText(0.05f), "0");
  EXPECT_EQ(lensApertureText(5.6f), "5.6");
  EXPECT_EQ(lensApertureText(3.95f), "4");
  EXPECT_EQ(lensApertureText(11.3f), "11");

  // Focal lengths of 0 and -99 stand for an unknown lens, which still gets its extender. An
  // extender of 1.05 is too close to 1 to be shown, and apertures of 0 give an empty text, not one
  // with focal lengths alone.
  struct Case {
    float minFocal, maxFocal, apMin, apMax, extender;
    QString text;
  } cases[] = {
      {50, 50, 1.4f, 1.4f, 1, "50mm f/1.4"},
      {24, 70, 2.8f, 2.8f, 1, "24-70mm f/2.8"},
      {18, 55, 3.5f, 5.6f, 1, "18-55mm f/3.5-5.6"},
      {70, 200, 2.8f, 2.8f, 1.4f, "70-200mm f/2.8 +1.4x"},
      {0, -99, 0, 0, 1, "Unknown"},
      {0, -99, 0, 0, 2, "Unknown +2x"},
      {18, 55, 0, 0, 1.05f, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lensDescriptionText(c.minFocal, c.maxFocal, c.apMin, c.apMax, c.extender), c.text);
}

TEST(ExifPseudoFormats, TheEdgesOfEveryRangeOfTheLensTexts) {
  // These pairs sit on the boundaries: 0.05 is the first value not shown as "0", and 1.0 the first
  // without two decimals. 22.5 keeps its decimal here, unlike in the lens form.
  const std::pair<float, const char*> apertures[] = {
      {0.05f, "0.05"}, {0.99f, "0.99"}, {1.0f, "1"}, {1.4f, "1.4"}, {16.0f, "16"}, {22.5f, "22.5"}};
  for (const auto& [value, text] : apertures) EXPECT_EQ(mkAperture(value), text) << value;
  // 0.09 and 0.1 lie on either side of the lower limit. 9.5 still has a decimal and 10 is the
  // first value written without one.
  const std::pair<float, const char*> lensApertures[] = {{0.09f, "0"}, {0.1f, "0.10"}, {0.99f, "0.99"},
                                                         {1.0f, "1"},  {9.5f, "9.5"}, {10.0f, "10"}};
  for (const auto& [value, text] : lensApertures) EXPECT_EQ(lensApertureText(value), text) << value;

  // The marker for an unknown lens is matched with a tolerance: -98.5 still counts as -99, while
  // -98 and -100 do not and give an empty text. The limits on focal length and aperture are
  // exclusive, so a value equal to one of them is refused.
  struct Description {
    float minFocal, maxFocal, apMin, apMax, extender;
    const char* text;
  } descriptions[] = {
      {0, -98.5f, 0, 0, 1, "Unknown"},
      {0, -98, 2, 2, 1, ""},
      {0, -100, 2, 2, 1, ""},
      {1, 1, 2, 2, 1, ""},                      // focal lengths from just above 1
      {10000, 10000, 2, 2, 1, ""},              // to just below 10000
      {50, 50, 0.3f, 0.3f, 1, ""},              // apertures from just above 0.3
      {50, 50, 100, 100, 1, ""},                // to just below 100
      {1, 50, 2.8f, 2.8f, 1, ""},               // no shortest focal length, no range
      {18, 55, 0.3f, 5.6f, 1, ""},              // a widest aperture at the range's edge
      {18, 55, 100, 5.6f, 1, ""},
      {24, 105, 4, 4.05f, 1, "24-105mm f/4"},   // apertures within a tenth count as one
      {35, 35.05f, 2, 2, 1, "35mm f/2"},        // as do focal lengths
      {50, 50, 1.8f, 1.8f, 2, "50mm f/1.8 +2x"},
      {50, 50, 1.8f, 1.8f, 1.05f, "50mm f/1.8"},
  };
  for (const Description& c : descriptions) {
    // Many cases expect the same empty text, so the numbers are what tells them apart in a failure
    // message.
    SCOPED_TRACE(testing::Message() << c.minFocal << " " << c.maxFocal << " " << c.apMin << " " << c.apMax);
    EXPECT_EQ(lensDescriptionText(c.minFocal, c.maxFocal, c.apMin, c.apMax, c.extender), c.text);
  }

  // Four reals: shortest and longest focal length, then the apertures at each. Zeros mean unknown
  // here, and a missing aperture drops its part of the text and not the whole, unlike in
  // lensDescriptionText. The type chooses how the entry is stored.
  struct LensRange {
    std::initializer_list<double> reals;
    qint32 type;
    const char* text;
  } lensRanges[] = {
      {{24, 70, 2.8, 2.8}, 5, "24-70mm f/2.8"},
      {{18, 55, 3.5, 5.6}, 5, "18-55mm f/3.5-5.6"},
      {{50, 0, 1.4, 0}, 5, "50mm f/1.4"},        // an unknown longest focal length
      {{50, 50.5, 0, 0}, 5, "50mm"},             // less than 1 mm apart is one focal length
      {{0, 200, 4, 0}, 5, "0-200mm f/4"},
      {{0, 0, 0, 0}, 5, ""},
      {{24, 70, 0.1, 0.1}, 5, "24-70mm"},        // apertures from just above 0.1
      {{24, 70, 0.1, 4}, 5, "24-70mm"},
      {{24, 70, 4, 0.1}, 5, "24-70mm f/4"},      // the widest aperture alone
      {{50, 51, 2, 2}, 5, "50-51mm f/2"},        // 1 mm apart is a range
      {{24, 70, 2.8}, 5, ""},                    // three values are too few
      {{24, 70, 2, 2}, 3, ""},                   // integers are not a lens range
  };
  for (const LensRange& c : lensRanges) {
    SCOPED_TRACE(c.text);
    EXIFInfo r;
    // The integer case holds the same numbers as a valid range, so the empty result comes from the
    // type of the entry and not from its values.
    if (c.type == 3) {
      setInts(r, 0xA432, {24, 70, 2, 2});
    } else {
      setReals(r, 0xA432, c.reals);
    }
    EXPECT_EQ(lensSpecificationText(r.tags, 0xA432), c.text);
  }
  // A record without the tag gives an empty text as well, so callers need not look for it first.
  EXPECT_EQ(lensSpecificationText(EXIFInfo().tags, 0xA432), "");
}

TEST(ExifPseudoTags, FileInformation) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("IMG_0001.CR3");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(2048, 'x'));
  // Closing writes out the buffered bytes. Before that the size read from the file system could
  // still be less than 2048.
  f.close();
  EXIFInfo r;
  r.fillFileInfoPseudoTags(QFileInfo(path));
  EXPECT_EQ(exif_item_string(r.tags, Folder), QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
  EXPECT_EQ(exif_item_string(r.tags, FileName), "IMG_0001.CR3");
  EXPECT_EQ(exif_item_string(r.tags, FileBytes), "2048 bytes");
  // 2048 / 1048576 is 0.00195, shown with three decimals as 0.002.
  EXPECT_EQ(exif_item_string(r.tags, FileMegabytes), "0.002 Mb");
  // The time depends on when the test runs, so it is checked for being there and not for its text.
  EXPECT_FALSE(exif_item_string(r.tags, FileModified).isEmpty());
}

// The EXIF lens maker and model joined; a part of fewer than two
// characters is written out from its number.
TEST(ExifPseudoTags, LensFromExifJoinsMakerAndModel) {
  // Checks the joined item itself, before the order of lens sources plays a part. A one-letter
  // model has no number to fall back on and empties the whole item, just as a missing maker does;
  // neither part is shown alone.
  struct Case {
    const char* name;
    void (*fill)(EXIFInfo&);
    QString lens;
  } cases[] = {
      {"two texts", [](EXIFInfo& r) { setAsciiTag(r, LensMake, "Sigma"); setAsciiTag(r, LensModel, "Art"); },
       "Sigma Art"},
      {"an integer model", [](EXIFInfo& r) { setAsciiTag(r, LensMake, "Sigma"); setInts(r, LensModel, {7}); },
       "Sigma 7"},
      {"a real model", [](EXIFInfo& r) { setAsciiTag(r, LensMake, "Sigma"); setReals(r, LensModel, {5}); },
       "Sigma 5.0"},
      {"a one-letter text", [](EXIFInfo& r) { setAsciiTag(r, LensMake, "Sigma"); setAsciiTag(r, LensModel, "A"); },
       ""},
      {"no maker", [](EXIFInfo& r) { setAsciiTag(r, LensModel, "Art"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXIFInfo r = recordWithTags(8);
    c.fill(r);
    r.fillPseudoTags(QSize(), 0, 0);
    EXPECT_EQ(exif_item_string(r.tags, LensFromExif), c.lens);
  }
}

// Each "used" value from the first source that holds a usable one.
TEST(ExifPseudoTags, UsedValuesFromTheirSourcesInOrder) {
  struct Case {
    const char* name;
    void (*fill)(EXIFInfo&);
    // The check below reads the item with a fallback of 0, so 0 in this column stands for a record
    // where no f-number was found.
    double fNumber;  // 0: none
    const char* focal;
    const char* focalAndAperture;
  } cases[] = {
      {"f-number over the lens's", [](EXIFInfo& r) {
         setReals(r, FNumber, {2.8});
         exif_item_set_double(r.tags, CorvidLensFNumber, 4);
       }, 2.8, "", ""},
      {"the lens's over the library's", [](EXIFInfo& r) {
         exif_item_set_double(r.tags, CorvidLensFNumber, 4);
         exif_item_set_double(r.tags, CorvidFNumber, 5.6f);
       }, 4, "", ""},
      {"the library's over the aperture value", [](EXIFInfo& r) {
         exif_item_set_double(r.tags, CorvidFNumber, 5.6f);
         setReals(r, ApertureValue, {2});
       }, 5.6, "", ""},
      {"an f/1 f-number over the lens's", [](EXIFInfo& r) {
         // Exactly 1 is a usable f-number. If the bound excluded it, the lens's 4 would be taken
         // here, and the aperture value's f/2 in the similar case below.
         setReals(r, FNumber, {1});
         exif_item_set_double(r.tags, CorvidLensFNumber, 4);
       }, 1, "", ""},
      {"an f/1 lens's f-number over the aperture value", [](EXIFInfo& r) {
         exif_item_set_double(r.tags, CorvidLensFNumber, 1);
         setReals(r, ApertureValue, {2});
       }, 1, "", ""},
      {"an aperture value beyond the bound", [](EXIFInfo& r) { setReals(r, ApertureValue, {130}); }, 0, "", ""},
      {"focal length over the lens's", [](EXIFInfo& r) {
         // FocalAndMaxAperture is made from the EXIF focal length. In the cases below that have
         // one from the lens or the library alone, it stays empty although FocalLengthUsed is
         // filled.
         setReals(r, FocalLength, {35});
         exif_item_set_double(r.tags, CorvidLensFocal, 50);
       }, 0, "35", "35mm"},
      {"the lens's focal length over the library's", [](EXIFInfo& r) {
         exif_item_set_double(r.tags, CorvidLensFocal, 50);
         exif_item_set_double(r.tags, CorvidFocalLength, 85);
       }, 0, "50", ""},
      {"the library's focal length", [](EXIFInfo& r) { exif_item_set_double(r.tags, CorvidFocalLength, 85); }, 0,
       "85", ""},
      {"focal length and largest aperture", [](EXIFInfo& r) {
         setReals(r, FocalLength, {24});
         // 2^(4 / 2) = 4, hence f/4.
         setReals(r, MaxApertureValue, {4});
       }, 0, "24", "24mm f/4"},
      {"a largest aperture beyond the bound", [](EXIFInfo& r) {
         setReals(r, FocalLength, {24});
         // A value that is too large is shown as f/0 and not left out, as 2^65 would be no
         // sensible aperture. Leaving it out is kept for values below -100, as in the next case,
         // which gives the same form as a record without the tag.
         setReals(r, MaxApertureValue, {130});
       }, 0, "24", "24mm f/0"},
      {"no largest aperture below -100", [](EXIFInfo& r) {
         setReals(r, FocalLength, {24});
         setReals(r, MaxApertureValue, {-101});
       }, 0, "24", "24mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXIFInfo r = recordWithTags(8);
    c.fill(r);
    r.fillPseudoTags(QSize(), 0, 0);
    // Compared as floats because some values were stored from float literals: 5.6f widened to
    // double is not equal to the double 5.6.
    EXPECT_FLOAT_EQ(float(exif_item_real(r.tags, FNumberUsed, 0)), float(c.fNumber));
    EXPECT_EQ(exif_item_string(r.tags, FocalLengthUsed), c.focal);
    EXPECT_EQ(exif_item_string(r.tags, FocalAndMaxAperture), c.focalAndAperture);
  }
  EXIFInfo named = recordWithTags(8);
  // The library's lens name is passed on unchanged, without a maker in front.
  setAsciiTag(named, CorvidLensName, "XF23mmF1.4 R");
  named.fillPseudoTags(QSize(), 0, 0);
  EXPECT_EQ(exif_item_string(named.tags, ExtendedLensName), "XF23mmF1.4 R");
}

// The combined values read the EXIF tags under the numbers files carry
// them by, as the parser stores them: each case gives one or two tags by
// number and what the combined items then show.
TEST(ExifPseudoTags, CombinedValuesReadTheTagsByTheirNumbersInTheFile) {
  // Tags are given as literal numbers on purpose. A test that sets and reads a tag through the
  // same named key would pass even if that key had the wrong number.
  struct Case {
    const char* name;
    void (*fill)(EXIFInfo&);
    // Six items are put in one line, so a tag that ends up in the wrong item shows as well as one
    // that is missing. Items not filled appear as empty quotes, or as 0 for the f-number.
    const char* shown;
  } cases[] = {
      {"make and model", [](EXIFInfo& r) { setAsciiTag(r, 271, "Leica"); setAsciiTag(r, 272, "M10"); },
       "camera 'Leica M10' serial '' extra '' lens '' f 0 focal ''"},
      {"second model text", [](EXIFInfo& r) { setAsciiTag(r, 33405, "body"); },
       "camera '' serial '' extra 'body' lens '' f 0 focal ''"},
      {"body serial number", [](EXIFInfo& r) { setAsciiTag(r, 42033, "A1"); },
       "camera '' serial 'A1' extra '' lens '' f 0 focal ''"},
      {"DNG camera serial number", [](EXIFInfo& r) { setAsciiTag(r, 50735, "B2"); },
       "camera '' serial 'B2' extra '' lens '' f 0 focal ''"},
      {"lens make and model", [](EXIFInfo& r) { setAsciiTag(r, 42035, "Sigma"); setAsciiTag(r, 42036, "Art"); },
       "camera '' serial '' extra '' lens 'Sigma Art' f 0 focal ''"},
      {"lens focal and aperture range", [](EXIFInfo& r) { setReals(r, 42034, {50, 50, 1.4, 1.4}); },
       "camera '' serial '' extra '' lens '50mm f/1.4' f 0 focal ''"},
      {"DNG lens information", [](EXIFInfo& r) { setReals(r, 50736, {18, 55, 3.5, 5.6}); },
       "camera '' serial '' extra '' lens '18-55mm f/3.5-5.6' f 0 focal ''"},
      {"focal length and largest aperture", [](EXIFInfo& r) { setReals(r, 37386, {50}); setReals(r, 37381, {0.97}); },
       "camera '' serial '' extra '' lens '50mm f/1.4' f 0 focal '50'"},
      {"f-number", [](EXIFInfo& r) { setReals(r, 33437, {2.8}); },
       "camera '' serial '' extra '' lens '' f 2.8 focal ''"},
      {"aperture value", [](EXIFInfo& r) { setReals(r, 37378, {5}); },
       "camera '' serial '' extra '' lens '' f 5.65685 focal ''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXIFInfo r = recordWithTags(8);
    c.fill(r);
    r.fillPseudoTags(QSize(), 0, 0);
    // The four texts go in with a single arg call, so a percent sign in one of them is not taken
    // for a placeholder. The number follows in Qt's default format of six significant digits,
    // which is why 5.656854 appears as 5.65685.
    const QString shown = QStringLiteral("camera '%1' serial '%2' extra '%3' lens '%4' f %5 focal '%6'")
                              .arg(exif_item_string(r.tags, Camera), exif_item_string(r.tags, CameraSerial),
                                   exif_item_string(r.tags, CameraModelExtra), exif_item_string(r.tags, Lens))
                              .arg(exif_item_real(r.tags, FNumberUsed, 0))
                              .arg(exif_item_string(r.tags, FocalLengthUsed));
    EXPECT_EQ(shown.toStdString(), c.shown);
  }
}

}  // namespace
