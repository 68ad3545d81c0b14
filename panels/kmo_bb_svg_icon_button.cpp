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
  // Every icon made reads and parses its files: the icon made last stays
  // while its size and files are the same and the button still shows it.
  const std::array<QString, 3> files{iconFile, checkedIconFile, disabledIconFile};
  if (madeIcon_.size == iconSize && madeIcon_.files == files && icon().cacheKey() == madeIcon_.key) return;
  QIcon icon;
  if (!checkedIconFile.isEmpty()) {
    icon.addFile(iconFile, iconSize, QIcon::Normal, QIcon::Off);
    icon.addFile(checkedIconFile, iconSize, QIcon::Normal, QIcon::On);
    icon.addFile(disabledIconFile, iconSize, QIcon::Disabled, QIcon::On);
    icon.addFile(disabledIconFile, iconSize, QIcon::Disabled, QIcon::Off);
  } else {
    icon = QIcon(iconFile);
  }
  setIcon(icon);
  madeIcon_ = {iconSize, files, this->icon().cacheKey()};
}
