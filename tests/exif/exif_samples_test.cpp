// The EXIF record of the real sample files as kmo_probe prints it: every tag
// of the reference table (written by exiftool, see
// tools/generators/gen_exif_reference.py) with the same type, count and
// value; and the pseudo tags of two raw files.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <cmath>

#include "exif/exif_pseudo_keys.h"
#include "tests/support/samples.h"
#include "tools/kmo_probe/exif_command.h"
#include "tools/kmo_probe/exif_record_json.h"

namespace {

// One line of the reference table, its members in column order after the split at tabs. The value
// column is already unescaped here, so it holds raw bytes.
struct Row {
  QString file, directory;
  int tag = 0, type = 0, count = 0;
  QByteArray value;
};

// Turns the table's backslash escapes back into bytes, which lets a value hold tabs and line
// breaks although both separate the table's cells. An unknown escape gives the character itself,
// so a doubled backslash gives one.
QByteArray unescape(const QByteArray& s) {
  QByteArray out;
  for (int i = 0; i < s.size(); i++) {
    // A backslash at the very end has no character after it and is kept as it is.
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'n') out += '\n';
    else if (c == 't') out += '\t';
    else if (c == 'x') out += char(s.mid(i + 1, 2).toInt(nullptr, 16)), i += 2;
    else out += c;
  }
  return out;
}

QList<Row> referenceRows() {
  QFile f(QStringLiteral(KMO_EXIF_REFERENCE));
  // A table that can't be opened gives an empty list, which the row count check in the test turns
  // into a failure.
  if (!f.open(QIODevice::ReadOnly)) return {};
  QList<Row> rows;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.isEmpty() || line.startsWith('#')) continue;
    // The split comes before unescape(): a tab inside a value is still written as \t at this point
    // and doesn't cut the column in two.
    const QList<QByteArray> c = line.split('\t');
    if (c.size() != 6) continue;
    rows.append({QString::fromLatin1(c[0]), QString::fromLatin1(c[1]), c[2].toInt(), c[3].toInt(), c[4].toInt(),
                 unescape(c[5])});
  }
  return rows;
}

// Reads a list separated by spaces. Rationals are written as num/den, and isSigned matters for
// them alone. Unsigned parts need toUInt, because toInt gives 0 for a number above 2147483647. For
// example "1/200 0/0" read as unsigned gives 0.005 and 0.
QList<double> numbers(const QByteArray& value, bool isSigned, bool rational) {
  QList<double> out;
  for (const QByteArray& part : value.split(' ')) {
    if (part.isEmpty()) continue;
    if (!rational) {
      out.append(part.toDouble());
      continue;
    }
    const QList<QByteArray> nd = part.split('/');
    const double num = isSigned ? double(nd[0].toInt()) : double(nd[0].toUInt());
    const double den = isSigned ? double(nd[1].toInt()) : double(nd[1].toUInt());
    // An unsigned fraction over zero counts as 0. A signed one is divided as it stands, which
    // gives an infinity or NaN.
    out.append(isSigned || den != 0 ? num / den : 0.0);
  }
  return out;
}

