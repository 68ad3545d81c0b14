#pragma once
// The manual white-balance dialog: a small frameless window over the main
// window that sets the white balance of the shown raw image by colour
// temperature and tint (page 0) or by one correction in EV per colour
// channel (page 1). Every user change is reported at once with `changed`;
// the main window applies it, keeps it on OK and returns to the white
// balance in force before on Cancel.
#include <QHash>
#include <QString>
#include <QVector>

#include "panels/kmo_hdialog.h"

class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QWidget;

class KMO_SetManualWB : public KMO_HDialog {
  Q_OBJECT

 public:
  KMO_SetManualWB(const QHash<QString, QString>& style, QWidget* parent);
  ~KMO_SetManualWB() override;

  // Font size in points; scaleStep 0..4 picks 100 % to 250 %.
  void applyStyles(const QHash<QString, QString>& style, int fontSize, int scaleStep);
  // The channel page's rows from the image's colour letters and current
  // multipliers; nothing when `multipliers` holds fewer than `count` values.
  void setChannelData(const char* letters, int count, const QVector<float>& multipliers, int mode);
  // The temperature page's values and the multipliers Cancel returns to.
  void setCCTandTint(int temperature, int tint, const QVector<float>& multipliers, int mode);
  // Shows page 0 for edit mode 0 (or less), page 1 for any larger value.
  void setEditMode(int mode);
  void blockAllSignals(bool block);
  // The values of the temperature and tint spin boxes.
  double temperatureValue() const;
  double tintValue() const;

  QGridLayout* mainLayout = nullptr;
  QStackedWidget* pages = nullptr;
  QLabel* channelLabels[4] = {};
  QLabel* temperatureLabel = nullptr;
  QLabel* tintLabel = nullptr;
  QSlider* channelSliders[4] = {};
  QSlider* temperatureSlider = nullptr;
  QSlider* tintSlider = nullptr;
  QDoubleSpinBox* channelSpins[4] = {};
  QDoubleSpinBox* temperatureSpin = nullptr;
  QDoubleSpinBox* tintSpin = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QVector<float> multipliers;         // working: edited by the channel controls, sent with every change
  QVector<float> channelMultipliers;  // given with the last channel data
  QVector<float> restoreMultipliers;  // given with the last temperature and tint
  int wbMode = 0;            // the white-balance mode Cancel and closing restore
  bool accepted = false;     // set by OK, cleared by new temperature and tint
  bool changedByUser = false;

 signals:
  void changed(int temperature, int tint, int page, QVector<float>& multipliers);
  void OKPressed();
  void CancelPressed();

 public slots:
  void setCCTStep();
  void OKForward();
  void CancelForward();
  void someSliderChanged();
  void someSpinChanged();

 private:
  void emitChanged();
  QWidget* pageWidgets[2] = {};
  QGridLayout* pageLayouts[2] = {};
};
