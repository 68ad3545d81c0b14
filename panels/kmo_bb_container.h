#pragma once
// A group of bottom-bar buttons that the bar shows and hides as one item.
// Its width is fixed at the sum of its children's widths and the gaps.
#include <QHBoxLayout>
#include <QString>
#include <QWidget>

class KMO_BB_Container : public QWidget {
  Q_OBJECT

 public:
  KMO_BB_Container(const QString& objectName, QWidget* parent);

  // Width of every widget child (hidden ones too), the gaps and `extra`;
  // stored in the property "fixed_width" and fixed.
  void recalcWidth(int extra);
  // The same over the widgets whose layout index is set in `mask` or that
  // are visible now.
  void recalcSelected(unsigned mask);

  QHBoxLayout* layout = nullptr;
  int spacingAllowance = 2;  // width counted per gap
};
