/*
 * Turns an EXIFInfo into a JSON object or into plain text, walking the tags in ascending key order
 * in both cases. Names come from one table of pseudo keys; a key without a row there is described
 * by its directory, worked out from the key's own bits. The JSON form keeps each kind of value in
 * its own field and writes bytes in full, while the text form joins the values on one line and
 * shortens long byte runs. The record is only read.
 */
#include "tools/kmo_probe/exif_record_json.h"

#include <algorithm>

#include <QJsonArray>
#include <QStringList>

#include "exif/exif_pseudo_keys.h"

namespace kmo_probe {

namespace {

struct KeyName {
  qint32 key;
  const char* name;
};

// Searched from the top by pseudoKeyName. A key with no row here is not called pseudo: directoryOf
// then sorts it by its bits as makernote, interop or main.
const KeyName kPseudoNames[] = {
    {exif_key::Folder, "folder"}, {exif_key::FileName, "fileName"}, {exif_key::FileBytes, "fileBytes"},
    {exif_key::FileMegabytes, "fileMegabytes"}, {exif_key::FileModified, "fileModified"},
    {exif_key::ImageSize, "imageSize"}, {exif_key::PrintSize, "printSize"}, {exif_key::Megapixels, "megapixels"},
    {exif_key::CorvidTimestamp, "corvidTimestamp"}, {exif_key::CorvidMake, "corvidMake"},
    {exif_key::CorvidModel, "corvidModel"}, {exif_key::CorvidNormalizedMake, "corvidNormalizedMake"},
    {exif_key::CorvidNormalizedModel, "corvidNormalizedModel"}, {exif_key::CorvidModelExtra, "corvidModelExtra"},
    {exif_key::CorvidFocalLength, "corvidFocalLength"}, {exif_key::CorvidFNumber, "corvidFNumber"},
    {exif_key::CorvidIso, "corvidIso"}, {exif_key::CorvidExposureTime, "corvidExposureTime"},
    {exif_key::CorvidLensName, "corvidLensName"}, {exif_key::CorvidLensDescription, "corvidLensDescription"},
    {exif_key::CorvidLensFocal, "corvidLensFocal"}, {exif_key::CorvidLensFNumber, "corvidLensFNumber"},
    {exif_key::XmpExposureTime, "xmpExposureTime"}, {exif_key::XmpShutterSpeed, "xmpShutterSpeed"},
    {exif_key::XmpAperture, "xmpAperture"}, {exif_key::XmpIso, "xmpIso"},
    {exif_key::XmpFocalLength, "xmpFocalLength"}, {exif_key::XmpExposureBias, "xmpExposureBias"},
    {exif_key::CameraFromExif, "cameraFromExif"}, {exif_key::CameraFromCorvid, "cameraFromCorvid"},
    {exif_key::Camera, "camera"}, {exif_key::CameraSerial, "cameraSerial"},
    {exif_key::CameraModelExtra, "cameraModelExtra"}, {exif_key::LensFromExif, "lensFromExif"},
    {exif_key::FocalAndMaxAperture, "focalAndMaxAperture"}, {exif_key::Lens, "lens"},
    {exif_key::FNumberUsed, "fNumberUsed"}, {exif_key::FocalLengthUsed, "focalLengthUsed"},
    {exif_key::BaselineExposure, "baselineExposure"}, {exif_key::FlashExposureCorrection, "flashExposureCorrection"},
    {exif_key::ExtendedLensName, "extendedLensName"}, {exif_key::NormalizedCamera, "normalizedCamera"},
};

// The name lookup has to come first, because the later tests see only bits 16 to 23 and would put
// a pseudo key under another directory. The mask turns 0x2A0110 into 0x2A0000 before comparing;
// what matches neither offset is "main".
QString directoryOf(qint32 key) {
  if (!pseudoKeyName(key).isEmpty()) return QStringLiteral("pseudo");
  if ((key & 0xFF0000) == EXIF_MAKERNOTE_KEY_OFFSET) return QStringLiteral("makernote");
  if ((key & 0xFF0000) == EXIF_INTEROP_KEY_OFFSET) return QStringLiteral("interop");
  return QStringLiteral("main");
}

QList<qint32> sortedKeys(const EXIF_Table& tags) {
  QList<qint32> keys = tags.keys();
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Reads n values with no check, so v must hold that many. Widening shows the float's real value:
// 0.1f is written as about 0.100000001.
QJsonArray floats(const float* v, int n) {
  QJsonArray a;
  for (int i = 0; i < n; i++) a.append(double(v[i]));
  return a;
}

// A zero char means no value and gives an empty string rather than a string holding a NUL.
QString character(char c) { return c ? QString(QLatin1Char(c)) : QString(); }

// Written even when gpsPresent is false, so a reader has to look at "present" before using the
// numbers.
QJsonObject gpsJson(const EXIFInfo& r) {
  return QJsonObject{
      {"present", r.gpsPresent},
      {"latitude", floats(r.gpsLatitude, 3)},
      {"latitudeRef", character(r.gpsLatitudeRef)},
      {"longitude", floats(r.gpsLongitude, 3)},
      {"longitudeRef", character(r.gpsLongitudeRef)},
      {"altitude", double(r.gpsAltitude)},
      {"altitudeRef", r.gpsAltitudeRef},
      {"time", floats(r.gpsTime, 3)},
      {"status", character(r.gpsStatus)},
  };
}

// The value fields are added only when they hold something, so a missing "ints" means an empty
// list, and one entry can carry several kinds. "tag" is the low 16 bits of the key: 0x2A0110 gives
// 0x0110, written as 272.
QJsonObject entryJson(const EXIF_Entry& e) {
  QJsonObject o{{"key", e.tag}, {"tag", e.tag & 0xFFFF}, {"directory", directoryOf(e.tag)},
                {"type", e.type}, {"count", e.count}};
  const QString name = pseudoKeyName(e.tag);
  if (!name.isEmpty()) o.insert("name", name);
  if (!e.ints.isEmpty()) {
    QJsonArray a;
    for (qint32 v : e.ints) a.append(v);
    o.insert("ints", a);
  }
  if (!e.reals.isEmpty()) {
    QJsonArray a;
    for (double v : e.reals) a.append(v);
    o.insert("reals", a);
  }
  if (!e.bytes.isEmpty()) o.insert("bytes", QString::fromLatin1(e.bytes.toHex()));
  // Type 2 is ASCII in EXIF. The text is written even when empty, which keeps an empty string
  // apart from an entry of another type.
  if (e.type == 2) o.insert("text", e.text);
  return o;
}

// A type 2 entry returns early with its quoted text alone; entryJson would also list its ints,
// reals and bytes.
QString valueText(const EXIF_Entry& e) {
  QStringList parts;
  // Works on a copy, since replace changes the string in place. Each NUL becomes the two visible
  // characters \0.
  if (e.type == 2) return QStringLiteral("\"%1\"").arg(QString(e.text).replace(QChar(0), QLatin1String("\\0")));
  for (qint32 v : e.ints) parts << QString::number(v);
  // Ten significant digits at most, so 1/3 prints as 0.3333333333; the JSON form passes the double
  // on unrounded.
  for (double v : e.reals) parts << QString::number(v, 'g', 10);
  // 40 bytes print as the first 32 in spaced hex and then " ...", while exactly 32 print without
  // the dots.
  if (!e.bytes.isEmpty()) parts << QString::fromLatin1(e.bytes.left(32).toHex(' ')) + (e.bytes.size() > 32 ? " ..." : "");
  return parts.join(QLatin1Char(' '));
}

}  // namespace

QString pseudoKeyName(qint32 key) {
  for (const KeyName& k : kPseudoNames)
    if (k.key == key) return QString::fromLatin1(k.name);
  return {};
}

QJsonObject exifRecordJson(const EXIFInfo& record) {
  QJsonArray tags;
  for (qint32 key : sortedKeys(record.tags)) tags.append(entryJson(record.tags.value(key)));
  // 0x49 is 'I' and 0x4D is 'M', the two TIFF byte-order marks. Any other value gives an empty
  // string here and "-" in the text form.
  const QString order = record.byteOrder == 0x4949 ? "II" : record.byteOrder == 0x4D4D ? "MM" : "";
  return QJsonObject{{"byteOrder", order},
                     {"ifd0EntryCount", record.ifd0EntryCount},
                     {"tags", tags},
                     {"gps", gpsJson(record)}};
}

QString exifRecordText(const EXIFInfo& record) {
  QString out;
  const QString order = record.byteOrder == 0x4949 ? "II" : record.byteOrder == 0x4D4D ? "MM" : "-";
  out += QStringLiteral("byteOrder %1, ifd0EntryCount %2, %3 tags\n")
             .arg(order)
             .arg(record.ifd0EntryCount)
             .arg(record.tags.size());
  for (qint32 key : sortedKeys(record.tags)) {
    const EXIF_Entry& e = record.tags[key];
    const QString name = pseudoKeyName(key);
    // The key is padded to six hex digits, so 0x110 prints as 0x000110. The value text must be the
    // last arg: a "%1" inside a tag's text would otherwise be taken for a placeholder by the next
    // call.
    out += QStringLiteral("  0x%1 %2 type %3 count %4: %5\n")
               .arg(uint(key), 6, 16, QLatin1Char('0'))
               .arg(name.isEmpty() ? directoryOf(key) : name)
               .arg(e.type)
               .arg(e.count)
               .arg(valueText(e));
  }
  // Unlike the JSON form, the text leaves GPS out altogether when none is present.
  if (record.gpsPresent) {
    const auto triple = [](const float* v) { return QStringLiteral("%1 %2 %3").arg(v[0]).arg(v[1]).arg(v[2]); };
    out += QStringLiteral("  gps latitude ") + triple(record.gpsLatitude) + ' ' + character(record.gpsLatitudeRef) +
           QStringLiteral(", longitude ") + triple(record.gpsLongitude) + ' ' + character(record.gpsLongitudeRef) +
           QStringLiteral(", altitude %1 ref %2").arg(record.gpsAltitude).arg(record.gpsAltitudeRef) +
           QStringLiteral(", time ") + triple(record.gpsTime) + QStringLiteral(", status ") +
           character(record.gpsStatus) + '\n';
  }
  return out;
}

}  // namespace kmo_probe
