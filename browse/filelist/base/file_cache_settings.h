#pragma once
// The file-name cache's settings as its owner reads them.
class KMO_Prefs;

// "FileArrivalDelay" in milliseconds: a stored value from 1 to 99 is taken
// as seconds and written back multiplied by 1000; the result is clamped to
// 100..50000.
int fileArrivalDelay(KMO_Prefs& prefs);

// "DirectoryRefreshPeriod" in seconds (1.0 when missing).
float directoryRefreshPeriod(const KMO_Prefs& prefs);

// Bit 0 "JoinRawAndJpeg" > 0, bit 1 "HEICJoinRAW" > 0.
unsigned fileJoinFlags(const KMO_Prefs& prefs);
