#pragma once
// The file dialogs the program asks for file names with.
#include <QFileDialog>
#include <QString>

class QWidget;

// The save-file dialog: the chosen path, empty when the user cancels.
QString _getSaveFilename(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         QFileDialog::Options options);
// The folder dialog: the chosen folder, empty when the user cancels.
QString _getFolder(QWidget* parent, const QString& caption, const QString& folder, QFileDialog::Options options);
// The open-file dialog: the chosen path, empty when the user cancels.
QString _getOpenFilename(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         QFileDialog::Options options);
