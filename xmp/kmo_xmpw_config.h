#pragma once
// How XMP is read and written: use, label style and texts, processing
// settings text, sidecar naming and the other switches. A value type whose
// containers are implicitly shared, so copies are cheap.
#include <QMap>
#include <QString>
#include <QStringList>

// Bits of KMO_XMPWConfig::flags.
enum : unsigned int {
  XMPW_ALTERNATE_WRITE = 0x1,
  XMPW_WRITE_JPEG = 0x2,
  XMPW_CUSTOM_NO_LABEL = 0x8,
  XMPW_KEEP_JPEG_TIMES = 0x10,
  XMPW_WRITE_PAIRED_JPEG = 0x20,
  XMPW_FIX_DATES = 0x40,
  XMPW_NAME_BASE_LOWER = 0x80,
  XMPW_NAME_BASE_UPPER = 0x100,
  XMPW_NAME_FULL_LOWER = 0x200,
  XMPW_NAME_FULL_UPPER = 0x400,
  XMPW_PREFER_SIDECAR = 0x200000,
  XMPW_NO_JPEG_READ = 0x400000,
};

struct KMO_XMPWConfig {
  bool useXMP = true;
  QMap<int, QMap<int, QString>> labelSets;  // style → label value → text
  QString settingsString;
  qint32 labelStyle = 1;
  quint32 flags = 0;
  qint32 generation = 1;

  // The five label texts of the label style (clamped to 0..3) for the
  // label values 1 to 5; empty when that style has no label set.
  QStringList xmpLabels() const;
  // The text of a label value in the label style (clamped to 0..3); empty
  // when the style has none for it.
  QString valueToLabel(int value) const;
  // The label value 0..5 of a label text as read from a file, searched
  // without regard to case in the label style first and then in the other
  // styles in order; -1 for an empty or unknown text, 0 when the
  // configuration has no label set for its style.
  int labelToValue(const QString& text) const;
};

// The built-in label texts of the styles 0 to 3 (the last is replaced by
// the user's own texts), for the label values 1 to 5.
extern const QStringList kXmpLabelLists[4];
