#pragma once
// The slideshow's parameters: direction, delay between images and an
// optional limit on the number of images shown.
#include <QDialog>
#include <QHash>
#include <QString>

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
  // Styles from the window's style sheets for a dialog font of `fontSize`
  // points; a missing sheet is an empty one.
  void applyStyles(const QHash<QString, QString>& styles, int fontSize);
  // Runs the dialog modally, centred on `parent` when given; the dialog's
  // result (1 accepted, 0 rejected). Called again before a run has
  // returned, 0 at once, and the dialog stays as it is.
  int runme(QWidget* parent);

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

 private:
  bool running_ = false;
};
