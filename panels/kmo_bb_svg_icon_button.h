#pragma once
// An icon-only bottom-bar button; the two-state form is checkable and has
// icons of its own for the checked and the disabled state.
#include <QPushButton>
#include <QSize>
#include <QString>

class KMO_BB_SVGIconButton : public QPushButton {
  Q_OBJECT

 public:
  KMO_BB_SVGIconButton(const QString& objectName, const QString& iconFile, const QString& toolTip, bool enabled,
                       QWidget* parent);
  KMO_BB_SVGIconButton(const QString& objectName, const QString& iconFile, const QString& checkedIconFile,
                       const QString& disabledIconFile, const QString& toolTip, bool enabled, QWidget* parent);

  // Sets the style sheet and the icon, and fixes the size at the icon's
  // size plus 2.
  void setMyStyle(const QString& styleSheet, QSize iconSize);

  QString iconFile;
  QString checkedIconFile;
  QString disabledIconFile;
};
