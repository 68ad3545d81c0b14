#pragma once
// The small window of a background update check that found a new release:
// "Open download page" (result 1) or "Skip" (result 0).
#include <QDialog>
#include <QGridLayout>
#include <QString>

class QLabel;
class QPushButton;

class KMO_UpdateNotification : public QDialog {
  Q_OBJECT
 public:
  KMO_UpdateNotification(QString version, QWidget* parent);

  QGridLayout layout;
  QLabel* message = nullptr;
  QPushButton* downloadButton = nullptr;
  QPushButton* skipButton = nullptr;

 public slots:
  void DownloadPressed();
  void skipPressed();
};
