#pragma once
// Shows a file or folder in the desktop's file manager: the file manager's
// session-bus interface selects it in its folder; without one the folder
// is opened with the desktop's opener. No shell is involved.
#include <QString>
#include <QStringList>

// The URI list the file manager is asked to show: the path as one fully
// encoded file URI.
QStringList fileManagerItems(const QString& path);
// The folder the opener gets when no file manager answers: the path itself
// when it is a folder, else its folder.
QString fileManagerFallbackFolder(const QString& path);
// True when the request was handed to the file manager or the opener.
bool revealInFileManager(const QString& path);
