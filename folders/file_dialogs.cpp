#include "folders/file_dialogs.h"

kmo_file_dialogs_t& kmoFileDialogs() {
  static kmo_file_dialogs_t dialogs;
  return dialogs;
}

QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                       QFileDialog::Options options) {
  // The null passed to Qt below is the selected-filter argument: callers do not learn which filter
  // the user picked.
  if (kmoFileDialogs().saveFile) return kmoFileDialogs().saveFile(parent, caption, folder, filter, options);
  return QFileDialog::getSaveFileName(parent, caption, folder, filter, nullptr, options);
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& folder,
                     QFileDialog::Options options) {
  if (kmoFileDialogs().folder) return kmoFileDialogs().folder(parent, caption, folder, options);
  return QFileDialog::getExistingDirectory(parent, caption, folder, options);
}

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                       QFileDialog::Options options) {
  if (kmoFileDialogs().openFile) return kmoFileDialogs().openFile(parent, caption, folder, filter, options);
  return QFileDialog::getOpenFileName(parent, caption, folder, filter, nullptr, options);
}
