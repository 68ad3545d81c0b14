// File, image and combined pseudo tags.
#include <cmath>

#include <QDateTime>
#include <QDir>
#include <QLocale>

#include "exif/exif_info.h"
#include "exif/exif_pseudo_formats.h"
#include "exif/exif_pseudo_keys.h"

namespace {

using namespace exif_key;

// 2 to the power of an APEX value ÷ 2, in single precision; 0 when the
// exponent lies outside -64 to 64.
float apexToFNumber(double apex) {
  const float exponent = float(apex) / 2.f;
  return exponent < -64.f || exponent > 64.f ? 0.f : std::pow(2.f, exponent);
}

void enterImageSize(EXIFInfo& r, const QSize& size, int dpi, int unit) {
  const int w = size.width(), h = size.height();
  setAsciiTag(r, ImageSize, QStringLiteral("%1x%2").arg(w).arg(h));
  const float megapixels = float(qint64(w) * h) / 1000000.f;
  setAsciiTag(r, Megapixels, QStringLiteral("%1 Mpix").arg(double(megapixels), 0, 'f', 1));
  if (dpi <= 10) return;
  float pw = float(w) / float(dpi), ph = float(h) / float(dpi);
  QString unitBefore, unitAfter;
  if (unit == 2) {
    pw *= 25.4f;
    ph *= 25.4f;
    unitAfter = QStringLiteral(" mm");
  } else if (unit == 1) {
    pw *= 2.54f;
    ph *= 2.54f;
    unitAfter = QStringLiteral(" cm");
  } else {
    unitBefore = unitAfter = QStringLiteral("\"");
  }
  setAsciiTag(r, PrintSize,
              QStringLiteral("%1%2x%3%4 @%5ppi")
                  .arg(QString::number(double(pw), 'f', 1), unitBefore, QString::number(double(ph), 'f', 1),
                       unitAfter, QString::number(dpi)));
}

// The camera from Make and Model: the model alone when it already names the
// maker, else both.
void enterCameraFromExif(EXIFInfo& r) {
  const QString make = exif_item_string(r.tags, Make), model = exif_item_string(r.tags, Model);
  const QString firstWord = make.section(QLatin1Char(' '), 0, 0);
  if (model.size() >= 6 && firstWord.size() >= 4 && model.contains(firstWord, Qt::CaseInsensitive))
    setAsciiTag(r, CameraFromExif, model);
  else if (!make.isEmpty() && !model.isEmpty())
    setAsciiTag(r, CameraFromExif, QStringLiteral("%1 %2").arg(make, model));
}

void enterJoined(EXIFInfo& r, qint32 target, qint32 first, qint32 second) {
  const QString text = exif_item_string(r.tags, first) + QLatin1Char(' ') + exif_item_string(r.tags, second);
  if (text.size() > 3) setAsciiTag(r, target, text);
}

QString lensPart(const EXIF_Table& t, qint32 key) {
  const QString text = exif_item_string(t, key);
  if (text.size() >= 2) return text;
  switch (exif_item_kind(t, key)) {
    case EXIF_KIND_REAL: return QString::number(exif_item_real(t, key, 0), 'f', 1);
    case EXIF_KIND_INT: return QString::number(exif_item_int(t, key, 0));
    default: return {};
  }
}

void enterLensFromExif(EXIFInfo& r) {
  const QString make = lensPart(r.tags, LensMake), model = lensPart(r.tags, LensModel);
  if (!make.isEmpty() && !model.isEmpty()) setAsciiTag(r, LensFromExif, make + QLatin1Char(' ') + model);
}

void enterFocalAndMaxAperture(EXIFInfo& r) {
  const double focal = exif_item_real(r.tags, FocalLength, -1);
  if (focal <= 0) return;
  QString text = QStringLiteral("%1mm").arg(focal, 0, 'f', 0);
  const double maxAperture = exif_item_real(r.tags, MaxApertureValue, -1000);
  if (maxAperture > -100) text += QStringLiteral(" f/%1").arg(mkAperture(apexToFNumber(maxAperture)));
  setAsciiTag(r, FocalAndMaxAperture, text);
}

// The lens: the library's description, the EXIF lens, LensName, then the
// lens specification of DNGLensInfo or LensSpecification, then focal length
// and largest aperture.
void enterLens(EXIFInfo& r) {
  for (qint32 source : {CorvidLensDescription, LensFromExif, LensName}) {
    if (exif_item_kind(r.tags, source) == EXIF_KIND_TEXT) {
      setAsciiTag(r, Lens, exif_item_string(r.tags, source));
      return;
    }
  }
  for (qint32 source : {DNGLensInfo, LensSpecification}) {
    if (exif_item_kind(r.tags, source) == EXIF_KIND_REAL) {
      const QString text = lensSpecificationText(r.tags, source);
      if (!text.isEmpty()) setAsciiTag(r, Lens, text);
      return;
    }
  }
  if (exif_item_kind(r.tags, FocalAndMaxAperture) == EXIF_KIND_TEXT)
    setAsciiTag(r, Lens, exif_item_string(r.tags, FocalAndMaxAperture));
}

void enterFNumberUsed(EXIFInfo& r) {
  for (qint32 source : {FNumber, CorvidLensFNumber, CorvidFNumber}) {
    if (exif_item_kind(r.tags, source) != EXIF_KIND_REAL) continue;
    const double value = exif_item_real(r.tags, source, 0);
    if (value <= 0) continue;
    if (float(value) > 0) {
      exif_item_set_double(r.tags, FNumberUsed, float(value));
      return;
    }
    break;
  }
  if (exif_item_kind(r.tags, ApertureValue) == EXIF_KIND_REAL)
    exif_item_set_double(r.tags, FNumberUsed, apexToFNumber(exif_item_real(r.tags, ApertureValue, 0)));
}

}  // namespace

