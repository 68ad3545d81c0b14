#include "folders/file_dialogs.h"

QString _getSaveFilename(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         QFileDialog::Options options) {
  return QFileDialog::getSaveFileName(parent, caption, folder, filter, nullptr, options);
}

QString _getFolder(QWidget* parent, const QString& caption, const QString& folder, QFileDialog::Options options) {
  return QFileDialog::getExistingDirectory(parent, caption, folder, options);
}

QString _getOpenFilename(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         QFileDialog::Options options) {
  return QFileDialog::getOpenFileName(parent, caption, folder, filter, nullptr, options);
}