// A failed ASSERT leaves this function but not the test: the caller goes on with the next row and
// still counts this one. A tag the record lacks arrives as an empty object.
void expectTag(const QJsonObject& tag, const Row& row) {
  ASSERT_FALSE(tag.isEmpty()) << "missing";
  EXPECT_EQ(tag["count"].toInt(), row.count);
  // A UserComment with a character code is text in the record; its bytes stay.
  const bool comment = row.tag == 37510 && row.type == 7 && tag["type"].toInt() == 2;
  if (!comment) {
    EXPECT_EQ(tag["type"].toInt(), row.type);
  }
  switch (row.type) {
    case 2:
      EXPECT_EQ(tag["text"].toString().toLatin1().trimmed(), row.value.trimmed());
      break;
    case 7:
      // The record's bytes are hex digits and end with one zero byte the table doesn't list: the
      // value AB is expected as 414200.
      EXPECT_EQ(tag["bytes"].toString().toLatin1(), (row.value + '\0').toHex());
      break;
    case 5:
    case 10: {
      const QList<double> want = numbers(row.value, row.type == 10, true);
      const QJsonArray got = tag["reals"].toArray();
      // The sizes have to agree before the loop, which indexes both lists by the wanted size.
      ASSERT_EQ(got.size(), want.size());
      for (int i = 0; i < want.size(); i++) EXPECT_DOUBLE_EQ(got[i].toDouble(), want[i]);
      break;
    }
    default: {
      const QList<double> want = numbers(row.value, true, false);
      const QJsonArray got = tag["ints"].toArray();
      ASSERT_EQ(got.size(), want.size());
      for (int i = 0; i < want.size(); i++) {
        const double v = got[i].toDouble();
        // Type 4 is unsigned, but the record keeps integers in 32 signed bits. The casts bring
        // back the upper half of the range: -1 becomes 4294967295.
        EXPECT_EQ(row.type == 4 ? double(uint32_t(int32_t(v))) : v, want[i]);
      }
    }
  }
}

// GPS tags fill the record's named fields; the record keeps no others.
bool expectGpsField(const QJsonObject& gps, const Row& row) {
  // Compares as float, the precision of the record's GPS fields. An element missing from the JSON
  // array reads as 0 and so fails unless 0 is wanted.
  auto expectFloats = [&](const char* field) {
    const QList<double> want = numbers(row.value, row.type == 10, true);
    const QJsonArray got = gps[field].toArray();
    for (int i = 0; i < want.size(); i++) EXPECT_FLOAT_EQ(float(got[i].toDouble()), float(want[i])) << field;
  };
  switch (row.tag) {
    case 1: EXPECT_EQ(gps["latitudeRef"].toString().toLatin1(), row.value.left(1)); return true;
    case 2: expectFloats("latitude"); return true;
    case 3: EXPECT_EQ(gps["longitudeRef"].toString().toLatin1(), row.value.left(1)); return true;
    case 4: expectFloats("longitude"); return true;
    case 5: EXPECT_EQ(gps["altitudeRef"].toInt(), row.value.toInt()); return true;
    case 6: EXPECT_FLOAT_EQ(float(gps["altitude"].toDouble()), float(numbers(row.value, row.type == 10, true)[0])); return true;
    case 7: expectFloats("time"); return true;
    case 9: EXPECT_EQ(gps["status"].toString().toLatin1(), row.value.left(1)); return true;
    // The result is added to the caller's count, so a GPS tag without a named field is neither
    // checked nor counted.
    default: return false;
  }
}

