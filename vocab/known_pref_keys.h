#pragma once
// Keys that arrive as text from outside the program, checked against the
// preferences it knows before anything is written under them.
#include <QString>

#include <optional>

#include "vocab/pref_key_t.h"

// The key stored under `text` when the program knows it: a key of the
// built-in defaults (vocab/prefs_default_tables.cpp) or the program or
// label of an external-program slot; nothing otherwise.
std::optional<pref_key_t> known_pref_key(const QString& text);
