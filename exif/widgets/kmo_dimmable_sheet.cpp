/*
 * Switches a widget and its children between two style sheets, avoiding a new sheet where it can.
 * apply() calls setUp() when a sheet text changes, which tries to build the joined sheet and the
 * list of widgets to flip. Later switches set a property on those widgets and polish them again.
 */
#include "exif/widgets/kmo_dimmable_sheet.h"

#include <QAbstractScrollArea>
#include <QSet>
#include <QStyle>
#include <QVariant>

#include "app/base/dimmable_sheet.h"

namespace {

const char* stateText(bool dim) {
  return dim ? "true" : "false";
}

}  // namespace

// The widgets are gathered here once, so children created later are not flipped until a sheet text
// changes. Any early return leaves joined_ empty, which makes apply() swap whole sheets.
void KMO_DimmableSheet::setUp() {
  joined_.clear();
  flipped_.clear();
  const auto normal = kmo_sheetRules(normal_);
  const auto dimmed = kmo_sheetRules(dimmed_);
  if (!normal || !dimmed) return;
  QSet<QString> scoped = kmo_sheetDifferingTypes(*normal, *dimmed);
  if (scoped.isEmpty()) return;
  const QSet<QString> types = kmo_sheetTypes(*normal, *dimmed);
  QList<QWidget*> widgets = widget_->findChildren<QWidget*>();
  widgets.prepend(widget_);
  // Every widget a scoped rule styles takes the property, and every rule
  // that styles such a widget is scoped, until no more are added.
  QList<QWidget*> styled;
  // Ends because scoped can only gain names from the finite set of types.
  for (bool grown = true; grown;) {
    grown = false;
    styled.clear();
    for (QWidget* w : widgets)
      for (const QString& type : scoped)
        if (w->inherits(type.toLatin1().constData())) {
          styled.append(w);
          break;
        }
    for (QWidget* w : styled)
      for (const QString& type : types)
        if (!scoped.contains(type) && w->inherits(type.toLatin1().constData())) {
          scoped.insert(type);
          grown = true;
        }
  }
  const auto joined = kmo_dimmableSheet(*normal, *dimmed, scoped);
  if (!joined) return;
  joined_ = *joined;
  for (QWidget* w : styled) flipped_.append(w);
}

void KMO_DimmableSheet::setState(bool dim) {
  for (const QPointer<QWidget>& w : flipped_)
    if (w) w->setProperty(kKmoDimmedProperty, QString::fromLatin1(stateText(dim)));
}

void KMO_DimmableSheet::flip(bool dim) {
  setState(dim);
  for (const QPointer<QWidget>& w : flipped_) {
    if (!w) continue;
    // The sheet's rules of a widget are looked up again on its next polish.
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
    // A scroll area draws its content on the viewport, which its own update() does not repaint.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w.data())) area->viewport()->update();
  }
}

void KMO_DimmableSheet::apply(const QString& normal, const QString& dimmed, bool dim) {
  // applied_ makes the first call count as fresh even if both sheets are empty.
  const bool fresh = !applied_ || normal != normal_ || dimmed != dimmed_;
  if (!fresh && dim == dim_) return;
  dim_ = dim;
  if (fresh) {
    normal_ = normal;
    dimmed_ = dimmed;
    applied_ = true;
    setUp();
  }
  if (joined_.isEmpty()) {
    widget_->setStyleSheet(dim ? dimmed_ : normal_);
  } else if (widget_->styleSheet() == joined_) {
    flip(dim);
  } else {
    // A new sheet polishes the widgets itself.
    setState(dim);
    widget_->setStyleSheet(joined_);
  }
}
