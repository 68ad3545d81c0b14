#pragma once
// The small frameless popup in which one capture-date range is redefined:
// a span between two dates (open at one end for "Today" and "Past") or the
// last N days up to today.
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPoint>

#include "thumbnails/base/date_range_filter.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

class KMO_DateRangeEdit : public QDialog {
  Q_OBJECT

 public:
  // `today` fixes the current day (by default the real one).
  explicit KMO_DateRangeEdit(QWidget* parent = nullptr, const QDate& today = QDate());

  // Loads a range: identifier 1025..1030, two values and a mode.
  void setParams(unsigned id, int a, int b, int mode);
  // The edited range: identifier, two values and mode.
  QList<int> getParams() const;
  void applyStyles(const QHash<QString, QString>& styleHash, int radius);

 public slots:
  void checkValues();
  void OKpressed();
  void DefaultPressed();
  void CancelPressed();
  void toggleInputs();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QDate currentDay() const;
  void setDatesBlocked(const QDate* start, const QDate* end);
  void setValid(bool valid, const QString& text);

  QVBoxLayout* mainLayout;
  QHBoxLayout* dateRow;
  QHBoxLayout* daysRow;
  QHBoxLayout* buttonRow;
  QDateEdit* startEdit;
  QDateEdit* endEdit;
  QLabel* pastLabel;
  QLabel* futureLabel;
  QLabel* dashLabel;
  QLabel* statusLabel;
  QLabel* lastLabel;
  QLabel* daysLabel;
  QPushButton* okButton;
  QPushButton* cancelButton;
  QPushButton* defaultButton;
  QCheckBox* rangeCheck;
  QCheckBox* lastDaysCheck;
  QButtonGroup* modeGroup;
  QSpinBox* daysSpin;
  dateRangeFilter standardRanges;
  int cornerRadius = 6;
  unsigned rangeId = 1028;
  QPoint dragOrigin{-1, -1};
  int dragZone = -1;
  QDate fixedToday;  // invalid: the current day
};
