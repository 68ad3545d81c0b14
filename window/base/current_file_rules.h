#pragma once
// Small decisions about the current file and folder.
#include <QString>

// The folder of `path`, as an absolute path.
QString kmo_folderOfFile(const QString& path);

// A file in `fileFolder` moves the window to another folder: the two differ
// even without regard to case.
bool kmo_folderChanges(const QString& fileFolder, const QString& currentFolder);

// The name the file menu and the no-file state work on: the current file,
// or in the grid without raw reading the grid's selected file.
inline QString kmo_targetFileName(const QString& currentFile, bool gridWithoutRawRead, const QString& gridSelected) {
  if (!currentFile.isEmpty()) return currentFile;
  return gridWithoutRawRead ? gridSelected : QString();
}

// The histogram keeps its hint in the no-file state when the grid shows
// thumbnails without raw reading and one of them is active.
inline bool kmo_noFileHistogramHint(int mode, bool gridShown, bool gridRawReadChecked, bool activeValid) {
  return mode > 0 && gridShown && !gridRawReadChecked && activeValid;
}
