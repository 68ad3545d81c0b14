#pragma once
// The confirmation box of clearing the reject folder: it names how many
// files of which kind are about to be deleted for good, and its OK button
// and options stay disabled until "Yes, I'm sure" is ticked.
#include <QMap>
#include <QMessageBox>
#include <QString>

class QCheckBox;

class ClearRejectedWarn : public QMessageBox {
  Q_OBJECT

 public:
  ClearRejectedWarn(const QString& folder, const QString& title, const QMap<QString, int>& census, int total,
                    QWidget* parent);

  QCheckBox* sureBox = nullptr;
  QCheckBox* readOnlyBox = nullptr;
  QCheckBox* removeFolderBox = nullptr;
  QString folder;

 public slots:
  void checkboxChecked();
  void showInFileManager();
};
