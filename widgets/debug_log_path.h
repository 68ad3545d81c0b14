#pragma once
// Where the debug log lives.
#include <QString>

// "KMO_DebugLog.txt" in the application's local data folder.
QString debug_log_path();
