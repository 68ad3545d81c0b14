/*
 * Defines the overlay rows and derives their count from the array, so an added row is counted.
 */
#include "vocab/kmo_prefs.h"

const KMO_Prefs::overlay_item_t KMO_Prefs::overlay_table[] = {
    {0, 1, "Golden ratio"}, {3, 0, "3x3"}, {4, 0, "4x4"}, {5, 0, "5x5"}, {0, 2, "Custom 1"}, {0, 2, "Custom 2"},
};

const int KMO_Prefs::overlay_table_size = sizeof(KMO_Prefs::overlay_table) / sizeof(KMO_Prefs::overlay_table[0]);
