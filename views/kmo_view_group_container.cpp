#include "views/kmo_view_group_container.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "panels/kmo_dnd_label.h"
#include "views/kmo_view_base.h"
#include "views/kmo_view_title.h"

KMO_ViewGroupContainer::KMO_ViewGroupContainer(KMO_View_Base* view, KMO_DND_Label* label, KMO_ViewTitle* title,
                                               QWidget* parent)
    : QWidget(parent), label(label), title(title), view_(view) {
  setContentsMargins(0, 0, 0, 0);
  vlayout = new QVBoxLayout(this);
  vlayout->setContentsMargins(0, 0, 0, 0);
  vlayout->setSpacing(0);
  vlayout->addWidget(title);
  if (label) {
    pages = new QStackedWidget(this);
    pages->addWidget(view);
    pages->addWidget(label);
    pages->setCurrentIndex(0);
    vlayout->addWidget(pages);
    label->installEventFilter(this);
  } else {
    vlayout->addWidget(view);
  }
}

void KMO_ViewGroupContainer::setSizeHint(QSize size) {
  hint = size;
  updateGeometry();
}

// The message page (a file that cannot be shown) takes over the keyboard
// focus of the view it covers. The keys are still the view's: the paging
// keys it passes on, Home and End among them, keep working over the message.
bool KMO_ViewGroupContainer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == label && view_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    QCoreApplication::sendEvent(view_, event);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

QSize KMO_ViewGroupContainer::sizeHint() const { return hint.width() > 10 ? hint : QWidget::sizeHint(); }
