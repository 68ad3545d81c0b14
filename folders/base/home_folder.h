#pragma once
// The folder a session starts from and falls back to: the user's pictures
// folder when it exists, else the home folder.
#include <QString>

QString homeFolder();
