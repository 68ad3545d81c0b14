#pragma once
// The per-volume prefetch limits table: the default file-prefetch and
// metadata-fetch thread counts per kind of drive, condensed from the
// preferences for the per-volume settings table.
#include <QMap>

class KMO_Prefs;

// Entries 0..8: 0 metadata threads, 1 and 2 the lower and upper default
// file-prefetch threads, 3 and 4 removable (file prefetch, -1 when not
// limited; metadata), 5 and 6 network (the same), 7 prefetch depth, 8 the
// processor count.
QMap<int, int> prefsParLimits(const KMO_Prefs& prefs);
