#pragma once
// The 25 items of the bottom bar as a constant table, and the user's layout
// settings of the bar: per item a visibility mode, plus how the text labels
// are sized. Stored under "StatusBarItems" in the "Prefs" group as the text
// "FSB;name:mode;..." (earlier versions stored a variant map).
#include <QHash>
#include <QString>
#include <QVariant>

// Item visibility modes; any other value hides the item.
enum kmo_status_bar_mode_t { KMO_SB_Hidden = 0, KMO_SB_IfFits = 1, KMO_SB_Always = 2 };

struct kmo_status_bar_item_t {
  const char* name;         // the item widget's object name
  int defaultMode;
  const char* description;  // the editor's rich text for the item
  bool separatorAfter;      // the editor draws a line after the item
  bool needsXMP;            // shown only while XMP rating and labels are on
  int fitPass;              // the fitting pass that considers an if-fits item
};

constexpr int kStatusBarItemCount = 25;
// The items in fitting and editor order.
extern const kmo_status_bar_item_t kStatusBarItems[kStatusBarItemCount];

// The key of the text-width behaviour: 0 auto, 1 minimum, 2 maximum width.
extern const char* const kStatusBarTextBehaviourKey;  // "s_statusBarTextBehaviour"

// Every item's default mode and text behaviour 0.
QHash<QString, QVariant> statusBarDefaults();
// The settings from the stored value: the defaults, overridden by every
// well-formed stored entry of a known key. Malformed parts are skipped.
QHash<QString, QVariant> parseStatusBarSettings(const QVariant& stored);
// The stored text of `settings`: "FSB" followed by ";key:value" per key.
QString statusBarSettingsText(const QHash<QString, QVariant>& settings);
