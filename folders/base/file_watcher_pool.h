#pragma once
// Every file watcher the program makes, in order of creation. The list does
// not own them: each has a QObject parent that deletes it, and its entry
// stays behind. Used from the GUI thread only.
#include <QObject>

#include <vector>

class KMO_FileWatcher;

extern std::vector<KMO_FileWatcher*> fileWatcherPool;

// Makes a watcher owned by `parent`, appends it to `pool` and returns it.
KMO_FileWatcher* new_file_watcher(std::vector<KMO_FileWatcher*>& pool, QObject* parent);
