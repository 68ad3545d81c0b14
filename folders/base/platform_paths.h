#pragma once
// Where this system keeps what other systems keep in their own places: the
// folders removable volumes are mounted in for the user, and the folder that
// holds the users' home folders.
#include <QString>
#include <QStringList>

// "/media/USER" and "/run/media/USER" for the user running the program.
QStringList removableMountRoots();
// "/home".
QString homeRoot();
