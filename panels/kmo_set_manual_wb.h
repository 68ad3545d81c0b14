#pragma once
// The manual white-balance dialog: a small frameless window over the main
// window with two pages, colour temperature and tint (page 0) or one
// correction per colour channel (page 1), and OK and Cancel.
#include <QDialog>
#include <QHash>
#include <QString>
#include <QVector>

class QGridLayout;
class QPushButton;
class QStackedWidget;

class KMO_SetManualWB : public QDialog {
  Q_OBJECT

 public:
  KMO_SetManualWB(const QHash<QString, QString>& style, QWidget* parent);
  ~KMO_SetManualWB() override;

  // Shows the page of the edit mode: 0 temperature and tint, any larger
  // value the channel corrections.
  void setEditMode(int mode);

  QGridLayout* mainLayout = nullptr;
  QStackedWidget* pages = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QVector<float> multipliers;         // the working multipliers, sent with every change
  QVector<float> channelMultipliers;  // given with the last channel data
  QVector<float> restoreMultipliers;  // given with the last temperature and tint
  int wbMode = 0;
  bool accepted = false;
  bool changedByUser = false;
  int savedTableIndex = 0;  // the table entry Cancel returns to
  double temperature = 5500;  // kelvin, what the temperature page shows
  double tint = 0;
  QString channelLetters;  // one channel row per letter, at most four

  // The values Cancel returns to; the temperature and tint are shown.
  void setStartValues(int temperature, int tint, QVector<float> multipliers, int tableIndex);
  // The channel page's rows and start values, when `multipliers` holds at
  // least `colours` values.
  void setChannelData(const char* description, int colours, const QVector<float>& multipliers, int tableIndex);

 signals:
  void changed(int temperature, int tint, int page, QVector<float>& multipliers);
  void OKPressed();
  void CancelPressed();

 public slots:
  void OKForward();
  void CancelForward();
};
