#pragma once
// The bottom bar's white-balance preset selector.
#include <QComboBox>
#include <QString>

class KMO_BB_Combo : public QComboBox {
  Q_OBJECT

 public:
  KMO_BB_Combo(const QString& toolTip, const QString& objectName, bool enabled, QWidget* parent);
};
