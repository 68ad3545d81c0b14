#pragma once
// The round trip of preference pages through the settings file: values
// written to the file, loaded into the dialog's controls, stored from the
// controls into the file again and read back.
#include <gtest/gtest.h>

#include <QString>

#include <utility>
#include <vector>

#include "prefs/kmo_prefs_dialog.h"
#include "vocab/kmo_prefs.h"

namespace kmo::test {

// Tables of one kind, for pages without values of some kind.
using PageFloats = std::vector<std::pair<const char*, float>>;
using PageStrings = std::vector<std::pair<const char*, const char*>>;


// Writes the values (integer keys must be known to the defaults),
// runs them through the dialog's controls and checks what the file then
// holds. `memoryMiB` is the machine memory the defaults are computed for.
// Each table is a range of (key, value) pairs.
template <class Ints, class Floats, class Strings>
void expectPageRoundTrip(KMO_Prefs_Dialog& dialog, const Ints& ints, const Floats& floats, const Strings& strings,
                         qint64 memoryMiB = 16 * 1024) {
  KMO_Prefs written;
  for (const auto& [key, value] : ints) {
    ASSERT_TRUE(written.ints.contains(QLatin1String(key))) << key;
    written.ints[pref_key_t(QLatin1String(key))] = value;
  }
  for (const auto& [key, value] : floats) written.floats[pref_key_t(QLatin1String(key))] = value;
  for (const auto& [key, value] : strings)
    written.strings[pref_key_t(QLatin1String(key))] = QString::fromUtf8(value);
  written.savePrefs();

  KMO_Prefs loaded;
  loaded.loadPrefs_ex(memoryMiB);
  dialog.prefs = loaded;
  dialog.initControls();
  dialog.prefs = KMO_Prefs();
  dialog.controls2data();
  dialog.prefs.savePrefs();

  KMO_Prefs reread;
  reread.loadPrefs_ex(memoryMiB);
  for (const auto& [key, value] : ints) EXPECT_EQ(reread.ints.value(QLatin1String(key)), value) << key;
  for (const auto& [key, value] : floats) EXPECT_FLOAT_EQ(reread.floats.value(QLatin1String(key)), value) << key;
  for (const auto& [key, value] : strings)
    EXPECT_EQ(reread.strings.value(QLatin1String(key)), QString::fromUtf8(value)) << key;
}

}  // namespace kmo::test
