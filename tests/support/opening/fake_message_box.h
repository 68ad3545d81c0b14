#pragma once
// Keeps the title and text of every box shown, as if the user closed it at once.
#include <QList>
#include <QString>

#include "browse/opening/base/kmo_message_box_port.h"

namespace kmo::test {

class FakeMessageBox : public KMO_MessageBoxPort {
 public:
  struct Box {
    KMO_BoxIcon icon;
    QString title;
    QString text;
  };
  void showMessage(KMO_BoxIcon icon, const QString& title, const QString& text) override {
    boxes << Box{icon, title, text};
  }
  QString lastTitle() const { return boxes.isEmpty() ? QString() : boxes.last().title; }

  QList<Box> boxes;
};

}  // namespace kmo::test
