#pragma once
// What the program opens at start when no file or folder was named: the
// most recent file or folder, a fixed folder, or the recent file when it
// lies in the recent folder; never a path on slow media when refused.
#include <QString>

#include <functional>

struct StartupChoiceInput {
  int option = 4;          // "StartupOptionsV2", clamped
  QString startupFolder;   // "StartupFolder"
  QString recentFile;      // the most recent file, empty when none
  QString recentFolder;    // the most recent folder, empty when none
  bool refuseSlowMedia = true;  // "DisableSlowStartupMedia" above 0
  // The drive type (KMO_DriveType) of the volume holding a path; empty
  // when the folder tree does not exist.
  std::function<int(const QString&)> driveType;
};

// The path to open at start, or an empty text when nothing is chosen or
// the chosen path lies on slow media.
QString chooseStartupPath(const StartupChoiceInput& in);
