#pragma once
// The folders the preferences name outside the browsed folder (start-up,
// Open dialog, global rejected files, copy/move selector), which of them
// are unusable, and the text that reports them.
#include <QString>

#include <functional>

#include "app/base/bad_folder_info.h"

class KMO_Prefs;

// Whether `path` (any separators) exists, is a folder and is readable, or
// writable when `needsWriting`.
bool folder_usable(const QString& path, bool needsWriting);

using FolderUsableFn = std::function<bool(const QString& path, bool needsWriting)>;

// The configured folders that are in use and unusable, in check order.
BadFolderList collectBadFolders(const KMO_Prefs& prefs, const FolderUsableFn& usable = folder_usable);

// The message box's title, and its text for a non-empty list.
extern const char* const badFoldersTitle;
QString badFoldersText(const BadFolderList& records);
// The width of the box's text label in letters "W": the longest list item's
// length, limited to 30..100.
int badFoldersLabelWidth(const BadFolderList& records);
