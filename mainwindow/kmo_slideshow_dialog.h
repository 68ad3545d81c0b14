#pragma once
// The slideshow's parameters: direction, delay between images and an
// optional limit on the number of images shown.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGridLayout;
class QResizeEvent;
class QSpinBox;

class KMO_Slideshow_dialog : public QDialog {
  Q_OBJECT
 public:
  explicit KMO_Slideshow_dialog(QWidget* parent);

  // Direction above 0 forward; a file limit of 0 or less means none; the
  // delay in milliseconds.
  void setParams(int direction, int fileLimit, int delayMs);
  // Direction 1 or -1, file limit -1 when none, delay in milliseconds.
  void getParams(int& direction, int& fileLimit, int& delayMs) const;

  QGridLayout* layout = nullptr;
  QComboBox* directionBox = nullptr;
  QCheckBox* limitCheckBox = nullptr;
  QSpinBox* limitBox = nullptr;
  QDoubleSpinBox* delayBox = nullptr;
  QDialogButtonBox* buttonBox = nullptr;
  int cornerRadius = 5;

 public slots:
  void fileLimitEnabler();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
