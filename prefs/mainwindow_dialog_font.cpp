// The dialog font size of the main window's dialogs.
#include <QApplication>
#include <QFontInfo>

#include "mainwindow/kmo_mainwindow.h"
#include "prefs/kmo_prefs_dialog.h"

int KMO_MainWindow::realDialogFont() const {
  const int chosen = prefs.dialogsFont(-1);
  if (chosen > 0) return chosen;
  return QFontInfo(prefsDialog ? prefsDialog->font() : QApplication::font()).pointSize();
}
