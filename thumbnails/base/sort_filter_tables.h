#pragma once
// The entries of the sort and filter panel's sort menu and options menu,
// and how its file-name filter reads the text typed.
#include <QString>

struct KMO_SortFilterEntry {
  const char* text;
  unsigned value;
};

// The sort menu in order: nine keys, then the two modifiers (values from
// KMO_SORT_MODIFIERS on), each preceded by a separator.
constexpr int KMO_SORT_ENTRY_COUNT = 11;
extern const KMO_SortFilterEntry kmo_sort_entries[KMO_SORT_ENTRY_COUNT];
constexpr unsigned KMO_SORT_MODIFIERS = 0x10000;

// The panel options in order, with their bits of the statistics proxy.
constexpr int KMO_PANEL_OPTION_COUNT = 4;
extern const KMO_SortFilterEntry kmo_panel_options[KMO_PANEL_OPTION_COUNT];

// The heading of the filter input for a text: "Regex:" for a leading "/",
// "Mask:" for a text with "*", else "Search:".
QString kmo_search_heading(const QString& text);
// A text worth sending as a filter: not empty and not the lone "/".
bool kmo_text_filter_sendable(const QString& text);
