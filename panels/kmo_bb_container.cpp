/*
 * Fixes a button group's width from its children's current widths, so a resized child needs
 * another recalculation.
 */
#include "panels/kmo_bb_container.h"

#include <QVariant>

#include "panels/kmo_bb_widget_setup.h"

KMO_BB_Container::KMO_BB_Container(const QString& objectName, QWidget* parent) : QWidget(parent) {
  kmo_bb_setup(this, objectName, QString());
  layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setAlignment(Qt::AlignCenter);
}

void KMO_BB_Container::recalcWidth(int extra) {
  int width = 0;
  for (int i = 0; i < layout->count(); ++i) {
    // A spacer has no widget and adds no width of its own, yet it counts as a gap below.
    if (QWidget* child = layout->itemAt(i)->widget())
      width += child->width();
  }
  // Three children 20 wide with an allowance of 2 and no extra give 60 + 4 * 2 + 4 = 72.
  width += (layout->count() + 1) * spacingAllowance + extra + 4;
  setProperty("fixed_width", width);
  setFixedWidth(width);
}

void KMO_BB_Container::recalcSelected(unsigned mask) {
  int width = 0;
  int counted = 0;
  for (int i = 0; i < layout->count(); ++i) {
    QWidget* child = layout->itemAt(i)->widget();
    if (!child)
      continue;
    // The shift is defined only for indexes below 32.
    const bool selected = i < 32 && (mask & (1u << i)) != 0;
    if (selected || child->isVisible()) {
      width += child->width();
      ++counted;
    }
  }
  width += (counted + 1) * spacingAllowance + 4;
  setProperty("fixed_width", width);
  setFixedWidth(width);
}
