/*
 * Holds the fixed menu entries of the sort and filter panel and classifies the text typed into its
 * filter input.
 */
#include "thumbnails/base/sort_filter_tables.h"

#include "thumbnails/base/stats_proxy_filter.h"

const KMO_SortFilterEntry kmo_sort_entries[KMO_SORT_ENTRY_COUNT] = {
    {"Filename, natural sort", 0x1},
    {"Filename, alphabetical", 0x2},
    {"File type (extension)", 0x4},
    {"Modification time (old...new)", 0x8},
    {"File size (small...big)", 0x10},
    {"EXIF timestamp (old...new)", 0x20},
    {"XMP rating", 0x80},
    {"XMP label", 0x100},
    {"Camera Vendor/Model", 0x200},
    {"Reverse sort", 0x10000},
    {"Read-only/Locked files first", 0x20000},
};

// Menu order differs from bit order here (0x1, 0x8, 0x2, 0x4), so a position can't be turned into
// a bit by shifting.
const KMO_SortFilterEntry kmo_panel_options[KMO_PANEL_OPTION_COUNT] = {
    {"Show File/Metadata status", STATS_SHOW_FILE_STATUS},
    {"Show Selected files", STATS_SHOW_SELECTED},
    {"Show zero values for complete fetched data", STATS_SHOW_ZERO},
    {"Hide groups with only one value", STATS_HIDE_SINGLE_VALUE},
};

QString kmo_search_heading(const QString& text) {
  // The slash is tested first, so "/a*b" is headed as a regex and not as a mask.
  if (text.startsWith(QLatin1Char('/'))) return QStringLiteral("Regex:");
  if (text.contains(QLatin1Char('*'))) return QStringLiteral("Mask:");
  return QStringLiteral("Search:");
}

bool kmo_text_filter_sendable(const QString& text) {
  // A lone "/" only opens a regex and has no pattern yet.
  return !text.isEmpty() && text != QLatin1String("/");
}
