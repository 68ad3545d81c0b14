#pragma once
// One value of the global parameters table: a member per kind of value, of
// which each key uses one while the others keep their defaults.
#include <QByteArray>
#include <QString>

#include "exif/exif_window_settings.h"
#include "processing/base/lab2rgb_data.h"
#include "xmp/kmo_xmpw_config.h"

struct KMO_GlobalParamsItem {
  qint64 intValue = 0;
  double realValue = 0;
  QByteArray bytes;
  QString text;
  LAB2RGB_data_t conversion;
  // Copied from one default record: building the EXIF tables for every
  // item would make each publication of a number slow.
  ExifWindowSettings exif = defaultExifSettings();
  KMO_XMPWConfig xmp;

  KMO_GlobalParamsItem() = default;
  KMO_GlobalParamsItem(int value) : intValue(value) {}
  KMO_GlobalParamsItem(qint64 value) : intValue(value) {}
  KMO_GlobalParamsItem(float value) : realValue(value) {}
  KMO_GlobalParamsItem(double value) : realValue(value) {}
  KMO_GlobalParamsItem(const QByteArray& value) : bytes(value) {}
  KMO_GlobalParamsItem(const QString& value) : text(value) {}
  KMO_GlobalParamsItem(const LAB2RGB_data_t& value) : conversion(value) {}
  KMO_GlobalParamsItem(const ExifWindowSettings& value) : exif(value) {}
  KMO_GlobalParamsItem(const KMO_XMPWConfig& value) : xmp(value) {}

  // The default EXIF display settings, built once.
  static const ExifWindowSettings& defaultExifSettings();
};
