#pragma once
// Parameters of the main window's timelines.
#include <QtGlobal>

class KMO_Prefs;

// The last frame of the filmstrip file-opening timeline: 1000 / d with d
// the clamped "FilmstripFileOpenDelay" limited to 10..500.
int filmstripFrames(const KMO_Prefs& prefs);

// Whether the background update check runs at start: only when checking at
// every start ("UpdatesCheckFrequency" <= 0) and the last check (seconds
// since the epoch) is more than six hours before `nowSecs`.
bool updateCheckDue(const KMO_Prefs& prefs, quint64 lastCheckSecs, quint64 nowSecs);
