#pragma once
// Parameters of the main window's timelines.
#include <QtGlobal>

class KMO_Prefs;

// Whether the background update check runs at start: only when checking at
// every start ("UpdatesCheckFrequency" <= 0) and the last check (seconds
// since the epoch) is more than six hours before `nowSecs`.
bool updateCheckDue(const KMO_Prefs& prefs, quint64 lastCheckSecs, quint64 nowSecs);
