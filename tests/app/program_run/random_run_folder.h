#pragma once
// The random-action run's photo folder: small colour-bar raw files and
// images of every kind the program shows, damaged ones, a raw+JPEG pair,
// subfolders, names with blanks, non-ASCII letters and names of nearly the
// longest length a file system takes, and files another process changes
// during the run. The users' folder adds what photographers have: rebuilt
// full-size camera containers of every kind the builders make, the real
// sample files, and a subfolder of 1,000 entries.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include "tests/app/program_run/random_run_disk.h"

namespace kmo::test::random_run {

// Writes the folder (the users' folder with `full`); false when a file
// cannot be written. `why` receives the reason.
bool writePhotos(const QString& folder, bool full, QString* why);

// The names of files whose errors the run provokes on purpose: a log line
// naming one is expected.
QStringList damagedNames();

// The contents of the damaged files of `tree` (their hashes): those whose
// path names one of damagedNames().
QSet<QByteArray> damagedContents(const tree_t& tree);

// Whether `line` names a file of `tree` that holds one of `contents`: a
// copy, move or rename the program made of a damaged file, whose errors are
// provoked on purpose as the original's are.
bool namesDamagedContent(const QString& line, const tree_t& tree, const QSet<QByteArray>& contents);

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
