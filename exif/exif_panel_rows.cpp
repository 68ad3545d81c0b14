#include "exif/exif_panel_rows.h"

#include "exif/exif_format.h"

namespace {

// The table's name for the GPS position item of a kind.
QString gpsKeyOf(const ExifDisplayTable& table, qint32 formatKind) {
  switch (formatKind) {
    case EXIF_FORMAT_GPS_DMS: return table.gpsKeyDMS;
    case EXIF_FORMAT_GPS_DMS1: return table.gpsKeyDMS1;
    case EXIF_FORMAT_GPS_DMS2: return table.gpsKeyDMS2;
    case EXIF_FORMAT_GPS_DM: return table.gpsKeyDM;
    case EXIF_FORMAT_GPS_DECIMAL: return table.gpsKeyDecimal;
    default: return {};
  }
}

}  // namespace

ExifPanelRows exifPanelRows(const ExifDisplayTable& table, const ExifWindowSettings& settings) {
  ExifPanelRows out;
  out.address = table.mapLink;
  for (const QString& name : settings.checkedItems) {
    const auto value = table.values.constFind(name);
    const auto item = settings.items.constFind(name);
    if (value == table.values.constEnd() || item == settings.items.constEnd()) continue;
    const int row = out.rows.size();
    if (item->formatKind == EXIF_FORMAT_SUMMARY) {
      out.rows.append({QString::fromLatin1(kExifSummaryLabel), value.value()});
      if (name == table.summaryKey) out.summaryRow = row;
      continue;
    }
    out.rows.append({settings.showNames == 4 ? item->label : QString(), value.value()});
    if (exifFormatIsGpsPosition(item->formatKind) && name == gpsKeyOf(table, item->formatKind))
      out.linkRows.insert(row);
  }
  return out;
}
