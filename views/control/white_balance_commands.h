#pragma once
// The white-balance commands of the primary window: the presets of the
// menu and of the bottom bar's list, the custom pick on the image, the
// manual panel with its preview timer, and the tune button. The state lives
// in the display controls.
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

#include "views/control/display_controller.h"

class KMO_RawProcessor;

class KMO_WhiteBalanceCommands : public QObject {
  Q_OBJECT

 public:
  KMO_WhiteBalanceCommands(KMO_DisplayController& display, const kmo_display_parts_t& parts, QObject* parent);

  void setWBModeLogic(int index, bool wrap, bool keepPanel, bool writeXMP);
  // Places the manual white-balance panel above the bottom bar's tune button.
  void setManualWBpos();
  // The white-balance part of the bottom bar follows the shown image.
  void setWBSB(bool keepPanel);
  void updateWBControls();
  static QVector<float> normalized_wb_coeffs(KMO_RawProcessor& processor);
  static QString wbMultiplierEVText(float multiplier);

 public slots:
  // Commands of the action table and of the bottom bar's tune button.
  void turnWB();
  void runManualWB();
  // The bottom bar's preset list and the custom pick on the primary view.
  void setWB(int index);
  void setCustomWB(const QPointF& point);

  // The manual white-balance panel.
  void rememberWBByCCTandTint(int temperature, int tint, int mode, QVector<float>& multipliers);
  void manualWBOK();
  void manualWBCancel();

  // The white-balance preview timer's frames.
  void setAnimatedWB();

 private:
  KMO_DisplayController& display_;
  const kmo_display_parts_t parts_;
};
