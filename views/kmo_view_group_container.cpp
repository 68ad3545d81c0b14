#include "views/kmo_view_group_container.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "panels/kmo_dnd_label.h"
#include "views/kmo_view_base.h"
#include "views/kmo_view_title.h"

KMO_ViewGroupContainer::KMO_ViewGroupContainer(KMO_View_Base* view, KMO_DND_Label* label, KMO_ViewTitle* title,
                                               QWidget* parent)
    : QWidget(parent), label(label), title(title) {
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
  } else {
    vlayout->addWidget(view);
  }
}

void KMO_ViewGroupContainer::setSizeHint(QSize size) {
  hint = size;
  updateGeometry();
}

QSize KMO_ViewGroupContainer::sizeHint() const { return hint.width() > 10 ? hint : QWidget::sizeHint(); }
