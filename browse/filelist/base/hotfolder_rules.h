#pragma once
// The hot folder's decisions that need no thread or window: the option
// bits from the preferences, the timing of scans and the folder caption.
#include <QString>
#include <QtGlobal>

// The option bits (hotfolder_flag_t) from the preference values
// "JoinRawAndJpeg", "HotFolderJoinFilesMode", "HotFolderCheckMetadata" and
// "HotFolderSortOrder".
int hotfolderFlags(int joinRawAndJpeg, int joinFilesMode, int checkMetadata, int sortOrder);

// The forced refresh period in ms from "HotFolderForcedRefresh" and
// "HotFolderRefreshPeriod" (seconds): 0 when not forced.
int hotfolderRefreshPeriodMs(int forcedRefresh, float periodSeconds);

// How long a new file must stay unchanged before it is reported.
qint64 hotfolderSettleMs(int refreshPeriodMs);

// The least time between two scans, from the time the first listing took.
qint64 hotfolderMinIntervalMs(quint64 initialListingMs, int refreshPeriodMs);

// Whether a ticker frame asks for a scan now.
bool hotfolderScanDue(quint64 sinceLastScanMs, qint64 minIntervalMs, int changeCount, int refreshPeriodMs);

// The text of the folder caption: the folder in native separators, with
// "Hotfolder: " before it while hot-folder mode is on.
QString hotfolderCaptionText(const QString& currentFolder, const QString& openedFolder, bool hotfolderOn);