void EXIFInfo::fillFileInfoPseudoTags(const QFileInfo& file) {
  setAsciiTag(*this, Folder, QDir::toNativeSeparators(file.absolutePath()));
  setAsciiTag(*this, FileName, file.fileName());
  setAsciiTag(*this, FileBytes, QStringLiteral("%1 bytes").arg(file.size()));
  const float megabytes = float(file.size()) / 1048576.f;
  setAsciiTag(*this, FileMegabytes, QStringLiteral("%1 Mb").arg(double(megabytes), 0, 'f', 3));
  setAsciiTag(*this, FileModified, QLocale().toString(file.lastModified(), QLocale::ShortFormat));
}

void EXIFInfo::fillPseudoTags(const QSize& size, int dpi, int unit) {
  // Camera and lens values only for a record that holds real metadata; the
  // count is taken before the image keys are added.
  const bool enoughTags = tags.size() >= 8;
  if (size.width() > 0) enterImageSize(*this, size, dpi, unit);
  if (!enoughTags) return;

  enterCameraFromExif(*this);
  enterJoined(*this, CameraFromCorvid, CorvidMake, CorvidModel);
  enterJoined(*this, NormalizedCamera, CorvidNormalizedMake, CorvidNormalizedModel);
  setFirstUsableTag(*this, Camera, {CameraFromExif, CameraFromCorvid});
  setFirstUsableTag(*this, CameraSerial, {BodySerialNumber, SerialNumber, CameraSerialNumber});
  // The raw library's extra model text of a Canon file is the maker note's
  // firmware version ("Firmware Version 2.1.2"), which names no camera.
  if (exif_item_string(tags, CorvidMake).startsWith(QLatin1String("Canon"), Qt::CaseInsensitive))
    setFirstUsableTag(*this, CameraModelExtra, {ModelExtra});
  else
    setFirstUsableTag(*this, CameraModelExtra, {ModelExtra, CorvidModelExtra});
  enterLensFromExif(*this);
  enterFocalAndMaxAperture(*this);
  setFirstUsableTag(*this, FocalLengthUsed, {FocalLength, CorvidLensFocal, CorvidFocalLength, XmpFocalLength});
  if (exif_item_kind(tags, CorvidLensName) == EXIF_KIND_TEXT)
    setAsciiTag(*this, ExtendedLensName, exif_item_string(tags, CorvidLensName));
  enterLens(*this);
  enterFNumberUsed(*this);
}
