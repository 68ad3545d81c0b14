#pragma once
// What other features ask of the preferences: the preferences dialog opened
// on a section, and the font size the program's dialogs use.

class KMO_Prefs_Dialog;

class KMO_PrefsDialogService {
 public:
  // The section the dialog shows when it next opens; nothing before the
  // dialog exists.
  virtual void selectPreferencesSection(int section) = 0;
  // Runs the preferences dialog on `section` (-1: the section shown last)
  // and applies what it accepted.
  virtual void showPreferencesSection(int section) = 0;
  // The dialog font size the "DialogsFont" preference chooses; the
  // preferences dialog's own size when it chooses none.
  virtual int realDialogFont() const = 0;
  // The preferences dialog; null while it is not made.
  virtual KMO_Prefs_Dialog* dialog() const = 0;
  // Runs the keyboard shortcut editor.
  virtual void showKeyboardEditor() = 0;

 protected:
  ~KMO_PrefsDialogService() = default;
};
