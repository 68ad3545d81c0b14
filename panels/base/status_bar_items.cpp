/*
 * Holds the table of status bar items and converts their settings between a map and stored text.
 * The table supplies the defaults, and parseStatusBarSettings starts from these and overlays what
 * was stored, so its result has the same set of keys whatever the input. statusBarSettingsText
 * writes the form that parsing recognises by its "FSB;" prefix.
 */
#include "panels/base/status_bar_items.h"

#include <QStringList>

// This key shares the settings map with the items but is no item itself, so statusBarDefaults adds
// it separately.
const char* const kStatusBarTextBehaviourKey = "s_statusBarTextBehaviour";

// The names double as keys in stored settings: after a rename, the value saved under the old name
// is ignored and the default applies. The initialiser must supply as many entries as
// kStatusBarItemCount, since missing ones would be zero-filled with a null name.
const kmo_status_bar_item_t kStatusBarItems[kStatusBarItemCount] = {
    {"sb_OpenFile", 0, "Open File button", false, false, 0},
    {"sb_fileNavigation", 1, "File navigation buttons", false, false, 0},
    {"sb_folderName", 0, "Current folder", false, false, 0},
    {"sb_fileName", 1, "Current filename", true, false, 0},
    {"sb_fileNameSelected", 0, "Current file selection status", false, false, 0},
    {"sb_selectedCount", 0, "Selected files count", true, false, 0},
    {"sb_imageSize", 1, "Current image size", false, false, 0},
    {"sb_exifData", 0, "EXIF summary", false, false, 1},
    {"sb_zoom", 1, "Zoom ratio and zoom buttons", false, false, 0},
    {"sb_loadTime", 0, "File load/processing time", true, false, 0},
    {"sb_rawJpegSelector", 1, "RAW/JPEG switch buttons", false, false, 0},
    {"sb_channelSelector", 0, "R-G-B-BW channel selector", false, false, 0},
    {"sb_USMButtons", 1, "Screen sharpening, Focus peaking,<br/>Details highlight", true, false, 0},
    {"sb_InspectionButtons", 1, "Shadow boost, Highlights<br/>inspection, Linear mode display", false, false, 0},
    {"sb_exposureControl", 2, "Exposure control buttons", false, false, 0},
    {"sb_oeueControl", 0, "Over/Underexposure buttons", true, false, 0},
    {"sb_WBPresets", 2, "White balance presets", false, false, 0},
    {"sb_WBTune", 2, "White balance manual tune", false, false, 0},
    {"sb_contrastCurve", 2, "Contrast display and adjustment", true, false, 0},
    {"sb_rotationControl", 1, "Rotation control buttons", true, false, 0},
    {"sb_ratingControl", 0, "XMP Rating buttons", false, true, 0},
    {"sb_xmpLabelIndicator", 0, "XMP Label indicator", false, true, 0},
    {"sb_labelControl", 0, "XMP Label buttons", true, true, 0},
    {"sb_multiwindowButtons", 2, "Multi-window mode<br/>controls", false, false, 0},
    {"sb_statusBarButtons", 2, "Fullscreen, hide/show filmstrip/dock,<br> and customize buttons", true, false, 0},
};

QHash<QString, QVariant> statusBarDefaults() {
  QHash<QString, QVariant> defaults;
  for (const kmo_status_bar_item_t& item : kStatusBarItems)
    defaults.insert(QString::fromLatin1(item.name), item.defaultMode);
  defaults.insert(QString::fromLatin1(kStatusBarTextBehaviourKey), 0);
  return defaults;
}

namespace {

// The current form: "FSB;name:value;...". Fields that are not exactly a
// non-empty name and a decimal integer are skipped.
QHash<QString, QVariant> parseText(const QString& text) {
  QHash<QString, QVariant> loaded;
  const QStringList parts = text.split(';', Qt::KeepEmptyParts);
  for (const QString& part : parts) {
    // "sb_zoom:2" is taken, while ":2", "sb_zoom:x" and "sb_zoom:2:3" are skipped, as is the
    // leading "FSB", which has one field. If a name occurs twice, the later value wins.
    const QStringList fields = part.split(':', Qt::KeepEmptyParts);
    if (fields.size() != 2 || fields[0].isEmpty())
      continue;
    bool ok = false;
    const int value = fields[1].toInt(&ok, 10);
    if (ok)
      loaded.insert(fields[0], value);
  }
  return loaded;
}

}  // namespace

QHash<QString, QVariant> parseStatusBarSettings(const QVariant& stored) {
  // A stored hash converts to an empty string and so falls through to the second branch; a value
  // of neither form leaves `loaded` empty and yields the defaults.
  const QString text = stored.toString();
  QHash<QString, QVariant> loaded;
  if (text.startsWith(QLatin1String("FSB;")))
    loaded = parseText(text);
  else if (stored.canConvert<QVariantHash>())
    loaded = stored.toHash();

  // Earlier versions had one item for both processing groups.
  const QString old = QStringLiteral("sb_processingButtons");
  const QString usm = QStringLiteral("sb_USMButtons");
  const QString inspection = QStringLiteral("sb_InspectionButtons");
  // The old value is copied only if neither new item is stored, so it cannot override a newer
  // choice. Otherwise it stays in `loaded` and is dropped by the overlay below.
  if (loaded.contains(old) && !loaded.contains(usm) && !loaded.contains(inspection)) {
    loaded.insert(usm, loaded.value(old));
    loaded.insert(inspection, loaded.value(old));
    loaded.remove(old);
  }

  QHash<QString, QVariant> settings = statusBarDefaults();
  // Walking the defaults and not the loaded map discards unknown names and keeps the default of
  // missing ones. A found value that is not a number becomes 0.
  for (auto it = settings.begin(); it != settings.end(); ++it) {
    const auto found = loaded.constFind(it.key());
    if (found != loaded.constEnd())
      it.value() = found.value().toInt();
  }
  return settings;
}

QString statusBarSettingsText(const QHash<QString, QVariant>& settings) {
  QStringList parts{QStringLiteral("FSB")};
  // The order of the fields follows the hash and may vary, which parsing does not mind. An empty
  // map gives just "FSB", which lacks the semicolon and is read back as the defaults.
  for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
    parts << QStringLiteral("%1:%2").arg(it.key()).arg(it.value().toInt());
  return parts.join(';');
}
