#include "panels/style_sheet.h"

#include <QAbstractButton>
#include <QIcon>
#include <QVariant>
#include <QWidget>

namespace {

// Where a button keeps the file of the icon kmo_setIconFile gave it and that
// icon's key: an icon set by other code has another key.
constexpr char kIconFileProperty[] = "kmoIconFile";
constexpr char kIconKeyProperty[] = "kmoIconKey";

}  // namespace

void kmo_setStyleSheet(QWidget* widget, const QString& sheet) {
  if (widget->styleSheet() != sheet) widget->setStyleSheet(sheet);
}

void kmo_setIconFile(QAbstractButton* button, const QString& file) {
  if (button->property(kIconFileProperty).toString() == file &&
      button->property(kIconKeyProperty).toLongLong() == button->icon().cacheKey() &&
      !button->icon().isNull())
    return;
  button->setIcon(QIcon(file));
  button->setProperty(kIconFileProperty, file);
  button->setProperty(kIconKeyProperty, button->icon().cacheKey());
}
