#pragma once
// What other features ask of the preferences: the preferences dialog opened
// on a section, the font size the program's dialogs use, and what the
// running program found out for the dialog's pages to show.
#include <QString>

class KMO_Prefs_Dialog;

class KMO_PrefsDialogService {
 public:
  // The section the dialog shows when it next opens.
  virtual void selectPreferencesSection(int section) = 0;
  // Runs the preferences dialog on `section` (-1: the section shown last)
  // and applies what it accepted.
  virtual void showPreferencesSection(int section) = 0;
  // The dialog font size the "DialogsFont" preference chooses; the
  // preferences dialog's own size when it chooses none.
  virtual int realDialogFont() const = 0;
  // What the display's OpenGL offers: the scene's shader capabilities,
  // whether it sharpens (frame buffers), the renderer's description, and
  // its program binaries, desktop GL and float textures. The dialog's GPU
  // and display sections show them, whenever the dialog is made.
  virtual void setGraphicsCaps(int caps, bool sharpening, const QString& renderer) = 0;
  virtual void setGraphicsFeatures(bool programBinaries, bool desktopGL, bool floatTextures) = 0;
  // The name of the display's colour profile, shown in the colour
  // management section.
  virtual void setDisplayProfileName(const QString& name) = 0;
  // Runs the keyboard shortcut editor.
  virtual void showKeyboardEditor() = 0;

 protected:
  ~KMO_PrefsDialogService() = default;
};
