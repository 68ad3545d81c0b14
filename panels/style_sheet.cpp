#include "panels/style_sheet.h"

#include <QAbstractButton>
#include <QIcon>
#include <QVariant>
#include <QWidget>

namespace {

// Where a button keeps what the icon kmo_setIcon gave it is made of, and
// that icon's cache key: an icon set by other code has another one.
constexpr char kIconMadeOfProperty[] = "kmoIconMadeOf";
constexpr char kIconKeyProperty[] = "kmoIconKey";

}  // namespace

void kmo_setStyleSheet(QWidget* widget, const QString& sheet) {
  if (widget->styleSheet() != sheet) widget->setStyleSheet(sheet);
}

void kmo_setIcon(QAbstractButton* button, const QString& key, const std::function<QIcon()>& make) {
  if (button->property(kIconMadeOfProperty).toString() == key &&
      button->property(kIconKeyProperty).toLongLong() == button->icon().cacheKey() && !button->icon().isNull())
    return;
  button->setIcon(make());
  button->setProperty(kIconMadeOfProperty, key);
  button->setProperty(kIconKeyProperty, button->icon().cacheKey());
}

void kmo_setIconFile(QAbstractButton* button, const QString& file) {
  kmo_setIcon(button, file, [&file] { return QIcon(file); });
}
