#pragma once
// The program's own folders and files (the settings store, the thumbnail
// database and its journal, the debug log, the shader and colour-map
// caches) are the user's alone: folders 0700, files 0600, so that other
// users of the machine see neither thumbnails of the user's photos nor the
// folders they came from. The photos and sidecars the program writes for
// the user are not made here: they keep the mode they had, or take the
// one the umask gives.
//
// A file of the program's own that turns out to be damaged is never
// deleted: it is set aside beside itself under a name of its own, so that
// a new one can be made and the old one can still be looked at.
#include <QString>

// Makes `folder` with every missing parent, each new level owner-only; the
// folder itself, when it existed, loses every permission of its group and
// of others (when it is this user's). True when the folder exists after.
bool kmo_make_private_folder(const QString& folder);

// Makes the file owner-only: created empty with mode 0600 when missing (its
// folder must exist), else it loses every permission of its group and of
// others (when it is this user's). True when the file exists after.
bool kmo_make_private_file(const QString& path);

// Renames the file (or folder) to "NAME.damaged-yyyyMMdd-hhmmss" beside it,
// with "-2", "-3" … added when that name is taken, and never over another
// file. The new path, or empty when it could not be moved.
QString kmo_set_aside_damaged_file(const QString& path);