TEST(ExifSamples, JpegRecordsMatchTheReferenceTable) {
  KMO_NEED_SAMPLES();
  const QList<Row> rows = referenceRows();
  // An empty table would leave the loops below nothing to compare, and the test would have no
  // meaning.
  ASSERT_GT(rows.size(), 300) << KMO_EXIF_REFERENCE;
  QMap<QString, QList<Row>> byFile;
  // Appending keeps the table's order, which matters because the first row of each file carries
  // its byte order.
  for (const Row& r : rows) byFile[r.file].append(r);
  EXPECT_EQ(byFile.value("Canon_40D.jpg").first().value, "II");
  EXPECT_EQ(byFile.value("Reagan.jpg").first().value, "MM");

  int compared = 0;
  for (auto it = byFile.cbegin(); it != byFile.cend(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    EXIFInfo record;
    const QString path = QString::fromStdString(kmo::test::samplePath("jpeg/" + it.key().toStdString()));
    const kmo_probe::ExifReading reading = kmo_probe::readExifRecord(path, false, record);
    ASSERT_TRUE(reading.readable && reading.jpeg);
    const QJsonObject json = kmo_probe::exifRecordJson(record);
    const QByteArray order = it.value().first().value;
    // An empty byte order in the first row marks a file without EXIF data: the parser must say so,
    // and the record's byte order must be empty too.
    EXPECT_EQ(reading.result, order.isEmpty() ? EXIF_NO_DATA : EXIF_PARSE_OK);
    EXPECT_EQ(json["byteOrder"].toString().toLatin1(), order);

    QMap<int, QJsonObject> tags;
    for (const QJsonValue& t : json["tags"].toArray()) tags.insert(t["key"].toInt(), t.toObject());
    bool hasGps = false;
    for (const Row& row : it.value()) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(row.directory).arg(row.tag).toStdString());
      if (row.directory == "-") continue;
      if (row.directory == "GPS") {
        hasGps = true;
        compared += expectGpsField(json["gps"].toObject(), row);
        continue;
      }
      // Interoperability tags have small numbers of their own, so the record keys them from
      // 0x10000 on: tag 1 is looked up as 0x10001.
      expectTag(tags.value(row.directory == "InteropIFD" ? 0x10000 + row.tag : row.tag), row);
      compared++;
    }
    EXPECT_EQ(json["gps"].toObject()["present"].toInt(), hasGps ? 1 : 0);
  }
  // Guards against rows dropping out unnoticed, since skipped rows and unknown GPS tags raise no
  // failure themselves.
  EXPECT_GT(compared, 350);
}

TEST(ExifSamples, RawFilesGiveCameraLensAndExposurePseudoTags) {
  KMO_NEED_SAMPLES();
  using namespace exif_key;
  struct Case {
    const char* file;
    QString camera, lens, lensName, focal;
    int iso;
    float exposureTime, fNumber;
  } cases[] = {
      {"canon/CanonRaw.cr3", "Canon EOS M50", "15-45mm f/3.5-6.3", "Canon EF-M 15-45mm f/3.5-6.3 IS STM", "15",
       12800, 0.0125f, 3.5f},
      {"nikon/Nikon.nef", "Nikon D70", "18-70mm f/3.5-4.5", "AF-S DX Zoom-Nikkor 18-70mm f/3.5-4.5G IF-ED", "18", 200,
       0.05f, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXIFInfo r;
    // Unlike the JPEG test this passes true as the second argument, and the reading must then
    // succeed without being marked as a JPEG.
    const kmo_probe::ExifReading reading =
        kmo_probe::readExifRecord(QString::fromStdString(kmo::test::samplePath(c.file)), true, r);
    ASSERT_TRUE(reading.readable);
    EXPECT_FALSE(reading.jpeg);
    EXPECT_EQ(reading.result, 0);
    EXPECT_EQ(exif_item_string(r.tags, Camera), c.camera);
    EXPECT_EQ(exif_item_string(r.tags, Lens), c.lens);
    EXPECT_EQ(exif_item_string(r.tags, CorvidLensName), c.lensName);
    EXPECT_EQ(exif_item_string(r.tags, FocalLengthUsed), c.focal);
    // The fallback of 0 differs from every expected number, so a missing pseudo tag fails here and
    // in the two checks below.
    EXPECT_EQ(exif_item_int(r.tags, CorvidIso, 0), c.iso);
    EXPECT_FLOAT_EQ(float(exif_item_real(r.tags, CorvidExposureTime, 0)), c.exposureTime);
    EXPECT_FLOAT_EQ(float(exif_item_real(r.tags, FNumberUsed, 0)), c.fNumber);
    const QJsonObject json = kmo_probe::exifRecordJson(r);
    QStringList names;
    for (const QJsonValue& t : json["tags"].toArray()) names << t["name"].toString();
    for (const char* name : {"camera", "lens", "fNumberUsed", "focalLengthUsed", "corvidExposureTime", "corvidIso"})
      EXPECT_TRUE(names.contains(name)) << name;
  }
}

}  // namespace
