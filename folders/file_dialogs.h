#pragma once
// The file dialogs: the one road by which the program asks the user for a
// folder or a file. Each function hands its arguments unchanged to Qt's
// dialog and returns the answer unchanged (empty when the user cancels);
// tests put answers of their own in place of the dialogs.
#include <QFileDialog>
#include <QString>

#include <functional>

class QWidget;

// The save-file dialog: the chosen path, empty when the user cancels.
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                       QFileDialog::Options options);
// The folder dialog: the chosen folder, empty when the user cancels.
QString chooseFolder(QWidget* parent, const QString& caption, const QString& folder,
                     QFileDialog::Options options);
// The open-file dialog: the chosen path, empty when the user cancels.
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                       QFileDialog::Options options);

// What stands in for the dialogs; an empty member means Qt's own dialog.
struct kmo_file_dialogs_t {
  std::function<QString(QWidget* parent, const QString& caption, const QString& folder, QFileDialog::Options)>
      folder;
  std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                        QFileDialog::Options)>
      openFile;
  std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                        QFileDialog::Options)>
      saveFile;
};

// The stand-ins in use (GUI thread only).
kmo_file_dialogs_t& kmoFileDialogs();
