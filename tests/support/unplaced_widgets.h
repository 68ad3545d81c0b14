#pragma once
// Widget tests: the controls under a widget that no layout places. A
// control made with a parent but left out of the parent's layout is still
// a child of it, drawn at its corner over the others or not at all; a
// check that every control of a page or dialog sits in a layout catches a
// group or control that was made and never laid out.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace kmo::test {

inline bool layoutHolds(const QLayout* layout, const QWidget* w) {
  if (!layout) return false;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == w) return true;
    if (item->layout() && layoutHolds(item->layout(), w)) return true;
  }
  return false;
}

// The controls (group boxes, buttons, boxes, fields, labels, sliders) under
// `root` whose parent lays out its children but not them; the inner parts
// of composite controls (a combo box's field, a scroll area's bars) and the
// children of widgets without a layout (placed by hand) are not asked about.
inline QStringList unplacedWidgets(const QWidget* root) {
  QStringList unplaced;
  for (const QWidget* w : root->findChildren<QWidget*>()) {
    if (w->isWindow()) continue;
    const bool control = qobject_cast<const QGroupBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
                         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QLabel*>(w) ||
                         qobject_cast<const QAbstractSlider*>(w);
    if (!control) continue;
    const QWidget* parent = w->parentWidget();
    if (!parent || !parent->layout()) continue;
    if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) ||
        qobject_cast<const QAbstractScrollArea*>(parent) || qobject_cast<const QAbstractSlider*>(parent))
      continue;
    if (!layoutHolds(parent->layout(), w)) {
      const QString text = qobject_cast<const QAbstractButton*>(w) ? qobject_cast<const QAbstractButton*>(w)->text()
                           : qobject_cast<const QGroupBox*>(w)     ? qobject_cast<const QGroupBox*>(w)->title()
                           : qobject_cast<const QLabel*>(w)        ? qobject_cast<const QLabel*>(w)->text()
                                                                   : QString();
      unplaced << QStringLiteral("%1 \"%2\" in %3").arg(QLatin1String(w->metaObject()->className()), text,
                                                         QLatin1String(parent->metaObject()->className()));
    }
  }
  return unplaced;
}

}  // namespace kmo::test
