#pragma once
// The random-action run's photo folder: small colour-bar raw files and
// images of every kind the program shows, damaged ones, a raw+JPEG pair,
// subfolders, names with blanks, non-ASCII letters and names of nearly the
// longest length a file system takes, and files another process changes
// during the run. The users' folder adds what photographers have: rebuilt
// full-size camera containers of every kind the builders make, the real
// sample files, and a subfolder of 1,000 entries.
#include <QString>
#include <QStringList>

namespace kmo::test::random_run {

// Writes the folder (the users' folder with `full`); false when a file
// cannot be written. `why` receives the reason.
bool writePhotos(const QString& folder, bool full, QString* why);

// The names of files whose errors the run provokes on purpose: a log line
// naming one is expected.
QStringList damagedNames();

// Where the folder changes go, relative to the photo folder ("" the folder
// itself; a file name opens that file in its folder).
QStringList places(bool full);

// The files another process changes, replaces and deletes, relative to the
// photo folder.
QStringList outsideFiles();

// The folder a loop-mounted volume comes and goes on, relative to the
// photo folder.
inline QString volumeFolder() { return QStringLiteral("card"); }

// Bytes of a small JPEG and of a small colour-bar DNG, for the other
// process's replacements.
QByteArray smallJpeg(int shade);
QByteArray smallDng(int shade);

}  // namespace kmo::test::random_run
