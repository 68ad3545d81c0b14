// The EXIF panel's rows for the default items of real camera files, as
// kmo_probe exif --table prints them. The expected texts are the rules'
// texts for the files' numeric values as exiftool reads them (exposure
// time, f-number, ISO, focal length, date, camera and GPS position).
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMap>

#include "exif/exif_window_settings.h"
#include "tests/support/samples.h"
#include "tools/kmo_probe/exif_command.h"

namespace {

struct Expected {
  const char* file;
  QMap<QString, QString> rows;  // label → value; the summary under its own label
  QString gps;                  // the first GPS row, empty for none
};

QString utf8(const char* s) { return QString::fromUtf8(s); }

TEST(ExifDisplaySamples, DefaultRowsOfRealFiles) {
  KMO_NEED_SAMPLES();
  const Expected cases[] = {
      {"jpeg/Canon_40D.jpg",
       {{"__EXIFSUMMARY__", utf8("1/160 f/7.1 @ISO100 135mm AWB \u26a1")},
        {"Date&Time", "2008:05:30 15:56:01.000"}, {"Camera", "Canon EOS 40D"}, {"Lens at", "135mm f/7.1"},
        {"ISO", "100"}, {"WB", "Auto"}, {"Exp.Prog.", "Manual"}},
       ""},
      {"jpeg/DSCN0010.jpg",
       {{"__EXIFSUMMARY__", utf8("1/75 f/5.9 @ISO64 24mm AWB")}, {"Date&Time", "2008:10:22 16:28:39"},
        {"Camera", "NIKON COOLPIX P6000"}, {"Lens at", "24mm f/5.9"}, {"ISO", "64"}},
       utf8("43°28′3″N 11°53′6″E")},
      {"jpeg/Reagan.jpg",
       {{"__EXIFSUMMARY__", utf8("1/125 f/5 +1/3 @ISO 42mm")}, {"Date&Time", "2004:06:21 23:37:53.060"},
        {"Camera", "NIKON D1X"}, {"Lens at", "42mm f/5"}},
       ""},
      {"canon/CanonRaw.cr3",
       {{"__EXIFSUMMARY__", utf8("1/80 f/3.5 @ISO12800 15mm AWB")}, {"Date&Time", "2018:02:21 12:08:56.210"},
        {"Camera", "Canon EOS M50 #613040000565"}, {"Std.Camera", "Canon EOS M50"},
        {"Lens at", "15mm f/3.5"}, {"ISO", "12800"}},
       ""},
      {"nikon/Nikon.nef",
       {{"__EXIFSUMMARY__", utf8("1/20 f/3.5 @ISO200 18mm")}, {"Date&Time", "2004:06:09 16:02:35.000"},
        {"Camera", "NIKON D70"}, {"Lens at", "18mm f/3.5"}, {"Lens", "18-70mm f/3.5-4.5"}, {"ISO", "200"}},
       ""},
      {"sony/sample.arw",
       {{"__EXIFSUMMARY__", utf8("1/160 f/4.5 @ISO100 100mm AWB")}, {"Date&Time", "2009:11:13 13:33:25"},
        {"Camera", "SONY DSLR-A330"}, {"Lens at", "100mm f/4.5"}, {"ISO", "100"}},
       ""},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.file);
    EXIFInfo record;
    const QString path = QString::fromStdString(kmo::test::samplePath(c.file));
    ASSERT_TRUE(kmo_probe::readDisplayRecord(path, record).readable);
    ExifWindowSettings settings;
    const ExifPanelRows rows = kmo_probe::exifTableRows(record, settings);
    QMap<QString, QString> shown;
    int firstGps = -1;
    for (int i = rows.rows.size() - 1; i >= 0; i--) {
      shown.insert(rows.rows[i].first, rows.rows[i].second);
      if (rows.rows[i].first == "GPS") firstGps = i;
    }
    for (auto it = c.rows.cbegin(); it != c.rows.cend(); ++it) EXPECT_EQ(shown.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(rows.summaryRow, 0);
    EXPECT_EQ(shown.value("Filename"), QFileInfo(path).fileName());
    if (c.gps.isEmpty()) {
      EXPECT_EQ(firstGps, -1);
      EXPECT_TRUE(rows.address.isEmpty());
      continue;
    }
    ASSERT_GE(firstGps, 0);
    EXPECT_EQ(rows.rows[firstGps].second, c.gps);
    EXPECT_EQ(rows.linkRows.size(), 5);
    EXPECT_TRUE(rows.linkRows.contains(firstGps));
    EXPECT_TRUE(rows.address.startsWith("https://maps.google.com/maps?q=43.4674,11.8851&"));
  }
}

// The lens name that lens identification finds through the lens tables, in
// the panel's row for the extended lens data (an item the user checks).
TEST(ExifDisplaySamples, IdentifiedLensNameRowOfRealFiles) {
  KMO_NEED_SAMPLES();
  const struct {
    const char *file, *name;
  } cases[] = {
      {"nikon/Nikon.nef", "AF-S DX Zoom-Nikkor 18-70mm f/3.5-4.5G IF-ED"},
      {"canon/CanonRaw.cr3", "Canon EF-M 15-45mm f/3.5-6.3 IS STM"},
      {"canon/Canon-R6-pruned.CR3", "Canon RF 70-200mm F2.8L IS USM"},
      {"sony/sample.arw", "Sony DT 55-200mm F4-5.6 SAM (SAL55200-2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXIFInfo record;
    ASSERT_TRUE(
        kmo_probe::readDisplayRecord(QString::fromStdString(kmo::test::samplePath(c.file)), record).readable);
    ExifWindowSettings settings;
    settings.checkedItems << "LensLongName";
    const ExifPanelRows rows = kmo_probe::exifTableRows(record, settings);
    QString shown;
    for (const auto& row : rows.rows)
      if (row.first == "Lens(ext):") shown = row.second;
    EXPECT_EQ(shown, utf8(c.name));
  }
}

}  // namespace
