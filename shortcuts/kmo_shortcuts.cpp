/*
 * Defines the default constructor, which adds no setup of its own.
 */
#include "shortcuts/kmo_shortcuts.h"

KMO_Shortcuts::KMO_Shortcuts() = default;
