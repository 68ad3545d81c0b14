#include "exif/exif_panel_rows.h"

#include "exif/exif_format.h"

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
    if (exifFormatIsGpsPosition(item->formatKind) && name == table.keyOf(item->formatKind))
      out.linkRows.insert(row);
  }
  return out;
}
