#pragma once
// The application's local data folder, where the program-binary cache and
// the colour-grading map files live. Created owner-only: other users can
// neither read nor plant files in it.
#include <QString>

// The folder's path (it may not exist yet).
QString kmo_localDataFolder();
// Makes the folder with every missing parent, each new one owner-only
// (0700); the folder and the organisation's folder above it are made
// owner-only when they exist. True when the folder exists afterwards.
bool kmo_makeLocalDataFolder();
