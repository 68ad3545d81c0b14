#pragma once
// The small frameless dialog that picks rating and colour-label categories
// in two columns of check boxes ("Any" standing for no restriction) and
// answers them as the rating and label part of a file filter.
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include "thumbnails/base/filter_settings.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct KMO_XMPWConfig;

class KMO_FilterSetupDialog : public QDialog {
  Q_OBJECT

 public:
  // mode 0 hides the "Reject" box; showClear shows "Clear existing
  // selection"; an empty heading gives the default one.
  KMO_FilterSetupDialog(int mode, bool showClear, const QString& heading, KMO_XMPWConfig* config, QWidget* parent);

  void applyStyles(const QHash<QString, QString>& styles, int fontSize);
  void setButtonText(int mode, KMO_XMPWConfig* config);
  void setSettings(const filterSettings& settings);
  filterSettings currentSettings() const;

  QGridLayout* gridLayout = nullptr;
  QVBoxLayout* ratingColumn = nullptr;
  QVBoxLayout* labelColumn = nullptr;
  QHBoxLayout* buttonRow = nullptr;
  QLabel* heading = nullptr;
  QLabel* ratingHeading = nullptr;
  QLabel* labelHeading = nullptr;
  QList<QCheckBox*> ratingBoxes;  // Any, Not set, Reject, one to five stars
  QList<QCheckBox*> labelBoxes;   // Any, Not set, labels 1 to 5
  QCheckBox* clearSelection = nullptr;
  QPushButton* applyButton = nullptr;
  QPushButton* resetButton = nullptr;
  QPushButton* cancelButton = nullptr;
  filterSettings saved;

 public slots:
  void ratingCheckChanged();
  void labelCheckChanged();
  // Runs the dialog; a run that is not accepted puts the boxes back.
  int exec() override;
  void reset();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Keeps "Any" checked exactly when no other enabled box of its column is.
  void keepAnyInvariant(QList<QCheckBox*>& boxes);
};
