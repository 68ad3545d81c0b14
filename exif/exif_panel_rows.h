#pragma once
// The rows of the EXIF panel for one image: the checked items, in the
// user's order, that have a value in the image's display table.
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include "exif/exif_display_table.h"
#include "exif/exif_window_settings.h"

struct ExifPanelRows {
  QList<QPair<QString, QString>> rows;  // (label, value); the summary's label is kExifSummaryLabel
  int summaryRow = -1;                  // -1: none
  QSet<int> linkRows;                   // rows whose value opens address
  QString address;                      // the map link of the GPS position
};

// Labels are the items' labels when settings.showNames is 4, else empty.
ExifPanelRows exifPanelRows(const ExifDisplayTable& table, const ExifWindowSettings& settings);
