#pragma once
// The tips window: one usage tip at a time, chosen from a list of titles or
// stepped through with the previous and next buttons, with the choice of
// opening it at start-up. Hiding it is how it closes.
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class KMO_Tips : public QDialog {
  Q_OBJECT

 public:
  KMO_Tips(bool showAtStartup, int startTip, int dialogsFont, const QString& dialogStyle, QWidget* parent);
  ~KMO_Tips() override;

  // The style sheet of the list, the start-up box and the close button;
  // kept only when the dialog font size is above 0.
  void applyDialogStyle(int dialogsFont, const QString& dialogStyle);

  QVBoxLayout* mainLayout = nullptr;
  QHBoxLayout* navigationLayout = nullptr;
  QHBoxLayout* bottomLayout = nullptr;
  QScrollArea* pageArea = nullptr;
  QLabel* pageLabel = nullptr;
  QWidget* navigationRow = nullptr;
  QWidget* bottomRow = nullptr;
  QCheckBox* startupBox = nullptr;  // "Open tips at startup"
  QPushButton* nextButton = nullptr;
  QPushButton* prevButton = nullptr;
  QComboBox* tipList = nullptr;     // its current index is the current tip
  QPushButton* closeButton = nullptr;
  QStringList titles;
  int startTip = 0;
  QString dialogStyle;

 signals:
  // The window was hidden or closed (closing hides it).
  void closing();

 public slots:
  void indexChanged(int index);
  void prevTip();
  void nextTip();
  void closeDialog();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};
