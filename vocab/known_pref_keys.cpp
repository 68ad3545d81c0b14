/*
 * Admits outside text as a preference key only if it is in a set gathered from the default tables,
 * the string-list keys and the external-program slots.
 */
#include "vocab/known_pref_keys.h"

#include <QSet>

#include "vocab/external_program_keys.h"
#include "vocab/prefs_default_tables.h"

namespace {

QSet<QString> knownKeys() {
  QSet<QString> keys;
  for (size_t i = 0; i < kIntDefaultsCount; ++i) keys.insert(QString::fromLatin1(kIntDefaults[i].key));
  for (size_t i = 0; i < kFloatDefaultsCount; ++i) keys.insert(QString::fromLatin1(kFloatDefaults[i].key));
  for (size_t i = 0; i < kStringDefaultsCount; ++i) keys.insert(QString::fromLatin1(kStringDefaults[i].key));
  for (size_t i = 0; i < kStringListKeysCount; ++i) keys.insert(QString::fromLatin1(kStringListKeys[i]));
  // Slots count from 1; a slot past 10 would have its keys refused until this bound follows.
  for (int slot = 1; slot <= 10; ++slot) {
    keys.insert(external_program_key(slot));
    keys.insert(external_program_custom_label_string_key(slot));
  }
  return keys;
}

}  // namespace

std::optional<pref_key_t> known_pref_key(const QString& text) {
  // Built on the first call, which C++ makes thread-safe, and only read afterwards.
  static const QSet<QString> keys = knownKeys();
  if (!keys.contains(text)) return std::nullopt;
  return pref_key_t::fromStored(text);
}
