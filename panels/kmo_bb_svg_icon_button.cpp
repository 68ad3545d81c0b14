/*
 * Builds icon buttons in a plain and a checkable form; setMyStyle serves both, telling them apart
 * by whether a checked icon file was given.
 */
#include "panels/kmo_bb_svg_icon_button.h"

#include <QIcon>

#include "panels/kmo_bb_widget_setup.h"
#include "panels/style_sheet.h"

KMO_BB_SVGIconButton::KMO_BB_SVGIconButton(const QString& objectName, const QString& iconFile,
                                           const QString& toolTip, bool enabled, QWidget* parent)
    : QPushButton(parent), iconFile(iconFile) {
  kmo_bb_setup(this, objectName, toolTip);
  setEnabled(enabled);
}

KMO_BB_SVGIconButton::KMO_BB_SVGIconButton(const QString& objectName, const QString& iconFile,
                                           const QString& checkedIconFile, const QString& disabledIconFile,
                                           const QString& toolTip, bool enabled, QWidget* parent)
    : QPushButton(parent), iconFile(iconFile), checkedIconFile(checkedIconFile), disabledIconFile(disabledIconFile) {
  setCheckable(true);
  kmo_bb_setup(this, objectName, toolTip);
  setEnabled(enabled);
}

void KMO_BB_SVGIconButton::setMyStyle(const QString& styleSheet, QSize iconSize) {
  kmo_setStyleSheet(this, styleSheet);
  setFixedSize(iconSize.width() + 2, iconSize.height() + 2);
  // The string names all that the icon depends on, the three files and the size, so it changes
  // whenever a different icon is needed.
  const QString madeOf = QStringLiteral("%1|%2|%3|%4x%5")
                             .arg(iconFile, checkedIconFile, disabledIconFile)
                             .arg(iconSize.width())
                             .arg(iconSize.height());
  kmo_setIcon(this, madeOf, [&] {
    // The plain form has just one file, and Qt derives the disabled look from it.
    if (checkedIconFile.isEmpty()) return QIcon(iconFile);
    QIcon icon;
    icon.addFile(iconFile, iconSize, QIcon::Normal, QIcon::Off);
    icon.addFile(checkedIconFile, iconSize, QIcon::Normal, QIcon::On);
    // The disabled file is added for both On and Off, so a disabled button looks the same whether
    // it is checked or not.
    icon.addFile(disabledIconFile, iconSize, QIcon::Disabled, QIcon::On);
    icon.addFile(disabledIconFile, iconSize, QIcon::Disabled, QIcon::Off);
    return icon;
  });
}
