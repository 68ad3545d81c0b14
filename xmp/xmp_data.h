#pragma once
// The XMP values of one image file as read from or written to XMP: rating,
// label, orientation, texts, processing settings, dates and GPS position.
// A plain value type.
#include <QDateTime>
#include <QString>

#include <vector>

#include "rawlib/core/corvid_types.h"

// Bits of XMPData::foundFlags, set by a read.
enum : qint32 {
  XMPD_HAS_EXPOSURE = 0x1,
  XMPD_HAS_CRS_EXPOSURE = 0x2,
  XMPD_HAS_WB = 0x4,
  XMPD_HAS_TEMPERATURE = 0x8,
  XMPD_HAS_COLORMATRIX = 0x10,
  XMPD_HAS_TONE_CURVE = 0x20,
};

// The field mask of a read or a write.
enum : unsigned int {
  XMPF_ORIENTATION = 0x1,
  XMPF_RATING = 0x2,
  XMPF_LABEL = 0x4,
  XMPF_PROCESSING = 0x8,
  XMPF_CRS = 0x10,
  XMPF_WB = 0x20,
  XMPF_TITLE = 0x80,
  XMPF_DESCRIPTION = 0x100,
  XMPF_CONTRAST = 0x200,
  XMPF_CRS_TONE = 0x400,
  XMPF_QUIET = 0x1000,
  XMPF_LABEL_TEXT = 0x2000,
  XMPF_LINEAR_CURVE = 0x4000,
  XMPF_NO_JPEG_READ = 0x8000,
  XMPF_ALL_READ = 0x7FF,
};

// An exposure below this means "none"; the initial exposures are -16 EV.
constexpr float XMP_EXPOSURE_NONE = -16.0f;

struct XMPData {
  qint32 contrast = 0;
  qint32 contrast2012 = 0;
  qint32 blacks2012 = 0;
  qint32 orientation = 0;   // 1..8; 0 none
  qint32 rating = -2;       // -1 rejected, 0 none, 1..5; -2 not set or not read
  qint32 label = -2;        // 0 none, 1..5; -1 unknown text or failed read; -2 not set
  qint32 labelStyle = 0;
  QString labelText;
  qint32 urgencyLabel = -1;
  float exposure = XMP_EXPOSURE_NONE;
  float crsExposure = XMP_EXPOSURE_NONE;
  qint32 processVersion = 0;
  qint32 version = 0;
  qint32 foundFlags = 0;
  std::vector<float> wbCoeffs;
  std::vector<float> colorMatrix;
  std::vector<float> toneCurve;  // a stored tone curve (XMPD_HAS_TONE_CURVE)
  qint32 temperature = 0;
  qint32 tint = 0;
  QString title;
  QString description;
  QDateTime metadataDate;
  QDateTime ownMetadataDate;
  corvid_gps_info_t gps{};
  // The file's EXIF orientation, filled where the batch edits look the file
  // up in the metadata cache; 0 when unknown.
  qint32 exifOrientation = 0;
};
