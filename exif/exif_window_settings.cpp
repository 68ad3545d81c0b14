/*
 * Fills the EXIF panel's tables and choices with the built-in defaults and keeps the choices in
 * the "Prefs" settings group. load() replaces the default choices with stored ones, adds missing
 * groups if the stored version differs, and then calls save() to write the result under the
 * current version.
 */
#include "exif/exif_window_settings.h"

#include "exif/exif_standard_items.h"
#include "vocab/kmo_settings.h"

namespace {

constexpr int kSettingsVersion = 4;
const char* const kGroup = "Prefs";

const QString kVersionKey = QStringLiteral("ExifDataVersion");
const QString kCheckedKey = QStringLiteral("ExifCheckedItems");
const QString kOrderKey = QStringLiteral("ExifGroupOrder");
const QString kSkipEmptyKey = QStringLiteral("ExifSkipEmpty");
const QString kShowNamesKey = QStringLiteral("ExifShowNames");

}  // namespace

ExifWindowSettings::ExifWindowSettings()
    : groups(standardExifGroup()),
      items(standardExifItems()),
      lookup(makeExifLookupTable()),
      prefixes(makeExifPrefixTable()),
      suffixes(makeExifSuffixTable()),
      groupOrder(defaultUserExifGroupOrder()),
      checkedItems(defaultUserExifChecked()) {}

void ExifWindowSettings::save() {
  KMO_Settings settings(kGroup);
  settings.setValue(kVersionKey, kSettingsVersion);
  settings.setValue(kCheckedKey, checkedItems);
  settings.setValue(kOrderKey, groupOrder);
  settings.setValue(kSkipEmptyKey, skipEmpty);
  settings.setValue(kShowNamesKey, showNames);
}

void ExifWindowSettings::load() {
  int version;
  {
    // The inner scope destroys this settings object before save() creates its own for the same
    // group.
    KMO_Settings settings(kGroup);
    version = settings.value(kVersionKey, 0).toInt();
    // Version 0 means that none is stored: the current choices stay and are saved below.
    if (version != 0) {
      skipEmpty = settings.value(kSkipEmptyKey, true).toInt();
      showNames = settings.value(kShowNamesKey, 3).toInt();
      // Stored values up to 2 become 4; an absent key gives 3, which stays.
      if (showNames <= 2) showNames = 4;
      checkedItems = settings.value(kCheckedKey, QStringList()).toStringList();
      groupOrder = settings.value(kOrderKey, QStringList()).toStringList();
    }
  }
  if (version == kSettingsVersion) return;
  // Groups added since the stored version join the order at its end; items
  // added since then start unchecked.
  if (version != 0) {
    // A stored order B, A with defaults A, B, C becomes B, A, C.
    for (const QString& name : defaultUserExifGroupOrder())
      if (!groupOrder.contains(name)) groupOrder.append(name);
  }
  save();
}
